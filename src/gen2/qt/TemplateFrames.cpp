/*
 * Builds a small panel of labelled scroll bars for one kind of map template and keeps the bars and
 * the template's fields in step. A static table supplies the size, title and parameters of each
 * kind, and pointers to members tie a bar to its field, so the same code serves every kind. Moving
 * a bar writes to the template that the source callback returns at that moment; Refresh carries
 * values the other way. Call Refresh after the template changes, or the next bar move writes the
 * old positions into it.
 */
#include "gen2/qt/TemplateFrames.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <stdexcept>

#include "gen2/qt/CommonProcsQt.h"

namespace {

const TTemplateFrame::TLayout kLayouts[] = {
    {kTemplateIslands, 204, 103, "Islands", 186,
     {{"Islands count", 1, 300, &TMapTemplate::IslandCount}, {"Islands size", 1, 400, &TMapTemplate::IslandSize}}},
    {kTemplateIslandsLakes, 204, 180, "Islands & Lakes", 186,
     {{"Islands count", 1, 300, &TMapTemplate::IsLakesIslandCount},
      {"Islands size", 1, 400, &TMapTemplate::IsLakesIslandSize},
      {"Lakes count", 1, 100, &TMapTemplate::IsLakesLakeCount},
      {"Lakes size", 1, 400, &TMapTemplate::IsLakesLakeSize}}},
    {kTemplateIronCross, 204, 141, "Iron cross", 184,
     {{"Cross length", 1, 100, &TMapTemplate::CrossLength},
      {"Cross width", 0, 400, &TMapTemplate::CrossWidth},
      {"Corner islands size", 0, 400, &TMapTemplate::CornerIslandSize}}},
    {kTemplateLake, 206, 101, "Lake", 186,
     {{"Central lake size", 1, 300, &TMapTemplate::LakeSize},
      {"Lake round-like appear", 1, 50, &TMapTemplate::LakeRoundness}}},
};

// Indexed by parameter, so a layout can have at most four. Its height must cover the last bar:
// three parameters end at 110 + 19 = 129, inside 141.
constexpr int kLabelY[] = {16, 56, 94, 134};
constexpr int kBarY[] = {32, 72, 110, 150};

}  // namespace

const TTemplateFrame::TLayout& TTemplateFrame::LayoutOf(uint8_t kind) {
  for (const TLayout& l : kLayouts)
    if (l.Kind == kind) return l;
  // Reached from the constructor's initializer list, so an unknown kind creates no frame.
  throw std::out_of_range("no template frame for this kind");
}

TTemplateFrame::TTemplateFrame(uint8_t kind, QWidget* parent, TTemplateSource source, TChanged changed)
    : QWidget(parent), layout_(LayoutOf(kind)), source_(std::move(source)), changed_(std::move(changed)) {
  QFont frameFont("MS Sans Serif");
  frameFont.setPixelSize(11);
  setFont(frameFont);
  setFixedSize(layout_.Width, layout_.Height);
  group_ = new QGroupBox(this);
  group_->setGeometry(0, 0, layout_.Width, layout_.Height);
  title_ = new QLabel(QString::fromUtf8(layout_.Title), group_);
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->setStyleSheet("color: rgb(0, 128, 0);");
  title_->move(8, 0);
  for (size_t i = 0; i < layout_.Parameters.size(); ++i) {
    const TParameter& p = layout_.Parameters[i];
    auto* label = new QLabel(QString::fromUtf8(p.Caption), group_);
    label->move(8, kLabelY[i]);
    auto* bar = new QScrollBar(Qt::Horizontal, group_);
    bar->setRange(p.Min, p.Max);
    bar->setGeometry(8, kBarY[i], layout_.BarWidth, 19);
    // Connected after setRange, which already moves a bar from 0 to 1 when the minimum is 1 and
    // would emit valueChanged.
    connect(bar, &QScrollBar::valueChanged, this, [this] { BarsChanged(); });
    labels_.push_back(label);
    bars_.push_back(bar);
  }
  ready_ = true;
}

void TTemplateFrame::BarsChanged() {
  if (!ready_) return;
  TMapTemplate* tpl = source_ ? source_() : nullptr;
  if (tpl) {
    // Stores all bars, not just the moved one.
    for (size_t i = 0; i < bars_.size(); ++i) (*tpl).*(layout_.Parameters[i].Field) = bars_[i]->value();
  }
  // Runs even when there was no template to write to.
  if (changed_) changed_();
}

void TTemplateFrame::Refresh() {
  if (!ready_) return;
  TMapTemplate* tpl = source_ ? source_() : nullptr;
  if (!tpl) return;
  // A plain setValue would trigger BarsChanged at the first differing bar and overwrite fields not
  // yet read.
  for (size_t i = 0; i < bars_.size(); ++i) SetScrollPosQuiet(bars_[i], (*tpl).*(layout_.Parameters[i].Field));
}
