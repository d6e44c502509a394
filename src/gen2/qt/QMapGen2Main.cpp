/*
 * Builds dorwick's window with a generator page and a map viewer page, and runs what they do. A
 * user's change goes through SyncSettings or ControlClick2 into the shared generator settings and
 * arms PreviewTimer or ListTimer; the timers then draw into pictures that the paint handlers copy
 * to the screen. Generating a map and rendering the view both let events in while they work, so
 * running_ and viewRendering_ hold off calls that arrive meanwhile, and closing the window waits
 * for them. The controls have to exist before ConnectEvents and FormCreated run.
 */
#include "gen2/qt/QMapGen2Main.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gen2/CommonProcs.h"
#include "gen2/QMapGen2MapPreview.h"
#include "gen2/QMapGen2MapGeneratorPipeline.h"
#include "gen2/qt/CommonProcsQt.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/FitCaption.h"
#include "platform/qt/QtInterfaces.h"

namespace {

QString Tr(const char* utf8) { return QString::fromUtf8(utf8); }
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

// Longest thumbnail row, in box widths: keeps the thumbnails of very oblong
// maps within a few screens.
constexpr int kMaxThumbnailRows = 4;

// The pixels are copied, so the image stays good after bmp changes, unlike mapViewPicture_, which
// wraps the rendering.
QImage ToImage(const TBitmapRGB& bmp) {
  QImage image(bmp.Width, bmp.Height, QImage::Format_RGB32);
  for (int y = 0; y < bmp.Height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bmp.Width; ++x) row[x] = 0xFF000000u | bmp.At(x, y);
  }
  return image;
}

QCheckBox* NewCheck(const char* caption, QWidget* parent, int x, int y, int w = 200) {
  auto* c = new QCheckBox(Tr(caption), parent);
  c->setGeometry(x, y, w, 17);
  return c;
}

QRadioButton* NewRadio(const char* caption, QWidget* parent, int x, int y, int w = 200) {
  auto* r = new QRadioButton(Tr(caption), parent);
  r->setGeometry(x, y, w, 16);
  return r;
}

QLabel* NewLabel(const char* caption, QWidget* parent, int x, int y) {
  auto* l = new QLabel(Tr(caption), parent);
  l->move(x, y);
  return l;
}

QGroupBox* NewGroup(const char* caption, int height) {
  auto* g = new QGroupBox(Tr(caption));
  g->setFixedHeight(height);
  return g;
}

// A column of the generator page: fixed width, controls stacked top to bottom.
QWidget* NewColumn(int width, QVBoxLayout*& layout) {
  auto* column = new QWidget;
  column->setFixedWidth(width);
  layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  return column;
}

// Checks the one radio of a group whose index is `index` (none when out of
// range), quietly, and gives every radio of the group its bold or normal font.
void SetRadioGroupQuiet(const std::vector<QRadioButton*>& radios, int index) {
  // Checking one radio unchecks its sibling but leaves the sibling's font bold; the pass over the
  // whole group puts that right.
  if (index >= 0 && index < static_cast<int>(radios.size())) SetCheckedQuiet(radios[index], true);
  for (QRadioButton* r : radios) SetCheckedQuiet(r, r->isChecked());
}

// Index of the checked radio of a group, reading each with CheckedBold; -1 when none.
int CheckedRadio(const std::vector<QRadioButton*>& radios) {
  // The loop does not stop at the first hit, because CheckedBold also sets the font of each radio
  // it reads.
  int checked = -1;
  for (size_t i = 0; i < radios.size(); ++i)
    if (CheckedBold(radios[i])) checked = static_cast<int>(i);
  return checked;
}

}  // namespace

// ------------------------------------------------------------- construction

