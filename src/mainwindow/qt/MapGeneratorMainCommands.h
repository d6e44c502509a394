#pragma once
// The bodies behind kelvane's routing: one function per named command and
// per direct block of ControlClick that lives with its feature, the shared
// help command, the busy guard that the bodies and the handlers consult, and
// the tables the runners dispatch by.
//
// A command body takes the window object. Bodies returning bool report
// whether the runner goes on with the command's follow-up (the chained
// command or simulated click that ends it); the others always go on.
// Every body runs on the user-interface thread and may be re-entered by the
// events that a long command lets through; the runners refuse what the busy
// state does not allow before a body is reached, so a body only checks what
// its own algorithm asks for.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "mainwindow/WindowBusy.h"
#include "mainwindow/qt/MapGeneratorMain.h"

class QAbstractButton;

// ---------------------------------------------------------------------------
// Shared by the handlers
// ---------------------------------------------------------------------------

// Shows text in a message box; nothing for "".
void TellUser(TMainForm& form, const std::string& text);
// A button or check box exists and is checked.
bool IsTicked(const QAbstractButton* control);
// Asks "The file target already exists. Replace it?" in the current
// language: true for Yes; false for No, a dismissed question or nobody to ask.
bool MayReplace(TMainForm& form, const std::string& target);

// ---------------------------------------------------------------------------
// The busy guard
// ---------------------------------------------------------------------------

// May a command of this class run now (see TWindowBusy::Admit)? Handlers that
// act outside the runners (page show, timers, mouse, menus) ask this before
// they change a shared object or read one that a long command may be
// changing.
bool MayRun(TMainForm& form, const TCommandClass& command);
// The generator when it exists and no compile runs on it, else null.
TMapGenerator* IdleGenerator();
// The sketch redrawn at scale with the settings of the controls, the
// hand-back values applied and the drawing's failure shown.
void RedrawSketch(TMainForm& form, TMapGenerator& gen, uint8_t scale);

// ---------------------------------------------------------------------------
// Command bodies, by the file that holds them
// ---------------------------------------------------------------------------

// MapGeneratorMainCaptions.cpp: captions and languages.
void CmdEngRus(TMainForm& form);    // then "Tanslate"
void CmdTanslate(TMainForm& form);

// MapGeneratorMainCompile.cpp: the compile road and the lock of the
// generator page's settings.
// Asks before it replaces an existing map file; false when nothing ran (a
// name that is no file name, or No to that question), else "FindJTName"
// follows for the clone format.
bool CmdCompileMap(TMainForm& form);
// While it lives the generator page's settings are disabled: the name and
// formats with their option groups, the tileset list, beach, obstacles,
// roughness, templates and their bars, effects, options, the regenerate,
// save-source and 3D controls, the preview box and the language radios (the
// fold and help buttons of the groups stay live). At its end each control
// gets back the enabled state it had of its own.
class TGeneratorRunLock {
 public:
  explicit TGeneratorRunLock(TMainForm& form);
  ~TGeneratorRunLock();
  TGeneratorRunLock(const TGeneratorRunLock&) = delete;
  TGeneratorRunLock& operator=(const TGeneratorRunLock&) = delete;

 private:
  struct TLocked {
    QPointer<QWidget> Control;
    bool WasEnabled;
  };
  std::vector<TLocked> locked_;
};
// The controls the lock disables.
std::vector<QWidget*> GeneratorRunLockedControls(const TMainForm& form);

// MapGeneratorMainGeneratorPage.cpp: the generator page's commands and
// handlers (with CheckKvoMapType, CheckForJT, TemplateClick, EffectClick and
// ParamScroll of MapGeneratorMain.h).
void CmdRegeneratePrev(TMainForm& form);
void CmdSzFn(TMainForm& form);
void CmdLoadBakup(TMainForm& form);
void CmdSaveBackPre(TMainForm& form);
bool CmdFindJTName(TMainForm& form);       // true: JtOptionsToggleButton is clicked
void CmdSelectSaveFileForMap(TMainForm& form);
bool CmdCheckWRXMapType(TMainForm& form);  // true: WrxOptionsToggleButton is clicked
// The map sources of the program folder into BackupList (descriptions,
// sorted by file name); no LoadBakup runs meanwhile.
void FillBackupList(TMainForm& form);

