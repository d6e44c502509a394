// The tables the routing dispatches by: every named command of the two
// runners with what it does to the shared objects, every sender of
// ControlClick, and the collapsible groups.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <type_traits>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"

namespace {

// A body of the tables from a body of the commands header.
template <auto Fn>
bool Plain(TMainForm& f, const std::string&) {
  // The choice is made at compile time, so only the fitting branch is compiled for a given Fn. An
  // ordinary if would not build for a void body, because its call cannot be returned as a bool.
  // The name argument stays unused here; a body that needs it, like Help, has to be written with
  // the full table signature.
  if constexpr (std::is_void_v<decltype(Fn(f))>) {
    Fn(f);
    // A void body has no way to report failure, so it counts as done and its follow-up may run.
    // CmdChangeTileset shows the limit of this: it returns early while a compile runs, and RunBody
    // still receives true. A body whose follow-up must depend on success has to return a value.
    return true;
  } else {
    // The result decides about the follow-up. On false RunCommand goes on to the next row and
    // ControlClick skips RunFollowUp, so neither a Then, a THEN_CLICK nor a GoOnAs of that row
    // takes effect.
    return Fn(f);
  }
}

// One body serves all the help rows. RunBody hands it the name of the matched row, and that name
// is all that tells the rows apart: "HSwamp" arrives as CmdHelp(f, "HSwamp"). Renaming a help row
// therefore also changes what CmdHelp is asked for.
bool Help(TMainForm& f, const std::string& name) {
  CmdHelp(f, name);
  return true;
}

// The four arrows differ only in the step they pass, x first and then y, with y growing downwards:
// up is (0, -1) and right is (1, 0). A table body has no parameter for a direction, hence one
// function each. The comma operator makes the call first and then yields true, whatever the call
// did.
bool ObstacleUp(TMainForm& f, const std::string&) { return ObstacleArrowClick(f, 0, -1), true; }
bool ObstacleDown(TMainForm& f, const std::string&) { return ObstacleArrowClick(f, 0, 1), true; }
bool ObstacleRight(TMainForm& f, const std::string&) { return ObstacleArrowClick(f, 1, 0), true; }
bool ObstacleLeft(TMainForm& f, const std::string&) { return ObstacleArrowClick(f, -1, 0), true; }

// Stop requests of the long commands. A compile stops while it runs; the
// writing of the compiled map that follows cannot be stopped, so a close
// waits for it.
void StopCompile() {
  // Idle is also what the other handlers test to see whether a compile runs, and it turns to 1 as
  // soon as the stop is asked for, while the compile body may still be on its way out. A test of
  // Idle alone is thus no proof that the body has returned. The busy scope that RunBody opened
  // lasts until then, which is why code touching the generator asks MayRun as well.
  if (Globals.Generator) Globals.Generator->Idle = 1;
}
// OptimizeMap and LoadFotoPic share this stop request and its one flag. The function only raises
// the flag and returns at once; it does not wait for the running command to end.
void StopMerge() { Globals.OptimizeAbort = true; }

// Classes.
constexpr TCommandClass kFree{};
// The first mask names what the command writes, the second what it merely reads, and several
// objects are joined with |. Changes(kTilesets, kCurMap), for example, gives {false, kTilesets,
// kCurMap}. The leading false means that RunBody calls the body directly, without a busy scope, so
// such a command is checked on entry but does not announce itself while it runs.
constexpr TCommandClass Changes(TSharedObjects changes, TSharedObjects reads = 0) { return {false, changes, reads}; }
// The change mask in the middle is 0. A command that starts to write one of its objects has to
// move to Changes, as MayRun judges by these masks and not by what the body does.
constexpr TCommandClass Reads(TSharedObjects reads) { return {false, 0, reads}; }
// The leading true makes RunBody hold a TBusyScope around the body, with the row's name, its stop
// request and the change mask. The read mask is not handed to that scope; it counts only when
// MayRun is asked before the start. CrPreview is Long(0, kMapTools), so its scope is opened with
// an empty change mask.
constexpr TCommandClass Long(TSharedObjects changes, TSharedObjects reads = 0) { return {true, changes, reads}; }

// Follow-ups.
constexpr TFollowUp Then(TRunner runner, const char* name, bool (*when)(const TMainForm&) = nullptr) {
  // RunFollowUp calls the condition after the body has returned true, so the condition sees what
  // the body left behind; a null condition means the follow-up is unconditional. The busy scope of
  // a long body has closed by then, and the named command passes its own MayRun. ENGRUS, for
  // instance, ends with DoCommand2(f, "Tanslate").
  return {TFollowUp::Run, runner, name, nullptr, when};
}
// Unlike Then, this starts no new search. RunCommand swaps the name it compares and carries on
// with the rows below, so the target must stand later in kCommands and belong to the same runner;
// the runner given here is not looked at. ColorToCurCollection goes on as
// DeleteColorFromPaintBox2, which is found two rows further down and is checked against the busy
// state under its own class.
constexpr TFollowUp GoOnAs(const char* name) { return {TFollowUp::Dispatch, TRunner::DoCommand, name, nullptr, nullptr}; }
// The lambda captures nothing, so it converts to a plain function pointer, and the field is read
// at each call instead of when the table is set up. The tables can thus exist without a form. A
// field that is still null yields null, which ControlClick cannot match since it turns null
// senders away. Turning the field into a QObject pointer needs the complete widget type, so a new
// kind of control needs its header included above.
#define KVO_SENDER(field) [](const TMainForm& f) -> QObject* { return f.field; }
// The follow-up calls ControlClick with the control as sender, so that control's route decides
// what happens and asks the busy state for itself. The widget is not pressed by this and no Qt
// signal is sent. If the field is null, RunFollowUp leaves the click out. The runner in the
// initializer only fills its place.
#define THEN_CLICK(field) TFollowUp{TFollowUp::Click, TRunner::DoCommand, nullptr, KVO_SENDER(field), nullptr}

// This is asked when the compile has ended, so the radio counts as it stands then, not as it stood
// at the start. A missing radio counts as not chosen, and FindJTName does not follow.
bool CloneFormat(const TMainForm& f) { return f.FormatJtRadio && f.FormatJtRadio->isChecked(); }
// The two load commands ask for each other's file. After LoadFile1ToRcomp this looks at
// CompareFile2: while that is empty nothing more happens, and once it is filled CompareRTables
// follows.
bool SecondSaveChosen(const TMainForm&) { return !Globals.CompareFile2.empty(); }
// The counterpart for LoadFile2ToRcomp, which needs the first path before a comparison makes
// sense.
bool FirstSaveChosen(const TMainForm&) { return !Globals.CompareFile1.empty(); }

// The runner is part of a command's key, next to its name. RunCommand passes over rows of the
// other runner, so "Tanslate" asked of DoCommand finds no row and nothing happens, without a
// message.
constexpr TRunner D = TRunner::DoCommand;
constexpr TRunner D2 = TRunner::DoCommand2;

// Objects a map-model tool reads or changes.
constexpr TSharedObjects kMapTools = kCurMap;
// The sprite editor's commands: the shared sprite generator, the map's sprites.
constexpr TSharedObjects kEditor = kSpriteGenerator;

// Names are compared exactly and case by case, so an odd spelling must stay the same here and
// wherever it is asked for; an unknown name is ignored silently. The search does not end at a
// match, so a second row with the same name and runner would run too. A null body does nothing and
// counts as done: "Fresize", which the resize timer asks for, acts only if the command seam
// replaces it. The stop column is used for Long rows alone, and a long row without one, such as
// SaveBackPre, gets an empty stop function. A refusal by MayRun ends the whole run.
const TCommandRow kCommands[] = {
    // name, runner, body, class, stop, follow-up
    {"compilemap", D, Plain<CmdCompileMap>, Long(kGenerator | kCurMap | kCurWRX, kTilesets), StopCompile,
     Then(D, "FindJTName", CloneFormat)},
    {"HFlatMap", D, Help, kFree, nullptr, {}},
    {"H3dPvOpts01", D, Help, kFree, nullptr, {}},
    {"H3d", D, Help, kFree, nullptr, {}},
    {"SetD3DFillmode", D, Plain<CmdSetD3DFillmode>, kFree, nullptr, {}},
    {"RegeneratePrev", D, Plain<CmdRegeneratePrev>, Changes(kGenerator), nullptr, {}},
    {"ChangeTileset", D, Plain<CmdChangeTileset>, Changes(kTilesets | kGenerator), nullptr, {}},
    {"retextureD3Dprev", D, Plain<CmdRetextureD3DPrev>, Reads(kGenerator | kTilesets), nullptr, {}},
    {"SzFn", D, Plain<CmdSzFn>, kFree, nullptr, {}},
    {"LoadBakup", D, Plain<CmdLoadBakup>, Changes(kGenerator), nullptr, {}},
    {"SaveBackPre", D, Plain<CmdSaveBackPre>, Long(kGenerator), nullptr, {}},
    {"ShowTextWRX", D, Plain<CmdShowTextWRX>, kFree, nullptr, THEN_CLICK(WrxOptionsToggleButton)},
    {"Inctructions", D, Help, kFree, nullptr, {}},
    {"ExtractKVOmap", D, Plain<CmdExtractKVOmap>, Changes(kCurWRX), nullptr, THEN_CLICK(MapDirPathPanel)},
    {"MaximizeWRXopts", D, Plain<CmdMaximizeWRXopts>, kFree, nullptr, {}},
    {"LoadFile1ToRcomp", D, Plain<CmdLoadFile1ToRcomp>, kFree, nullptr, Then(D, "CompareRTables", SecondSaveChosen)},
    {"LoadFile2ToRcomp", D, Plain<CmdLoadFile2ToRcomp>, kFree, nullptr, Then(D, "CompareRTables", FirstSaveChosen)},
    {"CompareRTables", D, Plain<CmdCompareRTables>, kFree, nullptr, {}},
    {"Bresize", D, nullptr, kFree, nullptr, {}},
    {"Fresize", D, nullptr, kFree, nullptr, {}},
    {"ExtractFile", D, Plain<CmdExtractFile>, Reads(kCurWRX), nullptr, {}},
    {"DelCurMap", D, Plain<CmdDelCurMap>, kFree, nullptr, THEN_CLICK(MapDirPathPanel)},
    {"Pm2", D, Plain<CmdPm2>, kFree, nullptr, {}},
    {"HConvJTMP", D, Help, kFree, nullptr, {}},
    {"HCrPreview", D, Help, kFree, nullptr, {}},
    {"HAttachFileINMAP", D, Help, kFree, nullptr, {}},
    {"HCheatDetect", D, Help, kFree, nullptr, {}},
    {"HNFlatBeach", D, Help, kFree, nullptr, {}},
    {"HResCompare", D, Help, kFree, nullptr, {}},
    {"CrPreview", D, Plain<CmdCrPreview>, Long(0, kMapTools), nullptr, {}},
    {"OptimizeMap", D, Plain<CmdOptimizeMap>, Long(kCurMap), StopMerge, {}},
    {"LoadFotoPic", D, Plain<CmdLoadFotoPic>, Long(kCurMap | kPictureLoader), StopMerge, {}},
    {"LoadExtPic", D, Plain<CmdLoadExtPic>, Changes(kPictureLoader, kCurMap), nullptr, {}},
    {"ProcessSprite2", D, Plain<CmdProcessSprite2>, Changes(kTilesets | kEditor, kPictureLoader | kCurMap), nullptr,
     {}},
    {"FindJTName", D, Plain<CmdFindJTName>, kFree, nullptr, THEN_CLICK(JtOptionsToggleButton)},
    {"CheckForJT", D, Plain<CheckForJT>, kFree, nullptr, {}},
    {"SelectSaveFileForMap", D, Plain<CmdSelectSaveFileForMap>, kFree, nullptr, {}},
    {"GenPassGrid", D, Plain<CmdGenPassGrid>, Reads(kMapTools), nullptr, {}},
    {"PlaceSprToObt", D, Plain<CmdPlaceSprToObt>, Changes(kTilesets, kCurMap), nullptr, {}},
    {"HLoadBMP", D, Help, kFree, nullptr, {}},
    {"HSwamp", D, Help, kFree, nullptr, {}},
    {"HSelectMT", D, Help, kFree, nullptr, {}},
    {"HWRX", D, Help, kFree, nullptr, {}},
    {"HCHpass", D, Help, kFree, nullptr, {}},
    {"HOptimizeMap", D, Help, kFree, nullptr, {}},
    {"TSts", D, Help, kFree, nullptr, {}},
    {"HMView", D, Help, kFree, nullptr, {}},
    {"JTopts", D, Help, kFree, nullptr, {}},
    {"HMList", D, Help, kFree, nullptr, {}},
    {"HMapText", D, Help, kFree, nullptr, {}},
    {"InvMap", D, Help, kFree, nullptr, {}},
    {"BQ", D, Help, kFree, nullptr, {}},
    {"HMirror", D, Help, kFree, nullptr, {}},
    {"HHandM", D, Help, kFree, nullptr, {}},
    {"HComile", D, Help, kFree, nullptr, {}},
    {"HPComile", D, Help, kFree, nullptr, {}},
    {"MakeOB", D, Help, kFree, nullptr, {}},
    {"HRenaming", D, Help, kFree, nullptr, {}},
    {"HCurmapSpr", D, Help, kFree, nullptr, {}},
    {"HColls", D, Help, kFree, nullptr, {}},
    {"HJTmap", D, Help, kFree, nullptr, {}},
    {"HObRed", D, Help, kFree, nullptr, {}},
    {"HSprStatt", D, Help, kFree, nullptr, {}},
    {"HSprStat", D, Help, kFree, nullptr, {}},
    {"TsetRnm", D, Help, kFree, nullptr, {}},
    {"HSprGen", D, Help, kFree, nullptr, {}},
    {"ENGRUS", D, Plain<CmdEngRus>, kFree, nullptr, Then(D2, "Tanslate")},
    {"50ScaleToView", D, Plain<Cmd50ScaleToView>, Reads(kMapTools), nullptr, {}},
    {"MaxScaleToView", D, Plain<CmdMaxScaleToView>, Reads(kMapTools), nullptr, {}},
    {"DeleteLandFromGenerator", D, Plain<CmdDeleteLandFromGenerator>, Changes(kEditor, kTilesets), nullptr, {}},
    {"DeleteBWaterFromGenerator", D, Plain<CmdDeleteBWaterFromGenerator>, Changes(kEditor, kTilesets), nullptr, {}},
    {"DeleteWaterFromGenerator", D, Plain<CmdDeleteWaterFromGenerator>, Changes(kEditor, kTilesets), nullptr, {}},
    {"CalcEQCol", D, Plain<CmdCalcEQCol>, Reads(kTilesets), nullptr, {}},
    {"ColorPackToCurCollection", D, Plain<CmdColorPackToCurCollection>, Changes(kTilesets, kEditor | kCurMap),
     nullptr, {}},
    {"ColorToCurCollectionLastSpr", D, Plain<CmdColorToCurCollectionLastSpr>, Changes(kTilesets | kEditor, kCurMap),
     nullptr, GoOnAs("DeleteColorFromPaintBox2")},
    {"ColorToCurCollection", D, Plain<CmdColorToCurCollection>, Changes(kTilesets | kEditor, kCurMap), nullptr,
     GoOnAs("DeleteColorFromPaintBox2")},
    {"SpriteToCurCollection", D, Plain<CmdSpriteToCurCollection>, Changes(kTilesets, kEditor | kCurMap), nullptr,
     {}},
    {"DeleteColorFromPaintBox2", D, Plain<CmdDeleteColorFromPaintBox2>, Changes(kEditor), nullptr, {}},
    {"DeleteColorFromGenerator", D, Plain<CmdDeleteColorFromGenerator>, Changes(kEditor), nullptr, {}},
    {"RegenerateGenSprite", D, Plain<CmdRegenerateGenSprite>, Changes(kEditor), nullptr, {}},
    {"CheckKvoMapType", D, Plain<CheckKvoMapType>, kFree, nullptr, {}},
    {"ShowAttachFileOptions", D, Plain<CmdShowAttachFileOptions>, Reads(kCurWRX), nullptr,
     THEN_CLICK(WrxOptionsToggleButton)},
    {"CheckWRXMapType", D, Plain<CmdCheckWRXMapType>, kFree, nullptr, THEN_CLICK(WrxOptionsToggleButton)},
    {"AttachFile", D, Plain<CmdAttachFile>, Changes(kCurWRX), nullptr, {}},
    {"RemoveFileFromAttach", D, Plain<CmdRemoveFileFromAttach>, Changes(kCurWRX), nullptr, {}},
    {"CheksForVRD", D, Plain<CmdCheksForVRD>, kFree, nullptr, {}},
    {"B3Click", D, Plain<CmdB3Click>, Changes(kEditor, kCurMap), nullptr, {}},
    {"button77", D, Plain<CmdButton77>, Changes(kEditor), nullptr, {}},

    {"CacheStatistic", D2, Plain<CmdCacheStatistic>, Reads(kGenerator), nullptr, {}},
    {"SaveTmpOb2BMP", D2, Plain<CmdSaveTmpOb2BMP>, Reads(kTilesets), nullptr, {}},
    {"RemoveLandFTMPOb", D2, Plain<CmdRemoveLandFTMPOb>, Changes(kTilesets | kEditor), nullptr, {}},
    {"NewTmpObtacle", D2, Plain<CmdNewTmpObtacle>, Changes(kTilesets), nullptr, {}},
    {"SaveTmpObtacle2Tileset", D2, Plain<CmdSaveTmpObtacle2Tileset>, Changes(kTilesets), nullptr, {}},
    {"D3DTestStart", D2, Plain<CmdD3DTestStart>, kFree, nullptr, {}},
    {"RedrawPrev", D2, Plain<CmdRedrawPrev>, Changes(kGenerator), nullptr, {}},
    {"HHWacc", D2, Help, kFree, nullptr, {}},
    {"Tanslate", D2, Plain<CmdTanslate>, kFree, nullptr, {}},
    {"HRelief", D2, Help, kFree, nullptr, {}},
    {"Hpropts", D2, Help, kFree, nullptr, {}},
};

// Senders.
#define RUNS(field, runner, name) \
  {KVO_SENDER(field), #field, TClickRoute::Command, runner, name, nullptr, nullptr, kFree, {}}
// The act receives the sender, so one function can serve many controls, as GroupToggleBlock does.
// ControlClick calls it directly instead of through RunBody: the class is used only for the MayRun
// question, a Long class would open no busy scope, the seam cannot replace the act, and there is
// no follow-up. Work that needs one of these belongs in a FEATURE row.
#define BLOCK(field, act, cls) {KVO_SENDER(field), #field, TClickRoute::Block, D, nullptr, act, nullptr, cls, {}}
// These rows pass through RunBody, so a Long class gets its busy scope and the seam can replace
// the body under "ControlClick:" plus the field name, for example "ControlClick:ConvertButton".
// ControlClick passes no stop request, so a long feature cannot be given one here. A GoOnAs
// follow-up would have no effect, since RunFollowUp ignores that kind. Commas inside a macro
// argument must stand within parentheses, as in Long(kEditor, kCurMap); within bare braces they
// would split the argument.
#define FEATURE(field, run, cls, follow) \
  {KVO_SENDER(field), #field, TClickRoute::Feature, D, nullptr, nullptr, run, cls, follow}
// The sender is found and the search ends there, with no busy check and no trace entry. For the
// user the outcome is the same as for a control without a row.
#define NOTHING(field) {KVO_SENDER(field), #field, TClickRoute::Nothing, D, nullptr, nullptr, nullptr, kFree, {}}

// ControlClick compares the sender's pointer row by row and returns after the first match, so a
// second row for the same control would never be reached. A RUNS row carries kFree only as a
// filler: its busy check comes from the command's own row, so CompileButton runs under the Long
// class of "compilemap". Its runner and name must match a row of kCommands as a pair;
// ReliefOptionsHelpButton needs D2 for "HRelief". Several controls may share a body, as the two
// buttons that save the tileset do.
const TClickRoute kRoutes[] = {
    // The file-list popup and the window.
    RUNS(FilePopup, D, "Pm2"),
    BLOCK(Form, ResizeBlock, kFree),
    // Group toggles.
    RUNS(MapNameToggleButton, D, "SzFn"),
    RUNS(WrxOptionsToggleButton, D, "MaximizeWRXopts"),
    BLOCK(SpriteEditorToggleButton, GroupToggleBlock, kFree),
    BLOCK(SpriteGenToggleButton, GroupToggleBlock, kFree),
    BLOCK(PaletteStatToggleButton, GroupToggleBlock, kFree),
    BLOCK(ObstacleEditorToggleButton, GroupToggleBlock, kFree),
    BLOCK(GenTilesetToggleButton, GroupToggleBlock, kFree),
    BLOCK(MirrorToggleButton, GroupToggleBlock, kFree),
    BLOCK(BeachQualityToggleButton, GroupToggleBlock, kFree),
    BLOCK(ObstaclesToggleButton, GroupToggleBlock, kFree),
    BLOCK(JtOptionsToggleButton, GroupToggleBlock, kFree),
    BLOCK(EffectsToggleButton, GroupToggleBlock, kFree),
    BLOCK(MapTextToggleButton, GroupToggleBlock, kFree),
    BLOCK(PictureToggleButton, GroupToggleBlock, kFree),
    BLOCK(PhotoMapToggleButton, GroupToggleBlock, kFree),
    BLOCK(TilesetManagerToggleButton, GroupToggleBlock, kFree),
    BLOCK(PreviewFileToggleButton, GroupToggleBlock, kFree),
    BLOCK(Preview3DToggleButton, GroupToggleBlock, kFree),
    BLOCK(ReliefOptionsToggleButton, GroupToggleBlock, kFree),
    BLOCK(RoughnessToggleButton, GroupToggleBlock, kFree),
    BLOCK(ThreadsToggleButton, GroupToggleBlock, kFree),
    BLOCK(ManualPaintToggleButton, ManualPaintToggleBlock, kFree),
    // Sprite editor, sprite generator and palette buttons.
    RUNS(SpriteCountButton, D, "B3Click"),
    FEATURE(TechDemoButton, Plain<TechDemoButtonClick>, Long(kEditor, kCurMap), {}),
    FEATURE(SpriteBmpButton, Plain<SpriteBmpButtonClick>, Reads(kMapTools), {}),
    FEATURE(SpritePcxButton, Plain<SpritePcxButtonClick>, Reads(kMapTools), {}),
    RUNS(RemoveWaterButton, D, "DeleteWaterFromGenerator"),
    RUNS(RemoveAnimationButton, D, "DeleteBWaterFromGenerator"),
    RUNS(RemoveLandButton, D, "DeleteLandFromGenerator"),
    RUNS(RemoveColourButton, D, "DeleteColorFromGenerator"),
    RUNS(MixRandomizeButton, D, "RegenerateGenSprite"),
    RUNS(SpriteToTilesetButton, D, "SpriteToCurCollection"),
    RUNS(MixToTilesetButton, D, "ColorPackToCurCollection"),
    RUNS(ColourToTilesetButton, D, "ColorToCurCollection"),
    RUNS(ColourToLastButton, D, "ColorToCurCollectionLastSpr"),
    RUNS(ColourReplaceButton, D, "button77"),
    FEATURE(PaletteCountButton, Plain<PaletteCountButtonClick>, Changes(kCurMap), {}),
    RUNS(EqualColoursButton, D, "CalcEQCol"),
    NOTHING(SpriteColourList),
    // Generator buttons.
    RUNS(RegenerateButton, D, "RegeneratePrev"),
    RUNS(CompileButton, D, "compilemap"),
    RUNS(PreviewSaveButton, D, "SaveBackPre"),
    // Help buttons of the tileset and generator pages.
    RUNS(SpriteEditorHelpButton, D, "HSprStat"),
    RUNS(SpriteGenHelpButton, D, "HSprGen"),
    RUNS(PaletteStatHelpButton, D, "HSprStatt"),
    RUNS(ObstacleEditorHelpButton, D, "HObRed"),
    RUNS(PictureHelpButton, D, "HLoadBMP"),
    RUNS(PhotoMapHelpButton, D, "HOptimizeMap"),
    RUNS(TilesetManagerHelpButton, D, "TsetRnm"),
    RUNS(MapSpritesHelpButton, D, "HCurmapSpr"),
    RUNS(TilesetsHelpButton, D, "HColls"),
    RUNS(MapNameHelpButton, D, "HSelectMT"),
    RUNS(WrxOptionsHelpButton, D, "HWRX"),
    RUNS(JtOptionsHelpButton, D, "JTopts"),
    RUNS(JtInfoButton, D, "HJTmap"),
    RUNS(GenTilesetHelpButton, D, "TSts"),
    RUNS(BeachQualityHelpButton, D, "BQ"),
    RUNS(RoughnessHelpButton, D, "HFlatMap"),
    RUNS(NonFlatBeachHelpButton, D, "HNFlatBeach"),
    RUNS(SwampInfoButton, D, "HSwamp"),
    RUNS(ManualPaintHelpButton, D, "HHandM"),
    RUNS(MirrorHelpButton, D, "HMirror"),
    RUNS(EffectsHelpButton, D, "InvMap"),
    RUNS(MapTextHelpButton, D, "HMapText"),
    RUNS(ReliefOptionsHelpButton, D2, "HRelief"),
    RUNS(Preview3DHelpButton, D, "H3dPvOpts01"),
    RUNS(PreviewExtraHelpButton, D2, "Hpropts"),
    RUNS(ThreadsHelpButton, D2, "HHWacc"),
    RUNS(CompilerHelpButton, D, "HComile"),
    RUNS(PreviewHelpButton, D, "HPComile"),
    RUNS(Info3DButton, D, "H3d"),
    // Obstacle editor arrows.
    FEATURE(ObstacleUpButton, ObstacleUp, Changes(kTilesets), {}),
    FEATURE(ObstacleDownButton, ObstacleDown, Changes(kTilesets), {}),
    FEATURE(ObstacleRightButton, ObstacleRight, Changes(kTilesets), {}),
    FEATURE(ObstacleLeftButton, ObstacleLeft, Changes(kTilesets), {}),
    // Tileset save buttons.
    FEATURE(SaveTilesetButton, Plain<SaveTilesetButtonClick>, Reads(kTilesets), {}),
    FEATURE(ObstacleSaveTilesetButton, Plain<SaveTilesetButtonClick>, Reads(kTilesets), {}),
    // Stop and set buttons.
    BLOCK(StopButton, StopBlock, kFree),
    BLOCK(PhotoStopButton, PhotoStopBlock, kFree),
    BLOCK(FixedSeedButton, FixedSeedBlock, Changes(kGenerator)),
    FEATURE(TilesetSetButton, Plain<TilesetSetButtonClick>, Changes(kTilesets), {}),
    FEATURE(TilesetLoadButton, Plain<TilesetLoadButtonClick>, Reads(kTilesets), {}),
    // The other help and tool buttons of all pages.
    RUNS(InstructionsButton, D, "Inctructions"),
    RUNS(ViewScaleHelpButton, D, "HMView"),
    RUNS(CaptureHelpButton, D, "MakeOB"),
    BLOCK(CaptureCornerButton, CaptureCornerBlock, kFree),
    RUNS(ViewScale50Button, D, "50ScaleToView"),
    RUNS(ViewScale100Button, D, "MaxScaleToView"),
    RUNS(ShowPassCheck, D, "GenPassGrid"),
    RUNS(PassEditHelpButton, D, "HCHpass"),
    FEATURE(PassSaveButton, Plain<PassSaveButtonClick>, Changes(kCurMap), {}),
    RUNS(ViewerPreviewButton, D, "CrPreview"),
    RUNS(ViewerPreviewHelpButton, D, "HCrPreview"),
    RUNS(MapListHeadHelpButton, D, "HMList"),
    RUNS(CustomFormatHelpButton, D, "HConvJTMP"),
    RUNS(AttachedFilesHelpButton, D, "HAttachFileINMAP"),
    RUNS(AttachExtractButton, D, "ExtractFile"),
    RUNS(WrxExtractButton, D, "ExtractKVOmap"),
    RUNS(NameSuffixHelpButton, D, "HRenaming"),
    RUNS(PictureOpenButton, D, "LoadExtPic"),
    RUNS(PhotoLoadButton, D, "LoadFotoPic"),
    RUNS(PhotoOptimizeButton, D, "OptimizeMap"),
    RUNS(ObstacleClearButton, D2, "NewTmpObtacle"),
    RUNS(ObstacleToTilesetButton, D2, "SaveTmpObtacle2Tileset"),
    RUNS(ObstacleBmpButton, D2, "SaveTmpOb2BMP"),
    RUNS(ObstacleRemoveLandButton, D2, "RemoveLandFTMPOb"),
    RUNS(CheatHelpButton, D, "HCheatDetect"),
    RUNS(CompareHelpButton, D, "HResCompare"),
    RUNS(CompareBrowse1Button, D, "LoadFile1ToRcomp"),
    RUNS(CompareBrowse2Button, D, "LoadFile2ToRcomp"),
    NOTHING(ResourcesBrowseButton),
    RUNS(SaveFileBrowseButton, D, "SelectSaveFileForMap"),
    RUNS(WrxAttachAddButton, D, "AttachFile"),
    RUNS(WrxAttachRemoveButton, D, "RemoveFileFromAttach"),
    RUNS(Test3DButton, D2, "D3DTestStart"),
    RUNS(CacheStatButton, D2, "CacheStatistic"),
    // Reset and undo of manual painting.
    BLOCK(LandResetButton, HandPaintUndoBlock, Changes(kGenerator)),
    BLOCK(LandStepBackButton, HandPaintUndoBlock, Changes(kGenerator)),
    BLOCK(MountainResetButton, HandPaintUndoBlock, Changes(kGenerator)),
    BLOCK(MountainStepBackButton, HandPaintUndoBlock, Changes(kGenerator)),
    // The obstacle size edits (change) and the map-text edit (focus).
    FEATURE(ObstacleWidthEdit, Plain<ObstacleWidthEditChange>, Changes(kTilesets), {}),
    FEATURE(ObstacleHeightEdit, Plain<ObstacleHeightEditChange>, Changes(kTilesets), {}),
    BLOCK(MapTextEdit, MapTextClearBlock, kFree),
    // Option check boxes.
    BLOCK(MapTextCheck, MapTextClearBlock, kFree),
    BLOCK(NonFlatBeachCheck, NonFlatBeachBlock, Changes(kGenerator)),
    BLOCK(FlatMinimapCheck, FlatMinimapBlock, Changes(kGenerator)),
    BLOCK(ThreadsCheck, ThreadsBlock, Changes(kGenerator)),
    BLOCK(HeightMapCheck, HeightMapBlock, Changes(kGenerator)),
    BLOCK(WireframeCheck, WireframeBlock, kFree),
    RUNS(JtOwnWaterCheck, D, "CheckForJT"),
    RUNS(WrxTextInfoCheck, D, "ShowTextWRX"),
    RUNS(WrxAttachCheck, D, "ShowAttachFileOptions"),
    NOTHING(WrxPlayableCheck),
    RUNS(ConvVrdCheck, D, "CheksForVRD"),
    FEATURE(ShowSpritesCheck, Plain<ShowSpritesCheckClick>, Reads(kMapTools), {}),
    // Format, quality, language, texture, vertex, roughness and paint radios.
    RUNS(FormatKvoRadio, D, "CheckKvoMapType"),
    RUNS(FormatWrxRadio, D, "CheckWRXMapType"),
    RUNS(FormatJtRadio, D, "FindJTName"),
    BLOCK(BeachHighRadio, BeachQualityBlock, Changes(kGenerator)),
    BLOCK(BeachNormalRadio, BeachQualityBlock, Changes(kGenerator)),
    BLOCK(BeachLowRadio, BeachQualityBlock, Changes(kGenerator)),
    BLOCK(BeachVeryLowRadio, BeachQualityBlock, Changes(kGenerator)),
    BLOCK(LangRussianRadio, LanguageBlock, kFree),
    BLOCK(LangEnglishRadio, LanguageBlock, kFree),
    BLOCK(LangSlangRadio, LanguageBlock, kFree),
    BLOCK(TextureSmallRadio, TextureSizeBlock, kFree),
    BLOCK(TextureMediumRadio, TextureSizeBlock, kFree),
    BLOCK(TextureLargeRadio, TextureSizeBlock, kFree),
    BLOCK(VertexOptNoneRadio, VertexOptimizationBlock, kFree),
    BLOCK(VertexOptLightRadio, VertexOptimizationBlock, kFree),
    BLOCK(VertexOptNormalRadio, VertexOptimizationBlock, kFree),
    BLOCK(RoughnessNoneRadio, RoughnessBlock, Changes(kGenerator)),
    BLOCK(RoughnessBeachRadio, RoughnessBlock, Changes(kGenerator)),
    BLOCK(RoughnessAllRadio, RoughnessBlock, Changes(kGenerator)),
    BLOCK(PaintLandRadio, PaintModeBlock, kFree),
    BLOCK(PaintMountainRadio, PaintModeBlock, kFree),
    // The obstacle grid, the attachment list, the backup list, the tileset lists.
    RUNS(ObstacleEditBox, D, "PlaceSprToObt"),
    FEATURE(WrxAttachList, Plain<WrxAttachListClick>, Reads(kCurWRX), {}),
    RUNS(BackupList, D, "LoadBakup"),
    RUNS(GenTilesetList, D, "ChangeTileset"),
    FEATURE(TilesetManagerList, Plain<TilesetManagerListClick>, Changes(kTilesets), {}),
    FEATURE(TilesetList, Plain<TilesetListClick>, Changes(kTilesets), {}),
    // The converter, last.
    FEATURE(ConvertButton, Plain<ConvertButtonClick>, Long(0, kMapTools), THEN_CLICK(MapDirPathPanel)),
    FEATURE(MapDirBrowseButton, Plain<MapDirBrowseButtonClick>, kFree, THEN_CLICK(MapDirPathPanel)),
    FEATURE(MapDirPathPanel, Plain<MapDirPathPanelClick>, kFree, {}),
    FEATURE(MapListView, Plain<MapListViewClick>, Changes(kCurMap | kCurWRX), {}),
};

// Each button here also has a GroupToggleBlock row in kRoutes, and the two lists have to be kept
// in step: without the route a click on the button reaches nothing. The toggle buttons for the map
// name, the WRX options and manual painting are absent because their routes lead elsewhere. The
// entries are member pointers, so the table needs no form until a caller applies them to one.
const TGroupToggle kToggles[] = {
    {&TMainForm::SpriteEditorToggleButton, &TMainForm::SpriteEditorGroup, 311},
    {&TMainForm::SpriteGenToggleButton, &TMainForm::SpriteGenGroup, 262},
    {&TMainForm::PaletteStatToggleButton, &TMainForm::PaletteStatGroup, 238},
    {&TMainForm::ObstacleEditorToggleButton, &TMainForm::ObstacleEditorGroup, 400},
    {&TMainForm::GenTilesetToggleButton, &TMainForm::GenTilesetGroup, 184},
    {&TMainForm::MirrorToggleButton, &TMainForm::MirrorGroup, 210},
    {&TMainForm::BeachQualityToggleButton, &TMainForm::BeachQualityGroup, 97},
    {&TMainForm::ObstaclesToggleButton, &TMainForm::ObstaclesGroup, 103},
    {&TMainForm::JtOptionsToggleButton, &TMainForm::JtOptionsGroup, 109},
    {&TMainForm::EffectsToggleButton, &TMainForm::EffectsGroup, 38},
    {&TMainForm::MapTextToggleButton, &TMainForm::MapTextGroup, 79},
    {&TMainForm::PictureToggleButton, &TMainForm::PictureGroup, 400},
    {&TMainForm::PhotoMapToggleButton, &TMainForm::PhotoMapGroup, 182},
    {&TMainForm::TilesetManagerToggleButton, &TMainForm::TilesetManagerGroup, 199},
    {&TMainForm::PreviewFileToggleButton, &TMainForm::PreviewFileGroup, 91},
    {&TMainForm::Preview3DToggleButton, &TMainForm::Preview3DGroup, 206},
    {&TMainForm::ReliefOptionsToggleButton, &TMainForm::ReliefOptionsGroup, 113},
    {&TMainForm::RoughnessToggleButton, &TMainForm::RoughnessGroup, 67},
    {&TMainForm::ThreadsToggleButton, &TMainForm::ThreadsGroup, 57},
};

}  // namespace

// The span is a view of the static array, not a copy. It stays valid as long as the program runs
// and takes its length from the array, so a new row needs no count changed elsewhere. RunCommand
// walks it from top to bottom, which is what gives the row order its meaning for GoOnAs.
std::span<const TCommandRow> CommandTable() { return kCommands; }
// ControlClick walks this view on every click. Since each row looks up its control anew, a control
// that the form creates later is found without touching the table.
std::span<const TClickRoute> ClickRoutes() { return kRoutes; }
// Gives code outside this unit its only way to the button and group pairs, read-only like the
// other two views.
std::span<const TGroupToggle> GroupToggles() { return kToggles; }
