#pragma once
// dorwick's window: the generator page (size, output format, tilesets, the
// template list with its thumbnails, the template frames, quality, obstacle
// and symmetry options, the preview, save and stop) and the map view page.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen2/QMapGen2MapGenerator.h"
#include "gen2/QlrnWRXfile.h"
#include "gen2/qt/TemplateFrames.h"
#include "platform/qt/PaintBox.h"
#include "platform/Interfaces.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QTimer;

class TMainForm2 : public QWidget {
  Q_OBJECT
 public:
  // startDir: the program folder (tilesets, output maps, viewed maps),
  // with or without a trailing separator.
  explicit TMainForm2(const std::string& startDir, QWidget* parent = nullptr);
  ~TMainForm2() override;

  // ---- controls ----
  QTabWidget* Tabs = nullptr;
  // generator page, left column
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QRadioButton* WrlRadio = nullptr;
  QRadioButton* WrxRadio = nullptr;
  QCheckBox* KvoCompatibleCheck = nullptr;
  QCheckBox* CompactFileCheck = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QListWidget* TilesetList = nullptr;
  QCheckBox* TilesetColoursCheck = nullptr;
  QWidget* TemplatePanel = nullptr;
  QScrollBar* TemplateListScroll = nullptr;
  TPaintBox* TemplateListBox = nullptr;
  // middle column
  QCheckBox* SimpleMinimapCheck = nullptr;
  QCheckBox* ReliefCheck = nullptr;
  QRadioButton* QualityHighRadio = nullptr;
  QRadioButton* QualityMediumRadio = nullptr;
  QRadioButton* QualityLowRadio = nullptr;
  QWidget* FrameArea = nullptr;
  std::array<QWidget*, 4> FramePlaceholders{};  // template kinds 1..4
  std::array<TTemplateFrame*, 4> Frames{};      // built on first use
  QPushButton* RecreateButton = nullptr;
  QCheckBox* ObstaclesCheck = nullptr;
  QCheckBox* RingCheck = nullptr;
  QCheckBox* ScatterCheck = nullptr;
  QScrollBar* DensityScroll = nullptr;
  std::array<QRadioButton*, 8> SymmetryRadios{};  // modes 0, 1, 2, 3, 5, 6, 7, 8
  QCheckBox* InvertCheck = nullptr;
  // right area
  TPaintBox* PreviewBox = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* StopButton = nullptr;
  // viewer page
  QLineEdit* ViewFileEdit = nullptr;
  QPushButton* LoadButton = nullptr;
  QCheckBox* PassCheck = nullptr;
  QLabel* ScaleLabel = nullptr;
  QScrollBar* ScaleScroll = nullptr;
  QScrollArea* MapViewArea = nullptr;
  TPaintBox* MapViewBox = nullptr;
  // deferred refreshes: the preview (10 ms), then the thumbnails (100 ms)
  QTimer* PreviewTimer = nullptr;
  QTimer* ListTimer = nullptr;

  // ---- state ----
  PTilesetCollection Tilesets;
  PSpriteGenerator SpriteGenerator;           // shared by the runs
  std::unique_ptr<TWrxMapFile> ViewedMapFile;
  QImage TemplateListBitmap;  // the five thumbnails; null until built
  QImage PreviewPicture;      // the last rendered preview
  // Where messages go (a message box owned by the window unless replaced).
  IMessageSink* Messages = nullptr;

  static constexpr std::array<uint8_t, 8> kSymmetryModes = {0, 1, 2, 3, 5, 6, 7, 8};

  // Controls from the settings (sender null, no events fired) or the
  // settings from the controls (then both timers start).
  void SyncSettings(QObject* sender);
  void ControlClick2(QObject* sender);
  void ShowTemplateFrame();
  void BuildTemplateList();
  void SaveMapClicked();
  void LoadClicked();
  // Renders the map in view at the scale bar's scale (with outlines when
  // PassCheck is checked), outside any paint event.
  void RenderMapView();
  // Starts a one-shot timer unless it runs already.
  static void StartTimer(QTimer* timer);
  bool Running() const { return running_; }
  const std::string& StartDir() const { return startDir_; }
  // The current template of the settings, or null.
  TMapTemplate* CurrentTemplate() const;
  // The program's settings object (GetMapGen2): made on first use with the
  // template unit's five templates, and the preview timer starts then.
  TMapGen2& Settings() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGeneratorPage(QWidget* page);
  QWidget* BuildLeftColumn();
  QWidget* BuildMiddleColumn();
  QWidget* BuildRightArea();
  void BuildViewerPage(QWidget* page);
  void ConnectEvents();
  void FormCreated();
  void RenderPreview();
  void PaintPreview(QPainter& painter);
  void PaintTemplateList(QPainter& painter);
  void PaintMapView(QPainter& painter, const QRect& exposed);
  void TemplateListPressed(QMouseEvent* event);
  void WheelOverTemplates(QWheelEvent* event);
  void SetRunning(bool running);
  TTileset* CurrentTileset() const;
  int TemplateRowHeight(int boxWidth) const;
  int TemplateListOffset() const;

  std::string startDir_;
  std::unique_ptr<IMessageSink> ownMessages_;
  std::vector<QWidget*> lockedDuringRun_;
  QImage mapViewPicture_;  // wraps the map's own rendering
  bool running_ = false;
  bool viewRendering_ = false;
  bool viewRenderAgain_ = false;
  bool closeWhenIdle_ = false;
};