// MapGeneratorMainPreview.cpp: timers, preview paint and the 3D switch
// (TimerTick, PaintBoxes and Toggle3DPreview are this file's too; the ticks
// that draw the sketch or render the map view do so only when MayRun allows
// a read of the generator or of CurMap, since they arrive inside long
// commands).
void CmdSetD3DFillmode(TMainForm& form);
void CmdChangeTileset(TMainForm& form);     // refused with the busy message during a compile
// The generator page's tileset list, the row of the tileset the preview and
// the compile use selected (the first becomes current when none is); a
// preview built with another tileset is built again.
void ShowGeneratorTilesets(TMainForm& form);
void CmdRetextureD3DPrev(TMainForm& form);  // nothing during a compile
void CmdD3DTestStart(TMainForm& form);
void CmdRedrawPrev(TMainForm& form);
// The preview box shows the generator anew: in 3D a frame is asked for
// (Render3DTimer), in 2D the sketch picture is taken again (PreviewDrawTimer).
void RepaintGenPreview(TMainForm& form);
// The maket's pipeline after a change of the maket: the pictures of its
// levels 1 to 5 and of its result sprite made, MaketInfoLabel set to the
// dominant class, the maket boxes repainted.
void ShowMaketPipeline(TMainForm& form);
// Fills the whole box with its background ("fill" of the paint table).
void FillPaintBox(QObject* box, QPainter& painter);
// The OpenGL device on the preview box; its view's resizes ask for a frame.
std::function<std::unique_ptr<I3DDevice>(QWidget* box)> Default3DDeviceFactory(TMainForm& form);
// The messages of the 3D switch and of the frame-rate test.
inline constexpr const char* kGeneratorBusy3D = "Mapgenerator busy now. Abor operation\r\nКартогенератор занят. Ждите";
inline constexpr const char* kUnableInit3D = "Unable to init D3D mode";
inline constexpr const char* kUnableInitTextures = "Unable init textures";
inline constexpr const char* kUnableInitVertices = "Unable init vertices.";
inline constexpr const char* kEnable3DFirst = "You need to enable 3D mode first";

// MapGeneratorMainHandPaint.cpp: PreviewMouseDown, PreviewMouseMove and
// PreviewMouseUp (declared with the window's handlers).
// The mouse-state flags of an event, as the handlers test them: kMouseLeft,
// kMouseRight, kMouseShift, kMouseCtrl, kMouseMiddle, kMouseExtra1,
// kMouseExtra2 (Alt has none); "left only" is exactly kMouseLeft.
int32_t MouseFlags(const TMouseArgs& args);

// MapGeneratorMainViewer.cpp: the map viewer (PageShow and ScaleScroll are
// this file's too; PageShow builds a map from CurWRX and creates the tileset
// collection only when MayRun allows those changes).
void CmdCrPreview(TMainForm& form);
void CmdGenPassGrid(TMainForm& form);
void Cmd50ScaleToView(TMainForm& form);
void CmdMaxScaleToView(TMainForm& form);
// The map-view branch of BoxMouse (mouse move of ViewerBox).
void ViewerBoxMouse(TMainForm& form, const TMouseArgs& args);
// The ViewerBox row of PaintBoxes (the finished map view; it builds
// nothing) and the MapViewTimer tick of TimerTick.
void PaintViewerBox(TMainForm& form, QPainter& painter);
void MapViewTimerTick(TMainForm& form);

// MapGeneratorMainConverter.cpp: converter and WRX attachments
// (AttachCommentChar and FileMenuItem are this file's too).
void CmdShowTextWRX(TMainForm& form);            // then WrxOptionsToggleButton is clicked
bool CmdExtractKVOmap(TMainForm& form);          // true: MapDirPathPanel is clicked
void CmdMaximizeWRXopts(TMainForm& form);
void CmdExtractFile(TMainForm& form);
void CmdDelCurMap(TMainForm& form);              // then MapDirPathPanel is clicked
void CmdPm2(TMainForm& form);
void CmdShowAttachFileOptions(TMainForm& form);  // then WrxOptionsToggleButton is clicked
void CmdAttachFile(TMainForm& form);
void CmdRemoveFileFromAttach(TMainForm& form);
void CmdCheksForVRD(TMainForm& form);
// The caption of the preview group ("Карта " + item) and every output name
// (item + its suffix) for the map named item.
void ApplyOutputNames(TMainForm& form, const std::string& item);
// Direct blocks of ControlClick.
void ConvertButtonClick(TMainForm& form);        // then MapDirPathPanel is clicked
bool MapDirBrowseButtonClick(TMainForm& form);   // true: MapDirPathPanel is clicked
void MapDirPathPanelClick(TMainForm& form);
void MapListViewClick(TMainForm& form);
void WrxAttachListClick(TMainForm& form);
// The ConvPreviewBox row of PaintBoxes (the finished minimap picture of
// CurMap; it builds nothing).
void PaintConvPreviewBox(TMainForm& form, QPainter& painter);

