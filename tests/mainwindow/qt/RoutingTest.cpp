// kelvane's routing: the two runners and their command tables, every sender
// of ControlClick, the chains and simulated clicks, and the blocks that
// ControlClick runs itself.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <set>

#include "mainwindow/qt/RoutingFixture.h"

namespace {

using Routing = TRoutingTest;
using Strings = std::vector<std::string>;

constexpr TRunner D = TRunner::DoCommand;
constexpr TRunner D2 = TRunner::DoCommand2;

// The command table: every name with its runner, in the order of comparison.
const struct {
  // The exact text handed to the runners. The spelling is part of the command, so "Inctructions"
  // and "Tanslate" stay as they are: a corrected spelling names no command, as a later test
  // checks.
  const char* Name;
  // The runner that must run the name. The other runner must leave the trace empty for it, so a
  // name belongs to one runner alone.
  TRunner Runner;
} kCommands[] = {
    {"compilemap", D},
    {"HFlatMap", D},
    {"H3dPvOpts01", D},
    {"H3d", D},
    {"SetD3DFillmode", D},
    {"RegeneratePrev", D},
    {"ChangeTileset", D},
    {"retextureD3Dprev", D},
    {"SzFn", D},
    {"LoadBakup", D},
    {"SaveBackPre", D},
    {"ShowTextWRX", D},
    {"Inctructions", D},
    {"ExtractKVOmap", D},
    {"MaximizeWRXopts", D},
    {"LoadFile1ToRcomp", D},
    {"LoadFile2ToRcomp", D},
    {"CompareRTables", D},
    {"Bresize", D},
    {"Fresize", D},
    {"ExtractFile", D},
    {"DelCurMap", D},
    {"Pm2", D},
    {"HConvJTMP", D},
    {"HCrPreview", D},
    {"HAttachFileINMAP", D},
    {"HCheatDetect", D},
    {"HNFlatBeach", D},
    {"HResCompare", D},
    {"CrPreview", D},
    {"OptimizeMap", D},
    {"LoadFotoPic", D},
    {"LoadExtPic", D},
    {"ProcessSprite2", D},
    {"FindJTName", D},
    {"CheckForJT", D},
    {"SelectSaveFileForMap", D},
    {"GenPassGrid", D},
    {"PlaceSprToObt", D},
    {"HLoadBMP", D},
    {"HSwamp", D},
    {"HSelectMT", D},
    {"HWRX", D},
    {"HCHpass", D},
    {"HOptimizeMap", D},
    {"TSts", D},
    {"HMView", D},
    {"JTopts", D},
    {"HMList", D},
    {"HMapText", D},
    {"InvMap", D},
    {"BQ", D},
    {"HMirror", D},
    {"HHandM", D},
    {"HComile", D},
    {"HPComile", D},
    {"MakeOB", D},
    {"HRenaming", D},
    {"HCurmapSpr", D},
    {"HColls", D},
    {"HJTmap", D},
    {"HObRed", D},
    {"HSprStatt", D},
    {"HSprStat", D},
    {"TsetRnm", D},
    {"HSprGen", D},
    {"ENGRUS", D},
    {"50ScaleToView", D},
    {"MaxScaleToView", D},
    {"DeleteLandFromGenerator", D},
    {"DeleteBWaterFromGenerator", D},
    {"DeleteWaterFromGenerator", D},
    {"CalcEQCol", D},
    {"ColorPackToCurCollection", D},
    {"ColorToCurCollectionLastSpr", D},
    {"ColorToCurCollection", D},
    {"SpriteToCurCollection", D},
    {"DeleteColorFromPaintBox2", D},
    {"DeleteColorFromGenerator", D},
    {"RegenerateGenSprite", D},
    {"CheckKvoMapType", D},
    {"ShowAttachFileOptions", D},
    {"CheckWRXMapType", D},
    {"AttachFile", D},
    {"RemoveFileFromAttach", D},
    {"CheksForVRD", D},
    {"B3Click", D},
    {"button77", D},
    {"CacheStatistic", D2},
    {"SaveTmpOb2BMP", D2},
    {"RemoveLandFTMPOb", D2},
    {"NewTmpObtacle", D2},
    {"SaveTmpObtacle2Tileset", D2},
    {"D3DTestStart", D2},
    {"RedrawPrev", D2},
    {"HHWacc", D2},
    {"Tanslate", D2},
    {"HRelief", D2},
    {"Hpropts", D2},
};

// Every sender of ControlClick with the body its event reaches first: a
// command through its runner, a direct block ("ControlClick:" + the sender),
// or nothing.
const struct {
  // The object name by which Control() finds the sender. The window is the exception: Control()
  // answers "KelvaneWindow" with f.Form, while the click routes list it as "Form".
  const char* Sender;
  // The first trace entry the event must leave, or "" when the trace must stay empty. Entries
  // after the first are not compared through this table.
  const char* Reaches;
} kSenders[] = {
    // Senders that run a command, in the order of the command table.
    {"CompileButton", "DoCommand:compilemap"},
    {"RoughnessHelpButton", "DoCommand:HFlatMap"},
    {"Preview3DHelpButton", "DoCommand:H3dPvOpts01"},
    {"Info3DButton", "DoCommand:H3d"},
    {"RegenerateButton", "DoCommand:RegeneratePrev"},
    {"GenTilesetList", "DoCommand:ChangeTileset"},
    {"MapNameToggleButton", "DoCommand:SzFn"},
    {"BackupList", "DoCommand:LoadBakup"},
    {"PreviewSaveButton", "DoCommand:SaveBackPre"},
    {"WrxTextInfoCheck", "DoCommand:ShowTextWRX"},
    {"InstructionsButton", "DoCommand:Inctructions"},
    {"WrxExtractButton", "DoCommand:ExtractKVOmap"},
    {"WrxOptionsToggleButton", "DoCommand:MaximizeWRXopts"},
    {"CompareBrowse1Button", "DoCommand:LoadFile1ToRcomp"},
    {"CompareBrowse2Button", "DoCommand:LoadFile2ToRcomp"},
    {"AttachExtractButton", "DoCommand:ExtractFile"},
    {"FilePopup", "DoCommand:Pm2"},
    {"CustomFormatHelpButton", "DoCommand:HConvJTMP"},
    {"ViewerPreviewHelpButton", "DoCommand:HCrPreview"},
    {"AttachedFilesHelpButton", "DoCommand:HAttachFileINMAP"},
    {"CheatHelpButton", "DoCommand:HCheatDetect"},
    {"NonFlatBeachHelpButton", "DoCommand:HNFlatBeach"},
    {"CompareHelpButton", "DoCommand:HResCompare"},
    {"ViewerPreviewButton", "DoCommand:CrPreview"},
    {"PhotoOptimizeButton", "DoCommand:OptimizeMap"},
    {"PhotoLoadButton", "DoCommand:LoadFotoPic"},
    {"PictureOpenButton", "DoCommand:LoadExtPic"},
    {"FormatJtRadio", "DoCommand:FindJTName"},
    {"JtOwnWaterCheck", "DoCommand:CheckForJT"},
    {"SaveFileBrowseButton", "DoCommand:SelectSaveFileForMap"},
    {"ShowPassCheck", "DoCommand:GenPassGrid"},
    {"ObstacleEditBox", "DoCommand:PlaceSprToObt"},
    {"PictureHelpButton", "DoCommand:HLoadBMP"},
    {"SwampInfoButton", "DoCommand:HSwamp"},
    {"MapNameHelpButton", "DoCommand:HSelectMT"},
    {"WrxOptionsHelpButton", "DoCommand:HWRX"},
    {"PassEditHelpButton", "DoCommand:HCHpass"},
    {"PhotoMapHelpButton", "DoCommand:HOptimizeMap"},
    {"GenTilesetHelpButton", "DoCommand:TSts"},
    {"ViewScaleHelpButton", "DoCommand:HMView"},
    {"JtOptionsHelpButton", "DoCommand:JTopts"},
    {"MapListHeadHelpButton", "DoCommand:HMList"},
    {"MapTextHelpButton", "DoCommand:HMapText"},
    {"EffectsHelpButton", "DoCommand:InvMap"},
    {"BeachQualityHelpButton", "DoCommand:BQ"},
    {"MirrorHelpButton", "DoCommand:HMirror"},
    {"ManualPaintHelpButton", "DoCommand:HHandM"},
    {"CompilerHelpButton", "DoCommand:HComile"},
    {"PreviewHelpButton", "DoCommand:HPComile"},
    {"CaptureHelpButton", "DoCommand:MakeOB"},
    {"NameSuffixHelpButton", "DoCommand:HRenaming"},
    {"MapSpritesHelpButton", "DoCommand:HCurmapSpr"},
    {"TilesetsHelpButton", "DoCommand:HColls"},
    {"JtInfoButton", "DoCommand:HJTmap"},
    {"ObstacleEditorHelpButton", "DoCommand:HObRed"},
    {"PaletteStatHelpButton", "DoCommand:HSprStatt"},
    {"SpriteEditorHelpButton", "DoCommand:HSprStat"},
    {"TilesetManagerHelpButton", "DoCommand:TsetRnm"},
    {"SpriteGenHelpButton", "DoCommand:HSprGen"},
    {"ViewScale50Button", "DoCommand:50ScaleToView"},
    {"ViewScale100Button", "DoCommand:MaxScaleToView"},
    {"RemoveLandButton", "DoCommand:DeleteLandFromGenerator"},
    {"RemoveAnimationButton", "DoCommand:DeleteBWaterFromGenerator"},
    {"RemoveWaterButton", "DoCommand:DeleteWaterFromGenerator"},
    {"EqualColoursButton", "DoCommand:CalcEQCol"},
    {"MixToTilesetButton", "DoCommand:ColorPackToCurCollection"},
    {"ColourToLastButton", "DoCommand:ColorToCurCollectionLastSpr"},
    {"ColourToTilesetButton", "DoCommand:ColorToCurCollection"},
    {"SpriteToTilesetButton", "DoCommand:SpriteToCurCollection"},
    {"RemoveColourButton", "DoCommand:DeleteColorFromGenerator"},
    {"MixRandomizeButton", "DoCommand:RegenerateGenSprite"},
    {"FormatKvoRadio", "DoCommand:CheckKvoMapType"},
    {"WrxAttachCheck", "DoCommand:ShowAttachFileOptions"},
    {"FormatWrxRadio", "DoCommand:CheckWRXMapType"},
    {"WrxAttachAddButton", "DoCommand:AttachFile"},
    {"WrxAttachRemoveButton", "DoCommand:RemoveFileFromAttach"},
    {"ConvVrdCheck", "DoCommand:CheksForVRD"},
    {"SpriteCountButton", "DoCommand:B3Click"},
    {"ColourReplaceButton", "DoCommand:button77"},
    {"CacheStatButton", "DoCommand2:CacheStatistic"},
    {"ObstacleBmpButton", "DoCommand2:SaveTmpOb2BMP"},
    {"ObstacleRemoveLandButton", "DoCommand2:RemoveLandFTMPOb"},
    {"ObstacleClearButton", "DoCommand2:NewTmpObtacle"},
    {"ObstacleToTilesetButton", "DoCommand2:SaveTmpObtacle2Tileset"},
    {"Test3DButton", "DoCommand2:D3DTestStart"},
    {"ThreadsHelpButton", "DoCommand2:HHWacc"},
    {"ReliefOptionsHelpButton", "DoCommand2:HRelief"},
    {"PreviewExtraHelpButton", "DoCommand2:Hpropts"},
    // Senders with a direct block.
    {"KelvaneWindow", "ControlClick:Form"},
    {"SpriteEditorToggleButton", "ControlClick:SpriteEditorToggleButton"},
    {"SpriteGenToggleButton", "ControlClick:SpriteGenToggleButton"},
    {"PaletteStatToggleButton", "ControlClick:PaletteStatToggleButton"},
    {"ObstacleEditorToggleButton", "ControlClick:ObstacleEditorToggleButton"},
    {"GenTilesetToggleButton", "ControlClick:GenTilesetToggleButton"},
    {"MirrorToggleButton", "ControlClick:MirrorToggleButton"},
    {"BeachQualityToggleButton", "ControlClick:BeachQualityToggleButton"},
    {"ObstaclesToggleButton", "ControlClick:ObstaclesToggleButton"},
    {"JtOptionsToggleButton", "ControlClick:JtOptionsToggleButton"},
    {"EffectsToggleButton", "ControlClick:EffectsToggleButton"},
    {"MapTextToggleButton", "ControlClick:MapTextToggleButton"},
    {"PictureToggleButton", "ControlClick:PictureToggleButton"},
    {"PhotoMapToggleButton", "ControlClick:PhotoMapToggleButton"},
    {"TilesetManagerToggleButton", "ControlClick:TilesetManagerToggleButton"},
    {"PreviewFileToggleButton", "ControlClick:PreviewFileToggleButton"},
    {"Preview3DToggleButton", "ControlClick:Preview3DToggleButton"},
    {"ReliefOptionsToggleButton", "ControlClick:ReliefOptionsToggleButton"},
    {"RoughnessToggleButton", "ControlClick:RoughnessToggleButton"},
    {"ThreadsToggleButton", "ControlClick:ThreadsToggleButton"},
    {"ManualPaintToggleButton", "ControlClick:ManualPaintToggleButton"},
    {"PaintLandRadio", "ControlClick:PaintLandRadio"},
    {"PaintMountainRadio", "ControlClick:PaintMountainRadio"},
    {"BeachNormalRadio", "ControlClick:BeachNormalRadio"},
    {"BeachLowRadio", "ControlClick:BeachLowRadio"},
    {"BeachVeryLowRadio", "ControlClick:BeachVeryLowRadio"},
    {"BeachHighRadio", "ControlClick:BeachHighRadio"},
    {"NonFlatBeachCheck", "ControlClick:NonFlatBeachCheck"},
    {"FlatMinimapCheck", "ControlClick:FlatMinimapCheck"},
    {"ThreadsCheck", "ControlClick:ThreadsCheck"},
    {"HeightMapCheck", "ControlClick:HeightMapCheck"},
    {"RoughnessNoneRadio", "ControlClick:RoughnessNoneRadio"},
    {"RoughnessBeachRadio", "ControlClick:RoughnessBeachRadio"},
    {"RoughnessAllRadio", "ControlClick:RoughnessAllRadio"},
    {"StopButton", "ControlClick:StopButton"},
    {"FixedSeedButton", "ControlClick:FixedSeedButton"},
    {"LandResetButton", "ControlClick:LandResetButton"},
    {"LandStepBackButton", "ControlClick:LandStepBackButton"},
    {"MountainResetButton", "ControlClick:MountainResetButton"},
    {"MountainStepBackButton", "ControlClick:MountainStepBackButton"},
    {"CaptureCornerButton", "ControlClick:CaptureCornerButton"},
    {"PhotoStopButton", "ControlClick:PhotoStopButton"},
    {"MapTextEdit", "ControlClick:MapTextEdit"},
    {"MapTextCheck", "ControlClick:MapTextCheck"},
    {"TextureSmallRadio", "ControlClick:TextureSmallRadio"},
    {"TextureMediumRadio", "ControlClick:TextureMediumRadio"},
    {"TextureLargeRadio", "ControlClick:TextureLargeRadio"},
    {"VertexOptNoneRadio", "ControlClick:VertexOptNoneRadio"},
    {"VertexOptLightRadio", "ControlClick:VertexOptLightRadio"},
    {"VertexOptNormalRadio", "ControlClick:VertexOptNormalRadio"},
    {"WireframeCheck", "ControlClick:WireframeCheck"},
    {"LangRussianRadio", "ControlClick:LangRussianRadio"},
    {"LangEnglishRadio", "ControlClick:LangEnglishRadio"},
    {"LangSlangRadio", "ControlClick:LangSlangRadio"},
    // Direct blocks of the converter and of the tileset tools.
    {"ConvertButton", "ControlClick:ConvertButton"},
    {"MapDirBrowseButton", "ControlClick:MapDirBrowseButton"},
    {"MapDirPathPanel", "ControlClick:MapDirPathPanel"},
    {"MapListView", "ControlClick:MapListView"},
    {"WrxAttachList", "ControlClick:WrxAttachList"},
    {"TechDemoButton", "ControlClick:TechDemoButton"},
    {"SpriteBmpButton", "ControlClick:SpriteBmpButton"},
    {"SpritePcxButton", "ControlClick:SpritePcxButton"},
    {"PaletteCountButton", "ControlClick:PaletteCountButton"},
    {"SaveTilesetButton", "ControlClick:SaveTilesetButton"},
    {"ObstacleSaveTilesetButton", "ControlClick:ObstacleSaveTilesetButton"},
    {"TilesetSetButton", "ControlClick:TilesetSetButton"},
    {"TilesetLoadButton", "ControlClick:TilesetLoadButton"},
    {"TilesetManagerList", "ControlClick:TilesetManagerList"},
    {"TilesetList", "ControlClick:TilesetList"},
    {"ShowSpritesCheck", "ControlClick:ShowSpritesCheck"},
    {"ObstacleUpButton", "ControlClick:ObstacleUpButton"},
    {"ObstacleDownButton", "ControlClick:ObstacleDownButton"},
    {"ObstacleLeftButton", "ControlClick:ObstacleLeftButton"},
    {"ObstacleRightButton", "ControlClick:ObstacleRightButton"},
    {"ObstacleWidthEdit", "ControlClick:ObstacleWidthEdit"},
    {"ObstacleHeightEdit", "ControlClick:ObstacleHeightEdit"},
    {"PassSaveButton", "ControlClick:PassSaveButton"},
    // Senders whose click matches no block.
    {"ResourcesBrowseButton", ""},
    {"WrxPlayableCheck", ""},
    {"SpriteColourList", ""},
};

// First compares the whole command table with kCommands, then gives each name to both runners. A
// name must leave one entry with its own runner and none with the other.
TEST_F(Routing, EveryCommandReachesItsBodyThroughItsRunnerAndNoOther) {
  TMainForm& f = Open();
  // With every body answering false, no real work is done and no follow-up command runs, so a
  // matching name leaves exactly one entry in the trace.
  ReplaceEveryBody();
  Strings expected;
  for (const auto& c : kCommands) expected.push_back(TraceName(c.Runner, c.Name));
  Strings table;
  for (const TCommandRow& row : CommandTable()) table.push_back(TraceName(row.Runner, row.Name));
  EXPECT_EQ(table, expected);  // the names, their runners and the order of comparison
  // The comparison above still passes when the same row is dropped from both tables. This fixed
  // count then fails for a DoCommand row.
  EXPECT_EQ(std::count_if(std::begin(kCommands), std::end(kCommands), [](const auto& c) { return c.Runner == D; }),
            88);
  // For "ENGRUS" the first run must give {"DoCommand:ENGRUS"} and the second an empty trace; for
  // "HRelief" the first must be empty and the second {"DoCommand2:HRelief"}.
  for (const auto& c : kCommands) {
    SCOPED_TRACE(c.Name);
    Trace.clear();
    DoCommand(f, c.Name);
    EXPECT_EQ(Trace, c.Runner == D ? Strings{TraceName(D, c.Name)} : Strings{});
    Trace.clear();
    DoCommand2(f, c.Name);
    EXPECT_EQ(Trace, c.Runner == D2 ? Strings{TraceName(D2, c.Name)} : Strings{});
  }
}

// The bodies are not replaced here: a variant that matched a command after all would run the real
// body, and show in the trace or in the messages.
TEST_F(Routing, NamesThatDifferInLetterCaseOrSpellingDoNothing) {
  TMainForm& f = Open();
  // The exact names, kept to sort out variants that turn out to be real commands themselves.
  std::set<std::string> names;
  for (const auto& c : kCommands) names.insert(c.Name);
  // Picked by hand: another letter case, the empty name, a space before or after, and the usual
  // spellings of three names that the table spells differently.
  Strings variants = {"compileMap", "", " ENGRUS", "ENGRUS ", "Instructions", "Translate", "CheckForVRD"};
  for (const auto& c : kCommands) {
    std::string upper = c.Name, lower = c.Name, swapped = c.Name;
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values other than EOF, and char may be signed.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Changes the case of the first letter alone: "HFlatMap" becomes "hFlatMap" and "button77"
    // becomes "Button77". "50ScaleToView" begins with a digit and stays the same, so the filter
    // below drops it.
    swapped[0] = static_cast<char>(std::isupper(static_cast<unsigned char>(swapped[0])) ? std::tolower(swapped[0])
                                                                                          : std::toupper(swapped[0]));
    // A variant equal to a real name would rightly run a command, so it is left out. "ENGRUS" in
    // upper case is the name itself and is skipped, while "engrus" and "eNGRUS" are tried.
    for (const std::string& v : {upper, lower, swapped})
      if (!names.count(v)) variants.push_back(v);
  }
  // Pumping comes before the clearing, so that what the opening of the window left behind is not
  // blamed on the variants.
  Pump();
  Messages.Messages.clear();
  Trace.clear();
  for (const std::string& v : variants) {
    DoCommand(f, v);
    DoCommand2(f, v);
    // The quotes keep the empty name and the names with a space at either end readable in a
    // failure report.
    EXPECT_TRUE(Trace.empty()) << '"' << v << '"';
    // Cleared for each variant, because the expectation above does not end the test: one name that
    // matched must not make all the later ones fail too.
    Trace.clear();
  }
  // Looked at once after the loop, so a failure here tells that some variant raised a message but
  // not which one.
  EXPECT_TRUE(Messages.Messages.empty());
}

// Compares the names in the click routes with those in kSenders, then sends each control its own
// event and looks at the first body reached.
TEST_F(Routing, EverySenderReachesItsBlockOrCommand) {
  TMainForm& f = Open();
  ReplaceEveryBody();
  FormPaintFlag(f);
  // Sets make the comparison independent of the order of both lists. They also hide a sender
  // listed twice, which the count after it would show.
  std::set<std::string> routed, listed;
  for (const TClickRoute& route : ClickRoutes()) routed.insert(route.Name);
  // The window's name is turned into "Form", the name its route has. The std::string around the
  // literal makes this a comparison of text instead of pointers.
  for (const auto& s : kSenders) listed.insert(s.Sender == std::string("KelvaneWindow") ? "Form" : s.Sender);
  EXPECT_EQ(routed, listed);
  // 163 click senders, the two size edits, the map-text edit, the popup and the window.
  EXPECT_EQ(std::size(kSenders), 163u + 5u);
  for (const auto& s : kSenders) {
    SCOPED_TRACE(s.Sender);
    QObject* control = Control(f, s.Sender);
    // A missing control ends the whole test here, so the senders after it are not tried until the
    // name is put right.
    ASSERT_NE(control, nullptr);
    Trace.clear();
    // SendClick picks the event by the control's type. It enables a disabled button and its
    // disabled parents first, since click() does nothing on a disabled button.
    SendClick(control);
    if (*s.Reaches == 0) {
      EXPECT_TRUE(Trace.empty());
    } else {
      // Must stop the test on an empty trace, because front() of an empty vector is undefined.
      ASSERT_FALSE(Trace.empty());
      // Looks at the first entry alone: what follows a command or block is checked in full by the
      // tests of the chains below.
      EXPECT_EQ(Trace.front(), s.Reaches);
    }
  }
}

// Runs each command with its own body either real or replaced, and compares the whole trace. A
// replaced body that answers false must cut the chain after the first entry; one that answers true
// must let it go on.
TEST_F(Routing, CommandsRunTheirChainedCommandsAndSimulatedClicks) {
  struct TCase {
    const char* Command;
    TRunner Runner;
    bool BodyGoesOn;  // what the replaced body answers (null: the real body)
    // When false the real body runs, and BodyGoesOn then serves only for the text in the failure
    // report.
    bool ReplaceBody;
    // The complete trace in order: the command first, then the chained command or the simulated
    // click.
    Strings Expected;
  } cases[] = {
      {"ENGRUS", D, true, false, {"DoCommand:ENGRUS", "DoCommand2:Tanslate"}},
      {"ColorToCurCollection", D, true, true, {"DoCommand:ColorToCurCollection", "DoCommand:DeleteColorFromPaintBox2"}},
      {"ColorToCurCollection", D, false, true, {"DoCommand:ColorToCurCollection"}},
      {"ColorToCurCollectionLastSpr", D, true, true,
       {"DoCommand:ColorToCurCollectionLastSpr", "DoCommand:DeleteColorFromPaintBox2"}},
      {"ShowTextWRX", D, true, false, {"DoCommand:ShowTextWRX", "DoCommand:MaximizeWRXopts"}},
      {"ShowAttachFileOptions", D, true, false, {"DoCommand:ShowAttachFileOptions", "DoCommand:MaximizeWRXopts"}},
      {"CheckWRXMapType", D, true, true, {"DoCommand:CheckWRXMapType", "DoCommand:MaximizeWRXopts"}},
      {"CheckWRXMapType", D, false, true, {"DoCommand:CheckWRXMapType"}},
      {"FindJTName", D, true, true, {"DoCommand:FindJTName", "ControlClick:JtOptionsToggleButton"}},
      {"FindJTName", D, false, true, {"DoCommand:FindJTName"}},
      {"ExtractKVOmap", D, true, true, {"DoCommand:ExtractKVOmap", "ControlClick:MapDirPathPanel"}},
      {"ExtractKVOmap", D, false, true, {"DoCommand:ExtractKVOmap"}},
      {"DelCurMap", D, true, false, {"DoCommand:DelCurMap", "ControlClick:MapDirPathPanel"}},
      {"compilemap", D, true, true, {"DoCommand:compilemap"}},  // not the clone format
  };
  TMainForm& f = Open();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Command) + (c.BodyGoesOn ? " going on" : " stopping"));
    // Drops the replacement of the case before, so that only the command under test is replaced
    // and the commands chained to it run their real bodies.
    CommandSeam().Replace.clear();
    if (c.ReplaceBody) {
      // Copied and captured by value, because the replacement stays in the seam after this pass of
      // the loop has ended.
      const bool goesOn = c.BodyGoesOn;
      CommandSeam().Replace[TraceName(c.Runner, c.Command)] = [goesOn](TMainForm&) { return goesOn; };
    }
    Trace.clear();
    if (c.Runner == D)
      DoCommand(f, c.Command);
    else
      DoCommand2(f, c.Command);
    // "ColorToCurCollection" shows the rule: answering true gives two entries, the second being
    // "DoCommand:DeleteColorFromPaintBox2"; answering false gives the first entry alone.
    EXPECT_EQ(Trace, c.Expected);
  }
  // The clone format: the compile ends with "FindJTName", which unfolds the
  // clone's hidden option group by a click of its toggle.
  SetTicked(f.FormatKvoRadio, false);
  // The other format is unticked before this one is ticked. The trace is cleared after both, so
  // that only what the compile itself sets off is compared.
  SetTicked(f.FormatJtRadio, true);
  Trace.clear();
  // Relies on the last case above, whose replacement for "compilemap" is still in the seam and
  // answers true. A case added after that one would clear it, and a real compile would run here.
  // "FindJTName" runs its real body.
  DoCommand(f, "compilemap");
  EXPECT_EQ(Trace, (Strings{"DoCommand:compilemap", "DoCommand:FindJTName", "ControlClick:JtOptionsToggleButton"}));
}