TMainForm2::TMainForm2(const std::string& startDir, QWidget* parent)
    : QWidget(parent), startDir_(IncludeTrailingSeparator(startDir)) {
  // The window speaks Russian, and so do the messages it shows.
  SetMessageLanguage(TLanguage::Russian);
  ownMessages_ = std::make_unique<TQtMessageSink>(this);
  Messages = ownMessages_.get();
  setWindowTitle(Tr("Генератор карт для Веридейн от Quillarn"));
  QFont windowFont("MS Sans Serif");
  windowFont.setPixelSize(11);
  setFont(windowFont);
  move(175, 135);
  resize(980, 766);

  PreviewTimer = new QTimer(this);
  // Single-shot timers gather a burst of changes into one redraw: the preview after 10 ms, the
  // thumbnails, which take up to five drawings, after 100 ms.
  PreviewTimer->setSingleShot(true);
  PreviewTimer->setInterval(10);
  ListTimer = new QTimer(this);
  ListTimer->setSingleShot(true);
  ListTimer->setInterval(100);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tabs = new QTabWidget(this);
  layout->addWidget(Tabs);
  auto* generatorPage = new QWidget;
  auto* viewerPage = new QWidget;
  Tabs->addTab(generatorPage, Tr("Генератор карт"));
  Tabs->addTab(viewerPage, Tr("Просмотр карт"));
  BuildGeneratorPage(generatorPage);
  BuildViewerPage(viewerPage);
  // Connected after both pages are built, since the handlers take the control pointers by value at
  // this point. FormCreated fills the controls afterwards through the quiet setters.
  ConnectEvents();
  // Check boxes and radios inside a layout, such as InvertCheck and PassCheck, get their width
  // from it and are left out.
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    const bool placed = b->parentWidget() && !b->parentWidget()->layout();  // fixed geometry, not laid out
    if (placed && (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
      FitCaption(b, b != TilesetColoursCheck);
  }
  FormCreated();
}

TMainForm2::~TMainForm2() = default;

TMapGen2& TMainForm2::Settings() const {
  return GetMapGen2(NewMapGen2Templates, [this] { StartTimer(PreviewTimer); });
}

void TMainForm2::BuildGeneratorPage(QWidget* page) {
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  row->addWidget(BuildLeftColumn());
  row->addWidget(BuildMiddleColumn());
  row->addWidget(BuildRightArea(), 1);
}

QWidget* TMainForm2::BuildLeftColumn() {
  QVBoxLayout* v = nullptr;
  QWidget* column = NewColumn(216, v);

  QGroupBox* nameGroup = NewGroup("Имя и тип карты", 118);
  NewLabel("Размер", nameGroup, 8, 19);
  WidthEdit = new QLineEdit("112", nameGroup);
  WidthEdit->setGeometry(56, 16, 35, 19);
  NewLabel("х", nameGroup, 96, 19);
  HeightEdit = new QLineEdit("112", nameGroup);
  HeightEdit->setGeometry(108, 16, 35, 19);
  WrlRadio = NewRadio("Сохранять как Veridane *.wrl", nameGroup, 6, 38, 208);
  WrxRadio = NewRadio("Сохранять как Quillarn *.wrx", nameGroup, 6, 55, 208);
  KvoCompatibleCheck = NewCheck("Карта совместима с первой игрой КВО", nameGroup, 8, 72);
  // Hidden and disabled, yet still part of SyncSettings, which loads both hidden boxes from the
  // settings and writes the same values back.
  KvoCompatibleCheck->hide();
  KvoCompatibleCheck->setEnabled(false);
  CompactFileCheck = NewCheck("Компактный размер файла", nameGroup, 8, 72);
  CompactFileCheck->hide();
  CompactFileCheck->setEnabled(false);
  NewLabel("Название файла карты", nameGroup, 8, 74);
  FileNameEdit = new QLineEdit("Random_01", nameGroup);
  FileNameEdit->setGeometry(8, 90, 192, 19);
  v->addWidget(nameGroup);

  QGroupBox* tilesetGroup = NewGroup("Базы спрайтов", 119);
  TilesetList = new QListWidget(tilesetGroup);
  TilesetList->setGeometry(8, 16, 200, 78);
  TilesetColoursCheck = NewCheck("Раскрашивать в цвета тайлсета", tilesetGroup, 8, 97);
  v->addWidget(tilesetGroup);

  TemplatePanel = new QWidget;
  auto* panelLayout = new QVBoxLayout(TemplatePanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(2);
  panelLayout->addWidget(new QLabel(Tr("Шаблоны карт")));
  auto* listRow = new QHBoxLayout;
  listRow->setSpacing(0);
  TemplateListBox = new TPaintBox;
  TemplateListScroll = new QScrollBar(Qt::Vertical);
  // The range is in thousandths of the scrollable height, not in pixels; TemplateListOffset turns
  // it into pixels, so it need not change with the list.
  TemplateListScroll->setRange(0, 1000);
  listRow->addWidget(TemplateListBox, 1);
  listRow->addWidget(TemplateListScroll);
  panelLayout->addLayout(listRow, 1);
  v->addWidget(TemplatePanel, 1);
  // The wheel is caught on the panel, the list and the bar alike, so eventFilter scrolls the list
  // wherever the pointer stands over them.
  for (QObject* o : std::initializer_list<QObject*>{TemplatePanel, TemplateListBox, TemplateListScroll})
    o->installEventFilter(this);

  // The list's scroll bar is not among the locked controls, so the thumbnails can still be
  // scrolled during a run.
  lockedDuringRun_.insert(lockedDuringRun_.end(), {nameGroup, tilesetGroup, TemplateListBox});
  return column;
}

QWidget* TMainForm2::BuildMiddleColumn() {
  QVBoxLayout* v = nullptr;
  QWidget* column = NewColumn(214, v);

  QGroupBox* quality = NewGroup("Качество карты", 58);
  SimpleMinimapCheck = NewCheck("Упрощенная миникарта", quality, 8, 16);
  ReliefCheck = NewCheck("Рельефный берег", quality, 8, 35);
  QualityHighRadio = NewRadio("Высокое качество", quality, 110, 16, 100);
  QualityMediumRadio = NewRadio("Среднее качество", quality, 110, 16, 100);
  QualityLowRadio = NewRadio("Низкое качество", quality, 110, 16, 100);
  // The three lie on one spot and stay hidden, but they carry the Quality setting through
  // SyncSettings.
  for (QRadioButton* r : {QualityHighRadio, QualityMediumRadio, QualityLowRadio}) r->hide();
  v->addWidget(quality);

  FrameArea = new QWidget;
  // Each placeholder will hold the settings frame of one template kind; ShowTemplateFrame makes
  // the frame on first use and shows one placeholder at most.
  for (QWidget*& placeholder : FramePlaceholders) {
    placeholder = new QWidget(FrameArea);
    placeholder->move(0, 0);
    placeholder->hide();
  }
  v->addWidget(FrameArea, 1);

  RecreateButton = new QPushButton(Tr("Пересоздать предпросмотр"));
  RecreateButton->setFixedHeight(25);
  v->addWidget(RecreateButton);

  QGroupBox* obstacles = NewGroup("Препятствия на карте", 104);
  ObstaclesCheck = NewCheck("Разрешить препятствия", obstacles, 8, 16);
  RingCheck = NewCheck("Кольцо по краям карты", obstacles, 8, 33);
  ScatterCheck = NewCheck("Разбросать по карте", obstacles, 8, 50);
  NewLabel("Плотность разброса", obstacles, 8, 68);
  DensityScroll = new QScrollBar(Qt::Horizontal, obstacles);
  DensityScroll->setRange(0, 100);
  DensityScroll->setGeometry(8, 82, 196, 17);
  v->addWidget(obstacles);

  QGroupBox* symmetry = NewGroup("Симметрия", 156);
  NewLabel("Прямая симметрия", symmetry, 8, 14);
  NewLabel("Диагональная симметрия", symmetry, 8, 85);
  // The order must match kSymmetryModes: SyncSettings uses the place of a radio as the index of
  // its mode.
  const char* captions[8] = {"OFF",    "Слева направо", "Сверху вниз",   "Слева направо и вниз",
                             "Сикось", "Накось",        "Сикось накось", "Накось выкусь"};
  auto* group = new QButtonGroup(symmetry);
  for (int i = 0; i < 8; ++i) {
    // Two blocks of four rows, 14 pixels apart: radios 0 to 3 stand at 28 to 70, radios 4 to 7 at
    // 99 to 141, below the second label.
    const int y = i < 4 ? 28 + 14 * i : 99 + 14 * (i - 4);
    SymmetryRadios[i] = NewRadio(captions[i], symmetry, 16, y, 190);
    SymmetryRadios[i]->setFixedHeight(14);
    group->addButton(SymmetryRadios[i], i);
  }
  v->addWidget(symmetry);

  InvertCheck = new QCheckBox(Tr("Инвертировать карту"));
  v->addWidget(InvertCheck);

  lockedDuringRun_.insert(lockedDuringRun_.end(), {quality, FrameArea, RecreateButton, obstacles, symmetry, InvertCheck});
  return column;
}

QWidget* TMainForm2::BuildRightArea() {
  auto* area = new QWidget;
  auto* v = new QVBoxLayout(area);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  PreviewBox = new TPaintBox;
  PreviewBox->setMinimumSize(16, 16);
  v->addWidget(PreviewBox, 1);
  auto* bar = new QWidget;
  bar->setFixedHeight(32);
  // SaveButton is not locked during a run: its caption shows the progress, and SaveMapClicked
  // turns a second click away by running_.
  SaveButton = new QPushButton(Tr("Сохранить карту в файл"), bar);
  SaveButton->setGeometry(4, 4, 161, 25);
  StopButton = new QPushButton(Tr("Остановить"), bar);
  StopButton->setGeometry(172, 4, 88, 24);
  StopButton->setEnabled(false);
  v->addWidget(bar);
  return area;
}

void TMainForm2::BuildViewerPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* bar = new QWidget;
  bar->setFixedHeight(30);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(6, 3, 6, 3);
  h->addWidget(new QLabel(Tr("Файл")));
  ViewFileEdit = new QLineEdit(Tr("Random_01.wrx"));
  ViewFileEdit->setFixedWidth(225);
  h->addWidget(ViewFileEdit);
  LoadButton = new QPushButton(Tr("загрузить"));
  h->addWidget(LoadButton);
  PassCheck = new QCheckBox(Tr("Проходимость"));
  h->addWidget(PassCheck);
  ScaleLabel = new QLabel(Tr("Масштаб"));
  ScaleLabel->setMinimumWidth(50);
  h->addWidget(ScaleLabel);
  ScaleScroll = new QScrollBar(Qt::Horizontal);
  ScaleScroll->setRange(10, 200);
  ScaleScroll->setPageStep(25);
  ScaleScroll->setValue(15);
  ScaleScroll->setFixedWidth(200);
  h->addWidget(ScaleScroll);
  h->addStretch(1);
  v->addWidget(bar);

  MapViewArea = new QScrollArea;
  auto* canvas = new QWidget;
  MapViewBox = new TPaintBox(canvas);
  MapViewBox->setGeometry(8, 8, 345, 313);
  // The canvas has no layout, so its size is set by hand: 8 pixels of margin on each side of the
  // picture make the 16. RenderMapView repeats this for each new picture.
  canvas->resize(345 + 16, 313 + 16);
  MapViewArea->setWidget(canvas);
  v->addWidget(MapViewArea, 1);
}

void TMainForm2::ConnectEvents() {
  // Makes a handler bound to one control. SyncSettings just needs a sender that is not null, which
  // tells it to read the controls; ControlClick2, below, looks at which control it is.
  auto sync = [this](QObject* sender) { return [this, sender] { SyncSettings(sender); }; };
  connect(WidthEdit, &QLineEdit::textChanged, this, sync(WidthEdit));
  connect(HeightEdit, &QLineEdit::textChanged, this, sync(HeightEdit));
  // clicked is sent for the user's action and not for setChecked, so setting a box from code does
  // not come back here.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           WrlRadio, WrxRadio, KvoCompatibleCheck, CompactFileCheck, SimpleMinimapCheck, ReliefCheck,
           QualityHighRadio, QualityMediumRadio, QualityLowRadio, ObstaclesCheck, RingCheck, ScatterCheck,
           InvertCheck})
    connect(b, &QAbstractButton::clicked, this, sync(b));
  for (QRadioButton* r : SymmetryRadios) connect(r, &QAbstractButton::clicked, this, sync(r));
  connect(DensityScroll, &QScrollBar::valueChanged, this, sync(DensityScroll));
  connect(TemplateListScroll, &QScrollBar::valueChanged, this, [this] { TemplateListBox->update(); });

  auto click = [this](QObject* sender) { return [this, sender] { ControlClick2(sender); }; };
  connect(RecreateButton, &QPushButton::clicked, this, click(RecreateButton));
  connect(StopButton, &QPushButton::clicked, this, click(StopButton));
  connect(TilesetColoursCheck, &QCheckBox::clicked, this, click(TilesetColoursCheck));
  connect(PassCheck, &QCheckBox::clicked, this, click(PassCheck));
  connect(PreviewTimer, &QTimer::timeout, this, click(PreviewTimer));
  connect(TilesetList, &QListWidget::itemClicked, this, click(TilesetList));
  connect(TilesetList, &QListWidget::currentRowChanged, this, click(TilesetList));  // keys move the line too
  connect(ListTimer, &QTimer::timeout, this, [this] { BuildTemplateList(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveMapClicked(); });
  connect(LoadButton, &QPushButton::clicked, this, [this] { LoadClicked(); });
  connect(ScaleScroll, &QScrollBar::valueChanged, this, [this] {
    if (ViewedMapFile) RenderMapView();
  });

  PreviewBox->OnPaint = [this](QPainter& p, const QRect&) { PaintPreview(p); };
  PreviewBox->OnMousePress = [this](QMouseEvent*) { ControlClick2(PreviewBox); };
  // A change of size arms a timer instead of drawing at once, since a drag of the window edge
  // sends many of them.
  PreviewBox->OnResize = [this] { StartTimer(PreviewTimer); };
  TemplateListBox->OnPaint = [this](QPainter& p, const QRect&) { PaintTemplateList(p); };
  TemplateListBox->OnMousePress = [this](QMouseEvent* e) { TemplateListPressed(e); };
  TemplateListBox->OnResize = [this] { StartTimer(ListTimer); };
  MapViewBox->OnPaint = [this](QPainter& p, const QRect& exposed) { PaintMapView(p, exposed); };
}

