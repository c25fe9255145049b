// The up/down button that steps the numeric edit field it is associated with.
#include "NumUpDown.h"

#include "controls/ErrorDisplay.h"
#include "controls/NumberEd.h"
#include "platform/Exceptions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

// Steps a numeric field up or down by mouse or by the plus and minus keys. The button is tied to a
// field of the same parent by SetAssociate and lays itself against that field's side. A mouse
// press only marks a half as pressed; the release decides whether a step happens. Mouse and keys
// both end in Click, which changes the field first and then emits the signal.
TNumUpDown::TNumUpDown(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NumUpDown"));
    // A mouse click does not take the focus, so a field being edited keeps it and its exit
    // handling does not run at each step.
    setFocusPolicy(Qt::TabFocus);
    resize(16, 21);
}

// The check for another button comes first, so when it throws, the old associate is still in
// place.
void TNumUpDown::SetAssociate(QWidget* control) {
    if (control && parentWidget()) {
        for (TNumUpDown* other :
             parentWidget()->findChildren<TNumUpDown*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != this && other->FAssociate == control)
                throw EInvalidOperation(QStringLiteral("%1 ist bereits mit %2 verknüpft")
                                            .arg(control->objectName(), other->objectName()));
    }
    FAssociate = nullptr;
    auto* edit = qobject_cast<TCustomNumEdit*>(control);
    // The field's geometry is relative to its parent, so AlignToAssociate can use it unchanged
    // only when both share that parent.
    if (edit && edit->parentWidget() == parentWidget()) {
        FAssociate = edit;
        AlignToAssociate();
        update();
    }
}

void TNumUpDown::SetAlignButton(TUDAlignButton A) {
    FAlignButton = A;
    AlignToAssociate();
}

// Places the button once; it must be called again after the field moves or changes size. A field
// at x = 10 with width 60 puts the button at 70 for udRight and at -6 for udLeft.
void TNumUpDown::AlignToAssociate() {
    if (!FAssociate) return;
    const QRect f = FAssociate->geometry();
    const int left = FAlignButton == udRight ? f.x() + f.width() : f.x() - 16;
    setGeometry(left, f.y(), 16, f.height());
}

// The halves share one row, so their borders coincide. At height 21 the upper half covers rows 0
// to 10 and the lower one 10 to 20; a click on row 10 counts as up because UpRect is tested first.
QRect TNumUpDown::UpRect() const {
    return QRect(0, 0, width(), height() / 2 + 1);
}
QRect TNumUpDown::DownRect() const {
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

void TNumUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto half = [&](const QRect& r, bool pressed, QStyle::PrimitiveElement arrow) {
        QStyleOptionButton o;
        o.initFrom(this);
        o.rect = r.adjusted(-1, -1, 1, 1);
        o.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &o, &p, this);
        o.rect = r.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(arrow, &o, &p, this);
        p.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Shadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    half(UpRect(), FUpState, QStyle::PE_IndicatorArrowUp);
    half(DownRect(), FDownState, QStyle::PE_IndicatorArrowDown);
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
}

void TNumUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        if (UpRect().contains(event->position().toPoint()))
            FUpState = true;
        else
            FDownState = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TNumUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool inUp = UpRect().contains(event->position().toPoint());
        // Sliding from one half to the other before letting go cancels the step.
        const bool up = inUp && FUpState;
        const bool down = !inUp && FDownState;
        // Both marks are cleared before Click, which may show an error, so the button is not left
        // drawn as pressed.
        FUpState = false;
        FDownState = false;
        update();
        if (up) Click(true);
        if (down) Click(false);
    }
    QWidget::mouseReleaseEvent(event);
}

void TNumUpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus) Click(true);
    if (event->key() == Qt::Key_Minus) Click(false);
    QWidget::keyPressEvent(event);
}

void TNumUpDown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void TNumUpDown::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TNumUpDown::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Runs inside the mouse and key handlers: whatever the step raises is shown here.
void TNumUpDown::Click(bool up) {
    ShowingErrors([&] {
        // The field steps before the signal goes out, so receivers find the new value. If the step
        // raises, no signal is emitted; without an associate the signal is all that happens.
        if (FAssociate) FAssociate->IncrementValue(up ? FIncrement : -FIncrement);
        if (up)
            Q_EMIT UpClick();
        else
            Q_EMIT DownClick();
    });
}