// Plays a fixed row of choices through the two browse buttons and counts how often the comparison
// starts. The chosen paths stay in Globals from step to step.
TEST_F(Routing, TheComparisonRunsOnceBothSaveGamesAreChosen) {
  TMainForm& f = Open();
  // Each choice stands for a dialog: a path chosen, or "" when cancelled.
  std::string choice;
  // Builds a body for one of the two load commands. An empty choice leaves the stored path
  // untouched and answers false; any other is stored and answers true. Both captures are
  // references, so the body sees the choice of the current step and writes straight into the field
  // in Globals.
  auto choose = [&choice](std::string& file) {
    return [&choice, &file](TMainForm&) {
      if (choice.empty()) return false;
      file = choice;
      return true;
    };
  };
  // The bodies write the very fields in Globals that hold the two chosen files, so the routing
  // after them finds the same state as after a real choice.
  CommandSeam().Replace["DoCommand:LoadFile1ToRcomp"] = choose(Globals.CompareFile1);
  CommandSeam().Replace["DoCommand:LoadFile2ToRcomp"] = choose(Globals.CompareFile2);
  // Replaced because the paths in the steps name no real files; the trace entry is all that is
  // counted.
  CommandSeam().Replace["DoCommand:CompareRTables"] = [](TMainForm&) { return true; };
  struct TStep {
    const char* Button;
    const char* Choice;
    // Whether this step must start a comparison: its own choice was not cancelled and both paths
    // are then known.
    bool Compares;
  } steps[] = {
      {"CompareBrowse1Button", "one.hot", false},  // the second is not chosen yet
      {"CompareBrowse1Button", "", false},         // cancelled
      {"CompareBrowse2Button", "two.hot", true},
      {"CompareBrowse2Button", "", false},  // cancelled: no new comparison
      {"CompareBrowse1Button", "three.hot", true},
  };
  // The order of the steps matters. After the third, "one.hot" and "two.hot" are both stored; the
  // fourth is cancelled and must not compare although both paths are still there; the fifth
  // replaces the first path and compares again.
  for (const TStep& step : steps) {
    SCOPED_TRACE(std::string(step.Button) + " " + step.Choice);
    choice = step.Choice;
    Trace.clear();
    SendClick(Control(f, step.Button));
    // Counts the one entry instead of comparing the whole trace, so the load command's own entry
    // does not matter. A second comparison in the same step would fail as well.
    EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "DoCommand:CompareRTables"), step.Compares ? 1 : 0);
  }
}