void TMainForm2::FormCreated() {
  TemplateListBitmap = QImage();
  SyncSettings(nullptr);
  ShowTemplateFrame();
  if (!Tilesets) Tilesets = NewTilesetCollection(startDir_, Messages);
  for (const PTileset& ts : Tilesets->Items) TilesetList->addItem(QString::fromUtf8(ts->Name.c_str()));
  if (!Tilesets->Items.empty()) {
    SelectTileset(*Tilesets, 0);
    TilesetList->setCurrentRow(0);
  }
  Tabs->setCurrentIndex(0);
  StartTimer(PreviewTimer);
}

// ------------------------------------------------------------ settings sync

void TMainForm2::StartTimer(QTimer* timer) {
  // A running timer is left to run out instead of being restarted; otherwise a steady stream of
  // changes, such as a dragged scroll bar, would put the redraw off until it ended.
  if (timer && !timer->isActive()) timer->start();
}

// Null when the index is out of range or the slot holds no template; callers have to test it.
TMapTemplate* TMainForm2::CurrentTemplate() const {
  TMapGen2& gen = Settings();
  if (gen.CurrentTemplate < 0 || gen.CurrentTemplate >= static_cast<int32_t>(gen.Templates.size())) return nullptr;
  return gen.Templates[static_cast<size_t>(gen.CurrentTemplate)].get();
}

