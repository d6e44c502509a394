#pragma once
// kelvane's main window: the window object with one field per control, the
// unit's globals, construction, start-up defaults and shutdown, and the
// handlers that the controls' events reach.
//
// Everything here runs on the user-interface thread. The window owns the
// shared objects (the current map and WRX node, the tilesets, the shared
// sprite generator and the map generator) from construction to FormDestroy.
#include <QDate>
#include <QObject>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generator/QKvoGMapGenerator.h"
#include "mainwindow/LanguageSetting.h"
#include "mainwindow/WindowBusy.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMap.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "preview3d/Qlrn3dLite.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class TGroupBox;
class TMainForm;
struct TMainFormEnvironment;
class TPaintBox;
class TPanel;

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------

// What the shared file dialog keeps from one use to the next: the commands
// set what they need and leave the rest as the last use left it.
struct TFileDialogState {
  std::string Folder;    // with a trailing separator, or ""
  std::string Filter;    // pairs "description|pattern" joined by '|'
  std::string FileName;  // proposed, and the name part of the last choice
  bool SaveMode = false;
};

// The open/save file dialog shared by every command that asks for a file.
// filter: pairs "description|pattern" joined by '|' (several patterns of one
// pair separated by ';'). Returns the chosen path, or "" when cancelled.
class IFileChooser {
 public:
  virtual ~IFileChooser() = default;
  virtual std::string OpenFile(const std::string& folder, const std::string& filter) = 0;
  virtual std::string SaveFile(const std::string& folder, const std::string& filter) = 0;
  // The dialog as state describes it, with its file name proposed; by
  // default an open or save dialog of its folder and filter.
  virtual std::string Choose(const TFileDialogState& state) {
    return state.SaveMode ? SaveFile(state.Folder, state.Filter) : OpenFile(state.Folder, state.Filter);
  }
};

// The folder-browse dialog; returns the chosen folder, or "" when cancelled.
class IFolderChooser {
 public:
  virtual ~IFolderChooser() = default;
  virtual std::string ChooseFolder(const std::string& start) = 0;
};

// ---------------------------------------------------------------------------
// The window control
// ---------------------------------------------------------------------------

// The top-level window: it owns the window object and runs its shutdown when
// destroyed. A close while a long command runs asks that command to stop;
// the window closes once the command has returned.
class TKelvaneWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TKelvaneWindow(QWidget* parent = nullptr);
  ~TKelvaneWindow() override;
  void Adopt(TMainForm* form);
  TMainForm* Form() const { return form_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMainForm* form_ = nullptr;
};

// ---------------------------------------------------------------------------
// The window object
// ---------------------------------------------------------------------------

// One directory listing of the window: file names sorted by name.
struct TFolderListing {
  std::vector<std::string> Files;
};

// What the tileset page's boxes show that their paint only draws: the
// obstacle editor's picture and the map the sprite sheet
// (Globals.SpriteSheetCache) was made of, each with what it was made from,
// so that a paint finding them out of step asks for them to be made again.
struct TTilesetPagePictures {
  TBitmap8 Obstacle;                  // empty: nothing to show
  const void* ObstacleOf = nullptr;   // the tileset whose TempObstacle it shows
  int32_t ObstacleWidth = 0, ObstacleHeight = 0, ObstacleTiles = -1;
  bool ObstaclePass = false;          // pass frames drawn
  std::weak_ptr<const TKvoMap> SheetOf;
  uint16_t SheetSprites = 0;
};

class TMainForm {
 public:
  TKelvaneWindow* Form = nullptr;

  // ---- window-level objects, in creation order ----
  IFolderChooser* FolderDialog = nullptr;
  QMenu* TilesetPopup = nullptr;
  QTimer* PreviewRegenTimer = nullptr;
  QTimer* MapViewTimer = nullptr;
  IFileChooser* FileDialog = nullptr;
  QTimer* PictureRepaintTimer = nullptr;
  QTimer* StrokeSettleTimer = nullptr;
  QTimer* ResizeTimer = nullptr;
  QMenu* FilePopup = nullptr;
  QTimer* PreviewDrawTimer = nullptr;
  QTimer* Render3DTimer = nullptr;
  QTimer* FpsFrameTimer = nullptr;
  QTimer* FpsClockTimer = nullptr;
  QTimer* GeneratorWaitTimer = nullptr;

  // ---- main tab control and its pages ----
  QTabWidget* MainTabs = nullptr;
  QWidget* GreetingsPage = nullptr;
  QWidget* GeneratorPage = nullptr;
  QWidget* ViewerPage = nullptr;
  QWidget* ConverterPage = nullptr;
  QWidget* TilesetsPage = nullptr;
  QWidget* ComparisonPage = nullptr;

  // ---- page 0: greetings ----
  TPanel* GreetingPanel = nullptr;
  QLabel* GraphicsHintRuLabel = nullptr;
  QLabel* GraphicsHintEnLabel = nullptr;
  QPushButton* InstructionsButton = nullptr;
  TPanel* LanguagePanel = nullptr;
  QScrollArea* LanguageBox = nullptr;
  QRadioButton* LangRussianRadio = nullptr;
  QRadioButton* LangEnglishRadio = nullptr;
  QRadioButton* LangSlangRadio = nullptr;
  QTextBrowser* InfoPanel = nullptr;

