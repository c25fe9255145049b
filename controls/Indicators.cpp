// The indicator lamp: a small round lamp in one of two colours.
#include "Indicators.h"

#include <QMouseEvent>
#include <QPainter>

TCustomIndicator::TCustomIndicator(QWidget* parent) : QWidget(parent) {
    resize(16, 16);
}

void TCustomIndicator::SetColorOff(const QColor& c) {
    FColorOff = c;
    update();
}

void TCustomIndicator::SetColorOn(const QColor& c) {
    FColorOn = c;
    update();
}

void TCustomIndicator::SetIndicate(bool on) {
    FIndicate = on;
    update();
}

void TCustomIndicator::SetEnabled(bool on) {
    if (on == isEnabled()) return;
    setEnabled(on);
    update();
}

void TCustomIndicator::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT OnClick();
}

void TCustomIndicator::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Q_EMIT OnDblClick();
}

TSpotIndicator::TSpotIndicator(QWidget* parent) : TCustomIndicator(parent) {
    FColorOff = Qt::white;
    FColorOn = Qt::red;
}

namespace {
// The figure inside the box (l, t) - (r, b) as the device context draws it: right and bottom
// edges excluded, a one-pixel outline on the inside.
QRectF Box(int l, int t, int r, int b) {
    return QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
}
} // namespace

void TSpotIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height();
    const QColor grey(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0);
    p.setBrush(Qt::white);
    p.setPen(QPen(grey, 1));
    p.drawEllipse(Box(0, 0, h, h));
    // Lower-right half: from the direction of the corner (0, h) counter-clockwise to (h, 0).
    p.setPen(QPen(silver, 1));
    p.drawPie(Box(0, 0, h, h), 225 * 16, 180 * 16);
    p.drawEllipse(Box(1, 1, h - 1, h - 1));
    const QColor centre = !isEnabled() ? palette().color(QPalette::Button)
                          : FIndicate  ? FColorOn
                                       : FColorOff;
    p.setBrush(centre);
    p.drawEllipse(Box(3, 3, h - 3, h - 3));
}