TTileset* TMainForm2::CurrentTileset() const { return Tilesets ? Tilesets->Current : nullptr; }

// Works in two directions. Without a sender it writes the settings into the controls, quietly, so
// no change comes back; with one it reads the controls into the settings, whichever control it
// was, and asks for new pictures.
void TMainForm2::SyncSettings(QObject* sender) {
  TMapGen2& gen = Settings();
  // The place in these lists is the stored value: low quality is 0 and high is 2, WRL is 0 and WRX
  // is 1, the value SaveMapClicked tests for the file extension.
  const std::vector<QRadioButton*> quality = {QualityLowRadio, QualityMediumRadio, QualityHighRadio};
  const std::vector<QRadioButton*> format = {WrlRadio, WrxRadio};
  const std::vector<QRadioButton*> symmetry(SymmetryRadios.begin(), SymmetryRadios.end());
  // One table of box and field serves both directions, so a new check box needs a single entry
  // here plus its connection in ConnectEvents.
  const std::pair<QCheckBox*, uint8_t TMapGen2::*> checks[] = {
      {KvoCompatibleCheck, &TMapGen2::KvoCompatible}, {CompactFileCheck, &TMapGen2::CompactFile},
      {SimpleMinimapCheck, &TMapGen2::SimpleMinimap}, {ReliefCheck, &TMapGen2::ReliefShore},
      {ObstaclesCheck, &TMapGen2::ObstaclesOn},       {RingCheck, &TMapGen2::ObstacleRing},
      {ScatterCheck, &TMapGen2::ObstacleScatter},     {InvertCheck, &TMapGen2::Invert}};
  if (!sender) {
    SetTextQuiet(WidthEdit, QString::number(gen.Width));
    SetTextQuiet(HeightEdit, QString::number(gen.Height));
    for (const auto& [check, field] : checks) SetCheckedQuiet(check, gen.*field != 0);
    SetRadioGroupQuiet(quality, gen.Quality);
    SetRadioGroupQuiet(format, gen.OutputFormat);
    // Mode values are not assumed to run from 0, so the radio is found by search. An unknown mode
    // gives -1, and no radio is newly checked.
    const auto mode = std::find(kSymmetryModes.begin(), kSymmetryModes.end(), gen.Symmetry);
    SetRadioGroupQuiet(symmetry, mode == kSymmetryModes.end() ? -1 : static_cast<int>(mode - kSymmetryModes.begin()));
    SetScrollPosQuiet(DensityScroll, gen.ScatterDensity);
    return;
  }
  if (running_) return;  // a run works on these settings: they do not change under it
  gen.Width = TextToInt(ToStd(WidthEdit->text()));
  gen.Height = TextToInt(ToStd(HeightEdit->text()));
  for (const auto& [check, field] : checks) gen.*field = CheckedBold(check) ? 1 : 0;
  if (const int q = CheckedRadio(quality); q >= 0) gen.Quality = static_cast<uint8_t>(q);
  if (const int f = CheckedRadio(format); f >= 0) gen.OutputFormat = static_cast<uint8_t>(f);
  if (const int s = CheckedRadio(symmetry); s >= 0) gen.Symmetry = kSymmetryModes[static_cast<size_t>(s)];
  gen.ScatterDensity = static_cast<uint8_t>(std::clamp(DensityScroll->value(), 0, 100));
  StartTimer(ListTimer);
  StartTimer(PreviewTimer);
}