  // ---- page 1: map generator ----
  TPanel* GenLeftPanel = nullptr;
  QTabWidget* GenTabs = nullptr;
  QScrollArea* GenMapBox = nullptr;
  QScrollArea* GenEffectsBox = nullptr;
  TPanel* GenRightPanel = nullptr;
  // inner page "Map"
  TGroupBox* MapNameGroup = nullptr;
  QPushButton* MapNameToggleButton = nullptr;
  QPushButton* MapNameHelpButton = nullptr;
  TPanel* MapNamePanel = nullptr;
  QLabel* MapNameLabel = nullptr;
  QLineEdit* MapNameEdit = nullptr;
  TPanel* MapFormatPanel = nullptr;
  QRadioButton* FormatKvoRadio = nullptr;
  QRadioButton* FormatWrxRadio = nullptr;
  QRadioButton* FormatJtRadio = nullptr;
  QPushButton* JtInfoButton = nullptr;
  QLabel* MapSizeLabel = nullptr;
  QLineEdit* MapWidthEdit = nullptr;
  QLabel* MapSizeXLabel = nullptr;
  QLineEdit* MapHeightEdit = nullptr;
  QRadioButton* FormatVrdRadio = nullptr;
  QCheckBox* TransferMapCheck = nullptr;
  TGroupBox* WrxOptionsGroup = nullptr;
  QPushButton* WrxOptionsToggleButton = nullptr;
  QPushButton* WrxOptionsHelpButton = nullptr;
  QCheckBox* WrxPlayableCheck = nullptr;
  QCheckBox* WrxCompactCheck = nullptr;
  QCheckBox* WrxAttachCheck = nullptr;
  TGroupBox* WrxAttachGroup = nullptr;
  TPanel* WrxAttachPanel = nullptr;
  QPushButton* WrxAttachAddButton = nullptr;
  QPushButton* WrxAttachRemoveButton = nullptr;
  QLabel* WrxAttachCommentLabel = nullptr;
  QLineEdit* WrxAttachCommentEdit = nullptr;
  QListWidget* WrxAttachList = nullptr;
  QCheckBox* WrxTextInfoCheck = nullptr;
  TGroupBox* WrxMapInfoGroup = nullptr;
  QLabel* WrxNameLabel = nullptr;
  QLineEdit* WrxNameEdit = nullptr;
  QLabel* WrxDescriptionLabel = nullptr;
  QLineEdit* WrxDescriptionEdit = nullptr;
  TPanel* WrxCommentPanel = nullptr;
  QLabel* WrxCommentLabel = nullptr;
  QLineEdit* WrxCommentEdit = nullptr;
  TGroupBox* JtOptionsGroup = nullptr;
  QPushButton* JtOptionsToggleButton = nullptr;
  QPushButton* JtOptionsHelpButton = nullptr;
  QCheckBox* JtOwnWaterCheck = nullptr;
  QComboBox* JtWaterCombo = nullptr;
  QCheckBox* JtWaterAnimationCheck = nullptr;
  QCheckBox* JtHighQualityCheck = nullptr;
  QCheckBox* JtHqAnimationCheck = nullptr;
  TGroupBox* GenTilesetGroup = nullptr;
  QPushButton* GenTilesetToggleButton = nullptr;
  QPushButton* GenTilesetHelpButton = nullptr;
  QTreeWidget* GenTilesetList = nullptr;
  TGroupBox* BeachQualityGroup = nullptr;
  QPushButton* BeachQualityToggleButton = nullptr;
  QPushButton* BeachQualityHelpButton = nullptr;
  QCheckBox* FlatMinimapCheck = nullptr;
  QRadioButton* BeachHighRadio = nullptr;
  QRadioButton* BeachNormalRadio = nullptr;
  QRadioButton* BeachLowRadio = nullptr;
  QRadioButton* BeachVeryLowRadio = nullptr;
  TGroupBox* ObstaclesGroup = nullptr;
  QPushButton* ObstaclesToggleButton = nullptr;
  QCheckBox* ObstaclesCheck = nullptr;
  QCheckBox* ObstacleCornerRingCheck = nullptr;
  QCheckBox* ObstaclesEverywhereCheck = nullptr;
  QLabel* ObstacleAmountLabel = nullptr;
  QScrollBar* ObstacleAmountBar = nullptr;
  TGroupBox* RoughnessGroup = nullptr;
  QPushButton* RoughnessToggleButton = nullptr;
  QPushButton* RoughnessHelpButton = nullptr;
  QRadioButton* RoughnessNoneRadio = nullptr;
  QRadioButton* RoughnessBeachRadio = nullptr;
  QRadioButton* RoughnessAllRadio = nullptr;
  TGroupBox* TemplateGroup = nullptr;
  QScrollArea* TemplateBox = nullptr;
  TPanel* NonFlatBeachPanel = nullptr;
  QCheckBox* NonFlatBeachCheck = nullptr;
  QPushButton* NonFlatBeachHelpButton = nullptr;
  QRadioButton* TemplateEmptyRadio = nullptr;
  QRadioButton* TemplateIronCrossRadio = nullptr;
  QRadioButton* TemplateWheelRadio = nullptr;
  QRadioButton* TemplateArchipelagoRadio = nullptr;
  QRadioButton* TemplateLakeRadio = nullptr;
  QRadioButton* TemplateIslandsRadio = nullptr;
  QRadioButton* TemplateIslandsLakesRadio = nullptr;
  QRadioButton* TemplatePentagramRadio = nullptr;
  QRadioButton* TemplateStripesRadio = nullptr;
  QRadioButton* TemplateChessRadio = nullptr;
  QRadioButton* TemplateBilliardsRadio = nullptr;
  QRadioButton* TemplateSpiralRadio = nullptr;
  QRadioButton* TemplateBackupRadio = nullptr;
  QRadioButton* TemplateSaveFileRadio = nullptr;
  QRadioButton* TemplateSwampRadio = nullptr;
  TGroupBox* StripesGroup = nullptr;
  QLabel* StripesCountLabel = nullptr;
  QScrollBar* StripesCountBar = nullptr;
  QLabel* StripesLengthLabel = nullptr;
  QScrollBar* StripesLengthBar = nullptr;
  QLabel* StripesWidthLabel = nullptr;
  QScrollBar* StripesWidthBar = nullptr;
  TGroupBox* IslandsGroup = nullptr;
  QLabel* IslandsSizeLabel = nullptr;
  QScrollBar* IslandsSizeBar = nullptr;
  QLabel* IslandsCountLabel = nullptr;
  QScrollBar* IslandsCountBar = nullptr;
  TGroupBox* BilliardsGroup = nullptr;
  QLabel* BilliardsBallSizeLabel = nullptr;
  QScrollBar* BilliardsBallSizeBar = nullptr;
  QLabel* BilliardsBallCountLabel = nullptr;
  QScrollBar* BilliardsBallCountBar = nullptr;
  TGroupBox* IslandsLakesGroup = nullptr;
  QLabel* IslandsLakesIslandSizeLabel = nullptr;
  QScrollBar* IslandsLakesIslandSizeBar = nullptr;
  QLabel* IslandsLakesIslandCountLabel = nullptr;
  QScrollBar* IslandsLakesIslandCountBar = nullptr;
  QLabel* IslandsLakesLakeSizeLabel = nullptr;
  QScrollBar* IslandsLakesLakeSizeBar = nullptr;
  QLabel* IslandsLakesLakeCountLabel = nullptr;
  QScrollBar* IslandsLakesLakeCountBar = nullptr;
  TGroupBox* ChessGroup = nullptr;
  QLabel* ChessCellSizeLabel = nullptr;
  QScrollBar* ChessCellSizeBar = nullptr;
  TGroupBox* PentagramGroup = nullptr;
  QLabel* PentagramLineLabel = nullptr;
  QScrollBar* PentagramLineBar = nullptr;
  TGroupBox* SwampGroup = nullptr;
  QLabel* SwampWaterLabel = nullptr;
  QScrollBar* SwampWaterBar = nullptr;
  QLabel* SwampStartSizeLabel = nullptr;
  QScrollBar* SwampStartSizeBar = nullptr;
  QPushButton* SwampInfoButton = nullptr;
  TGroupBox* SaveFileGroup = nullptr;
  QLabel* SaveFileLabel = nullptr;
  QLineEdit* SaveFilePathEdit = nullptr;
  QPushButton* SaveFileBrowseButton = nullptr;
  TGroupBox* SpiralGroup = nullptr;
  QLabel* SpiralCornerLabel = nullptr;
  QScrollBar* SpiralCornerBar = nullptr;
  QLabel* SpiralStepLabel = nullptr;
  QScrollBar* SpiralStepBar = nullptr;
  QLabel* SpiralWidthLabel = nullptr;
  QScrollBar* SpiralWidthBar = nullptr;
  QLabel* SpiralRotationLabel = nullptr;
  QScrollBar* SpiralRotationBar = nullptr;
  TGroupBox* ArchipelagoGroup = nullptr;
  QLabel* ArchipelagoSizeLabel = nullptr;
  QScrollBar* ArchipelagoSizeBar = nullptr;
  QLabel* ArchipelagoStartCountLabel = nullptr;
  QScrollBar* ArchipelagoStartCountBar = nullptr;
  QLabel* ArchipelagoStartSizeLabel = nullptr;
  QScrollBar* ArchipelagoStartSizeBar = nullptr;
  QLabel* ArchipelagoWaterLabel = nullptr;
  QScrollBar* ArchipelagoWaterBar = nullptr;
  QLabel* ArchipelagoRotationLabel = nullptr;
  QScrollBar* ArchipelagoRotationBar = nullptr;
  QLabel* ArchipelagoSideCountLabel = nullptr;
  QScrollBar* ArchipelagoSideCountBar = nullptr;
  QLabel* ArchipelagoSideSizeLabel = nullptr;
  QScrollBar* ArchipelagoSideSizeBar = nullptr;
  QLabel* ArchipelagoSideRotationLabel = nullptr;
  QScrollBar* ArchipelagoSideRotationBar = nullptr;
  TGroupBox* IronCrossGroup = nullptr;
  QLabel* IronCrossSizeLabel = nullptr;
  QScrollBar* IronCrossSizeBar = nullptr;
  QLabel* IronCrossWidthLabel = nullptr;
  QScrollBar* IronCrossWidthBar = nullptr;
  QLabel* IronCrossCornerLabel = nullptr;
  QScrollBar* IronCrossCornerBar = nullptr;
  TGroupBox* WheelGroup = nullptr;
  QLabel* WheelCentreSizeLabel = nullptr;
  QScrollBar* WheelCentreSizeBar = nullptr;
  QLabel* WheelStartCountLabel = nullptr;
  QScrollBar* WheelStartCountBar = nullptr;
  QLabel* WheelStartSizeLabel = nullptr;
  QScrollBar* WheelStartSizeBar = nullptr;
  QLabel* WheelConnectorLabel = nullptr;
  QScrollBar* WheelConnectorBar = nullptr;
  QLabel* WheelRotationLabel = nullptr;
  QScrollBar* WheelRotationBar = nullptr;
  TGroupBox* LakeGroup = nullptr;
  QLabel* LakeSizeLabel = nullptr;
  QScrollBar* LakeSizeBar = nullptr;
  QLabel* LakeRoundnessLabel = nullptr;
  QScrollBar* LakeRoundnessBar = nullptr;
  TGroupBox* BackupGroup = nullptr;
  QListWidget* BackupList = nullptr;
  // inner page "Effects"
  TGroupBox* ManualPaintGroup = nullptr;
  QPushButton* ManualPaintToggleButton = nullptr;
  QPushButton* ManualPaintHelpButton = nullptr;
  QCheckBox* ManualPaintCheck = nullptr;
  QRadioButton* PaintLandRadio = nullptr;
  QRadioButton* PaintMountainRadio = nullptr;
  TGroupBox* LandBrushGroup = nullptr;
  QLabel* LandBrushSizeLabel = nullptr;
  QScrollBar* LandBrushSizeBar = nullptr;
  QPushButton* LandStepBackButton = nullptr;
  QPushButton* LandResetButton = nullptr;
  QRadioButton* BrushContinuousRadio = nullptr;
  QRadioButton* BrushSingleRadio = nullptr;
  QCheckBox* BrushMirrorCheck = nullptr;
  TGroupBox* MountainBrushGroup = nullptr;
  QLabel* MountainBrushSizeLabel = nullptr;
  QScrollBar* MountainBrushSizeBar = nullptr;
  QLabel* MountainLevelLabel = nullptr;
  QScrollBar* MountainLevelBar = nullptr;
  QLabel* ReliefSmoothnessLabel = nullptr;
  QScrollBar* ReliefSmoothnessBar = nullptr;
  QPushButton* MountainResetButton = nullptr;
  QPushButton* MountainStepBackButton = nullptr;
  TGroupBox* MirrorGroup = nullptr;
  QPushButton* MirrorToggleButton = nullptr;
  QPushButton* MirrorHelpButton = nullptr;
  QLabel* MirrorForwardLabel = nullptr;
  QRadioButton* MirrorOffRadio = nullptr;
  QRadioButton* MirrorLeftRightRadio = nullptr;
  QRadioButton* MirrorTopBottomRadio = nullptr;
  QRadioButton* MirrorLeftRightBottomRadio = nullptr;
  QRadioButton* MirrorTopBottomRightRadio = nullptr;
  QLabel* MirrorDiagonalLabel = nullptr;
  QRadioButton* MirrorDiagonalRadio = nullptr;
  QRadioButton* MirrorAntiDiagonalRadio = nullptr;
  QLabel* MirrorCrossLabel = nullptr;
  QRadioButton* MirrorLeftUpAllRadio = nullptr;
  QRadioButton* MirrorRightUpAllRadio = nullptr;
  QCheckBox* MirrorHandPaintCheck = nullptr;
  TGroupBox* EffectsGroup = nullptr;
  QPushButton* EffectsToggleButton = nullptr;
  QPushButton* EffectsHelpButton = nullptr;
  QCheckBox* NegativeMapCheck = nullptr;
  TGroupBox* MapTextGroup = nullptr;
  QPushButton* MapTextToggleButton = nullptr;
  QPushButton* MapTextHelpButton = nullptr;
  QCheckBox* MapTextCheck = nullptr;
  QCheckBox* MapTextFrameCheck = nullptr;
  QLineEdit* MapTextEdit = nullptr;
  TGroupBox* ReliefOptionsGroup = nullptr;
  QPushButton* ReliefOptionsToggleButton = nullptr;
  QPushButton* ReliefOptionsHelpButton = nullptr;
  QRadioButton* ReliefRandomRadio = nullptr;
  // inner page "Options"
  TGroupBox* PreviewFileGroup = nullptr;
  QPushButton* PreviewFileToggleButton = nullptr;
  QLabel* PreviewFormatLabel = nullptr;
  QRadioButton* PreviewPngRadio = nullptr;
  QRadioButton* PreviewJpgRadio = nullptr;
  QLabel* JpegQualityLabel = nullptr;
  QLabel* JpegQualityLowLabel = nullptr;
  QScrollBar* JpegQualityBar = nullptr;
  QLabel* JpegQualityHighLabel = nullptr;
  QLabel* PreviewSizeLabel = nullptr;
  QComboBox* PreviewSizeCombo = nullptr;
  TGroupBox* Preview3DGroup = nullptr;
  QPushButton* Preview3DToggleButton = nullptr;
  QPushButton* Preview3DHelpButton = nullptr;
  QCheckBox* WireframeCheck = nullptr;
  TGroupBox* TextureSizeGroup = nullptr;
  QRadioButton* TextureSmallRadio = nullptr;
  QRadioButton* TextureMediumRadio = nullptr;
  QRadioButton* TextureLargeRadio = nullptr;
  TGroupBox* VertexOptGroup = nullptr;
  QRadioButton* VertexOptNoneRadio = nullptr;
  QRadioButton* VertexOptLightRadio = nullptr;
  QRadioButton* VertexOptNormalRadio = nullptr;
  TGroupBox* PreviewExtraGroup = nullptr;
  QPushButton* PreviewExtraHelpButton = nullptr;
  QCheckBox* PreviewGridCheck = nullptr;
  QPushButton* PreviewSaveButton = nullptr;
  TGroupBox* ThreadsGroup = nullptr;
  QPushButton* ThreadsToggleButton = nullptr;
  QPushButton* ThreadsHelpButton = nullptr;
  QCheckBox* ThreadsCheck = nullptr;
  TPanel* ThreadsPanel = nullptr;
  QLabel* ThreadsLowLabel = nullptr;
  QScrollBar* ThreadsBar = nullptr;
  QLabel* ThreadsHighLabel = nullptr;
  // right side
  TPanel* GenButtonsPanel = nullptr;
  TGroupBox* CompilerGroup = nullptr;
  QPushButton* CompileButton = nullptr;
  QPushButton* StopButton = nullptr;
  QCheckBox* CreatePreviewCheck = nullptr;
  QCheckBox* SaveBackupCheck = nullptr;
  QPushButton* CompilerHelpButton = nullptr;
  TGroupBox* PreviewGroup = nullptr;
  QPushButton* RegenerateButton = nullptr;
  QCheckBox* Switch3DCheck = nullptr;
  QPushButton* Info3DButton = nullptr;
  QPushButton* Test3DButton = nullptr;
  QLabel* PreviewZoomLabel = nullptr;
  QScrollBar* PreviewZoomBar = nullptr;
  QCheckBox* HeightMapCheck = nullptr;
  QCheckBox* TilesetColouredCheck = nullptr;
  QPushButton* PreviewHelpButton = nullptr;
  QPushButton* CacheStatButton = nullptr;
  QPushButton* FixedSeedButton = nullptr;
  QLineEdit* FixedSeedEdit = nullptr;  // nothing reads it
  QScrollArea* GenPreviewScroll = nullptr;
  TPaintBox* GenPreviewBox = nullptr;