// Checks that a click of the folder panel follows the block of either button. The panel's own
// block stays replaced, so its click is traced without doing its work.
TEST_F(Routing, TheConverterButtonsClickTheFolderPanelAfterTheirBlocks) {
  TMainForm& f = Open();
  ReplaceEveryBody();
  struct TCase {
    const char* Button;
    // When true the replacement is taken out and the button's own block runs; BodyGoesOn is then
    // not used.
    bool RealBody;
    bool BodyGoesOn;
    bool ClicksPanel;
  } cases[] = {
      {"ConvertButton", true, true, true},  // whatever the conversion did
      {"MapDirBrowseButton", false, false, false},  // the dialog was cancelled
      {"MapDirBrowseButton", false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    // The same text is the key in the seam and the entry in the trace, so it serves both for the
    // replacement and for the expected list.
    const std::string name = std::string("ControlClick:") + c.Button;
    const bool goesOn = c.BodyGoesOn;
    if (c.RealBody)
      CommandSeam().Replace.erase(name);
    else
      CommandSeam().Replace[name] = [goesOn](TMainForm&) { return goesOn; };
    Trace.clear();
    SendClick(Control(f, c.Button));
    // The button's own entry comes first in each case. The panel's is added only when the block
    // lets the routing go on, so the order of the two is checked too.
    Strings expected = {name};
    if (c.ClicksPanel) expected.push_back("ControlClick:MapDirPathPanel");
    EXPECT_EQ(Trace, expected);
  }
}

// The collapsible groups and their full heights.
const struct {
  // ManualPaintToggleButton is not in this list, because the full height of its group depends on
  // the checked mode; it has a test of its own.
  const char* Toggle;
  const char* Group;
  // The height the group must have when unfolded, in pixels. When folded, each group has
  // kGroupCaptionHeight instead.
  int Full;
} kToggles[] = {
    {"SpriteEditorToggleButton", "SpriteEditorGroup", 311},
    {"SpriteGenToggleButton", "SpriteGenGroup", 262},
    {"PaletteStatToggleButton", "PaletteStatGroup", 238},
    {"ObstacleEditorToggleButton", "ObstacleEditorGroup", 400},
    {"GenTilesetToggleButton", "GenTilesetGroup", 184},
    {"MirrorToggleButton", "MirrorGroup", 210},
    {"BeachQualityToggleButton", "BeachQualityGroup", 97},
    {"ObstaclesToggleButton", "ObstaclesGroup", 103},
    {"JtOptionsToggleButton", "JtOptionsGroup", 109},
    {"EffectsToggleButton", "EffectsGroup", 38},
    {"MapTextToggleButton", "MapTextGroup", 79},
    {"PictureToggleButton", "PictureGroup", 400},
    {"PhotoMapToggleButton", "PhotoMapGroup", 182},
    {"TilesetManagerToggleButton", "TilesetManagerGroup", 199},
    {"PreviewFileToggleButton", "PreviewFileGroup", 91},
    {"Preview3DToggleButton", "Preview3DGroup", 206},
    {"ReliefOptionsToggleButton", "ReliefOptionsGroup", 113},
    {"RoughnessToggleButton", "RoughnessGroup", 67},
    {"ThreadsToggleButton", "ThreadsGroup", 57},
};

// The toggle decides by the group's present height: at exactly the full height it folds, and at
// any other height tried here it unfolds. For MirrorGroup, 210 goes to the caption height, that
// goes back to 210, and 203 goes to 210.
TEST_F(Routing, ToggleButtonsFoldAndUnfoldTheirGroups) {
  Open();
  for (const auto& t : kToggles) {
    SCOPED_TRACE(t.Toggle);
    auto* toggle = Find<QPushButton>(t.Toggle);
    auto* group = Find<TGroupBox>(t.Group);
    // Both pointers are used right after, so a missing control has to end the test here.
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(group, nullptr);
    // Sets the full height first, so that the first click folds whatever state the group opened
    // in.
    SetControlHeight(group, t.Full);
    SendClick(toggle);
    EXPECT_EQ(group->height(), kGroupCaptionHeight);
    // The caption shows the state after the click: "V" on a folded group, "^" on an unfolded one.
    EXPECT_EQ(toggle->text(), "V");
    SendClick(toggle);
    EXPECT_EQ(group->height(), t.Full);
    EXPECT_EQ(toggle->text(), "^");
    // A height set elsewhere: the next click unfolds to the full height.
    SetControlHeight(group, t.Full - 7);
    // At seven pixels less than the full height the group counts as not unfolded. A rule that
    // folded everything taller than the caption would fail here.
    SendClick(toggle);
    EXPECT_EQ(group->height(), t.Full);
    EXPECT_EQ(toggle->text(), "^");
  }
}

// Clicking a mode's radio sets the height of the group for its brushes. Folding and unfolding must
// then come back to the same height with the same brushes.
TEST_F(Routing, TheManualPaintToggleShowsOnlyTheBrushesOfTheCheckedMode) {
  TMainForm& f = Open();
  struct TCase {
    // Pointers to members, applied to the form at each use, let one loop serve both modes with the
    // roles of the two brush groups exchanged.
    QRadioButton* TMainForm::*Mode;
    TGroupBox* TMainForm::*Shown;
    TGroupBox* TMainForm::*Hidden;
    // With a radio height of 14 this gives 60 + 16 + 120 = 196 for the mountain brushes and 60 +
    // 16 + 108 = 184 for the land brushes.
    int Height;  // 3 x (radio height + 6) + 16 + the brush group's height
  } cases[] = {
      {&TMainForm::PaintMountainRadio, &TMainForm::MountainBrushGroup, &TMainForm::LandBrushGroup,
       3 * (14 + 6) + 16 + 120},
      {&TMainForm::PaintLandRadio, &TMainForm::LandBrushGroup, &TMainForm::MountainBrushGroup, 3 * (14 + 6) + 16 + 108},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE((f.*(c.Mode))->objectName().toStdString());
    // The click also checks the radio, and the unfolding further down depends on that. In the
    // second case it switches over from the mountain brushes of the first.
    SendClick(f.*(c.Mode));
    EXPECT_EQ(f.ManualPaintGroup->height(), c.Height);
    SendClick(f.ManualPaintToggleButton);  // folds
    EXPECT_EQ(f.ManualPaintGroup->height(), kGroupCaptionHeight);
    EXPECT_EQ(f.ManualPaintToggleButton->text(), "V");
    // A stray show of the other brushes while folded is undone by unfolding.
    (f.*(c.Hidden))->show();
    // Unfolding has to apply the checked mode again and not merely restore a height; otherwise the
    // brushes shown by the line before would remain visible.
    SendClick(f.ManualPaintToggleButton);  // unfolds through the checked mode
    EXPECT_EQ(f.ManualPaintGroup->height(), c.Height);
    EXPECT_EQ(f.ManualPaintToggleButton->text(), "^");
    // isHidden() asks about the widget's own state, while isVisible() would also be false as long
    // as a parent is not shown.
    EXPECT_FALSE((f.*(c.Shown))->isHidden());
    EXPECT_TRUE((f.*(c.Hidden))->isHidden());
  }
}

// Records n strokes four pixels apart, at x = 20, 24, 28 and so on. The undo test relies on each
// one adding exactly one to StrokeHigh.
void AddStrokes(TMapGenerator& gen, int n) {
  for (int i = 0; i < n; ++i) AddStrokeAtPixel(gen, 20 + 4 * i, 20, 0, 10);
}
// The same for relief marks and MarkHigh. Both functions have the same signature, so the cases
// below can hold either as a plain function pointer.
void AddMarks(TMapGenerator& gen, int n) {
  for (int i = 0; i < n; ++i) AddReliefMarkAtPixel(gen, 20 + 4 * i, 20, 50, 5);
}

// High is the index of the last record kept and -1 when there is none. A step back may drop
// several records at once, but the index must stop at -1.
TEST_F(Routing, UndoClicksDropStrokesAndMarksNeverBelowEmpty) {
  TMainForm& f = Open();
  TMapGenerator& gen = *Globals.Generator;
  struct TCase {
    const char* Button;
    // The index that the button moves: StrokeHigh for the land buttons, MarkHigh for the mountain
    // buttons.
    int32_t TMapGenerator::*High;
    void (*Add)(TMapGenerator&, int);
    int Added;
    // More clicks than there are steps to undo show what happens on an empty list: two marks and
    // three clicks must still end at -1.
    int Clicks;
    // Seven strokes end at index 6, and one step back leaves 1, so five are dropped. Six marks end
    // at 5, and one step back also leaves 1, so four are dropped.
    int32_t After;
  } cases[] = {
      {"LandStepBackButton", &TMapGenerator::StrokeHigh, AddStrokes, 3, 3, -1},  // one stroke group
      {"LandStepBackButton", &TMapGenerator::StrokeHigh, AddStrokes, 7, 1, 1},
      {"LandResetButton", &TMapGenerator::StrokeHigh, AddStrokes, 7, 1, -1},
      {"MountainStepBackButton", &TMapGenerator::MarkHigh, AddMarks, 6, 1, 1},
      {"MountainStepBackButton", &TMapGenerator::MarkHigh, AddMarks, 2, 3, -1},
      {"MountainResetButton", &TMapGenerator::MarkHigh, AddMarks, 6, 1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Button) + " x" + std::to_string(c.Clicks));
    // The cases share one generator, so both lists are emptied before each case.
    gen.StrokeHigh = gen.MarkHigh = -1;
    c.Add(gen, c.Added);
    // The numbers of the case hold only if each call added one record: three strokes must give
    // index 2. Otherwise the test ends here.
    ASSERT_EQ(gen.*(c.High), c.Added - 1);
    // Stopped after the records are added, so that the timer found running below was started by
    // the clicks.
    f.PreviewRegenTimer->stop();
    for (int i = 0; i < c.Clicks; ++i) SendClick(Control(f, c.Button));
    EXPECT_EQ(gen.*(c.High), c.After);
    EXPECT_TRUE(f.PreviewRegenTimer->isActive());
    // One more record must land at the index right after the kept ones: at 2 after a step back to
    // 1, and at 0 after a reset to -1.
    c.Add(gen, 1);  // the next edit is recorded after those kept
    EXPECT_EQ(gen.*(c.High), c.After + 1);
  }
}