// Tells clicks and the preview timer apart by the sender's address. Drawing goes through the
// timer, apart from the pass outlines, which render at once.
void TMainForm2::ControlClick2(QObject* sender) {
  TMapGen2& gen = Settings();
  if (sender == RecreateButton) {
    if (running_) return;
    if (TMapTemplate* tpl = CurrentTemplate()) MakeTemplateShapes(*tpl);
    StartTimer(PreviewTimer);
  } else if (sender == StopButton) {
    // Just raises the flag; the progress object in SaveMapClicked polls it.
    gen.Stop = 1;
  } else if (sender == PreviewBox) {
    StartTimer(PreviewTimer);
  } else if (sender == PreviewTimer) {
    RenderPreview();
    PreviewBox->update();
    PreviewTimer->stop();
    // The thumbnails follow each preview, so a change that arms just PreviewTimer reaches them
    // too.
    StartTimer(ListTimer);
  } else if (sender == TilesetList) {
    if (running_) return;
    const int row = TilesetList->currentRow();
    if (row < 0 || !Tilesets || row >= static_cast<int>(Tilesets->Items.size())) return;
    SelectTileset(*Tilesets, row);
    StartTimer(PreviewTimer);
  } else if (sender == PassCheck) {
    RenderMapView();
  } else if (sender == TilesetColoursCheck) {
    StartTimer(PreviewTimer);
  }
}