  // ======================= pages 2 to 5 =======================
  // ---- page 2: map viewer ----
  TPanel* ViewerLeftPanel = nullptr;
  TGroupBox* ViewScaleGroup = nullptr;
  QPushButton* ViewScaleHelpButton = nullptr;
  QScrollBar* ViewScaleBar = nullptr;
  QPushButton* ViewScale50Button = nullptr;
  QPushButton* ViewScale100Button = nullptr;
  TGroupBox* CaptureGroup = nullptr;
  QPushButton* CaptureHelpButton = nullptr;
  QLineEdit* CaptureWidthEdit = nullptr;
  QLineEdit* CaptureHeightEdit = nullptr;
  QLabel* CaptureSizeLabel = nullptr;
  QLabel* CaptureXLabel = nullptr;
  QLabel* CaptureCellLabel = nullptr;
  QPushButton* CaptureCornerButton = nullptr;
  QCheckBox* ShowPassCheck = nullptr;
  TGroupBox* PassEditGroup = nullptr;
  QPushButton* PassEditHelpButton = nullptr;
  QCheckBox* PassSimilarCheck = nullptr;
  QCheckBox* PassCurrentCheck = nullptr;
  QRadioButton* PassLandRadio = nullptr;
  QRadioButton* PassWaterRadio = nullptr;
  QRadioButton* PassCoastRadio = nullptr;
  QRadioButton* PassBlockedRadio = nullptr;
  QPushButton* PassSaveButton = nullptr;
  TPanel* ViewerPreviewPanel = nullptr;
  QPushButton* ViewerPreviewButton = nullptr;
  QPushButton* ViewerPreviewHelpButton = nullptr;
  TPaintBox* ViewerBox = nullptr;
  // ---- page 3: map converter ----
  TPanel* MapDirPanel = nullptr;
  QLabel* MapDirLabel = nullptr;
  QPushButton* MapDirBrowseButton = nullptr;
  TPanel* MapDirPathPanel = nullptr;
  TPanel* ConvListPanel = nullptr;
  TPanel* MapListHeadPanel = nullptr;
  QLabel* MapListLabel = nullptr;
  QPushButton* MapListHeadHelpButton = nullptr;
  QTreeWidget* MapListView = nullptr;
  TPanel* ConvMiddlePanel = nullptr;
  TGroupBox* ConvertGroup = nullptr;
  TPanel* ConvertModePanel = nullptr;
  QCheckBox* ConvVrdCheck = nullptr;
  QCheckBox* ConvCustomCheck = nullptr;
  QCheckBox* ConvWrxCustomCheck = nullptr;
  QPushButton* ConvertButton = nullptr;
  TGroupBox* ConvPreviewGroup = nullptr;
  TPaintBox* ConvPreviewBox = nullptr;
  TGroupBox* ConvExtraGroup = nullptr;
  QCheckBox* MoveMapsCheck = nullptr;
  QLineEdit* MoveMapsDirEdit = nullptr;
  TPanel* ConvRightPanel = nullptr;
  QTextBrowser* WrxInfoBox = nullptr;
  TGroupBox* CustomFormatGroup = nullptr;
  QPushButton* CustomFormatHelpButton = nullptr;
  QScrollArea* CustomFormatBox = nullptr;
  TGroupBox* AttachedFilesGroup = nullptr;
  QPushButton* AttachedFilesHelpButton = nullptr;
  QListWidget* AttachedFilesList = nullptr;
  QPushButton* AttachExtractButton = nullptr;
  QPushButton* AttachRemoveButton = nullptr;
  TGroupBox* WrxExtractGroup = nullptr;
  QListWidget* WrxMapList = nullptr;
  QPushButton* WrxExtractButton = nullptr;
  TGroupBox* SpritesOutGroup = nullptr;
  QCheckBox* SpritesDatCheck = nullptr;
  QCheckBox* SpritesBmpCheck = nullptr;
  QCheckBox* SpritesPngCheck = nullptr;
  QCheckBox* SpritesGridCheck = nullptr;
  TPanel* SpritesGridPanel = nullptr;
  QLabel* SpritesGridWidthLabel = nullptr;
  QLineEdit* SpritesGridWidthEdit = nullptr;
  QLabel* SpritesGridUnitLabel = nullptr;
  QCheckBox* MapBmpCheck = nullptr;
  QCheckBox* MapPngCheck = nullptr;
  TPanel* SpritesNamePanel = nullptr;
  QLabel* SpritesNameLabel = nullptr;
  QLineEdit* SpritesNameEdit = nullptr;
  TPanel* MapPictureStepPanel = nullptr;
  QLabel* MapPictureStepLowLabel = nullptr;
  QScrollBar* MapPictureStepBar = nullptr;
  QLabel* MapPictureStepHighLabel = nullptr;
  QCheckBox* MapJpegCheck = nullptr;
  TPanel* MapJpegQualityPanel = nullptr;
  QLabel* MapJpegQualityLowLabel = nullptr;
  QScrollBar* MapJpegQualityBar = nullptr;
  QLabel* MapJpegQualityHighLabel = nullptr;
  TGroupBox* HeaderOutGroup = nullptr;
  QCheckBox* HeaderDatCheck = nullptr;
  QLabel* HeaderNameLabel = nullptr;
  QLineEdit* HeaderNameEdit = nullptr;
  TGroupBox* CellsOutGroup = nullptr;
  QCheckBox* CellsDatCheck = nullptr;
  QCheckBox* CellsTxtCheck = nullptr;
  QLabel* CellsNameLabel = nullptr;
  QLineEdit* CellsNameEdit = nullptr;
  TGroupBox* MinimapOutGroup = nullptr;
  QCheckBox* MinimapDatCheck = nullptr;
  QCheckBox* MinimapBmpCheck = nullptr;
  QCheckBox* MinimapPngCheck = nullptr;
  QLabel* MinimapNameLabel = nullptr;
  QLineEdit* MinimapNameEdit = nullptr;
  TGroupBox* PassOutGroup = nullptr;
  QCheckBox* PassDatCheck = nullptr;
  QLabel* PassNameLabel = nullptr;
  QLineEdit* PassNameEdit = nullptr;
  TGroupBox* PaletteOutGroup = nullptr;
  QCheckBox* PalettePalCheck = nullptr;
  QLabel* PaletteNameLabel = nullptr;
  QLineEdit* PaletteNameEdit = nullptr;
  TGroupBox* CfgOutGroup = nullptr;
  QCheckBox* CfgCheck = nullptr;
  QLabel* CfgNameLabel = nullptr;
  QLineEdit* CfgNameEdit = nullptr;
  TGroupBox* NameSuffixGroup = nullptr;
  QPushButton* NameSuffixHelpButton = nullptr;
  QLabel* MinimapSuffixLabel = nullptr;
  QLineEdit* MinimapSuffixEdit = nullptr;
  QLabel* CellsSuffixLabel = nullptr;
  QLineEdit* CellsSuffixEdit = nullptr;
  QLabel* SpritesSuffixLabel = nullptr;
  QLineEdit* SpritesSuffixEdit = nullptr;
  QLabel* HeaderSuffixLabel = nullptr;
  QLineEdit* HeaderSuffixEdit = nullptr;
  QLabel* PassSuffixLabel = nullptr;
  QLineEdit* PassSuffixEdit = nullptr;
  QLabel* PaletteSuffixLabel = nullptr;
  QLineEdit* PaletteSuffixEdit = nullptr;
  // ---- page 4: tilesets ----
  TPanel* TilesetLeftPanel = nullptr;
  TGroupBox* MapSpritesGroup = nullptr;
  QPushButton* MapSpritesHelpButton = nullptr;
  QCheckBox* ShowSpritesCheck = nullptr;
  QScrollArea* MapSpritesScroll = nullptr;
  TPaintBox* MapSpritesBox = nullptr;
  TGroupBox* TilesetsGroup = nullptr;
  QPushButton* TilesetsHelpButton = nullptr;
  QTreeWidget* TilesetList = nullptr;
  QScrollArea* TilesetSpritesScroll = nullptr;
  TPaintBox* TilesetSpritesBox = nullptr;
  QScrollArea* TilesetToolsBox = nullptr;
  TGroupBox* SpriteEditorGroup = nullptr;
  QPushButton* SpriteEditorToggleButton = nullptr;
  QPushButton* SpriteEditorHelpButton = nullptr;
  QLabel* SpriteNumberLabel = nullptr;
  QLineEdit* SpriteNumberEdit = nullptr;
  QPushButton* SpriteCountButton = nullptr;
  QPushButton* TechDemoButton = nullptr;
  QTreeWidget* SpriteColourList = nullptr;
  QPushButton* RemoveWaterButton = nullptr;
  QPushButton* RemoveAnimationButton = nullptr;
  QPushButton* RemoveLandButton = nullptr;
  QPushButton* RemoveColourButton = nullptr;
  QLabel* SpriteSourceLabel = nullptr;
  TPaintBox* SpriteEditBox = nullptr;
  QPushButton* SpriteBmpButton = nullptr;
  QPushButton* SpritePcxButton = nullptr;
  QLabel* MixColoursLabel = nullptr;
  TPaintBox* MixPreviewBox = nullptr;
  QLabel* CurrentColourLabel = nullptr;
  QLineEdit* ColourIndexEdit = nullptr;
  QPushButton* MixRandomizeButton = nullptr;
  QCheckBox* NoAnimateCheck = nullptr;
  TGroupBox* SpriteClassGroup = nullptr;
  QRadioButton* ClassWaterRadio = nullptr;
  QRadioButton* ClassBeachRadio = nullptr;
  QRadioButton* ClassLandRadio = nullptr;
  QRadioButton* ClassMountainRadio = nullptr;
  QRadioButton* ClassBlackBeachRadio = nullptr;
  QRadioButton* ClassGreenBeachRadio = nullptr;
  QPushButton* SpriteToTilesetButton = nullptr;
  QPushButton* MixToTilesetButton = nullptr;
  QPushButton* ColourToTilesetButton = nullptr;
  QPushButton* ColourToLastButton = nullptr;
  QPushButton* SaveTilesetButton = nullptr;
  TGroupBox* ColourReplaceGroup = nullptr;
  QLineEdit* ColourFromEdit = nullptr;
  QLabel* ColourReplaceArrowLabel = nullptr;
  QLineEdit* ColourToEdit = nullptr;
  QPushButton* ColourReplaceButton = nullptr;
  QLabel* SpriteCursorLabel = nullptr;
  TGroupBox* SpriteGenGroup = nullptr;
  QPushButton* SpriteGenToggleButton = nullptr;
  QPushButton* SpriteGenHelpButton = nullptr;
  TGroupBox* MaketGroup = nullptr;
  QLabel* MaketLabel = nullptr;
  TPaintBox* MaketBox = nullptr;
  QLabel* MaketLayer1Label = nullptr;
  TPaintBox* MaketLayer1Box = nullptr;
  QLabel* MaketLayer2Label = nullptr;
  TPaintBox* MaketLayer2Box = nullptr;
  QLabel* MaketLayer3Label = nullptr;
  TPaintBox* MaketLayer3Box = nullptr;
  QLabel* MaketLayer4Label = nullptr;
  TPaintBox* MaketLayer4Box = nullptr;
  QLabel* MaketLayer5Label = nullptr;
  TPaintBox* MaketLayer5Box = nullptr;
  QLabel* MaketResultLabel = nullptr;
  TPaintBox* MaketResultBox = nullptr;
  QLabel* MaketInfoLabel = nullptr;
  TGroupBox* PaletteStatGroup = nullptr;
  QPushButton* PaletteStatToggleButton = nullptr;
  QPushButton* PaletteStatHelpButton = nullptr;
  TPanel* PaletteStatPanel = nullptr;
  QPushButton* PaletteCountButton = nullptr;
  QPushButton* PaletteCheckButton = nullptr;
  QPushButton* EqualColoursButton = nullptr;
  QTreeWidget* PaletteStatList = nullptr;
  TGroupBox* ObstacleEditorGroup = nullptr;
  QPushButton* ObstacleEditorToggleButton = nullptr;
  QPushButton* ObstacleEditorHelpButton = nullptr;
  TPanel* ObstacleEditorPanel = nullptr;
  QLabel* ObstacleWidthLabel = nullptr;
  QLineEdit* ObstacleWidthEdit = nullptr;
  QLabel* ObstacleHeightLabel = nullptr;
  QLineEdit* ObstacleHeightEdit = nullptr;
  QPushButton* ObstacleClearButton = nullptr;
  QPushButton* ObstacleToTilesetButton = nullptr;
  QPushButton* ObstacleUpButton = nullptr;
  QPushButton* ObstacleDownButton = nullptr;
  QPushButton* ObstacleLeftButton = nullptr;
  QPushButton* ObstacleRightButton = nullptr;
  QPushButton* ObstacleSaveTilesetButton = nullptr;
  QPushButton* ObstacleBmpButton = nullptr;
  QPushButton* ObstacleRemoveLandButton = nullptr;
  QCheckBox* ObstacleShowPassCheck = nullptr;
  QCheckBox* ObstacleBlockedCheck = nullptr;
  QCheckBox* ObstacleLandPassCheck = nullptr;
  QScrollArea* ObstacleEditScroll = nullptr;
  TPaintBox* ObstacleEditBox = nullptr;
  TGroupBox* PictureGroup = nullptr;
  QPushButton* PictureToggleButton = nullptr;
  QPushButton* PictureHelpButton = nullptr;
  TPanel* PicturePanel = nullptr;
  QPushButton* PictureOpenButton = nullptr;
  QRadioButton* PickWaterRadio = nullptr;
  QRadioButton* PickLandRadio = nullptr;
  QRadioButton* PickObstacleRadio = nullptr;
  QRadioButton* PickBeachRadio = nullptr;
  QLabel* PictureObstacleLabel = nullptr;
  QLineEdit* PictureObstacleWidthEdit = nullptr;
  QLabel* PictureObstacleXLabel = nullptr;
  QLineEdit* PictureObstacleHeightEdit = nullptr;
  TPaintBox* PictureBox = nullptr;
  TGroupBox* PhotoMapGroup = nullptr;
  QPushButton* PhotoMapToggleButton = nullptr;
  QPushButton* PhotoMapHelpButton = nullptr;
  QPushButton* PhotoLoadButton = nullptr;
  QPushButton* PhotoOptimizeButton = nullptr;
  QPushButton* PhotoStopButton = nullptr;
  TGroupBox* DecreaseQualityGroup = nullptr;
  QRadioButton* DecreaseNoneRadio = nullptr;
  QRadioButton* Decrease2Radio = nullptr;
  QRadioButton* Decrease4Radio = nullptr;
  QRadioButton* Decrease8Radio = nullptr;
  QPlainTextEdit* PhotoLogMemo = nullptr;
  TGroupBox* TilesetManagerGroup = nullptr;
  QPushButton* TilesetManagerToggleButton = nullptr;
  QPushButton* TilesetManagerHelpButton = nullptr;
  QTreeWidget* TilesetManagerList = nullptr;
  QLineEdit* TilesetNameEdit = nullptr;
  QLineEdit* TilesetFileEdit = nullptr;
  QPushButton* TilesetSetButton = nullptr;
  QPushButton* TilesetLoadButton = nullptr;
  // ---- page 5: save-game comparison ----
  TGroupBox* CheatGroup = nullptr;
  QPushButton* CheatHelpButton = nullptr;
  TGroupBox* CompareGroup = nullptr;
  QPushButton* CompareHelpButton = nullptr;
  QLabel* CompareSave1Label = nullptr;
  QPushButton* CompareBrowse1Button = nullptr;
  QLabel* CompareSave2Label = nullptr;
  QPushButton* CompareBrowse2Button = nullptr;
  QPlainTextEdit* CompareResultMemo = nullptr;
  TGroupBox* ResourcesGroup = nullptr;
  QLabel* ResourcesStartLabel = nullptr;
  QLabel* ResourcesSaveFileLabel = nullptr;
  QPushButton* ResourcesBrowseButton = nullptr;
  QLabel* ResourcesPlayer1Label = nullptr;
  QLineEdit* ResourcesPlayer1XEdit = nullptr;
  QLineEdit* ResourcesPlayer1YEdit = nullptr;
  QLabel* ResourcesPlayer2Label = nullptr;
  QLineEdit* ResourcesPlayer2XEdit = nullptr;
  QLineEdit* ResourcesPlayer2YEdit = nullptr;
  QLabel* ResourcesPlayer3Label = nullptr;
  QLineEdit* ResourcesPlayer3XEdit = nullptr;
  QLineEdit* ResourcesPlayer3YEdit = nullptr;
  QLabel* ResourcesPlayer4Label = nullptr;
  QLineEdit* ResourcesPlayer4XEdit = nullptr;
  QLineEdit* ResourcesPlayer4YEdit = nullptr;
  QLabel* ResourcesXLabel = nullptr;
  // ======================= end of pages 2 to 5 =======================