// Clicks the option controls one after another on the same generator and compares eight flags each
// time, so a click that changes a flag it should not touch fails as well.
TEST_F(Routing, TheOptionBlocksSetTheGeneratorsFields) {
  TMainForm& f = Open();
  TMapGenerator& gen = *Globals.Generator;
  // Reads the flags afresh at each call through the reference to the generator. The order must be
  // the same as in the Flags of the cases.
  auto flags = [&gen] {
    return std::vector<int>{gen.Options.LowQuality, gen.Options.VeryLowQuality, gen.Options.HighQuality, gen.Options.NonFlatBeach,
                            gen.Options.Multithreading, gen.Options.ShowHeightMap, gen.Options.NoRelief, gen.Options.ReliefAtBeach};
  };
  struct TCase {
    const char* Sender;
    std::vector<int> Flags;  // low, very low, high, non-flat, threads, height map, no relief, relief at beach
    // The timer the click must start. A null pointer means that no timer is checked for this
    // sender, not that none may run.
    QTimer* TMainForm::*Timer;
  } cases[] = {
      {"BeachLowRadio", {1, 0, 0, 1, 1, 0, 1, 1}, &TMainForm::PreviewRegenTimer},
      {"BeachVeryLowRadio", {0, 1, 0, 1, 1, 0, 1, 1}, &TMainForm::PreviewRegenTimer},
      {"BeachNormalRadio", {0, 0, 0, 1, 1, 0, 1, 1}, &TMainForm::PreviewRegenTimer},
      {"BeachHighRadio", {0, 0, 1, 1, 1, 0, 1, 1}, &TMainForm::PreviewRegenTimer},
      {"NonFlatBeachCheck", {0, 0, 1, 0, 1, 0, 1, 1}, &TMainForm::PreviewRegenTimer},
      {"ThreadsCheck", {0, 0, 1, 0, 0, 0, 1, 1}, nullptr},
      {"HeightMapCheck", {0, 0, 1, 0, 0, 1, 1, 1}, nullptr},
      {"RoughnessNoneRadio", {0, 0, 1, 0, 0, 1, 1, 0}, &TMainForm::GeneratorWaitTimer},
      {"RoughnessAllRadio", {0, 0, 1, 0, 0, 1, 0, 1}, &TMainForm::GeneratorWaitTimer},
      {"RoughnessBeachRadio", {0, 0, 1, 0, 0, 1, 1, 1}, &TMainForm::GeneratorWaitTimer},
  };
  // The order of the cases counts, because each row also holds what the earlier ones set.
  // NonFlatBeachCheck turns the fourth flag from 1 to 0, and it stays 0 in all rows after it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sender);
    // Stops every timer first; one left running by the case before would otherwise pass for one
    // started by this click.
    for (QTimer* t : f.Timers()) t->stop();
    Trace.clear();
    SendClick(Control(f, c.Sender));
    EXPECT_EQ(flags(), c.Flags);
    if (c.Timer) { EXPECT_TRUE((f.*(c.Timer))->isActive()); }
  }
  // The height map is redrawn by its command; the relief is built at the sketch's scale.
  Trace.clear();
  // The box was already ticked by its case above, so this click unticks it. The redraw must follow
  // in this direction too.
  SendClick(f.HeightMapCheck);
  EXPECT_EQ(Trace, (Strings{"ControlClick:HeightMapCheck", "DoCommand2:RedrawPrev"}));
  // Equal column counts show that both grids were built at the same scale.
  EXPECT_EQ(gen.ReliefGrid.Columns, gen.SketchGrid.Columns);
  // The flat minimap redraws the template at once at the zoom bar's scale.
  f.PreviewZoomBar->setValue(3);
  // The zoom bar was set to 3 before the click, and no events are pumped between the click and the
  // checks, so the redraw cannot be left to a timer.
  SendClick(f.FlatMinimapCheck);
  EXPECT_EQ(gen.Options.FlatMinimap, 1);
  EXPECT_EQ(gen.SketchScale, 3);
  // Stop, fixed seed, capture corner and the photo stop.
  gen.Idle = 0;
  // Idle is 0 while the generator is at work and 1 when it is free. Stopping must set it back to
  // 1.
  SendClick(f.StopButton);
  EXPECT_EQ(gen.Idle, 1);
  SendClick(f.FixedSeedButton);
  EXPECT_EQ(gen.Options.FixedSeed, 1);
  SendClick(Control(f, "CaptureCornerButton"));
  EXPECT_EQ(f.PickCornerMode, 1);
  // Set to false first, so that the true found below must come from the click.
  Globals.OptimizeAbort = false;
  SendClick(Control(f, "PhotoStopButton"));
  EXPECT_TRUE(Globals.OptimizeAbort);
}