// MapGeneratorMainTilesetTools.cpp: the tileset page tools (BoxDblClick,
// TilesetMenuItem, TilesetLabelEdited and PaletteReport are this file's too;
// TilesetMenuItem changes the tilesets only when MayRun allows it).
void CmdLoadExtPic(TMainForm& form);
void CmdProcessSprite2(TMainForm& form);
void CmdPlaceSprToObt(TMainForm& form);
void CmdDeleteLandFromGenerator(TMainForm& form);
void CmdDeleteBWaterFromGenerator(TMainForm& form);
void CmdDeleteWaterFromGenerator(TMainForm& form);
void CmdCalcEQCol(TMainForm& form);
void CmdColorPackToCurCollection(TMainForm& form);
bool CmdColorToCurCollectionLastSpr(TMainForm& form);  // true: "DeleteColorFromPaintBox2" follows
bool CmdColorToCurCollection(TMainForm& form);         // true: "DeleteColorFromPaintBox2" follows
void CmdSpriteToCurCollection(TMainForm& form);
void CmdDeleteColorFromPaintBox2(TMainForm& form);
void CmdDeleteColorFromGenerator(TMainForm& form);
void CmdRegenerateGenSprite(TMainForm& form);
void CmdB3Click(TMainForm& form);
void CmdButton77(TMainForm& form);
// The tileset-page branches of BoxMouse (every sender but ViewerBox).
void TilesetBoxMouse(TMainForm& form, QObject* sender, const TMouseArgs& args);
// The paint of the tileset page's boxes SpriteEditBox, PictureBox,
// MapSpritesBox, ObstacleEditBox and TilesetSpritesBox: each draws the
// finished picture of its tool; it builds, sizes and shows nothing.
void PaintTilesetPageBox(TMainForm& form, QObject* box, QPainter& painter);
// What one of those boxes shows has changed (the temporary obstacle after a
// capture or a removal, the loaded picture's offset): its picture is made
// anew outside paint, the box sized to it and repainted.
void TilesetPageBoxChanged(TMainForm& form, QObject* box);

// MapGeneratorMainPhoto.cpp: photo maps, map optimisation, save compare.
bool CmdLoadFile1ToRcomp(TMainForm& form);  // true: a file was chosen ("CompareRTables" may follow)
bool CmdLoadFile2ToRcomp(TMainForm& form);  // true: a file was chosen ("CompareRTables" may follow)
void CmdCompareRTables(TMainForm& form);
void CmdOptimizeMap(TMainForm& form);
void CmdLoadFotoPic(TMainForm& form);

// MapGeneratorMainTilesetClicks.cpp: direct blocks of the tileset, obstacle
// and sprite tools, and five commands of DoCommand2.
void CmdCacheStatistic(TMainForm& form);
void CmdSaveTmpOb2BMP(TMainForm& form);
void CmdRemoveLandFTMPOb(TMainForm& form);
void CmdNewTmpObtacle(TMainForm& form);
void CmdSaveTmpObtacle2Tileset(TMainForm& form);
void TechDemoButtonClick(TMainForm& form);
void SpriteBmpButtonClick(TMainForm& form);
void SpritePcxButtonClick(TMainForm& form);
void PaletteCountButtonClick(TMainForm& form);
void SaveTilesetButtonClick(TMainForm& form);  // SaveTilesetButton and ObstacleSaveTilesetButton
void TilesetSetButtonClick(TMainForm& form);
void TilesetLoadButtonClick(TMainForm& form);
void TilesetManagerListClick(TMainForm& form);
void TilesetListClick(TMainForm& form);
void ShowSpritesCheckClick(TMainForm& form);
void ObstacleArrowClick(TMainForm& form, int dx, int dy);  // one grid position
void ObstacleWidthEditChange(TMainForm& form);
void ObstacleHeightEditChange(TMainForm& form);
void PassSaveButtonClick(TMainForm& form);  // refuses a map derived from a WRX file

