#pragma once
// A plain drawing surface: its owner paints it in OnPaint (with a QPainter on the box).
#include <QWidget>
#include <functional>

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};