void TMainForm2::ShowTemplateFrame() {
  const TMapTemplate* tpl = CurrentTemplate();
  const uint8_t kind = tpl ? tpl->Kind : static_cast<uint8_t>(kTemplateNone);
  for (uint8_t k = kTemplateIslands; k <= kTemplateLake; ++k) {
    QWidget* placeholder = FramePlaceholders[k - 1];
    if (k != kind) {
      placeholder->hide();
      continue;
    }
    TTemplateFrame*& frame = Frames[k - 1];
    if (!frame) {
      // The frame is given a function that looks up the current template, not a pointer to one, so
      // the same frame can serve different templates of its kind.
      frame = new TTemplateFrame(k, placeholder, [this] { return CurrentTemplate(); },
                                 [this] { StartTimer(PreviewTimer); });
    }
    placeholder->setGeometry(0, 0, frame->width(), frame->height());
    placeholder->show();
    frame->show();
    frame->Refresh();
  }
}

// ----------------------------------------------------------------- pictures

void TMainForm2::RenderPreview() {
  TMapTemplate* tpl = CurrentTemplate();
  if (!tpl) {
    PreviewPicture = QImage();
    return;
  }
  const int bw = std::max(1, PreviewBox->width()), bh = std::max(1, PreviewBox->height());
  int w = bw, h = bh;
  const int32_t mapHeight = TextToInt(ToStd(HeightEdit->text()));
  if (mapHeight != 0) {
    // Fits the map's shape into the box. In a box of 500 x 400 a map of 200 x 100 has r = 2, above
    // 1.25, so the width fills the box and the height is 250; a square map gets 400 x 400. Sizes
    // that give no positive ratio fill the box.
    const double r = static_cast<double>(TextToInt(ToStd(WidthEdit->text()))) / mapHeight;
    if (r > 0) {
      if (r >= static_cast<double>(bw) / bh) {
        h = static_cast<int>(std::trunc(bw / r));
      } else {
        w = static_cast<int>(std::trunc(bh * r));
      }
    }
  }
  // A very oblong map can round down to a side of 0.
  w = std::clamp(w, 1, bw);
  h = std::clamp(h, 1, bh);
  const TMapGen2& gen = Settings();
  const TTileset* textures = TilesetColoursCheck->isChecked() ? CurrentTileset() : nullptr;
  PreviewPicture = ToImage(RenderTemplate(*tpl, w, h, gen.Invert != 0, gen.Symmetry, textures));
}

void TMainForm2::PaintPreview(QPainter& painter) {
  const QRect box = PreviewBox->rect();
  painter.fillRect(box, palette().window());
  if (!PreviewPicture.isNull()) painter.drawImage(0, 0, PreviewPicture);
}

int TMainForm2::TemplateRowHeight(int boxWidth) const {
  const TMapGen2& gen = Settings();
  if (gen.Width <= 0 || gen.Height <= 0) return boxWidth;
  // For a thumbnail box 190 wide, a map of 112 x 224 gives rows of 380; one of 112 x 1120 would
  // give 1900 and is held to 4 x 190 = 760.
  const double h = std::trunc(static_cast<double>(gen.Height) / gen.Width * boxWidth);
  return static_cast<int>(std::clamp(h, 1.0, static_cast<double>(kMaxThumbnailRows) * std::max(boxWidth, 1)));
}

