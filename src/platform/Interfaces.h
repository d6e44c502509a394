#pragma once
// The small interfaces through which core code reports to whoever runs it.
// The windows implement them with Qt (src/platform/qt); tests and tools use
// the quiet or recording forms below.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// A plain message box with one OK button; texts are UTF-8.
class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  virtual void ShowMessage(const std::string& text) = 0;
};

// A modal question with a row of answer buttons; returns the index of the
// chosen answer, or -1 when the question was dismissed.
class IQuestion {
 public:
  virtual ~IQuestion() = default;
  virtual int Ask(const std::string& text, const std::vector<std::string>& answers) = 0;
};

// Progress of a long operation: the caption of the control that started it,
// a pump for pending window events, and the stop request.
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void ProcessMessages() {}
  virtual bool StopRequested() const { return false; }
};

// An 8-bit picture that text is drawn into.
struct TIndexedImage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // row by row, row 0 at the top
  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Draws text without anti-aliasing: every pixel the glyphs cover gets colour.
class ITextDrawer {
 public:
  virtual ~ITextDrawer() = default;
  struct TFont {
    std::string Family = "Arial";
    int PixelHeight = 12;
    bool Bold = false;
  };
  // Size in pixels of the text in font.
  virtual void Measure(const std::string& text, const TFont& font, int& width, int& height) = 0;
  // Draws text with its top-left corner at (x, y); pixels outside the image are skipped.
  virtual void Draw(TIndexedImage& image, int x, int y, const std::string& text, const TFont& font,
                    uint8_t colour) = 0;
};

class TQuietMessages : public IMessageSink {
 public:
  void ShowMessage(const std::string&) override {}
};

// Keeps every message, for tests.
class TRecordedMessages : public IMessageSink {
 public:
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<std::string> Messages;
};

// A progress that records the last caption and stops when Stop is set.
class TFlagProgress : public IProgress {
 public:
  void SetCaption(const std::string& text) override { Caption = text; ++Updates; }
  bool StopRequested() const override { return Stop.load(); }
  std::string Caption;
  int Updates = 0;
  std::atomic<bool> Stop{false};
};

// The contents of a list view as the core fills it: columns, rows of cell
// texts, the selected row (-1 none). The windows show it as it stands.
struct TTextTable {
  struct TColumn {
    std::string Caption;
    int Width = 0;
  };
  std::vector<TColumn> Columns;
  std::vector<std::vector<std::string>> Rows;
  int Selected = -1;
  void Clear() { Columns.clear(); Rows.clear(); Selected = -1; }
};