// MapGeneratorMainHelp.cpp: the welcome, instructions and help texts. One
// body for every help command of the table ("Inctructions", the names
// beginning with H and the generator page's "TSts", "JTopts", "HMapText",
// "InvMap" and "BQ"), told apart by name.
void CmdHelp(TMainForm& form, const std::string& name);

// ---------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------

enum class TRunner : uint8_t { DoCommand, DoCommand2 };

// A body as the tables hold it: takes the name it was reached by; false
// stops the follow-up.
using TBody = bool (*)(TMainForm& form, const std::string& name);

// What ends a command or a direct block, after its body.
struct TFollowUp {
  enum TKind : uint8_t { None, Run, Dispatch, Click } Kind = None;
  TRunner Runner = TRunner::DoCommand;  // Run
  const char* Name = nullptr;           // Run: the command; Dispatch: the name the runner goes on comparing
  QObject* (*Sender)(const TMainForm&) = nullptr;  // Click: the control clicked
  bool (*When)(const TMainForm&) = nullptr;        // null: whenever the body went on
};

// One named command. Long commands run inside the window's busy state with
// stop as their stop request.
struct TCommandRow {
  const char* Name;
  TRunner Runner;
  TBody Body;  // null: compared, no body
  TCommandClass Class;
  void (*Stop)();
  TFollowUp Follow;
};
// Every command of both runners in the order of comparison.
std::span<const TCommandRow> CommandTable();

// One sender of ControlClick.
struct TClickRoute {
  QObject* (*Sender)(const TMainForm&);
  const char* Name;  // the sender's field name
  enum TKind : uint8_t {
    Command,  // runs Command through Runner, nothing before or after
    Block,    // a block of the routing (Act)
    Feature,  // a direct block that lives with its feature (Run, Follow)
    Nothing,  // a sender whose click matches no block
  } Kind;
  TRunner Runner;
  const char* CommandName;
  void (*Act)(TMainForm& form, QObject* sender);
  TBody Run;
  TCommandClass Class;  // of Block and Feature
  TFollowUp Follow;     // of Feature
};
// Every sender of ControlClick in the order of its tests.
std::span<const TClickRoute> ClickRoutes();

// The direct blocks of the routing.
void ResizeBlock(TMainForm& form, QObject* sender);
void GroupToggleBlock(TMainForm& form, QObject* sender);
void ManualPaintToggleBlock(TMainForm& form, QObject* sender);
void PaintModeBlock(TMainForm& form, QObject* sender);
void BeachQualityBlock(TMainForm& form, QObject* sender);
void NonFlatBeachBlock(TMainForm& form, QObject* sender);
void FlatMinimapBlock(TMainForm& form, QObject* sender);
void ThreadsBlock(TMainForm& form, QObject* sender);
void HeightMapBlock(TMainForm& form, QObject* sender);
void RoughnessBlock(TMainForm& form, QObject* sender);
void StopBlock(TMainForm& form, QObject* sender);
void FixedSeedBlock(TMainForm& form, QObject* sender);
void HandPaintUndoBlock(TMainForm& form, QObject* sender);
void CaptureCornerBlock(TMainForm& form, QObject* sender);
void PhotoStopBlock(TMainForm& form, QObject* sender);
void MapTextClearBlock(TMainForm& form, QObject* sender);
void TextureSizeBlock(TMainForm& form, QObject* sender);
void VertexOptimizationBlock(TMainForm& form, QObject* sender);
void WireframeBlock(TMainForm& form, QObject* sender);
void LanguageBlock(TMainForm& form, QObject* sender);

// The collapsible groups and the full height each toggle unfolds them to.
struct TGroupToggle {
  QPushButton* TMainForm::*Toggle;
  TGroupBox* TMainForm::*Group;
  int FullHeight;
};
std::span<const TGroupToggle> GroupToggles();

// ---------------------------------------------------------------------------
// Seam for tests
// ---------------------------------------------------------------------------

// While Trace is set, the runners and ControlClick append to it every body
// they reach: "DoCommand:<name>", "DoCommand2:<name>" or
// "ControlClick:<sender>" (a direct block). A body named so in Replace runs
// in place of the real one.
struct TCommandSeam {
  std::vector<std::string>* Trace = nullptr;
  std::map<std::string, std::function<bool(TMainForm&)>> Replace;
};
TCommandSeam& CommandSeam();
