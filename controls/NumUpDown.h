#pragma once
// A small up/down button that steps the numeric edit field it is associated with.
#include <QWidget>

class TCustomNumEdit;

enum TUDAlignButton { udLeft, udRight };

class TNumUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TNumUpDown(QWidget* parent = nullptr);

    TCustomNumEdit* Associate() const { return FAssociate; }
    // Raises EInvalidOperation "%s ist bereits mit %s verknüpft" when another button of the same
    // parent steps this control. Anything but a numeric field of the same parent leaves the
    // button without associate.
    void SetAssociate(QWidget* control);
    int Increment() const { return FIncrement; }
    void SetIncrement(int I) { FIncrement = I; }
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton A);
    void AlignToAssociate();

    QRect UpRect() const;
    QRect DownRect() const;
    bool UpPressed() const { return FUpState; }
    bool DownPressed() const { return FDownState; }

Q_SIGNALS:
    void UpClick();
    void DownClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Click(bool up);

    TCustomNumEdit* FAssociate = nullptr;
    int FIncrement = 1;
    bool FUpState = false;
    bool FDownState = false;
    TUDAlignButton FAlignButton = udRight;
};