// The first half clicks the senders while the generator is busy and checks that its state is as
// before. The second half clicks a similar set with no generator at all.
TEST_F(Routing, BlocksThatActOnTheGeneratorWaitForItToBeIdle) {
  TMainForm& f = Open();
  TMapGenerator& gen = *Globals.Generator;
  // Three strokes and three marks put both indexes at 2, so a reset or a step back that got
  // through would show.
  AddStrokes(gen, 3);
  AddMarks(gen, 3);
  f.PreviewZoomBar->setValue(4);
  // Taken after the zoom bar was moved, so that only a change made by the clicks below can make a
  // difference.
  const uint8_t scale = gen.SketchScale;
  // A copy, not a reference: a reference would follow the cells if they were rebuilt, and the
  // comparison could not fail.
  const std::vector<uint8_t> relief = gen.ReliefGrid.Cells;
  // Set only after the strokes, the marks and the copies are made, so that the preparation itself
  // works on a free generator.
  gen.Idle = 0;  // a compile runs on it
  for (const char* sender : {"FlatMinimapCheck", "RoughnessNoneRadio", "RoughnessAllRadio", "BeachLowRadio",
                             "NonFlatBeachCheck", "ThreadsCheck", "HeightMapCheck", "LandResetButton",
                             "LandStepBackButton", "MountainResetButton", "MountainStepBackButton"})
    SendClick(Control(f, sender));
  EXPECT_EQ(gen.Options.FlatMinimap, 0);
  EXPECT_EQ(gen.SketchScale, scale);
  EXPECT_EQ(gen.ReliefGrid.Cells, relief);
  // Without the wait, RoughnessNoneRadio would leave the two relief flags at 1 and 0, and
  // RoughnessAllRadio after it at 0 and 1. This flag would then end at 0.
  EXPECT_EQ(gen.Options.NoRelief, 1);
  EXPECT_EQ(gen.Options.ReliefAtBeach, 1);
  EXPECT_EQ(gen.Options.LowQuality, 0);
  EXPECT_EQ(gen.Options.NonFlatBeach, 1);
  EXPECT_EQ(gen.Options.Multithreading, 1);
  EXPECT_EQ(gen.Options.ShowHeightMap, 0);
  EXPECT_EQ(gen.StrokeHigh, 2);
  EXPECT_EQ(gen.MarkHigh, 2);
  // Without a generator they do nothing either.
  gen.Idle = 1;
  // Idle was set back to 1 first, so the busy state is not what holds the blocks back. The
  // reference gen must not be used from here on.
  Globals.Generator.reset();
  // There is nothing left to compare: the test passes if the blocks get along with a null
  // generator and return. StopButton belongs to this list alone, since it does act on a busy
  // generator.
  for (const char* sender : {"FlatMinimapCheck", "RoughnessAllRadio", "BeachLowRadio", "NonFlatBeachCheck",
                             "LandResetButton", "MountainStepBackButton", "StopButton", "FixedSeedButton"})
    SendClick(Control(f, sender));
}