  // ---- state fields ----
  int16_t TilesetMouseX = 0, TilesetMouseY = 0;
  uint8_t MapSource = 0;       // 0 a game map or a KVO or clone compile, 2 from CurWRX
  uint8_t PickCornerMode = 0;  // 1: left clicks on the map view capture an obstacle
  uint8_t StrokePending = 0;   // a hand stroke is not in the preview yet
  std::unique_ptr<TMapGrid> PassOverlay;
  uint8_t MapTextCleared = 0;  // the map-text edit's start text is gone
  uint8_t FormPainted = 0;     // painted once: resize events act from now on
  int32_t MapViewScale = 4;
  uint8_t FirstShowDone = 0;
  uint32_t LandBrushColor = 0, WaterBrushColor = 0;  // 0x00RRGGBB
  std::unique_ptr<TFolderListing> FolderListing;

  // ---- not in the window's tables ----
  // Every control, dialog, popup menu and timer above, in creation order.
  std::vector<QObject*> Controls;
  // The long command running, if any; close and re-entrancy consult it.
  TWindowBusy Busy;
  // Where messages go: a message box owned by the window unless replaced.
  // During construction they are held and shown once the message loop runs.
  IMessageSink* Messages = nullptr;
  // Where questions go: a modal question owned by the window unless replaced.
  IQuestion* Questions = nullptr;
  // Today's date for the start-up's calendar rule (the system date unless given).
  QDate Today;
  // FormDestroy has begun: no handler runs any more.
  bool Destroying = false;
  // The state of FileDialog between its uses.
  TFileDialogState FileDialogState;

