// kelvane's window in its three languages: every caption row reaches its
// control from every other language, nothing that follows the language is
// left out, fixed texts stay, a control that shows progress keeps it, and
// every caption fits its control.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <set>

#include "mainwindow/CaptionTable.h"
#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "mapmodel/QTNKvoMap.h"
#include "platform/FileUtils.h"

namespace {

// What a widget shows as its caption: a button's, label's or group's text.
QString CaptionShown(const QWidget* w) {
  // Check boxes, radio buttons and push buttons all derive from QAbstractButton, so the first cast
  // covers them. A widget of another kind, or a null pointer, fails the three casts and yields a
  // null QString, which compares equal to an empty one.
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

// True when a character lies in the Unicode block U+0400 to U+04FF; "К" is U+041A, so one such
// letter in an otherwise Latin text is enough. An empty text gives false.
bool HasCyrillic(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}

// The texts that are the same in every language.
const char* const kFixedTexts[] = {
    "LangRussianRadio", "LangSlangRadio",     "GraphicsHintRuLabel", "FormatWrxRadio",      "MapSizeLabel",
    "ConvVrdCheck",     "ConvWrxCustomCheck", "PaletteOutGroup",     "PaletteNameLabel",    "RemoveAnimationButton",
    "SpritePcxButton",  "ClassBlackBeachRadio", "ClassGreenBeachRadio"};
// English texts whose Cyrillic "х" is the times sign.
const char* const kTimesSign[] = {"TextureSmallRadio", "TextureMediumRadio", "TextureLargeRadio"};

// Reads captions back from the live window, as text by control name or by row of the caption
// table. The helpers go through Form without checking it, so a test has to call Open() first.
class Captions : public TMainWindowTest {
 protected:
  // Every caption and tab text of the window, by control name.
  std::map<std::string, QString> EveryCaption() const {
    std::map<std::string, QString> out;
    // The search goes through the whole widget tree, hidden pages included, so no page has to be
    // opened first. Unnamed widgets are left out because they would all land on the one empty key.
    for (QWidget* w : Form->Form->findChildren<QWidget*>())
      if (!w->objectName().isEmpty()) out[w->objectName().toStdString()] = CaptionShown(w);
    // A tab's text belongs to the tab widget and not to the page, so the first loop cannot see it.
    // It is stored as the page's name plus " tab"; the space keeps it apart from the page's own
    // entry and lets a test cut the suffix off again.
    for (QTabWidget* tabs : Form->Form->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        out[tabs->widget(i)->objectName().toStdString() + " tab"] = tabs->tabText(i);
    return out;
  }
  QString Shown(const TCaptionRow& row) const { return ShownCaption(ControlNamed(*Form, row.Control), row.Target); }
};

TEST_F(Captions, EveryRowShowsItsTextReachedFromEitherOtherLanguage) {
  Open();
  // Russian at start, then every ordered pair of languages once.
  const uint8_t order[] = {0, 2, 1, 2, 0, 1};
  // The window starts in Russian (1), so the walk is 1 -> 0, 0 -> 2, 2 -> 1, 1 -> 2, 2 -> 0, 0 ->
  // 1. A different start value would make the first step's comparison use the wrong source
  // language.
  uint8_t from = kLangRussian;
  for (uint8_t to : order) {
    SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
    std::map<std::string, QString> before;
    // The texts have to be read before the click, as the switch overwrites them.
    for (const TCaptionRow& row : CaptionRows()) before[row.Control] = Shown(row);
    SelectLanguage(to);
    for (const TCaptionRow& row : CaptionRows()) {
      SCOPED_TRACE(row.Control);
      ASSERT_NE(ControlNamed(*Form, row.Control), nullptr);
      const QString shown = Shown(row);
      EXPECT_FALSE(shown.isEmpty());
      EXPECT_EQ(shown.toStdString(), CaptionText(row, to));
      // Rows whose text is the same in both languages are exempt, since for them an unchanged
      // caption is the right result.
      if (CaptionText(row, from) != CaptionText(row, to)) { EXPECT_NE(shown, before[row.Control]); }
    }
    // The copies, as shown.
    EXPECT_EQ(Form->MountainBrushGroup->title(), Form->LandBrushGroup->title());
    EXPECT_EQ(Form->MountainStepBackButton->text(), Form->LandStepBackButton->text());
    // Checked in English alone, because the expected label is built by adding the English word "
    // step" to the group's title.
    if (to == kLangEnglish) {
      EXPECT_EQ(Form->TemplateBilliardsRadio->text(), Form->BilliardsGroup->title());
      EXPECT_EQ(Form->SpiralStepLabel->text(), Form->SpiralGroup->title() + " step");
    }
    from = to;
  }
}

TEST_F(Captions, InEnglishOnlyTheFixedTextsAreCyrillicAndTheyNeverChange) {
  Open();
  std::map<std::string, QString> fixed;
  // Taken before the first switch, so the comparison below is with the texts the window opened
  // with, not with those of an earlier pass.
  for (const char* name : kFixedTexts) fixed[name] = CaptionShown(Find<QWidget>(name));
  // English comes first and last: its captions are examined once straight from the start language
  // and once after slang and Russian have been through the controls.
  for (uint8_t lang : {uint8_t{0}, uint8_t{2}, uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(int(lang));
    SelectLanguage(lang);
    for (const char* name : kFixedTexts) EXPECT_EQ(CaptionShown(Find<QWidget>(name)), fixed[name]) << name;
    if (lang != kLangEnglish) continue;
    const std::set<std::string> allowed(std::begin(kFixedTexts), std::end(kFixedTexts));
    for (const auto& [name, text] : EveryCaption()) {
      // Cutting at the first space turns "SomePage tab" into "SomePage". A name without a space is
      // kept whole, because find() then returns npos and substr() runs to the end.
      if (allowed.count(name.substr(0, name.find(' ')))) continue;
      QString rest = text;
      // For these three controls the letter U+0445 is taken out of a copy before the check, so any
      // other Cyrillic letter in them still fails.
      if (std::find_if(std::begin(kTimesSign), std::end(kTimesSign),
                       [&](const char* t) { return name == t; }) != std::end(kTimesSign))
        rest.remove(QChar(0x0445));
      EXPECT_FALSE(HasCyrillic(rest)) << name << ": " << text.toStdString();
    }
  }
}

TEST_F(Captions, TheSwitchesKeepWhatTheyShouldAndRedoWhatTheyShould) {
  TMainForm& f = Open();
  SelectLanguage(kLangEnglish);
  const std::map<std::string, QString> english = EveryCaption();
  // English, Russian and English again: exactly the English captions.
  SelectLanguage(kLangRussian);
  EXPECT_EQ(f.FormatJtRadio->text().toStdString(), "Карта JT's KVO Clone");
  EXPECT_EQ(f.IslandsLakesLakeCountLabel->text().toStdString(), "Кол-во озер");
  EXPECT_EQ(f.IslandsLakesIslandCountLabel->text().toStdString(), "Кол-во островов");
  EXPECT_EQ(f.IslandsCountLabel->text().toStdString(), "Кол-во островов");
  SelectLanguage(kLangEnglish);
  EXPECT_EQ(EveryCaption(), english);
  EXPECT_EQ(english.at("MapDirLabel").toStdString(), "Map directory");
  for (const char* label : {"HeaderNameLabel", "MinimapNameLabel", "CellsNameLabel", "PassNameLabel",
                            "SpritesNameLabel", "CfgNameLabel"})
    EXPECT_EQ(english.at(label).toStdString(), "Filename") << label;
  // Page 5 keeps its tab text in every language.
  for (uint8_t lang : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    SelectLanguage(lang);
    EXPECT_EQ(f.MainTabs->tabText(5).toStdString(), "Cracks and Cheats");
  }
  // A click of the checked radio writes the captions again; so does a click
  // that leaves a radio unticked, in the language already chosen.
  SelectLanguage(kLangEnglish);
  // The marker text stands in for a stale caption: it survives unless the click really writes the
  // captions again, even though the language stays the same.
  f.StopButton->setText("changed");
  f.LangEnglishRadio->click();
  EXPECT_EQ(f.StopButton->text().toStdString(), "Stop compiling map");
  f.StopButton->setText("changed");
  ControlClick(f, f.LangSlangRadio);
  EXPECT_EQ(Globals.Lang, kLangEnglish);
  EXPECT_EQ(f.StopButton->text().toStdString(), "Stop compiling map");
  // The group toggles keep their state.
  ASSERT_EQ(f.MirrorToggleButton->text().toStdString(), "^");
  // After these clicks one toggle opened by hand shows "^" and one closed by hand shows "V",
  // beside the untouched mirror toggle. The switch to slang therefore meets both states, and a
  // rewrite to a fixed text would show up in one of them.
  f.ObstaclesToggleButton->click();
  ASSERT_EQ(f.ObstaclesToggleButton->text().toStdString(), "^");
  f.MapTextToggleButton->click();
  ASSERT_EQ(f.MapTextToggleButton->text().toStdString(), "V");
  SelectLanguage(kLangSlang);
  EXPECT_EQ(f.MirrorToggleButton->text().toStdString(), "^");
  EXPECT_EQ(f.ObstaclesToggleButton->text().toStdString(), "^");
  EXPECT_EQ(f.MapTextToggleButton->text().toStdString(), "V");
  // A language the table does not know changes nothing.
  const std::map<std::string, QString> slang = EveryCaption();
  // Set directly, because no radio stands for 3 and SelectLanguage's array ends at index 2. The
  // command is then run by name.
  Globals.Lang = 3;
  DoCommand(f, "ENGRUS");
  EXPECT_EQ(EveryCaption(), slang);
}

TEST_F(Captions, AControlShowingProgressKeepsItAndEndsInTheLanguageOfItsEnd) {
  TMainForm& f = Open();
  {
    TProgressCaption compiling(f.CompileButton);
    f.CompileButton->setText("Stage (2/4) 40 %");
    {
      // The language changes while two scopes are open on the same button. When the inner one
      // ends, the button must still count as showing progress, so the nesting has to be tracked
      // per control.
      TProgressCaption nested(f.CompileButton);
      SelectLanguage(kLangEnglish);
    }
    // The inner scope's end does not end the progress.
    EXPECT_EQ(f.CompileButton->text().toStdString(), "Stage (2/4) 40 %");
    EXPECT_TRUE(ShowsProgress(f.CompileButton));
    EXPECT_EQ(f.StopButton->text().toStdString(), "Stop compiling map");  // the others follow
    SelectLanguage(kLangSlang);
    EXPECT_EQ(f.CompileButton->text().toStdString(), "Stage (2/4) 40 %");
  }
  EXPECT_FALSE(ShowsProgress(f.CompileButton));
  // The scope began in Russian and passed through English, yet the caption given back is the slang
  // one: it is looked up at the end of the scope, not saved at its start.
  EXPECT_EQ(f.CompileButton->text().toStdString(), CaptionOf("CompileButton", kLangSlang));
  // The next switch reaches it again.
  SelectLanguage(kLangEnglish);
  EXPECT_EQ(f.CompileButton->text().toStdString(), "Compile And Save Map");
  // A control without a row gets its own caption back.
  {
    TProgressCaption scope(f.Test3DButton);
    f.Test3DButton->setText("12 fps");
    SelectLanguage(kLangRussian);
  }
  EXPECT_EQ(f.Test3DButton->text().toStdString(), "Test 3D");
}

TEST_F(Captions, TheTemplateCaptionsOfTheLanguageReachTheSettingsAndTheMapSource) {
  TMainForm& f = Open();
  f.TemplateSwampRadio->click();
  for (uint8_t lang : {kLangEnglish, kLangSlang}) {
    SCOPED_TRACE(int(lang));
    SelectLanguage(lang);
    TGeneratorSettings settings;
    FillGeneratorSettings(f, settings);
    for (const TTemplateRadio& r : TemplateRadios()) {
      // Kinds beyond the end of TemplateCaptions have no slot to read, so the size test must come
      // before the indexing. Kind 1 is left out of the comparison.
      if (r.Kind < settings.TemplateCaptions.size() && r.Kind != 1) {
        EXPECT_EQ(settings.TemplateCaptions[r.Kind], CaptionOf((f.*(r.Radio))->objectName().toStdString(), lang));
      }
    }
    TMapGenerator& gen = *Globals.Generator;
    // The first fill went into a local copy. The generator has its own settings, which must be
    // filled in the new language before the map is drawn and saved.
    FillGeneratorSettings(f, gen.Settings);
    ASSERT_EQ(DrawTemplate(gen, 1, nullptr), "");
    // Removes the entry saved in the previous language's pass; without this the second pass would
    // list two sources and the size check would fail.
    for (const TMapSourceEntry& e : ListMapSources(Globals.StartDir)) DeleteFileIfExists(Globals.StartDir + e.FileName);
    ASSERT_EQ(SaveMapSource(gen, Globals.StartDir, ""), "");
    const std::vector<TMapSourceEntry> sources = ListMapSources(Globals.StartDir);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].Description, "112x112 " + *CaptionOf("TemplateSwampRadio", lang));
  }
}

// ------------------------------------------------------------------ fit

// The test's own measure of a caption's room.
std::string Unfit(QWidget* w) {
  // Returns an empty string when the caption fits or there is none, otherwise a line naming the
  // control, its text, font size and width. A widget of a kind not handled below counts as
  // fitting.
  const QString text = CaptionShown(w);
  if (text.isEmpty()) return "";
  const QFontMetrics fm(w->font());
  bool fits = true;
  if (qobject_cast<QPushButton*>(w)) {
    // Keeps 8 pixels free beside the text: a caption 92 pixels wide needs a button of at least
    // 100.
    fits = fm.horizontalAdvance(text) + 8 <= w->width();
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    // The size hint includes the indicator and its gap as well as the text, so the style's own
    // figure is used here instead of the bare text width.
    fits = w->sizeHint().width() <= w->width();
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    fits = fm.horizontalAdvance(text) <= l->contentsRect().width();
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = text;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // The style decides where the title starts, so the left edge is asked from it with the same
    // text and the frame and label parts switched on.
    const int left = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g).left();
    int limit = g->width();
    if (auto* t = qobject_cast<TGroupBox*>(g)) {
      // The toggle and help buttons may be absent or hidden. The leftmost visible one ends the
      // room for the title: with left 8, text 90 and 2 spare pixels the sum is 100, which fits
      // before a button at 101 but not at 100.
      for (QPushButton* b : {t->ToggleButton(), t->HelpButton()})
        if (b && b->isVisible()) limit = std::min(limit, b->x());
    }
    fits = left + fm.horizontalAdvance(text) + 2 < limit;
  }
  return fits ? "" : w->objectName().toStdString() + " \"" + text.toStdString() + "\" at " +
                         std::to_string(w->font().pixelSize()) + " px in " + std::to_string(w->width());
}

class CaptionFit : public Captions {
 protected:
  void CheckVisible(std::vector<std::string>& unfit) {
    // Pending layout and font events have to be handled first, or the widths measured would be
    // those from before the last click.
    Pump();
    // isVisible() is false for a widget on a page that is not current, so one call covers what is
    // on screen now. The caller has to step through the pages and call again.
    for (QWidget* w : Form->Form->findChildren<QWidget*>())
      if (w->isVisible())
        if (std::string u = Unfit(w); !u.empty()) unfit.push_back(u);
    for (QTabWidget* tabs : Form->Form->findChildren<QTabWidget*>()) {
      if (!tabs->isVisible()) continue;
      QTabBar* bar = tabs->tabBar();
      // QTabBar shows its scroll buttons when the tabs do not fit side by side, so a visible one
      // is itself a failure.
      for (QToolButton* scroll : bar->findChildren<QToolButton*>())
        if (scroll->isVisible()) unfit.push_back(tabs->objectName().toStdString() + " scrolls its tabs");
      // right() is the last pixel inside the rectangle: in a tab widget 400 wide a tab may end at
      // 399, while 400 is already outside.
      for (int i = 0; i < tabs->count(); ++i)
        if (bar->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 8 > bar->tabRect(i).width() ||
            bar->tabRect(i).right() >= tabs->width())
          unfit.push_back(tabs->objectName().toStdString() + " tab " + tabs->tabText(i).toStdString());
    }
  }
  // Every collapsible group unfolded.
  void Unfold() {
    // "V" marks a folded group. Clicking one that is already open would fold it and hide its
    // captions from the check, hence the test of the text before each click.
    for (TGroupBox* g : Form->Form->findChildren<TGroupBox*>())
      if (QPushButton* t = g->ToggleButton(); t && t->text() == "V" && t != Form->MapNameToggleButton &&
                                              t != Form->WrxOptionsToggleButton)
        t->click();
    if (Form->MapNameToggleButton->text() == "V") Form->MapNameToggleButton->click();
    // The format groups and their inner groups as their check boxes show them.
    Form->FormatWrxRadio->click();
    // A click flips a check box, so it is made only when the box is not ticked yet.
    if (!Form->WrxAttachCheck->isChecked()) Form->WrxAttachCheck->click();
    if (!Form->WrxTextInfoCheck->isChecked()) Form->WrxTextInfoCheck->click();
    Form->FormatJtRadio->click();
    // Both option groups are shown explicitly after the last format click, so that they are
    // measured together whichever format is chosen.
    Form->JtOptionsGroup->show();
    Form->WrxOptionsGroup->show();
    // The converter's groups of a WRX file.
    Form->AttachedFilesGroup->show();
    Form->WrxExtractGroup->show();
  }
};

TEST_F(CaptionFit, EveryCaptionFitsOnEveryPageInEveryLanguage) {
  Open();
  Form->Form->show();
  Unfold();
  EXPECT_EQ(Form->Form->font().pixelSize(), 12);
  // A map of the largest sprite count: the tilesets page shows the count.
  auto map = std::make_shared<TKvoMap>();
  map->Header = {'W', 'R', 'L', 1, 0};
  map->Width = map->Height = map->ViewWidth = map->ViewHeight = kMapSize;
  map->Sprites.resize(65535);
  map->PassTable.resize(65535);
  map->SpriteCount = 65535;
  map->Loaded = 1;
  // Has to be in place before the pages are walked, as the sprite label is read right after its
  // page becomes current.
  Globals.CurMap = map;
  for (uint8_t lang : {kLangEnglish, kLangRussian, kLangSlang}) {
    SCOPED_TRACE(int(lang));
    SelectLanguage(lang);
    std::vector<std::string> unfit;
    for (int page = 0; page < Form->MainTabs->count(); ++page) {
      Form->MainTabs->setCurrentIndex(page);
      if (Form->MainTabs->widget(page) == Form->TilesetsPage) {
        // The same Russian text is expected in all three languages; the five-digit count makes it
        // a wide case for the fit check that follows.
        EXPECT_EQ(Form->SpriteCursorLabel->text().toStdString(), "В карте 65535 спрайтов");
      }
      if (Form->MainTabs->widget(page) != Form->GeneratorPage) {
        CheckVisible(unfit);
        continue;
      }
      for (int inner = 0; inner < Form->GenTabs->count(); ++inner) {
        Form->GenTabs->setCurrentIndex(inner);
        CheckVisible(unfit);
        // The template option groups are tried on the first inner page, where each radio click is
        // followed by a new measurement.
        if (inner != 0) continue;
        for (const TTemplateOptionGroup& g : TemplateOptionGroups()) {
          (Form->*(g.Radio))->click();
          CheckVisible(unfit);
        }
      }
    }
    // A control that stays visible over several measurements is reported each time. Sorting puts
    // equal lines next to each other, which std::unique needs, and each misfit is then reported
    // once per language without stopping the test.
    std::sort(unfit.begin(), unfit.end());
    unfit.erase(std::unique(unfit.begin(), unfit.end()), unfit.end());
    for (const std::string& u : unfit) ADD_FAILURE() << u;
  }
}

TEST_F(CaptionFit, EverySwitchFitsAgainFromTheWindowFont) {
  TMainForm& f = Open();
  f.Form->show();
  Pump();
  // A given text too wide for its control at the window's font is set smaller
  // there, and only there; its group's children keep the window's font.
  SelectLanguage(kLangRussian);
  EXPECT_LT(f.TextureSizeGroup->font().pixelSize(), 12);
  // Qt passes a parent's font on to children that have none of their own, so shrinking the group's
  // title could shrink these radios too.
  for (QRadioButton* r : {f.TextureSmallRadio, f.TextureMediumRadio, f.TextureLargeRadio})
    EXPECT_EQ(r->font().pixelSize(), 12) << r->objectName().toStdString();
  // In English the same control is back at the window's font.
  SelectLanguage(kLangEnglish);
  // A fit that started from the already reduced font would stay small here; the size must be
  // worked out from the window's font at every switch.
  EXPECT_EQ(f.TextureSizeGroup->font().pixelSize(), 12);
  EXPECT_EQ(f.TextureSizeGroup->font(), f.Form->font());
}

}  // namespace
