/*
 * Declares a widget whose behaviour comes from assignable callbacks instead of subclasses. Each
 * event override calls its callback if one is set.
 */
#pragma once
// A box that others paint: its paint, mouse and resize handlers are plugged in.
#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

// Callbacks run inside Qt's event delivery, so objects they capture must outlive the box or be
// unplugged first.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr);
  // The painter is open only during the call; exposed is the bounding rectangle to repaint.
  std::function<void(QPainter&, const QRect& exposed)> OnPaint;
  std::function<void(QMouseEvent*)> OnMousePress;
  std::function<void(QMouseEvent*)> OnMouseMove;
  std::function<void(QMouseEvent*)> OnMouseRelease;
  std::function<void(QMouseEvent*)> OnDoubleClick;
  std::function<void()> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
