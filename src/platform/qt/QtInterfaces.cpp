/*
 * Implements the platform interfaces with Qt widgets and fonts, converting the core's UTF-8
 * strings on the way in. Message boxes and questions block until answered, while progress writes
 * to a control and lets pending events run. Text is rendered to a temporary image and then copied
 * as single-colour pixels into an indexed one.
 */
#include "platform/qt/QtInterfaces.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace {

QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString OwnerCaption(QWidget* owner) {
  QWidget* top = owner ? owner->window() : nullptr;
  return top ? top->windowTitle() : QApplication::applicationDisplayName();
}

QFont ToQtFont(const ITextDrawer::TFont& f) {
  QFont font(ToQt(f.Family));
  // Qt does not accept a pixel size of 0 or less.
  font.setPixelSize(std::max(1, f.PixelHeight));
  font.setBold(f.Bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

void TQtMessageSink::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, OwnerCaption(owner_), ToQt(text), QMessageBox::Ok, owner_);
  box.setTextFormat(Qt::PlainText);  // texts name files, which may look like markup
  box.raise();
  box.activateWindow();
  box.exec();
}

// Returns the position of the clicked answer in answers, or -1 when none of these buttons was
// clicked. With an empty list Qt shows its own OK button, which also gives -1.
int TQtQuestion::Ask(const std::string& text, const std::vector<std::string>& answers) {
  QMessageBox box(QMessageBox::Question, OwnerCaption(owner_), ToQt(text), QMessageBox::NoButton, owner_);
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> buttons;
  for (const std::string& a : answers) buttons.push_back(box.addButton(ToQt(a), QMessageBox::ActionRole));
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return -1;
}

// Each constructor sets one control and leaves the other pointer null, which SetCaption relies on.
TQtCaptionProgress::TQtCaptionProgress(QAbstractButton* button, std::function<bool()> stop)
    : button_(button), stop_(std::move(stop)) {}

TQtCaptionProgress::TQtCaptionProgress(QLabel* label, std::function<bool()> stop)
    : label_(label), stop_(std::move(stop)) {}

void TQtCaptionProgress::SetCaption(const std::string& text) {
  if (button_) button_->setText(ToQt(text));
  if (label_) label_->setText(ToQt(text));
}

// Event handlers run inside this call, so the state of a long job must be consistent before it.
void TQtCaptionProgress::ProcessMessages() { QApplication::processEvents(); }

// The first test matters: calling an empty std::function throws.
bool TQtCaptionProgress::StopRequested() const { return stop_ && stop_(); }

void TQtTextDrawer::Measure(const std::string& text, const TFont& font, int& width, int& height) {
  const QFontMetrics metrics(ToQtFont(font));
  width = metrics.horizontalAdvance(ToQt(text));
  height = metrics.height();
}

// Position x, y is the top left corner of the text box. Only glyph pixels are written, so the
// background stays.
void TQtTextDrawer::Draw(TIndexedImage& image, int x, int y, const std::string& text, const TFont& font,
                         uint8_t colour) {
  int w = 0, h = 0;
  Measure(text, font, w, h);
  if (w <= 0 || h <= 0) return;
  QImage glyphs(w, h, QImage::Format_RGB32);
  glyphs.fill(Qt::black);
  {
    QPainter painter(&glyphs);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(ToQtFont(font));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, ToQt(text));
  }
  for (int gy = 0; gy < h; ++gy) {
    const int iy = y + gy;
    // Clips to the image: with x = -3 the first three glyph columns are skipped.
    if (iy < 0 || iy >= image.Height) continue;
    const QRgb* row = reinterpret_cast<const QRgb*>(glyphs.constScanLine(gy));
    for (int gx = 0; gx < w; ++gx) {
      const int ix = x + gx;
      if (ix < 0 || ix >= image.Width) continue;
      // Turns the rendered grey into a yes or no at half brightness, since an indexed image cannot
      // hold blends.
      if (qGray(row[gx]) >= 128) image.At(ix, iy) = colour;
    }
  }
}
