// Coloured runs in kelvane's rich boxes, and the two texts of the
// information panel (the welcome text of every language switch and the
// instructions) as the user sees them.
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <memory>
#include <vector>

#include "mainwindow/PanelTexts.h"
#include "mainwindow/qt/AddColoredText.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "mainwindow/qt/RichTextSupport.h"

namespace {

// The three colours a coloured run of the panel may have. 76 is 0x4C, so kKey is the same colour
// as the 0x4C4C00 passed in the cases below.
const QColor kKey(76, 76, 0), kNew(200, 50, 50), kWarning(150, 0, 0);

// The arguments of one AddColoredText call; the colour is 0xRRGGBB, or -1 for none.
struct TRunCall {
  const char* Text;
  int32_t Colour;
  bool Bold;
};
// One run as read back from the box. It differs from the calls where line breaks split a text,
// since each break is a run of its own.
struct TExpectedRun {
  const char* Text;
  int32_t Colour;  // -1: the box's own text colour
  bool Bold;
};

using RichText = TMainWindowTest;

// Each case clears the panel, makes its calls and compares the runs read back. The cases with a
// plain run after a bold or coloured one matter most: a format left set by one call would leak
// into the next.
TEST_F(RichText, EachRunHasItsOwnColourAndWeightAndShowsLiterally) {
  TMainForm& f = Open();
  const struct {
    const char* Name;
    std::vector<TRunCall> Calls;
    std::vector<TExpectedRun> Shown;
  } cases[] = {
      {"no colour is the box's colour", {{"a", -1, false}}, {{"a", -1, false}}},
      {"bold ends with its run", {{"B", -1, true}, {"n", -1, false}}, {{"B", -1, true}, {"n", -1, false}}},
      {"colour ends with its run",
       {{"R", 0xFF0000, false}, {"p", -1, false}},
       {{"R", 0xFF0000, false}, {"p", -1, false}}},
      {"a coloured bold run after a plain one",
       {{"p", -1, false}, {"K", 0x4C4C00, true}},
       {{"p", -1, false}, {"K", 0x4C4C00, true}}},
      {"CR LF is one line break", {{"x\r\ny", -1, false}}, {{"x", -1, false}, {"\n", -1, false}, {"y", -1, false}}},
      {"a lone CR or LF too",
       {{"x\ry\nz", -1, false}},
       {{"x", -1, false}, {"\n", -1, false}, {"y", -1, false}, {"\n", -1, false}, {"z", -1, false}}},
      {"markup is text", {{"<b>x</b><img src=a.png>", 0x4C4C00, true}}, {{"<b>x</b><img src=a.png>", 0x4C4C00, true}}},
  };
  // Read from the palette instead of being fixed, because the box's own text colour depends on the
  // style in use.
  const QColor plain = f.InfoPanel->palette().color(QPalette::Text);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearColoredText(f.InfoPanel, kPanelBackground);
    for (const TRunCall& call : c.Calls) AddColoredText(f, call.Text, call.Colour, call.Bold);
    const std::vector<TShownRun> shown = ShownRuns(f.InfoPanel);
    // Stops the test on a wrong count, as the loop indexes both lists with the same i.
    ASSERT_EQ(shown.size(), c.Shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      const TExpectedRun& e = c.Shown[i];
      EXPECT_EQ(shown[i].Text, e.Text);
      // For a break just the text is compared; its colour and weight cannot be seen.
      if (shown[i].Text == "\n") continue;
      // Splits 0xRRGGBB into its bytes: 0x4C4C00 gives (76, 76, 0). A negative colour stands for
      // the box's own.
      EXPECT_EQ(shown[i].Colour, e.Colour < 0 ? plain : QColor((e.Colour >> 16) & 255, (e.Colour >> 8) & 255, e.Colour & 255));
      EXPECT_EQ(shown[i].Bold, e.Bold);
    }
  }
  // Markup is neither read nor kept: the document holds no image.
  EXPECT_FALSE(f.InfoPanel->document()->toHtml().contains("<img"));
}

// A null target means the information panel. Both boxes are checked, so a run that went to the
// wrong one, or to both, is noticed.
TEST_F(RichText, ARunGoesToItsTargetOrElseToTheInfoPanel) {
  TMainForm& f = Open();
  QTextBrowser other;
  ClearColoredText(f.InfoPanel, kPanelBackground);
  AddColoredText(f, "to the panel", -1, false, nullptr);
  AddColoredText(f, "elsewhere", kAlertWarningColour, true, &other);
  EXPECT_EQ(f.InfoPanel->toPlainText().toStdString(), "to the panel");
  EXPECT_EQ(other.toPlainText().toStdString(), "elsewhere");
}

// ---------------------------------------------------------------- panels

