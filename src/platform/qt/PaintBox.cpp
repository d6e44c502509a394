/*
 * Forwards widget events to the plugged-in handlers, skipping empty ones. The base class is called
 * as well, so Qt's default handling still takes place.
 */
#include "platform/qt/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter, event->rect());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  // The handler runs first; the base call then ignores the event, which lets it travel on to the
  // parent widget.
  if (OnMousePress) OnMousePress(event);
  QWidget::mousePressEvent(event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
  QWidget::mouseMoveEvent(event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseRelease) OnMouseRelease(event);
  QWidget::mouseReleaseEvent(event);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDoubleClick) OnDoubleClick(event);
  // Qt's default here calls mousePressEvent, so OnMousePress runs after OnDoubleClick for the same
  // event.
  QWidget::mouseDoubleClickEvent(event);
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResize) OnResize();
}