int TMainForm2::TemplateListOffset() const {
  // With a picture of 950 pixels in a box of 450, 500 pixels are out of sight; the bar at 250
  // shifts the picture up by 125. A picture that fits is not shifted.
  const int excess = TemplateListBitmap.height() - TemplateListBox->height();
  if (excess <= 0) return 0;
  return static_cast<int>(std::trunc(static_cast<double>(excess) * TemplateListScroll->value() / 1000));
}

void TMainForm2::BuildTemplateList() {
  ListTimer->stop();
  const int w = TemplateListBox->width();
  const int h = TemplateRowHeight(w);
  // Each thumbnail is 10 narrower and 5 lower than its row; smaller boxes would leave nothing to
  // draw into.
  if (w <= 10 || h <= 5) return;
  if (TemplateListBitmap.width() != w || TemplateListBitmap.height() != 5 * h) {
    TemplateListBitmap = QImage(w, 5 * h, QImage::Format_RGB32);
  }
  TemplateListBitmap.fill(Qt::black);
  TMapGen2& gen = Settings();
  const TTileset* textures = TilesetColoursCheck->isChecked() ? CurrentTileset() : nullptr;
  {
    // The inner braces end the painter before the widget is asked to repaint from the bitmap.
    QPainter painter(&TemplateListBitmap);
    for (size_t i = 0; i < 5 && i < gen.Templates.size(); ++i) {
      if (!gen.Templates[i]) continue;
      const TBitmapRGB& thumb = RenderTemplate(*gen.Templates[i], w - 10, h - 5, gen.Invert != 0, gen.Symmetry, textures);
      painter.drawImage(5, static_cast<int>(i) * h + 5, ToImage(thumb));
    }
  }
  TemplateListBox->update();
}

void TMainForm2::PaintTemplateList(QPainter& painter) {
  const QRect box = TemplateListBox->rect();
  if (TemplateListBitmap.isNull()) {
    painter.fillRect(box, Qt::black);
    // Nothing has been built yet: the timer builds the list, whose last step asks for another
    // paint.
    StartTimer(ListTimer);
    return;
  }
  const int s = TemplateListOffset();
  painter.drawImage(0, -s, TemplateListBitmap);
  // The box may have grown since the bitmap was built; the strips it does not cover are painted
  // black until the next build.
  const int below = TemplateListBitmap.height() - s;
  if (below < box.height()) painter.fillRect(QRect(0, below, box.width(), box.height() - below), Qt::black);
  if (TemplateListBitmap.width() < box.width())
    painter.fillRect(QRect(TemplateListBitmap.width(), 0, box.width(), box.height()), Qt::black);
}

void TMainForm2::TemplateListPressed(QMouseEvent* event) {
  if (running_ || TemplateListBitmap.isNull()) return;
  const int h = TemplateRowHeight(TemplateListBox->width());
  if (h <= 0) return;
  // Adds the scrolled part to the click before dividing: with 125 pixels scrolled, a click at 100
  // in rows of 190 gives 225 / 190, so row 1, the second template.
  const int i = static_cast<int>(std::trunc((TemplateListOffset() + event->position().y()) / h));
  if (i < 0 || i > 4) return;
  Settings().CurrentTemplate = i;
  ShowTemplateFrame();
  StartTimer(PreviewTimer);
}

void TMainForm2::WheelOverTemplates(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A usual wheel notch is 120 units, so it moves the bar by 40 of its 1000 steps; turning up
  // gives a positive delta and lowers the value.
  TemplateListScroll->setValue(std::clamp(TemplateListScroll->value() - delta / 3, TemplateListScroll->minimum(),
                                          TemplateListScroll->maximum()));
  event->accept();
  TemplateListBox->update();
}

