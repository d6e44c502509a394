#pragma once
// The Qt forms of the platform interfaces: message boxes and questions owned
// by a window, progress shown in a control's caption, and text drawing.
#include <functional>
#include <string>
#include <vector>

#include "platform/Interfaces.h"

class QWidget;
class QAbstractButton;
class QLabel;

// A plain message box with one OK button, titled with the owner's caption;
// the text shows as it stands, never as markup.
class TQtMessageSink : public IMessageSink {
 public:
  explicit TQtMessageSink(QWidget* owner) : owner_(owner) {}
  void ShowMessage(const std::string& text) override;

 private:
  QWidget* owner_;
};

// A modal question with one button per answer; the text shows as it stands.
class TQtQuestion : public IQuestion {
 public:
  explicit TQtQuestion(QWidget* owner) : owner_(owner) {}
  int Ask(const std::string& text, const std::vector<std::string>& answers) override;

 private:
  QWidget* owner_;
};

// Progress in the caption of a button or label. ProcessMessages handles the
// pending window events; the stop request is whatever stop() says (none
// when not given).
class TQtCaptionProgress : public IProgress {
 public:
  TQtCaptionProgress(QAbstractButton* button, std::function<bool()> stop = {});
  TQtCaptionProgress(QLabel* label, std::function<bool()> stop = {});
  void SetCaption(const std::string& text) override;
  void ProcessMessages() override;
  bool StopRequested() const override;

 private:
  QAbstractButton* button_ = nullptr;
  QLabel* label_ = nullptr;
  std::function<bool()> stop_;
};

// Text drawn with Qt's fonts, without anti-aliasing.
class TQtTextDrawer : public ITextDrawer {
 public:
  void Measure(const std::string& text, const TFont& font, int& width, int& height) override;
  void Draw(TIndexedImage& image, int x, int y, const std::string& text, const TFont& font,
            uint8_t colour) override;
};