  // Makes the 3D preview's device on the preview box (none: "Unable to init
  // D3D mode"): the OpenGL device, unless a test gives another.
  std::function<std::unique_ptr<I3DDevice>(QWidget* box)> DeviceFactory;
  // What the preview box shows in 2D: a copy of the generator's sketch
  // picture, with the brush marks of continuous painting drawn on it.
  TBitmap8 PreviewPicture;
  // The maket's pipeline levels 1 to 5 and its result sprite, as the last
  // maket click made them (empty before the first).
  std::array<TBitmapRGB, 5> MaketLevelPictures;
  TBitmap8 MaketResultPicture;
  // The tileset the generator preview was last built with and what it
  // lacked of land and water then ("": nothing); a lack is told once per
  // choice of that tileset.
  std::weak_ptr<TTileset> PreviewTileset;
  std::string PreviewTilesetLack;
  // The 3D switch is running: its message boxes let events in meanwhile.
  bool Switching3D = false;
  // The pictures of the tileset page that paint only draws.
  TTilesetPagePictures TilesetPagePictures;

  // The ten timers, in creation order.
  std::vector<QTimer*> Timers() const;
  // Starts a timer unless it is running already (requests merge).
  static void StartTimer(QTimer* timer);

 private:
  friend void CreateMainForm(TMainForm*& target, QWidget* parent, const TMainFormEnvironment& env);
  std::unique_ptr<IMessageSink> ownMessages_, heldSink_;
  std::unique_ptr<IQuestion> ownQuestions_;
  IMessageSink* realMessages_ = nullptr;
  std::vector<std::string> heldMessages_;
};

