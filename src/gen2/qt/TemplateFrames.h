#pragma once
// The four frames that edit the parameters of the current template: a panel
// of labelled scroll bars per template kind. A moved bar writes every bar's
// position into the current template and asks for a redraw of the preview.
#include <QWidget>
#include <functional>
#include <vector>

#include "gen2/QMapGen2MapPreview.h"

class QGroupBox;
class QLabel;
class QScrollBar;

class TTemplateFrame : public QWidget {
  Q_OBJECT
 public:
  // The template the frame edits, or null; and what a change asks for.
  using TTemplateSource = std::function<TMapTemplate*()>;
  using TChanged = std::function<void()>;

  struct TParameter {
    const char* Caption;
    int Min, Max;
    int32_t TMapTemplate::*Field;
  };
  struct TLayout {
    uint8_t Kind;
    int Width, Height;
    const char* Title;
    int BarWidth;
    std::vector<TParameter> Parameters;
  };
  // The layout of the frame of a template kind (1..4).
  static const TLayout& LayoutOf(uint8_t kind);

  TTemplateFrame(uint8_t kind, QWidget* parent, TTemplateSource source, TChanged changed);

  // The bars take the values of the current template, without firing the
  // change handler.
  void Refresh();
  uint8_t Kind() const { return layout_.Kind; }
  QScrollBar* Bar(int i) const { return bars_[static_cast<size_t>(i)]; }
  int BarCount() const { return static_cast<int>(bars_.size()); }

 private:
  void BarsChanged();

  const TLayout& layout_;
  TTemplateSource source_;
  TChanged changed_;
  QGroupBox* group_ = nullptr;
  QLabel* title_ = nullptr;
  std::vector<QLabel*> labels_;
  std::vector<QScrollBar*> bars_;
  bool ready_ = false;
};