// Tries both ways of starting, each in a window of its own, because after the first clearing the
// text must be left alone for good.
TEST_F(Routing, TheMapTextIsClearedOnceByItsFirstFocusOrCheck) {
  for (const char* first : {"MapTextEdit", "MapTextCheck"}) {
    SCOPED_TRACE(first);
    TMainForm& f = Open();
    // The window has to open with some text in the edit, or finding it empty after the click would
    // prove nothing.
    ASSERT_FALSE(f.MapTextEdit->text().isEmpty());
    // For the edit this sends a focus event; for the check it is a real click that also changes
    // its tick.
    SendClick(Control(f, first));
    EXPECT_TRUE(f.MapTextEdit->text().isEmpty());
    EXPECT_EQ(f.MapTextCleared, 1);
    // Stands for text typed by the user. Neither a new focus nor a click of the check may clear
    // it, since MapTextCleared is already 1.
    f.MapTextEdit->setText("Isle of Kelvane");
    SendClick(f.MapTextEdit);
    SendClick(f.MapTextCheck);
    EXPECT_EQ(f.MapTextEdit->text().toStdString(), "Isle of Kelvane");
    // Closed so that the next pass opens a window whose text has not been cleared yet.
    Close();
  }
}

// The texture radios hand on to a command at once, while the vertex radios and the wireframe check
// start GeneratorWaitTimer.
TEST_F(Routing, The3DRadiosSetTheirSettingsAndAskForTheScene) {
  TMainForm& f = Open();
  struct TCase {
    const char* Radio;
    // The field of the 3D preview that the radio sets. The check of the timer below also tells the
    // two kinds of radio apart by it.
    uint8_t T3DPreview::*Setting;
    // Texture tiles take 1, 2 and 4, the vertex optimization 0, 1 and 2. The radio for 0 comes
    // last, after 2, so that its click has something to change.
    uint8_t Value;
    Strings Trace;
  } cases[] = {
      {"TextureSmallRadio", &T3DPreview::D3DTextureTiles, 1,
       {"ControlClick:TextureSmallRadio", "DoCommand:retextureD3Dprev"}},
      {"TextureMediumRadio", &T3DPreview::D3DTextureTiles, 2,
       {"ControlClick:TextureMediumRadio", "DoCommand:retextureD3Dprev"}},
      {"TextureLargeRadio", &T3DPreview::D3DTextureTiles, 4,
       {"ControlClick:TextureLargeRadio", "DoCommand:retextureD3Dprev"}},
      {"VertexOptLightRadio", &T3DPreview::D3DVertexOptimization, 1, {"ControlClick:VertexOptLightRadio"}},
      {"VertexOptNormalRadio", &T3DPreview::D3DVertexOptimization, 2, {"ControlClick:VertexOptNormalRadio"}},
      {"VertexOptNoneRadio", &T3DPreview::D3DVertexOptimization, 0, {"ControlClick:VertexOptNoneRadio"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Radio);
    // Stopped for each case, since the vertex radio of the case before leaves it running.
    f.GeneratorWaitTimer->stop();
    Trace.clear();
    SendClick(Control(f, c.Radio));
    EXPECT_EQ(Globals.Preview3D.*(c.Setting), c.Value);
    EXPECT_EQ(Trace, c.Trace);
    // Checked for the vertex radios alone; for the texture radios the trace already shows what
    // follows.
    if (c.Setting == &T3DPreview::D3DVertexOptimization) { EXPECT_TRUE(f.GeneratorWaitTimer->isActive()); }
  }
  // The last case left the timer running, so it is stopped again before the wireframe check has to
  // start it.
  f.GeneratorWaitTimer->stop();
  Trace.clear();
  SendClick(f.WireframeCheck);
  EXPECT_EQ(Trace, (Strings{"ControlClick:WireframeCheck", "DoCommand:SetD3DFillmode"}));
  EXPECT_TRUE(f.GeneratorWaitTimer->isActive());
}

// The captions must be applied again after each call, even when the language stays the same.
// English is 0, Russian 1 and slang 2.
TEST_F(Routing, EveryLanguageClickAppliesTheCaptionsAgain) {
  TMainForm& f = Open();
  const Strings captions = {"DoCommand:ENGRUS", "DoCommand2:Tanslate"};
  struct TStep {
    QRadioButton* TMainForm::*Radio;
    bool Clicked;  // a click, or the handler with the radio left as it is
    uint8_t Lang;
  } steps[] = {
      {&TMainForm::LangEnglishRadio, true, 0},
      {&TMainForm::LangEnglishRadio, true, 0},    // already checked: English again
      {&TMainForm::LangSlangRadio, false, 0},     // left unchecked: the current language again
      {&TMainForm::LangSlangRadio, true, 2},
      {&TMainForm::LangRussianRadio, true, 1},
  };
  // The steps build on each other: the first checks English, and the second and third need that
  // state to show that the language stays 0.
  for (const TStep& s : steps) {
    QRadioButton* radio = f.*(s.Radio);
    SCOPED_TRACE(radio->objectName().toStdString());
    Trace.clear();
    // A click would check the radio first. Calling ControlClick directly runs the handler with the
    // radio still unchecked, which is what the third step needs.
    if (s.Clicked)
      SendClick(radio);
    else
      ControlClick(f, radio);
    EXPECT_EQ(Globals.Lang, s.Lang);
    // The radio's own entry comes first, then the two caption commands in this order:
    // "DoCommand:ENGRUS", followed by "DoCommand2:Tanslate", which it chains to.
    Strings expected = {"ControlClick:" + radio->objectName().toStdString()};
    expected.insert(expected.end(), captions.begin(), captions.end());
    EXPECT_EQ(Trace, expected);
  }
}

// Both senders have "" in kSenders. Beyond the empty trace this test looks for other effects:
// messages, the language and running timers.
TEST_F(Routing, ThePlayableCheckAndTheColourListChangeNothingHere) {
  TMainForm& f = Open();
  Pump();
  Messages.Messages.clear();
  Trace.clear();
  // Stops the timers that the opening may have started, so that any found running at the end was
  // started by the two events.
  for (QTimer* t : f.Timers()) t->stop();
  const uint8_t lang = Globals.Lang;
  auto* playable = Find<QCheckBox>("WrxPlayableCheck");
  ASSERT_NE(playable, nullptr);
  // Remembered before the click instead of assumed, so the test does not depend on the state in
  // which the box opens.
  const bool ticked = playable->isChecked();
  SendClick(playable);
  EXPECT_NE(playable->isChecked(), ticked);  // it still toggles itself
  SendClick(Control(f, "SpriteColourList"));
  EXPECT_TRUE(Trace.empty());
  EXPECT_TRUE(Messages.Messages.empty());
  EXPECT_EQ(Globals.Lang, lang);
  // Names the timer in the failure report, since the loop goes through all of them and does not
  // stop at the first one running.
  for (QTimer* t : f.Timers()) { EXPECT_FALSE(t->isActive()) << t->objectName().toStdString(); }
}

// Goes through what a user does without pressing a button, and expects that no message is raised
// along the way.
TEST_F(Routing, ScrollingPagesPaintAndTicksSayNothing) {
  TMainForm& f = Open();
  Pump();
  // Scrolling, page switching, painting and timer ticks stay quiet.
  Messages.Messages.clear();
  // The window has to be shown, because Qt sends no paint events to hidden widgets.
  f.Form->show();
  f.IronCrossSizeBar->setValue(30);
  f.PreviewZoomBar->setValue(2);
  // Starts at index 1 and walks through index 5, so each of these pages becomes the current one
  // once.
  for (int page = 1; page < 6; ++page) f.MainTabs->setCurrentIndex(page);
  // An interval of 0 makes the timer due as soon as events are handled, so its tick falls into the
  // pumps below.
  f.PreviewRegenTimer->start(0);
  // Several rounds, because handling one event can queue others, such as a repaint after a tick.
  for (int i = 0; i < 5; ++i) Pump();
  EXPECT_TRUE(Messages.Messages.empty());
}

}  // namespace