// ---------------------------------------------------------------------------
// The unit's globals
// ---------------------------------------------------------------------------

struct TMapGeneratorMainGlobals {
  TMainForm* MainForm = nullptr;
  std::string StartDir;    // the program folder, with a trailing separator
  std::string MapListDir;  // the folder the converter lists
  PKvoMap CurMap;
  PWRXMap CurWRX;
  PTilesetCollection Tilesets;
  PSpriteGenerator SpriteGenerator;
  // The picture import's generator: the loaded picture fitted to the map's
  // palette and the square cut last; none until a picture is loaded.
  PSpriteGenerator PictureLoader;
  std::unique_ptr<TMapGenerator> Generator;
  std::unique_ptr<TBitmap8> MapViewBitmap;
  std::unique_ptr<TBitmap8> LoadedPictureBitmap;
  std::unique_ptr<TBitmap8> SpriteEditorBitmap;
  // The sprite sheet of CurMap that the tilesets page shows (3 a row, gap 1).
  std::unique_ptr<TBitmap8> SpriteSheetCache;
  int32_t MapViewOffsetX = 0, MapViewOffsetY = 0, MapViewLastX = 0, MapViewLastY = 0;
  int32_t ObstacleMouseX = 0, ObstacleMouseY = 0;
  TLanguageSetting Lang{1};  // 0 English, 1 Russian, 2 the Russian slang variant; sets the message language
  int32_t PictureOffsetX = 0, PictureOffsetY = 0, PictureLastX = 0, PictureLastY = 0;
  uint8_t SavedJtGraphicQuality = 0, SavedJtWaterAnimation = 0, SavedJtAnimationQuality = 0;
  // The position ParamScroll saw last, per bar; a bar not seen yet counts
  // as 1 (LastParamPositionOf).
  std::map<const QObject*, int32_t> LastParamPosition;
  std::string CompareFile1, CompareFile2;
  // The frame-rate test ("Test 3D") with its counters FpsTicks and FpsFrames.
  TFpsTest Fps;
  // The stop request of a sprite merge; cleared by every command that starts one.
  std::atomic<bool> OptimizeAbort{false};
  // The 3D preview: its settings (the 3D radios set D3DTextureTiles,
  // D3DVertexOptimization and D3DFillMode), the camera, and the device,
  // mesh and textures while D3DActive.
  T3DPreview Preview3D;
};
extern TMapGeneratorMainGlobals Globals;
// The position ParamScroll saw last on bar (1 before the first).
int32_t LastParamPositionOf(const QObject* bar);
// Unit initialisation: every global back to its start value (the shared
// objects must be gone, as after FormDestroy).
void InitializeMapGeneratorMain();