bool TMainForm2::eventFilter(QObject* watched, QEvent* event) {
  const bool overTemplates = watched == TemplatePanel || watched == TemplateListBox || watched == TemplateListScroll;
  if (overTemplates && event->type() == QEvent::Wheel) {
    WheelOverTemplates(static_cast<QWheelEvent*>(event));
    // True ends the event here, so the scroll bar does not also scroll by its own rule.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ saving

void TMainForm2::SetRunning(bool running) {
  running_ = running;
  for (QWidget* w : lockedDuringRun_) w->setEnabled(!running);
  StopButton->setEnabled(running);
}

void TMainForm2::SaveMapClicked() {
  if (running_) return;
  TMapGen2& gen = Settings();
  const QString caption = SaveButton->text();
  // Stop is cleared at both ends of the run, so a request left over from one run does not end the
  // next.
  gen.Stop = 0;
  SetRunning(true);
  SaveButton->setText("Wait");
  // Lets the disabled controls and the caption be painted before the work starts. Stop or the
  // window's close button can be pressed in here, hence the test of Stop below.
  QApplication::processEvents();
  gen.FileName = startDir_ + ToStd(FileNameEdit->text()) + (gen.OutputFormat == 1 ? ".wrx" : ".wrl");
  std::string failure;
  if (!gen.Stop) {
    TQtCaptionProgress progress(SaveButton, [&gen] { return gen.Stop != 0; });
    const TGenerateResult result = GenerateMap(gen, Tilesets.get(), SpriteGenerator, &progress);
    if (result.Outcome == TGenerateOutcome::Failed) failure = result.Message;
  }
  SetRunning(false);
  SaveButton->setText(caption);
  gen.Stop = 0;
  if (!failure.empty() && !closeWhenIdle_) Messages->ShowMessage(failure);
  if (closeWhenIdle_) close();
}

// ------------------------------------------------------------------ viewer

void TMainForm2::LoadClicked() {
  // A load would replace the map that a rendering further up the stack is working on.
  if (viewRendering_) return;
  LoadButton->setText(Tr("Загружаю"));
  if (!ViewedMapFile) ViewedMapFile = NewWrxMapFile();
  mapViewPicture_ = QImage();  // the rendering it wraps goes with the old contents
  TRecordedMessages notes;     // shown once the map is in view
  const std::string failure = LoadMapFile(*ViewedMapFile, startDir_ + ToStd(ViewFileEdit->text()), &notes);
  LoadButton->setText(Tr("Загрузить"));
  // Runs after a failed load as well: the picture was dropped above, and a map the load left
  // untouched needs it back.
  RenderMapView();
  if (!failure.empty()) Messages->ShowMessage(failure);
  for (const std::string& note : notes.Messages) Messages->ShowMessage(note);
}

// The renderer handles events between columns, so the scale bar or the pass box can call this
// again midway. Such a call just sets viewRenderAgain_, and the loop of the outer call then
// renders with the newest settings.
void TMainForm2::RenderMapView() {
  if (viewRendering_) {
    viewRenderAgain_ = true;
    return;
  }
  viewRendering_ = true;
  LoadButton->setEnabled(false);
  std::string failure;
  do {
    viewRenderAgain_ = false;
    ScaleLabel->setText(Tr("Ждите"));
    // Dropped first, because the renderer frees the old bitmap this image refers to when the scale
    // or the outline choice changes.
    mapViewPicture_ = QImage();
    if (ViewedMapFile) {
      ViewedMapFile->ViewScale = static_cast<uint16_t>(ScaleScroll->value());
      TQtCaptionProgress progress(ScaleLabel);
      const TBitmapRGB* rendering = PassCheck->isChecked() ? RenderMapPass2(*ViewedMapFile, &progress, &failure)
                                                           : RenderMap2(*ViewedMapFile, &progress, &failure);
      if (rendering) mapViewPicture_ = WrapBitmapRGB(*rendering);  // valid until the map renders again
    }
    ScaleLabel->setText(Tr("Масштаб"));
  } while (viewRenderAgain_ && !closeWhenIdle_);
  if (!mapViewPicture_.isNull()) {
    MapViewBox->resize(mapViewPicture_.size());
    MapViewBox->parentWidget()->resize(mapViewPicture_.width() + 16, mapViewPicture_.height() + 16);
  }
  MapViewBox->update();
  LoadButton->setEnabled(true);
  // Cleared before close(), or closeEvent would put the closing off once more. The paint asked for
  // above is still queued and so finds the flag down.
  viewRendering_ = false;
  if (closeWhenIdle_) {
    close();
    return;
  }
  if (!failure.empty()) Messages->ShowMessage(failure);
}

void TMainForm2::PaintMapView(QPainter& painter, const QRect& exposed) {
  // While rendering, the picture may be missing or about to be replaced, so the background is
  // painted instead.
  if (mapViewPicture_.isNull() || viewRendering_) {
    painter.fillRect(exposed, palette().window());
    return;
  }
  painter.drawImage(exposed, mapViewPicture_, exposed);
}

// ------------------------------------------------------------------ closing

void TMainForm2::closeEvent(QCloseEvent* event) {
  if (running_ || viewRendering_) {
    // The run (or the rendering) is still on the stack: stop it, and close
    // when it has returned.
    Settings().Stop = 1;
    // SaveMapClicked and RenderMapView look at this flag when they finish and call close() again;
    // a rendering finishes its current pass first.
    closeWhenIdle_ = true;
    event->ignore();
    return;
  }
  // Closing hides the window without destroying the form that main holds, so a timer still pending
  // would go on drawing.
  PreviewTimer->stop();
  ListTimer->stop();
  event->accept();
}
