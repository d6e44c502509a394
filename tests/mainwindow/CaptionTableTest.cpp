// The caption table of kelvane's window, without the window: what the rows
// cover, the given texts, the copies and the code page every text must fit.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "mainwindow/CaptionTable.h"
#include "platform/CodePage1251.h"

namespace {

std::string Text(const char* control, uint8_t lang) { return CaptionOf(control, lang).value_or("<no row>"); }

TEST(CaptionTable, TheSetsCoverTheirControlsOnceEach) {
  std::map<TCaptionSet, int> controls, tabs;
  std::set<std::string> names;
  for (const TCaptionRow& row : CaptionRows()) {
    EXPECT_TRUE(names.insert(row.Control).second) << row.Control;
    ++(row.Target == TCaptionTarget::TabPage ? tabs : controls)[row.Set];
  }
  // 264 controls and the 8 tab texts, with the description file's name label
  // joining the other file-name labels; 18 further captions; the slang
  // radio's own caption.
  EXPECT_EQ(controls[TCaptionSet::Main], 265);
  EXPECT_EQ(tabs[TCaptionSet::Main], 8);
  EXPECT_EQ(controls[TCaptionSet::Further], 18);
  EXPECT_EQ(tabs[TCaptionSet::Further], 0);
  EXPECT_EQ(controls[TCaptionSet::Fixed], 1);
  // Page 5 of the main tabs keeps the text it was built with.
  EXPECT_EQ(FindCaptionRow("ComparisonPage"), nullptr);
  EXPECT_EQ(FindCaptionRow("NoSuchControl"), nullptr);
  EXPECT_EQ(CaptionOf("StopButton", 3), std::nullopt);
  EXPECT_EQ(CaptionOf("NoSuchControl", 0), std::nullopt);
}

TEST(CaptionTable, EveryTextIsThereDiffersBetweenLanguagesAndFitsCodePage1251) {
  for (const TCaptionRow& row : CaptionRows()) {
    SCOPED_TRACE(row.Control);
    for (uint8_t lang = 0; lang < kLanguageCount; ++lang) {
      const std::string text = CaptionText(row, lang);
      EXPECT_FALSE(text.empty()) << int(lang);
      EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text) << int(lang);
    }
    // A row whose English and Russian agree is a missing translation.
    if (row.Set != TCaptionSet::Fixed) { EXPECT_NE(CaptionText(row, 0), CaptionText(row, 1)); }
    EXPECT_EQ(CaptionText(row, 3), "");
  }
}

TEST(CaptionTable, CopiesTakeTheirSourceRowsText) {
  for (const TCaptionRow& row : CaptionRows())
    for (const TCaptionText& t : row.Text)
      if (t.CopyOf) {
        // The source is written first.
        const TCaptionRow* source = FindCaptionRow(t.CopyOf);
        ASSERT_NE(source, nullptr) << row.Control;
        EXPECT_LT(source, &row) << row.Control;
      }
  EXPECT_EQ(Text("TemplateBilliardsRadio", 0), Text("BilliardsGroup", 0));
  EXPECT_EQ(Text("SpiralStepLabel", 0), "Spiral step");
  EXPECT_EQ(Text("SpiralWidthLabel", 0), "Spiral width");
  EXPECT_EQ(Text("SpiralRotationLabel", 0), "Spiral rotate");
  for (uint8_t lang = 0; lang < kLanguageCount; ++lang) {
    EXPECT_EQ(Text("MountainBrushGroup", lang), Text("LandBrushGroup", lang));
    EXPECT_EQ(Text("MountainStepBackButton", lang), Text("LandStepBackButton", lang));
  }
}

TEST(CaptionTable, GivenTextsStandAsTheyAre) {
  const struct {
    const char* Control;
    uint8_t Lang;
    const char* Text;
  } cases[] = {
      {"TemplateIronCrossRadio", 0, "\"Iron Cross\""},
      {"TextureSmallRadio", 0, "Very small (64\xD1\x85" "64)"},  // the Cyrillic letter as the times sign
      {"TextureMediumRadio", 0, "Medium (128\xD1\x85" "128)"},
      {"TextureLargeRadio", 0, "Large (256\xD1\x85" "256)"},
      {"HeightMapCheck", 0, "Show heighmap"},
      {"ObstaclesGroup", 0, "Obtacles options"},
      {"MirrorRightUpAllRadio", 0, "RidhtUp to All"},
      {"MirrorRightUpAllRadio", 1, "Накось Выкусь"},
      {"MirrorRightUpAllRadio", 2, "Накось Выкусь"},
      {"MirrorGroup", 1, "Эффекты \"Калейдоскоп\""},
      {"WireframeCheck", 1, "Режим отрисовки \"Сетка\""},
      {"FormatJtRadio", 1, "Карта JT's KVO Clone"},
      {"IslandsLakesLakeCountLabel", 1, "Кол-во озер"},
      {"IslandsLakesIslandCountLabel", 1, "Кол-во островов"},
      {"IslandsCountLabel", 1, "Кол-во островов"},
      {"MapDirLabel", 0, "Map directory"},
      {"MapDirLabel", 1, "Местонахождение карт КВО1"},
      {"CfgNameLabel", 0, "Filename"},
      {"ReliefRandomRadio", 2, "Случаный рильеф"},
      {"ReliefOptionsGroup", 2, "На стройке рельефа"},
      {"ThreadsGroup", 2, "Аппаратное ускарение"},
      {"ThreadsCheck", 2, "Включить ускорение"},
      // The slang set has its own captions for both remove buttons.
      {"AttachRemoveButton", 2, "Удалить"},
      {"WrxAttachRemoveButton", 2, "Убрать файл"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.Control, c.Lang), c.Text) << c.Control << " " << int(c.Lang);
  for (const char* label : {"HeaderNameLabel", "MinimapNameLabel", "CellsNameLabel", "PassNameLabel",
                            "SpritesNameLabel", "CfgNameLabel"})
    EXPECT_EQ(Text(label, 0), "Filename") << label;
}

TEST(CaptionTable, TheSlangRewritesItsNamedRows) {
  for (const char* control : {"TemplateBilliardsRadio", "StopButton", "MapTextGroup"})
    EXPECT_NE(Text(control, 2), Text(control, 1)) << control;
  // The remove buttons keep their Russian captions and the description
  // file's name label is one of the six file-name labels; of the other 270
  // rows of the main set, 165 read as in Russian and 105 are rewritten.
  int same = 0, rewritten = 0;
  for (const TCaptionRow& row : CaptionRows()) {
    const std::string control = row.Control;
    if (row.Set != TCaptionSet::Main || control == "AttachRemoveButton" || control == "WrxAttachRemoveButton" ||
        control == "CfgNameLabel")
      continue;
    ++(CaptionText(row, kLangSlang) == CaptionText(row, kLangRussian) ? same : rewritten);
  }
  EXPECT_EQ(same, 165);
  EXPECT_EQ(rewritten, 105);
  // The slang radio reads the same in every language.
  EXPECT_EQ(Text("LangSlangRadio", 0), Text("LangSlangRadio", 2));
}

}  // namespace