// ---------------------------------------------------------------------------
// Construction, start-up and shutdown
// ---------------------------------------------------------------------------

// What construction takes from outside; tests give their own.
struct TMainFormEnvironment {
  std::string ProgramDir;             // empty: the folder of the executable
  QDate Today;                        // null: the system date
  IMessageSink* Messages = nullptr;   // none: message boxes owned by the window
  IQuestion* Questions = nullptr;     // none: questions owned by the window
  IFileChooser* FileDialog = nullptr;      // none: the platform's dialog
  IFolderChooser* FolderDialog = nullptr;  // none: the platform's dialog
};

// Builds the whole window (not shown) and stores the window object into
// target (and Globals.MainForm) before any control exists. Closing the
// window destroys it; FormDestroy runs first.
void CreateMainForm(TMainForm*& target, QWidget* parent, const TMainFormEnvironment& env = {});
void FormCreateInit(TMainForm& form, const std::string& programDir);
void StartupDefaults(TMainForm& form);
void FormShowOnce(TMainForm& form);
void FormPaintFlag(TMainForm& form);
void FormDestroy(TMainForm& form);

// Page creation, page by page (construction step 7).
void CreateMainTabs(TMainForm& form);
void CreateGreetingsPage(TMainForm& form);
void CreateGeneratorPage(TMainForm& form);
void CreateOtherPages(TMainForm& form);  // pages 2 to 5
// The controls' events (construction step 8).
void WireGreetingsAndGeneratorPages(TMainForm& form);
void WireOtherPages(TMainForm& form);  // pages 2 to 5