class InfoPanel : public TMainWindowTest {
 protected:
  // The window has to be shown and laid out before scroll positions and pixels can be checked, so
  // each panel test starts here and not with Open alone.
  void Show() {
    Open();
    Form->Form->show();
    Settle();
  }
  // The document is laid out piece by piece from the event loop.
  static void Settle() {
    for (int i = 0; i < 20; ++i) Pump();
  }
  // Waits for the layout after the switch, because the scroll range is not final until the whole
  // text is laid out.
  void Select(uint8_t lang) {
    SelectLanguage(lang);
    Settle();
  }
  // Leaves out the line breaks, so that neighbours in the list are neighbouring pieces of text and
  // Runs()[0] is the heading.
  std::vector<TShownRun> Runs() const {
    std::vector<TShownRun> out;
    for (TShownRun& r : ShownRuns(Form->InfoPanel))
      if (r.Text != "\n") out.push_back(r);
    return out;
  }
  // The panel's background where no text is: its last row of pixels.
  QColor Background() const {
    // Grabs the viewport and not the whole box, which keeps the frame and the scroll bars out of
    // the picture.
    const QImage shot = Form->InfoPanel->viewport()->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() - 2);
  }
  // Every coloured run is bold in one of the three colours, and plain text
  // (or the end) follows it.
  void ExpectColouredRunsThenPlain() {
    // A run counts as plain by its colour alone and then must not be bold. Two coloured runs in a
    // row fail, while a coloured run at the very end passes.
    const std::vector<TShownRun> runs = Runs();
    const QColor plain = Form->InfoPanel->palette().color(QPalette::Text);
    for (size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(runs[i].Text);
      if (runs[i].Colour == plain) {
        EXPECT_FALSE(runs[i].Bold);
        continue;
      }
      EXPECT_TRUE(runs[i].Colour == kKey || runs[i].Colour == kNew || runs[i].Colour == kWarning);
      EXPECT_TRUE(runs[i].Bold);
      if (i + 1 < runs.size()) {
        EXPECT_EQ(runs[i + 1].Colour, plain);
        EXPECT_FALSE(runs[i + 1].Bold);
      }
    }
  }
  // Keeps the order of the document, so comparing the result with TableTextsOf for the matching
  // style finds runs that are missing, extra, out of order or in the wrong colour.
  std::vector<std::string> TextsIn(const QColor& colour) const {
    std::vector<std::string> out;
    for (const TShownRun& r : Runs())
      if (r.Colour == colour) out.push_back(r.Text);
    return out;
  }
  // The expected side of that comparison: the texts of one style, in table order, taken from the
  // table that the panel is filled from.
  static std::vector<std::string> TableTextsOf(std::span<const TTextRun> runs, TRunStyle style) {
    std::vector<std::string> out;
    for (const TTextRun& r : runs)
      if (r.Style == style) out.push_back(r.Text);
    return out;
  }
};

TEST_F(InfoPanel, EverySwitchWritesTheWelcomeTextOfItsLanguageFromTheTop) {
  Show();
  // The English heading is written out, and the other two are taken from the first run of their
  // tables.
  const char* headings[] = {"Welcome to Quillarn's map generator for KVO.", WelcomeText(1)[0].Text,
                            WelcomeText(2)[0].Text};
  // The first showing of the window lays the panel out anew: the start-up
  // text still shows from its top.
  EXPECT_EQ(Form->InfoPanel->verticalScrollBar()->value(), 0);
  // Each language reached from each of the other two, the panel scrolled
  // down before (low enough that every text scrolls).
  Form->Form->resize(Form->Form->width(), 300);
  Settle();
  // The steps 0-1, 1-2, 2-0, 0-2, 2-1 and 1-0 are all six changes between two languages; the
  // leading 0 selects English from the start-up state.
  const uint8_t order[] = {0, 1, 2, 0, 2, 1, 0};
  for (uint8_t lang : order) {
    SCOPED_TRACE(int(lang));
    QScrollBar* bar = Form->InfoPanel->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    // Scrolls to the end first. Without a position above 0 here, the 0 expected after the switch
    // would prove nothing, so a text that does not scroll stops the test.
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    Select(lang);
    EXPECT_EQ(bar->value(), 0);
    // The cursor has to return to the start as well; left at the end of the added text, it could
    // draw the view down again.
    EXPECT_EQ(Form->InfoPanel->textCursor().position(), 0);
    EXPECT_EQ(Background(), QColor(200, 200, 200));
    const std::vector<TShownRun> runs = Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].Text, headings[lang]);
    EXPECT_EQ(runs[0].Colour, kKey);
    ExpectColouredRunsThenPlain();
    // Every run of the language is there, in order.
    EXPECT_EQ(TextsIn(kKey), TableTextsOf(WelcomeText(lang), TRunStyle::Key));
    EXPECT_EQ(TextsIn(kNew), TableTextsOf(WelcomeText(lang), TRunStyle::AlertNew));
    EXPECT_EQ(TextsIn(kWarning), TableTextsOf(WelcomeText(lang), TRunStyle::AlertWarning));
  }
}

