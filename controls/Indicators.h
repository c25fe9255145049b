#pragma once
// A small round lamp in one of two colours (the import options window shows with it whether a
// column's sample text is a number).
#include <QColor>
#include <QWidget>

class TCustomIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TCustomIndicator(QWidget* parent = nullptr);

    QColor ColorOff() const { return FColorOff; }
    QColor ColorOn() const { return FColorOn; }
    bool Indicate() const { return FIndicate; }
    // Each setter stores the value and repaints.
    void SetColorOff(const QColor& c);
    void SetColorOn(const QColor& c);
    void SetIndicate(bool on);
    void SetEnabled(bool on); // repaints only on a change

    QSize sizeHint() const override { return QSize(16, 16); }

Q_SIGNALS:
    void OnClick();
    void OnDblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    QColor FColorOff = Qt::black;
    QColor FColorOn = Qt::white;
    bool FIndicate = false;
};

class TSpotIndicator : public TCustomIndicator {
    Q_OBJECT
public:
    explicit TSpotIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};
