// The settings record the window fills from the generator page, and the
// values the generator hands back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MainWindowFixture.h"

namespace {

// A bar and the settings field it fills.
struct TBarCase {
  // Object name of the scroll bar, passed to Find<QScrollBar>; failing checks print it too.
  const char* Bar;
  // A plain function pointer is enough because the lambdas in the tables capture nothing.
  int (*Get)(const TGeneratorSettings&);
};
// The cast to int lets fields of different types share one getter signature. An entry names its
// bar and its field separately, so a mismatched pair compiles and only shows up when the tests
// run.
#define BAR(name, field) {name, [](const TGeneratorSettings& s) { return static_cast<int>(s.field); }}
// The position in this table decides which value EachBarReachesItsOwnField gives a bar, so
// inserting an entry shifts the values of those after it.
const TBarCase kBars[] = {
    BAR("PentagramLineBar", PentagramLine),
    BAR("WheelCentreSizeBar", WheelCentreSize),
    BAR("WheelStartCountBar", WheelStartCount),
    BAR("WheelStartSizeBar", WheelStartSize),
    BAR("WheelRotationBar", WheelRotation),
    BAR("WheelConnectorBar", WheelConnectorSize),
    BAR("IronCrossSizeBar", IronCrossSize),
    BAR("IronCrossWidthBar", IronCrossWidth),
    BAR("IronCrossCornerBar", IronCrossCorner),
    BAR("SpiralWidthBar", SpiralWidth),
    BAR("SpiralStepBar", SpiralStep),
    BAR("SpiralRotationBar", SpiralRotation),
    BAR("SpiralCornerBar", SpiralCorner),
    BAR("SwampWaterBar", SwampWater),
    BAR("SwampStartSizeBar", SwampStartSize),
    BAR("ChessCellSizeBar", ChessCellSize),
    BAR("IslandsLakesIslandSizeBar", IslandsLakesIslandSize),
    BAR("IslandsLakesIslandCountBar", IslandsLakesIslandCount),
    BAR("IslandsLakesLakeSizeBar", IslandsLakesLakeSize),
    BAR("IslandsLakesLakeCountBar", IslandsLakesLakeCount),
    BAR("LakeSizeBar", LakeSize),
    BAR("LakeRoundnessBar", LakeRoundness),
    BAR("IslandsSizeBar", IslandsSize),
    BAR("IslandsCountBar", IslandsCount),
    BAR("BilliardsBallSizeBar", BilliardsBallSize),
    BAR("BilliardsBallCountBar", BilliardsBallCount),
    BAR("StripesCountBar", StripesCount),
    BAR("StripesLengthBar", StripesLength),
    BAR("StripesWidthBar", StripesWidth),
    BAR("ArchipelagoSizeBar", ArchipelagoSize),
    BAR("ArchipelagoStartCountBar", ArchipelagoStartCount),
    BAR("ArchipelagoStartSizeBar", ArchipelagoStartSize),
    BAR("ArchipelagoRotationBar", ArchipelagoRotation),
    BAR("ArchipelagoWaterBar", ArchipelagoWater),
    BAR("ArchipelagoSideCountBar", ArchipelagoSideCount),
    BAR("ArchipelagoSideSizeBar", ArchipelagoSideSize),
    BAR("ArchipelagoSideRotationBar", ArchipelagoSideRotation),
    BAR("ReliefSmoothnessBar", ReliefSmoothness),
};
// Fields filled from the maximum of a bar's range.
const TBarCase kMaxima[] = {
    BAR("StripesCountBar", StripesCountMax),
    BAR("StripesLengthBar", StripesLengthMax),
    BAR("StripesWidthBar", StripesWidthMax),
    BAR("IronCrossSizeBar", IronCrossSizeMax),
    BAR("IslandsLakesIslandCountBar", IslandsLakesIslandCountMax),
    BAR("IslandsLakesLakeCountBar", IslandsLakesLakeCountMax),
    BAR("IslandsCountBar", IslandsCountMax),
    BAR("BilliardsBallCountBar", BilliardsBallCountMax),
};
#undef BAR

// The index is the numeric value of TMirrorMode: the mirror test casts it straight to the enum, so
// the order here must follow the enum.
const char* const kMirrorRadios[kMirrorModeCount] = {
    "MirrorOffRadio",         "MirrorLeftRightRadio",    "MirrorTopBottomRadio",
    "MirrorLeftRightBottomRadio", "MirrorTopBottomRightRadio", "MirrorDiagonalRadio",
    "MirrorAntiDiagonalRadio", "MirrorLeftUpAllRadio",   "MirrorRightUpAllRadio"};

// TemplateCaptions and HandBack are not compared, so a test that cares about them has to check
// them itself. EXPECT rather than ASSERT lets one run report each differing field.
void ExpectSameValues(const TGeneratorSettings& a, const TGeneratorSettings& b) {
  EXPECT_EQ(a.TemplateKind, b.TemplateKind);
  EXPECT_EQ(a.MapWidth, b.MapWidth);
  EXPECT_EQ(a.MapHeight, b.MapHeight);
  EXPECT_EQ(a.SaveFilePath, b.SaveFilePath);
  for (const TBarCase& c : kBars) { EXPECT_EQ(c.Get(a), c.Get(b)) << c.Bar; }
  for (const TBarCase& c : kMaxima) { EXPECT_EQ(c.Get(a), c.Get(b)) << c.Bar << " maximum"; }
  EXPECT_EQ(a.MirrorMode, b.MirrorMode);
  EXPECT_EQ(a.MirrorHandPaint, b.MirrorHandPaint);
  EXPECT_EQ(a.ManualPaint, b.ManualPaint);
  EXPECT_EQ(a.NegativeMap, b.NegativeMap);
}

class GeneratorSettings : public TMainWindowTest {
 protected:
  // Starts from a new record on each call, so a value left by an earlier fill cannot hide a field
  // that the fill skips.
  TGeneratorSettings Filled() {
    TGeneratorSettings s;
    FillGeneratorSettings(*Form, s);
    return s;
  }
  // Passing nullptr matches no radio and so unticks the whole group.
  void TickOnlyTemplate(QRadioButton* radio) {
    for (const TTemplateRadio& r : TemplateRadios()) SetTicked(Form->*(r.Radio), Form->*(r.Radio) == radio);
  }
};

// Ties two sets of defaults together: the start values of the controls and the initial values of
// TGeneratorSettings. Changing one without the other fails here.
TEST_F(GeneratorSettings, TheStartControlsGiveTheEngineDefaults) {
  Open();
  const TGeneratorSettings filled = Filled();
  ExpectSameValues(filled, TGeneratorSettings{});
  // The captions are the radios' texts (Russian at start), by template kind.
  EXPECT_EQ(filled.TemplateCaptions[4], "\"Железный крест\"");
  EXPECT_EQ(filled.TemplateCaptions[13], "Карта из черновика");
  EXPECT_EQ(filled.TemplateCaptions[0], "Пустая карта");
  // Start-up filled the generator's record the same way.
  ExpectSameValues(Globals.Generator->Settings, TGeneratorSettings{});
}

TEST_F(GeneratorSettings, EachBarReachesItsOwnField) {
  Open();
  // Every bar at a value no other bar holds (where its range allows).
  int next = 0;
  // Runs parallel to kBars: set[i] is the value held by the bar of kBars[i].
  std::vector<int> set;
  for (const TBarCase& c : kBars) {
    auto* bar = Find<QScrollBar>(c.Bar);
    // ASSERT ends the test here, before a missing bar is dereferenced below.
    ASSERT_NE(bar, nullptr) << c.Bar;
    // Both ends of the range count, so a bar from 0 to 100 has 101 positions.
    const int span = bar->maximum() - bar->minimum() + 1;
    // Steps of 7 spread the values, and the remainder keeps them inside the range. With 101
    // positions from 0, the first bar gets 1, the second 8, and the sixteenth 106 % 101 = 5.
    bar->setValue(bar->minimum() + (next++ * 7 + 1) % span);
    set.push_back(bar->value());
  }
  // Filled once, after all the bars have moved, so a field wired to the wrong bar picks up that
  // bar's number.
  const TGeneratorSettings s = Filled();
  for (size_t i = 0; i < std::size(kBars); ++i) { EXPECT_EQ(kBars[i].Get(s), set[i]) << kBars[i].Bar; }
  for (const TBarCase& c : kMaxima) { EXPECT_EQ(c.Get(s), Find<QScrollBar>(c.Bar)->maximum()) << c.Bar; }
  // A narrower range hands its maximum over.
  Find<QScrollBar>("StripesCountBar")->setMaximum(60);
  EXPECT_EQ(Filled().StripesCountMax, 60);
}

TEST_F(GeneratorSettings, EveryTemplateRadioGivesItsKindAndNoneGivesZero) {
  TMainForm& f = Open();
  std::set<int> kinds;
  for (const TTemplateRadio& r : TemplateRadios()) {
    TickOnlyTemplate(f.*(r.Radio));
    EXPECT_EQ(Filled().TemplateKind, r.Kind) << (f.*(r.Radio))->objectName().toStdString();
    kinds.insert(r.Kind);
  }
  // The set drops duplicates, so two radios sharing a kind would bring the count below 15.
  EXPECT_EQ(kinds.size(), 15u);
  TickOnlyTemplate(nullptr);
  EXPECT_EQ(Filled().TemplateKind, 0);
  // Two ticked: the later one in the order of kinds.
  SetTicked(f.TemplatePentagramRadio, true);
  // The pentagram radio stays ticked, so the fill itself has to choose between the two.
  SetTicked(f.TemplateIronCrossRadio, true);
  EXPECT_EQ(Filled().TemplateKind, 4);
  SetTicked(f.TemplateArchipelagoRadio, true);
  EXPECT_EQ(Filled().TemplateKind, 14);
}

TEST_F(GeneratorSettings, MirrorRadiosChecksSizesAndSaveFileReachTheirFields) {
  TMainForm& f = Open();
  // Uses click() rather than SetTicked, so the radio changes the way it does for a user.
  for (int mode = 0; mode < kMirrorModeCount; ++mode) {
    Find<QRadioButton>(kMirrorRadios[mode])->click();
    EXPECT_EQ(Filled().MirrorMode, static_cast<TMirrorMode>(mode)) << kMirrorRadios[mode];
  }
  // Pairs a check box with the member it should fill, through a pointer to member.
  struct {
    QCheckBox* Check;
    bool TGeneratorSettings::*Field;
  } checks[] = {{f.MirrorHandPaintCheck, &TGeneratorSettings::MirrorHandPaint},
                {f.ManualPaintCheck, &TGeneratorSettings::ManualPaint},
                {f.NegativeMapCheck, &TGeneratorSettings::NegativeMap}};
  for (auto& c : checks) {
    // Ticks one box and clears the other two, so crossed wiring shows as one field wrongly true
    // and another wrongly false.
    for (auto& other : checks) SetTicked(other.Check, other.Check == c.Check);
    const TGeneratorSettings s = Filled();
    for (auto& other : checks) { EXPECT_EQ(s.*(other.Field), other.Check == c.Check) << c.Check->objectName().toStdString(); }
  }
  f.MapWidthEdit->setText("8x0.5");
  // Empty text has to give 0, not the size the edit held before.
  f.MapHeightEdit->setText("");
  f.SaveFilePathEdit->setText("/saves/game.hot");
  const TGeneratorSettings s = Filled();
  EXPECT_EQ(s.MapWidth, 80);  // "8x0.5" cleans to "80,5"
  EXPECT_EQ(s.MapHeight, 0);
  EXPECT_EQ(s.SaveFilePath, "/saves/game.hot");
}

TEST_F(GeneratorSettings, HandBackEnablesSaveBackupSelectsMirrorOffAndKeepsBrushColours) {
  TMainForm& f = Open();
  TGeneratorSettings s;
  s.HandBack.SaveBackupEnabled = false;
  ApplyGeneratorHandBack(f, s);
  EXPECT_FALSE(f.SaveBackupCheck->isEnabled());
  // Moves the mirror away from OFF first, otherwise the reset below would have nothing to change.
  f.MirrorDiagonalRadio->click();
  s.HandBack.SaveBackupEnabled = true;
  s.HandBack.MirrorResetToOff = true;
  // The two colours differ, so swapping them in the hand-back would be noticed.
  s.HandBack.LandBrushColor = 0x102030;
  s.HandBack.WaterBrushColor = 0x405060;
  ApplyGeneratorHandBack(f, s);
  EXPECT_TRUE(f.SaveBackupCheck->isEnabled());
  EXPECT_TRUE(f.MirrorOffRadio->isChecked());
  EXPECT_FALSE(f.MirrorDiagonalRadio->isChecked());
  EXPECT_EQ(f.LandBrushColor, 0x102030u);
  EXPECT_EQ(f.WaterBrushColor, 0x405060u);
}

TEST_F(GeneratorSettings, TheEngineHandsBackThroughTheSameRecord) {
  TMainForm& f = Open();
  // A reference to the shared generator: the fill writes gen.Settings, drawing reads it and sets
  // its HandBack part, and the apply step copies that to the form. The calls must keep this order.
  TMapGenerator& gen = *Globals.Generator;
  // The save-game template disables the backup copy.
  TickOnlyTemplate(f.TemplateSaveFileRadio);
  FillGeneratorSettings(f, gen.Settings);
  // A non-empty result is an error text. The hand-back is still applied after this failed draw and
  // must already carry the disabled backup.
  EXPECT_NE(DrawTemplate(gen, 1, nullptr), "");  // no save game chosen
  ApplyGeneratorHandBack(f, gen.Settings);
  EXPECT_FALSE(f.SaveBackupCheck->isEnabled());
  // A diagonal mirror on a map that is not square is refused: back to OFF.
  TickOnlyTemplate(f.TemplateIronCrossRadio);
  f.MirrorAntiDiagonalRadio->click();
  // Relies on the starting width not being 100; with equal sides the diagonal mirror would be
  // accepted.
  f.MapHeightEdit->setText("100");
  // The record does not follow the controls by itself; without this second fill it would still
  // hold the save-game template.
  FillGeneratorSettings(f, gen.Settings);
  TRecordedMessages messages;
  EXPECT_EQ(PrepareShapes(gen, &messages), "");
  // Drops whatever PrepareShapes reported, so the count at the end covers DrawTemplate alone.
  messages.Messages.clear();
  // Refusing the mirror is not an error: the result stays empty, and the refusal is reported as a
  // message instead.
  EXPECT_EQ(DrawTemplate(gen, 1, nullptr, &messages), "");
  ApplyGeneratorHandBack(f, gen.Settings);
  // The check box was left disabled by the first half, so this shows that another template enables
  // it again.
  EXPECT_TRUE(f.SaveBackupCheck->isEnabled());
  EXPECT_TRUE(f.MirrorOffRadio->isChecked());
  EXPECT_EQ(messages.Messages.size(), 1u);
}

}  // namespace
