/*
 * Measures captions against the room in their controls and shrinks fonts until they fit. Each
 * FitCaption passes the matching CaptionFits to ShrinkFontToFit, which sets a smaller font and
 * asks again. The checks therefore have to read the control afresh on every call.
 */
#include "platform/qt/FitCaption.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <vector>

namespace {

// Width a push button's frame and margins take from its text: the style's
// size for a text far wider than any minimum width the style imposes.
int PushButtonOverhead(const QPushButton* b) {
  // If the style answers 1016 for a content width of 1000, the overhead is 16.
  constexpr int kWide = 1000;
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
  const QSize content(kWide, b->fontMetrics().height());
  return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, content, b).width() - kWide;
}

// Rebuilds the style option from the group's public properties, so that the style reports where it
// places the title.
QRect TitleRect(const QGroupBox* group) {
  QStyleOptionGroupBox opt;
  opt.initFrom(group);
  opt.text = group->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = Qt::Alignment(group->alignment());
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (group->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  return group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
}

}  // namespace

bool CaptionFits(const QAbstractButton* b, bool turnsBold) {
  if (b->text().isEmpty()) return true;
  const int text = b->fontMetrics().horizontalAdvance(b->text());
  int overhead = 0;
  if (const auto* push = qobject_cast<const QPushButton*>(b))
    overhead = PushButtonOverhead(push);
  else
    overhead = b->sizeHint().width() - text;
  // The overhead was taken at the current font; only the text is measured again in bold.
  QFont shown = b->font();
  shown.setBold(shown.bold() || turnsBold);
  return QFontMetrics(shown).horizontalAdvance(b->text()) + overhead <= b->width();
}

bool CaptionFits(const QLabel* label) {
  if (label->text().isEmpty()) return true;
  return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

bool CaptionFits(const QGroupBox* group) {
  if (group->title().isEmpty()) return true;
  const QRect title = TitleRect(group);
  int limit = group->width();
  // Only buttons reaching up to the title's top line limit it. isHidden tells explicitly hidden
  // buttons apart from those whose window is not shown yet.
  for (const QAbstractButton* b : group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    if (!b->isHidden() && b->y() <= title.top()) limit = std::min(limit, b->x());
  // right() is the last column inside the title: left 10 and width 50 give 59, which fits a limit
  // of 60.
  return title.right() < limit;
}

bool ShrinkFontToFit(QWidget* control, const std::function<bool()>& fits) {
  // Polishing lets the style settle the font before it is measured.
  control->ensurePolished();
  if (fits()) return true;
  QFont font = control->font();
  // Qt reports -1 for a font sized in points.
  if (font.pixelSize() <= 0) return false;
  // From 11 pixels this tries 10, 9 and 8. When none fits, the control keeps the smallest size
  // tried.
  while (font.pixelSize() > kSmallestCaptionPixels) {
    font.setPixelSize(font.pixelSize() - 1);
    control->setFont(font);
    if (fits()) return true;
  }
  return false;
}

bool FitCaption(QAbstractButton* b, bool turnsBold) {
  return ShrinkFontToFit(b, [b, turnsBold] { return CaptionFits(b, turnsBold); });
}

bool FitCaption(QLabel* label) {
  return ShrinkFontToFit(label, [label] { return CaptionFits(label); });
}

bool FitCaption(QGroupBox* group) {
  // Saved before shrinking, because setFont on the group passes down to its children at once.
  std::vector<std::pair<QWidget*, QFont>> children;
  for (QWidget* c : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) children.emplace_back(c, c->font());
  const bool fits = ShrinkFontToFit(group, [group] { return CaptionFits(group); });
  for (auto& [child, font] : children)
    if (child->font() != font) child->setFont(font);
  return fits;
}
