// The plain drawing surface whose owner paints it in OnPaint.
#include "app/PaintBox.h"

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (OnPaint)
        OnPaint();
    else
        QWidget::paintEvent(event);
}