TEST_F(InfoPanel, TheWelcomeTextsHaveTheirKeyPhrasesAndAlerts) {
  Show();
  // Compares whole runs, so the leading and trailing spaces in the lists below are part of what is
  // checked.
  auto has = [](const std::vector<std::string>& texts, const char* text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  Select(0);
  for (const char* key : {"    GreenTileset.res ", "    Sprites.res ", "    EXSprites.res ", " ? ",
                          "features of mapgenerator", "save source", "A ring around the Map",
                          "Random placement over Map ", "Kaleidoscope appearance", "equal tactical conditions",
                          "  You can add text to map", "preview of map", "make map from foto?",
                          "save maps as picture", "WRX map format", "compatible and playable", "attach any file",
                          "  Now mapgenerator have support of JT's KVO Clone map format"})
    EXPECT_TRUE(has(TextsIn(kKey), key)) << key;
  EXPECT_EQ(TextsIn(kNew), std::vector<std::string>{"NEW!!! "});
  EXPECT_EQ(TextsIn(kWarning), std::vector<std::string>{"Do not overwrite maps files"});
  // The pieces looked for next are plain text, which the colour lists do not hold, so they are
  // searched for in the whole text.
  const QString english = Form->InfoPanel->toPlainText();
  for (const char* piece : {" - just one green planet (without obtacles).", "  For now it's known these tilesets:",
                            "   Now let me introduce ", "   Now let me notice you about NONfeatures",
                            "  Warning! When creating maps for JT's KVO clone ",
                            "P.S. Also you can split KVO maps by component (in BMP and PNG format). ",
                            "------------------"})
    EXPECT_TRUE(english.contains(QString::fromUtf8(piece))) << piece;

  Select(1);
  for (const char* key : {"  Идеальный обвод берегов", "  Разброс препятствий", "  Можно сохранить черновик",
                          "  Калейдоскоп", "  Фотореалистичная карта", "  Предпросмотр карты", "  Скриншот карты",
                          "  Формат WRX", "  Можно разобрать карту"})
    EXPECT_TRUE(has(TextsIn(kKey), key)) << key;
  // The alerts differ by language: the Russian text has no run in the "new" colour and exactly one
  // warning.
  EXPECT_TRUE(TextsIn(kNew).empty());
  EXPECT_EQ(TextsIn(kWarning).size(), 1u);

  Select(2);
  EXPECT_EQ(TextsIn(kNew), std::vector<std::string>{"NEW!!! "});
}

TEST_F(InfoPanel, TheInstructionsReplaceTheWelcomeTextUntilTheNextSwitch) {
  Show();
  // Indexed by language number. The last list is empty because the third language's instructions
  // have no key run.
  const std::vector<std::string> headings[] = {
      {"   How to create map for К.В.О.", "   How to make different looking map.",
       "   Manual drawing on map. How it is possible.", "   How to use mirror effects.", "   How to add text on map.",
       "   How to create map with specified filename.", "   How to create KVO Clone map."},
      {"   Как создать карту К.В.О.", "   Как создать уникальную карту К.В.О.", "   Как нарисовать карту произвольно.",
       "   Как использовать эффекты.", "   Как добавить подпись на карту."},
      {}};
  for (uint8_t lang : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    SCOPED_TRACE(int(lang));
    Select(lang);
    QScrollBar* bar = Form->InfoPanel->verticalScrollBar();
    // Scrolled down first, so that where the text scrolls, the 0 expected below comes from the
    // button.
    bar->setValue(bar->maximum());
    Form->InstructionsButton->click();
    Pump();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Background(), QColor(200, 200, 200));
    // Also proves that the welcome text is gone, since its key runs would otherwise stand in the
    // list too.
    EXPECT_EQ(TextsIn(kKey), headings[lang]);
    ExpectColouredRunsThenPlain();
    if (lang == 2) {
      // One plain line.
      ASSERT_EQ(Runs().size(), 1u);
      EXPECT_EQ(Form->InfoPanel->document()->blockCount(), 2);  // the line and its break
    }
    // The next switch brings the welcome text back.
    Select(lang);
    EXPECT_EQ(Runs()[0].Text, WelcomeText(lang)[0].Text);
  }
  // The English instructions point to the templates where they are.
  Select(0);
  // No pump is needed here, as the plain text is read from the document and not from its layout.
  Form->InstructionsButton->click();
  EXPECT_TRUE(Form->InfoPanel->toPlainText().contains("\"Map\""));
  EXPECT_TRUE(Form->InfoPanel->toPlainText().contains("\"Generator Options\""));
}

}  // namespace