// The builder every page uses: controls get their names and land in
// form.Controls in creation order.
class TControlFactory;
TControlFactory MakeControlFactory(TMainForm& form);

// ---------------------------------------------------------------------------
// Handlers the controls' events reach
// ---------------------------------------------------------------------------
// Each takes the window object and the control that sent the event. Senders
// of the pages 2 to 5 may be null while those pages are not built: every
// handler accepts a null control field.

struct TMouseArgs {
  int X = 0, Y = 0;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
};
TMouseArgs MouseArgsOf(const QMouseEvent* event);

using TClickHandler = void (*)(TMainForm& form, QObject* sender);
using TMouseHandler = void (*)(TMainForm& form, QObject* sender, const TMouseArgs& args);
using TPaintHandler = void (*)(TMainForm& form, QObject* sender, QPainter& painter);

// Wiring helpers; a null control is skipped.
void OnClick(TMainForm& form, QObject* control, TClickHandler handler);  // buttons, lists, panels
void OnScroll(TMainForm& form, QScrollBar* bar, TClickHandler handler);
void OnTextChange(TMainForm& form, QLineEdit* edit, TClickHandler handler);
void OnFocus(TMainForm& form, QLineEdit* edit, TClickHandler handler);
void OnTextEdited(TMainForm& form, QLineEdit* edit, TClickHandler handler);  // typing, not setText
void OnKeyUp(TMainForm& form, QLineEdit* edit, TClickHandler handler);
void OnSelectionChange(TMainForm& form, QListWidget* list, TClickHandler handler);
void OnPaint(TMainForm& form, TPaintBox* box, TPaintHandler handler);
void OnMouseDown(TMainForm& form, TPaintBox* box, TMouseHandler handler);
void OnMouseMove(TMainForm& form, TPaintBox* box, TMouseHandler handler);
void OnMouseUp(TMainForm& form, TPaintBox* box, TMouseHandler handler);
void OnDoubleClick(TMainForm& form, TPaintBox* box, TMouseHandler handler);

// Routing (the shared click handler and the two command runners).
void ControlClick(TMainForm& form, QObject* sender);
void DoCommand(TMainForm& form, const std::string& name);
void DoCommand2(TMainForm& form, const std::string& name);

// Generator page.
void TemplateClick(TMainForm& form, QObject* sender);
void EffectClick(TMainForm& form, QObject* sender);
void ParamScroll(TMainForm& form, QObject* sender);
void CheckKvoMapType(TMainForm& form);
void CheckForJT(TMainForm& form);
// The settings record from the controls, before every PrepareShapes,
// DrawTemplate, BuildRelief and CompileMap.
void FillGeneratorSettings(const TMainForm& form, TGeneratorSettings& settings);
// The record of the generator's option fields that the window sets.
inline TGeneratorOptions& GeneratorOptions(TMapGenerator& gen) { return gen.Options; }
// The generator's option fields that the option controls stand for
// (beach quality, non-flat beach, flat minimap, threads, worker count,
// roughness, height map).
void ApplyGeneratorOptions(const TMainForm& form, TMapGenerator& gen);
// The three beach-quality flags from the beach radios.
void ApplyBeachQuality(const TMainForm& form, TMapGenerator& gen);
// The two relief flags of one roughness radio; false when radio is none of them.
bool ApplyRoughness(const TMainForm& form, const QObject* radio, TMapGenerator& gen);
// The values the generator hands back: SaveBackupCheck enabled or not,
// MirrorOffRadio selected, the two brush colours.
void ApplyGeneratorHandBack(TMainForm& form, const TGeneratorSettings& settings);
// The option group of each template radio with its shown height (the backup
// group's height depends on its list).
struct TTemplateOptionGroup {
  QRadioButton* TMainForm::*Radio;
  TGroupBox* TMainForm::*Group;
  int Height;  // 0: the backup group's 12 x sources + 42
};
const std::vector<TTemplateOptionGroup>& TemplateOptionGroups();
// The template radios with their kinds, in the order of the radios.
struct TTemplateRadio {
  QRadioButton* TMainForm::*Radio;
  uint8_t Kind;
};
const std::vector<TTemplateRadio>& TemplateRadios();

// Shows FileDialog as form.FileDialogState describes it; a choice becomes
// the state's folder and file name. "" when cancelled.
std::string ExecuteFileDialog(TMainForm& form);

// Handlers whose bodies come with their features (MapGeneratorMainCommands.h
// names the file of each).
void TimerTick(TMainForm& form, QObject* sender);
void PaintBoxes(TMainForm& form, QObject* sender, QPainter& painter);
void Toggle3DPreview(TMainForm& form, QObject* sender);
void PreviewMouseDown(TMainForm& form, QObject* sender, const TMouseArgs& args);
void PreviewMouseMove(TMainForm& form, QObject* sender, const TMouseArgs& args);
void PreviewMouseUp(TMainForm& form, QObject* sender, const TMouseArgs& args);
void BoxMouse(TMainForm& form, QObject* sender, const TMouseArgs& args);
void BoxDblClick(TMainForm& form, QObject* sender, const TMouseArgs& args);
void PageShow(TMainForm& form, QObject* sender);
void ScaleScroll(TMainForm& form, QObject* sender);
void AttachCommentChar(TMainForm& form, QObject* sender);
void TilesetMenuItem(TMainForm& form, QObject* sender);
void FileMenuItem(TMainForm& form, QObject* sender);
void TilesetLabelEdited(TMainForm& form, QObject* sender);
void PaletteReport(TMainForm& form, QObject* sender);
