/*
 * Builds the main window, gives it its start values, joins control events to handler functions and
 * takes everything apart again. CreateMainForm runs in a fixed order: window object, shared
 * objects, dialogs and timers, pages, wiring, default clicks, then StartupDefaults. The wiring
 * helpers skip null controls, so wiring before the pages exist would silently do nothing. Handlers
 * are plain functions taking the TMainForm and the sender; the wrappers made here test Destroying
 * first, so they call no handler once FormDestroy has begun. TKelvaneWindow owns the TMainForm and
 * deletes the controls before it, because the wrappers hold its raw pointer.
 */
#include "mainwindow/qt/MapGeneratorMain.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "mainwindow/DefaultMapName.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "platform/FileUtils.h"
#include "platform/qt/ProgramFolder.h"
#include "platform/qt/QtInterfaces.h"

TMapGeneratorMainGlobals Globals;

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

// "description|pattern|description|pattern" as Qt's "description (pattern);;...".
QString QtFilter(const std::string& filter) {
  const QStringList parts = Utf8(filter).split('|');
  QStringList out;
  // Steps by pairs: "Maps|*.a;*.b|All|*" becomes "Maps (*.a *.b);;All (*)". A last description
  // without a pattern is dropped, and an empty filter gives an empty result.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return out.join(";;");
}

// A QObject child of the owner widget, so it is freed with the window's other children; the owner
// is also the parent of each dialog it opens.
class TQtFileDialog : public QObject, public IFileChooser {
 public:
  explicit TQtFileDialog(QWidget* owner) : QObject(owner), owner_(owner) {}
  std::string OpenFile(const std::string& folder, const std::string& filter) override {
    return ToStd(QFileDialog::getOpenFileName(owner_, QString(), Utf8(folder), QtFilter(filter)));
  }
  std::string SaveFile(const std::string& folder, const std::string& filter) override {
    return ToStd(QFileDialog::getSaveFileName(owner_, QString(), Utf8(folder), QtFilter(filter)));
  }
  std::string Choose(const TFileDialogState& state) override {
    // Folder ends with a separator or is empty, so plain joining gives a path: "maps/" and "a.wrl"
    // start the dialog at "maps/a.wrl". Taking the name part keeps a path in FileName from being
    // added to the folder.
    const QString start = Utf8(state.Folder + ExtractFileName(state.FileName));
    return ToStd(state.SaveMode ? QFileDialog::getSaveFileName(owner_, QString(), start, QtFilter(state.Filter))
                                : QFileDialog::getOpenFileName(owner_, QString(), start, QtFilter(state.Filter)));
  }

 private:
  QWidget* owner_;
};

class TQtFolderDialog : public QObject, public IFolderChooser {
 public:
  explicit TQtFolderDialog(QWidget* owner) : QObject(owner), owner_(owner) {}
  std::string ChooseFolder(const std::string& start) override {
    return ToStd(QFileDialog::getExistingDirectory(owner_, QString(), Utf8(start)));
  }

 private:
  QWidget* owner_;
};

// Keeps messages until the message loop runs: a modal box during
// construction would run the loop (and the timers) too early.
class THeldMessages : public IMessageSink {
 public:
  // The list belongs to the form, not to this sink, so the timer at the end of CreateMainForm can
  // take the messages out directly.
  explicit THeldMessages(std::vector<std::string>& held) : held_(held) {}
  void ShowMessage(const std::string& text) override { held_.push_back(text); }

 private:
  std::vector<std::string>& held_;
};

// Runs a handler for one kind of event of a control.
class TEventRelay : public QObject {
 public:
  // The relay becomes a child of the control it watches and is deleted with it, which is why
  // callers create it with new and keep no pointer.
  TEventRelay(QObject* control, QEvent::Type type, std::function<void()> run)
      : QObject(control), type_(type), run_(std::move(run)) {
    control->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == type_) run_();
    // False lets the event go on to the control; the handler has already run by then, before the
    // control acts on the event.
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> run_;
};

// The window-level objects: timers with their intervals, in creation order.
struct TTimerRow {
  // A pointer to member, so that NewTimer can fill the right TMainForm field from a table row.
  // Interval is in milliseconds.
  QTimer* TMainForm::*Field;
  const char* Name;
  int Interval;
  bool Periodic;
};

// Makes a timer without starting it; TMainForm::StartTimer does that on request. A row that is not
// periodic gives a single-shot timer, which ticks once for each start.
QTimer* NewTimer(TMainForm& form, const TTimerRow& row) {
  auto* timer = new QTimer(form.Form);
  timer->setObjectName(row.Name);
  timer->setInterval(row.Interval);
  timer->setSingleShot(!row.Periodic);
  // Qt's default coarse timers may stray from their interval; the periodic rows run at 1 and 10 ms
  // and ask for millisecond accuracy.
  if (row.Periodic) timer->setTimerType(Qt::PreciseTimer);
  form.*(row.Field) = timer;
  form.Controls.push_back(timer);
  TMainForm* f = &form;
  // All timers share the one TimerTick, which gets the timer as sender to tell them apart. With
  // the timer as context object, the connection ends when it is deleted.
  QObject::connect(timer, &QTimer::timeout, timer, [f, timer] {
    if (f->Destroying) return;
    TimerTick(*f, timer);
  });
  return timer;
}

// Only the first handled items get the handler; the rest merely close the menu. TilesetPopup
// passes four items and 3, so its last one, "Cancel", has no action. An item added in the middle
// therefore needs a higher count.
QMenu* NewPopup(TMainForm& form, QMenu* TMainForm::*field, const char* name,
                std::initializer_list<const char*> items, int handled, TClickHandler handler) {
  auto* menu = new QMenu(form.Form);
  menu->setObjectName(name);
  TMainForm* f = &form;
  int i = 0;
  for (const char* item : items) {
    QAction* action = menu->addAction(QString::fromUtf8(item));
    if (i++ < handled)
      QObject::connect(action, &QAction::triggered, action, [f, action, handler] {
        if (!f->Destroying) handler(*f, action);
      });
  }
  form.*field = menu;
  form.Controls.push_back(menu);
  return menu;
}

// The timers are split into three tables because dialogs and menus are created between them, and
// this order is the order of form.Controls. Moving a row to another table changes that list.
void CreateWindowObjects(TMainForm& f, const TMainFormEnvironment& env) {
  constexpr TTimerRow kTimersA[] = {{&TMainForm::PreviewRegenTimer, "PreviewRegenTimer", 100, false},
                                    {&TMainForm::MapViewTimer, "MapViewTimer", 100, false}};
  constexpr TTimerRow kTimersB[] = {{&TMainForm::PictureRepaintTimer, "PictureRepaintTimer", 10, false},
                                    {&TMainForm::StrokeSettleTimer, "StrokeSettleTimer", 500, false},
                                    {&TMainForm::ResizeTimer, "ResizeTimer", 200, false}};
  constexpr TTimerRow kTimersC[] = {{&TMainForm::PreviewDrawTimer, "PreviewDrawTimer", 200, false},
                                    {&TMainForm::Render3DTimer, "Render3DTimer", 10, false},
                                    {&TMainForm::FpsFrameTimer, "FpsFrameTimer", 1, true},
                                    {&TMainForm::FpsClockTimer, "FpsClockTimer", 10, true},
                                    {&TMainForm::GeneratorWaitTimer, "GeneratorWaitTimer", 100, false}};

  auto* folderDialog = new TQtFolderDialog(f.Form);
  folderDialog->setObjectName("FolderDialog");
  f.Controls.push_back(folderDialog);
  // A chooser from the environment takes over the field, but the Qt dialog is still created and
  // listed, so Controls has the same entries either way.
  f.FolderDialog = env.FolderDialog ? env.FolderDialog : folderDialog;

  NewPopup(f, &TMainForm::TilesetPopup, "TilesetPopup",
           {"Добавить(Add) Empty Tileset", "Убрать(Delete) Selected Tileset", "LoadPalitreFromCurKvoMap", "Cancel"},
           3, TilesetMenuItem);
  for (const TTimerRow& row : kTimersA) NewTimer(f, row);

  auto* fileDialog = new TQtFileDialog(f.Form);
  fileDialog->setObjectName("FileDialog");
  f.Controls.push_back(fileDialog);
  f.FileDialog = env.FileDialog ? env.FileDialog : fileDialog;

  for (const TTimerRow& row : kTimersB) NewTimer(f, row);
  QMenu* filePopup = NewPopup(f, &TMainForm::FilePopup, "FilePopup", {"Удалить файл", "Cancel"}, 1, FileMenuItem);
  TMainForm* form = &f;
  // Opening the menu counts as a click on it: ControlClick runs before the menu is visible, with
  // the menu itself as sender.
  QObject::connect(filePopup, &QMenu::aboutToShow, filePopup, [form, filePopup] {
    if (form->Destroying) return;
    ControlClick(*form, filePopup);
  });
  for (const TTimerRow& row : kTimersC) NewTimer(f, row);
}

// The radios selected by a simulated click during construction, in order.
constexpr QRadioButton* TMainForm::*kDefaultRadios[] = {
    &TMainForm::MirrorOffRadio,       &TMainForm::DecreaseNoneRadio,      &TMainForm::PreviewJpgRadio,
    &TMainForm::LangRussianRadio,     &TMainForm::VertexOptNoneRadio,     &TMainForm::ReliefRandomRadio,
    &TMainForm::TextureLargeRadio,    &TMainForm::FormatKvoRadio,         &TMainForm::PickWaterRadio,
    &TMainForm::PassLandRadio,        &TMainForm::RoughnessBeachRadio,    &TMainForm::PaintLandRadio,
    &TMainForm::TemplateIronCrossRadio, &TMainForm::BeachHighRadio,       &TMainForm::BrushContinuousRadio,
};

// Start heights of the collapsible groups.
struct THeightRow {
  TGroupBox* TMainForm::*Group;
  int Height;
};
constexpr THeightRow kStartHeights[] = {
    {&TMainForm::PictureGroup, 16},         {&TMainForm::TemplateGroup, 149},
    {&TMainForm::PhotoMapGroup, 16},        {&TMainForm::MapNameGroup, 61},
    {&TMainForm::JtOptionsGroup, 16},       {&TMainForm::BeachQualityGroup, 16},
    {&TMainForm::ObstaclesGroup, 16},       {&TMainForm::GenTilesetGroup, 16},
    {&TMainForm::RoughnessGroup, 16},       {&TMainForm::SpriteEditorGroup, 16},
    {&TMainForm::Preview3DGroup, 206},      {&TMainForm::SpriteGenGroup, 16},
    {&TMainForm::PreviewFileGroup, 91},     {&TMainForm::PaletteStatGroup, 16},
    {&TMainForm::TilesetManagerGroup, 16},  {&TMainForm::ObstacleEditorGroup, 16},
    {&TMainForm::ManualPaintGroup, 183},    {&TMainForm::MinimapOutGroup, 84},
    {&TMainForm::MirrorGroup, 210},         {&TMainForm::CellsOutGroup, 69},
    {&TMainForm::EffectsGroup, 38},         {&TMainForm::PassOutGroup, 51},
    {&TMainForm::MapTextGroup, 79},         {&TMainForm::SpritesOutGroup, 205},
    {&TMainForm::CfgOutGroup, 53},          {&TMainForm::PaletteOutGroup, 52},
};

// Accepts null, so a group whose page was not built is skipped.
void SetHidden(QWidget* w, bool hidden) {
  if (w) w->setHidden(hidden);
}

}  // namespace

// ------------------------------------------------------------------ globals

void InitializeMapGeneratorMain() {
  // Resets field by field because the struct cannot be assigned: its atomic member has no copy
  // assignment. A new global needs its own line here. The shared objects and bitmaps are not
  // touched; FormDestroy releases those.
  Globals.MainForm = nullptr;
  Globals.StartDir.clear();
  Globals.MapListDir.clear();
  Globals.MapViewOffsetX = Globals.MapViewOffsetY = Globals.MapViewLastX = Globals.MapViewLastY = 0;
  Globals.ObstacleMouseX = Globals.ObstacleMouseY = 0;
  Globals.Lang = 1;
  Globals.PictureOffsetX = Globals.PictureOffsetY = Globals.PictureLastX = Globals.PictureLastY = 0;
  Globals.SavedJtGraphicQuality = Globals.SavedJtWaterAnimation = Globals.SavedJtAnimationQuality = 0;
  Globals.LastParamPosition.clear();
  Globals.CompareFile1.clear();
  Globals.CompareFile2.clear();
  Globals.Fps = TFpsTest{};
  Globals.OptimizeAbort = false;
  // Released before the record is overwritten, so the release still sees the old device, mesh and
  // textures.
  Release3D(Globals.Preview3D);
  Globals.Preview3D = T3DPreview{};
}

// ------------------------------------------------------------ TMainForm

std::vector<QTimer*> TMainForm::Timers() const {
  // FormDestroy stops exactly the timers listed here, so a new timer field must be added too.
  // Entries are null until CreateWindowObjects has run, and callers have to test for that.
  return {PreviewRegenTimer, MapViewTimer,  PictureRepaintTimer, StrokeSettleTimer, ResizeTimer,
          PreviewDrawTimer,  Render3DTimer, FpsFrameTimer,       FpsClockTimer,     GeneratorWaitTimer};
}

void TMainForm::StartTimer(QTimer* timer) {
  // Calling start on a running QTimer would begin its interval again. With this test a second
  // request 60 ms into a 100 ms wait still ticks at 100 ms, so a stream of requests cannot put the
  // tick off for ever.
  if (timer && !timer->isActive()) timer->start();
}

TControlFactory MakeControlFactory(TMainForm& form) {
  TControlFactory factory;
  TMainForm* f = &form;
  // Keeps a pointer to the form, so the factory must not be used after the form is deleted.
  factory.Created = [f](QObject* control) { f->Controls.push_back(control); };
  return factory;
}

// ------------------------------------------------------------ TKelvaneWindow

TKelvaneWindow::TKelvaneWindow(QWidget* parent) : QWidget(parent) {}

// With no form adopted there is nothing to shut down. Otherwise FormDestroy goes first: it sets
// Destroying, which keeps the handlers quiet while the controls are deleted.
TKelvaneWindow::~TKelvaneWindow() {
  if (!form_) return;
  FormDestroy(*form_);
  // The controls go before the window object: their last events find it.
  const QObjectList children = this->children();
  // Works on a copy of the child list, since each deleted child removes itself from the window's
  // live list.
  qDeleteAll(children);
  // Cleared only when it still names this form; a window created later has already put its own
  // form there.
  if (Globals.MainForm == form_) Globals.MainForm = nullptr;
  delete form_;
}

void TKelvaneWindow::Adopt(TMainForm* form) { form_ = form; }

void TKelvaneWindow::closeEvent(QCloseEvent* event) {
  // While a command runs, the event is ignored and the window stays open. The CloseWindow hook set
  // in CreateMainForm posts another close, which comes through here again.
  if (form_ && form_->Busy.DeferClose()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TKelvaneWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the window is shown, so the once-only part is left to the flag
  // in FormShowOnce.
  if (form_ && !form_->Destroying) FormShowOnce(*form_);
}

void TKelvaneWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (form_ && !form_->Destroying) FormPaintFlag(*form_);
}

void TKelvaneWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window passes itself as the sender. changeEvent sends maximise, minimise and restore down
  // the same route. Sizes set before Adopt do not get here, as form_ is still null.
  if (form_ && !form_->Destroying) ControlClick(*form_, this);
}

void TKelvaneWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && form_ && !form_->Destroying) ControlClick(*form_, this);
}

bool TKelvaneWindow::eventFilter(QObject* watched, QEvent* event) {
  // The tabs cover the whole client area: their paint is the window's.
  if (form_ && watched == form_->MainTabs && event->type() == QEvent::Paint && !form_->Destroying)
    FormPaintFlag(*form_);
  // The filter only watches: the base result lets the paint continue to the tabs.
  return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------- construction

void CreateMainForm(TMainForm*& target, QWidget* parent, const TMainFormEnvironment& env) {
  // main has already reset the globals; this serves callers that come straight here. While another
  // window's form is registered, the globals are left as they are.
  if (!Globals.MainForm) InitializeMapGeneratorMain();
  // 1. The window object, stored before any control exists.
  auto* form = new TMainForm;
  target = form;
  Globals.MainForm = form;
  form->Today = env.Today.isValid() ? env.Today : QDate::currentDate();
  form->DeviceFactory = Default3DDeviceFactory(*form);
  // heldSink_ owns the holder and Messages only points to it. Whatever construction reports from
  // here on is collected in heldMessages_.
  form->Messages = (form->heldSink_ = std::make_unique<THeldMessages>(form->heldMessages_)).get();
  // 2. The top-level window.
  auto* window = new TKelvaneWindow(parent);
  form->Form = window;
  window->setWindowTitle("K.V.O. map generator by Quillarn");
  window->move(610, 218);
  window->resize(661, 534);

  // 3. Program folder and the first shared objects.
  FormCreateInit(*form, env.ProgramDir.empty() ? ProgramFolder() : env.ProgramDir);

  // 4. The main window owns the window object; font 12 pixels.
  window->setAttribute(Qt::WA_DeleteOnClose);
  QFont font;
  font.setFamilies({"MS Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
  // A size in pixels does not follow the screen's DPI setting, in keeping with the window size
  // above, which is in pixels too.
  font.setPixelSize(12);
  window->setFont(font);
  if (env.Messages) {
    // Stored aside only: Messages keeps pointing to the holder until the timer at the end of
    // construction switches it over.
    form->realMessages_ = env.Messages;
  } else {
    form->ownMessages_ = std::make_unique<TQtMessageSink>(window);
    form->realMessages_ = form->ownMessages_.get();
  }
  if (env.Questions) {
    // Unlike messages, questions are not held back; one asked during construction would go to this
    // object at once.
    form->Questions = env.Questions;
  } else {
    form->ownQuestions_ = std::make_unique<TQtQuestion>(window);
    form->Questions = form->ownQuestions_.get();
  }

  // 5. Window events.
  window->Adopt(form);
  // The window may be deleted before the command ends or before the posted close runs, so the hook
  // holds a QPointer and tests it. The zero timer makes the close start from the event loop, not
  // from inside the command's own calls.
  QPointer<TKelvaneWindow> closing(window);
  form->Busy.CloseWindow = [closing] {
    if (closing) QTimer::singleShot(0, closing, [closing] { closing->close(); });
  };
  // Option clicks refused while a long command ran reach the generator now.
  form->Busy.Finished = [form](TSharedObjects refused) {
    // refused is a set of bits naming the shared objects whose clicks were turned away; only the
    // generator's bit matters here. The controls already show the new choice, so the options are
    // read from them again and a new preview is requested.
    if (!(refused & kGenerator) || form->Destroying) return;
    if (TMapGenerator* gen = IdleGenerator()) {
      ApplyGeneratorOptions(*form, *gen);
      TMainForm::StartTimer(form->PreviewRegenTimer);
    }
  };

  // 6. Dialogs, popup menus and timers.
  CreateWindowObjects(*form, env);

  // 7. Pages and controls.
  CreateMainTabs(*form);
  CreateGreetingsPage(*form);
  CreateGeneratorPage(*form);
  CreateOtherPages(*form);
  // Sends the tabs' events through TKelvaneWindow::eventFilter first, which needs their paints.
  if (form->MainTabs) form->MainTabs->installEventFilter(window);

  // 8. Events, and the default radios selected by a simulated click.
  WireGreetingsAndGeneratorPages(*form);
  WireOtherPages(*form);
  // Done after the wiring, so that each default also runs its handler and does not merely look
  // selected.
  for (QRadioButton* TMainForm::*radio : kDefaultRadios) ClickRadio(form->*radio);

  // 9. The show events of main pages 1 to 4.
  if (form->MainTabs) {
    QTabWidget* tabs = form->MainTabs;
    // Index 0 is the greetings page, 5 the comparison page and -1 means no page; none of them has
    // show work. Connected after the pages are created, so building the tabs triggers nothing.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [form, tabs](int index) {
      if (form->Destroying || index < 1 || index > 4) return;
      PageShow(*form, tabs->widget(index));
    });
  }

  // 10. Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window->move(screen->availableGeometry().center() - window->rect().center());

  // 11.
  StartupDefaults(*form);

  // Messages of construction are shown once the message loop runs.
  QTimer::singleShot(0, window, [form] {
    // The sink is switched before the first box opens, because a modal box runs the event loop and
    // new messages may arrive meanwhile. Taking the list out by swap keeps it from changing during
    // the loop. With the window as context, nothing runs if it is gone by then.
    form->Messages = form->realMessages_;
    std::vector<std::string> held;
    held.swap(form->heldMessages_);
    for (const std::string& text : held) form->Messages->ShowMessage(text);
  });
}

void FormCreateInit(TMainForm& form, const std::string& programDir) {
  form.MapTextCleared = 0;
  // The separator lets file names be appended directly, as FirstFreeRandomName and FormDestroy
  // rely on: "/apps/kelvane" becomes "/apps/kelvane/".
  Globals.StartDir = IncludeTrailingSeparator(programDir);
  Globals.MapListDir = Globals.StartDir;
  Globals.SpriteGenerator = NewSpriteGenerator();  // the first shared generator, with the empty map
  Globals.CurMap = NewKvoMap();
  Globals.CurWRX = NewWRXMap();
  Globals.LoadedPictureBitmap.reset();
  Globals.MapViewBitmap.reset();
  form.FormPainted = 0;
}

// Needs the pages built and wired: many controls are used below without a null test. Messages
// raised here still go to the holder and appear after construction.
void StartupDefaults(TMainForm& f) {
  // 1.
  f.FirstShowDone = 0;
  f.PassOverlay.reset();
  Globals.Lang = 1;
  Globals.SpriteEditorBitmap.reset();
  f.MapViewScale = 4;
  // 2. Start heights; the hidden groups.
  for (const THeightRow& row : kStartHeights) SetControlHeight(f.*(row.Group), row.Height);
  SetHidden(f.JtOptionsGroup, true);
  SetHidden(f.WrxAttachGroup, true);
  SetControlHeight(f.AttachedFilesGroup, 113);
  SetHidden(f.AttachedFilesGroup, true);
  SetControlHeight(f.WrxMapInfoGroup, 53);
  SetHidden(f.WrxMapInfoGroup, true);
  SetControlHeight(f.WrxExtractGroup, 100);
  SetHidden(f.WrxExtractGroup, true);
  // 3.
  Globals.SavedJtGraphicQuality = f.JtHighQualityCheck->isChecked() ? 1 : 0;
  // These three are read before the CheckForJT command further down runs, so they keep the states
  // the boxes had until then.
  Globals.SavedJtWaterAnimation = f.JtWaterAnimationCheck->isChecked() ? 1 : 0;
  Globals.SavedJtAnimationQuality = f.JtHqAnimationCheck->isChecked() ? 1 : 0;
  // 4., 5. The tilesets of the program folder; the final shared sprite generator.
  Globals.Tilesets = NewTilesetCollection(Globals.StartDir, f.Messages);
  // Replaces the generator made in FormCreateInit, now that the tilesets are loaded.
  Globals.SpriteGenerator = NewSpriteGenerator();
  // 6. The converter's file list.
  if (f.MapDirPathPanel) ControlClick(f, f.MapDirPathPanel);
  // 7. The generator with the window's settings and options.
  Globals.Generator = NewMapGenerator();
  // The order matters: options and settings must be in the generator before PrepareShapes works
  // with them, and the hand-back reads the settings record afterwards, when it holds what the
  // generator returned.
  ApplyGeneratorOptions(f, *Globals.Generator);
  FillGeneratorSettings(f, Globals.Generator->Settings);
  // An empty result means success. A failure text is only reported; start-up carries on.
  if (std::string failed = PrepareShapes(*Globals.Generator, f.Messages); !failed.empty()) f.Messages->ShowMessage(failed);
  ApplyGeneratorHandBack(f, Globals.Generator->Settings);
  // 8.
  f.MapNameEdit->setText(Utf8(FirstFreeRandomName(Globals.StartDir, ".wrl")));
  // 9.
  SetTicked(f.JtOwnWaterCheck, true);
  // The box is ticked first, so the command sees it ticked.
  DoCommand(f, "CheckForJT");
  // 10.
  Globals.Lang = 1;
  // Lang is set just before, so the command starts from 1 whatever the steps above did to it.
  DoCommand(f, "ENGRUS");
  // 11.
  f.LangSlangRadio->show();
  // 12.
  f.MainTabs->setCurrentIndex(0);
  f.GenTabs->setCurrentIndex(0);
  // 13. The thirteenth: the pentagram ticked beside Iron Cross.
  if (f.Today.day() == 13) SetTicked(f.TemplatePentagramRadio, true);
  // 14.
  Globals.LastParamPosition.clear();
}

void FormShowOnce(TMainForm& form) {
  // A resize to the same size sends no event, so the height drops by one pixel, from 534 to 533 at
  // the start size, to make resizeEvent run and lay the window out once.
  if (form.FirstShowDone == 0) form.Form->resize(form.Form->width(), form.Form->height() - 1);
  form.FirstShowDone = 1;
}

void FormPaintFlag(TMainForm& form) { form.FormPainted = 1; }

// Handlers are shut off first, then the timers, then the objects are freed. It runs from the
// window's destructor while the controls still exist.
void FormDestroy(TMainForm& form) {
  form.Destroying = true;
  // No tick may reach the objects freed below.
  for (QTimer* timer : form.Timers())
    if (timer) timer->stop();
  Globals.SpriteEditorBitmap.reset();
  Globals.LoadedPictureBitmap.reset();
  Globals.SpriteSheetCache.reset();
  form.PassOverlay.reset();
  Globals.MapViewBitmap.reset();
  Globals.Generator.reset();
  // The device and its view go while the preview box still exists.
  Globals.Preview3D.D3DActive = 0;
  // D3DActive is cleared first, so anything that looks at the record during the release finds the
  // preview off.
  Release3D(Globals.Preview3D);
  Globals.CurWRX.reset();
  Globals.CurMap.reset();
  form.FolderListing.reset();
  Globals.Tilesets.reset();
  Globals.SpriteGenerator.reset();
  Globals.PictureLoader.reset();
  // StartDir must still be set here; it is not among the things released above.
  DeleteFileIfExists(Globals.StartDir + kGenCacheFileName);
}

// Returns "" both for a cancelled dialog and when there is no dialog. In either case the state
// keeps its old folder and name.
std::string ExecuteFileDialog(TMainForm& form) {
  if (!form.FileDialog) return "";
  TFileDialogState& state = form.FileDialogState;
  const std::string chosen = form.FileDialog->Choose(state);
  if (chosen.empty()) return "";
  // The next use opens where this one ended: "/maps/a.wrl" leaves "/maps/" as the folder and
  // "a.wrl" as the proposed name.
  state.Folder = ExtractFilePath(chosen);
  state.FileName = ExtractFileName(chosen);
  return chosen;
}

// ------------------------------------------------------------------ wiring

TMouseArgs MouseArgsOf(const QMouseEvent* event) {
  // Copies the values out of the event, so a handler never holds the event itself. The position is
  // relative to the widget that got it and is rounded to whole pixels: 12.6 becomes 13.
  TMouseArgs args;
  const QPoint p = event->position().toPoint();
  args.X = p.x();
  args.Y = p.y();
  args.Button = event->button();
  args.Buttons = event->buttons();
  args.Modifiers = event->modifiers();
  return args;
}

namespace {
// The handler's call for one sender; nothing once the window is going.
std::function<void()> ClickRun(TMainForm& form, QObject* sender, TClickHandler handler) {
  TMainForm* f = &form;
  // Takes no arguments, which lets one wrapper fit signals with different parameters; Qt drops the
  // values a slot does not accept. Handlers must read the new state from the sender.
  return [f, sender, handler] {
    if (!f->Destroying) handler(*f, sender);
  };
}
}  // namespace

// The first matching kind decides the event. A control that is no button, item view or TPanel gets
// no handler, and nothing reports it.
void OnClick(TMainForm& form, QObject* control, TClickHandler handler) {
  if (!control) return;
  auto run = ClickRun(form, control, handler);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // clicked comes from the user or from click(), not from setChecked, so code can change a tick
    // without running the handler.
    QObject::connect(button, &QAbstractButton::clicked, button, run);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    QObject::connect(view, &QAbstractItemView::clicked, view, run);
  } else if (auto* panel = dynamic_cast<TPanel*>(control)) {
    // A panel has room for one handler: a second call replaces the first, whereas a second connect
    // above would make both run.
    panel->OnClick = run;
  }
}

void OnScroll(TMainForm& form, QScrollBar* bar, TClickHandler handler) {
  if (bar) QObject::connect(bar, &QScrollBar::valueChanged, bar, ClickRun(form, bar, handler));
}

void OnTextChange(TMainForm& form, QLineEdit* edit, TClickHandler handler) {
  // textChanged follows setText as well as typing, so a handler that sets the same edit's text is
  // entered again when the text differs. OnTextEdited avoids that.
  if (edit) QObject::connect(edit, &QLineEdit::textChanged, edit, ClickRun(form, edit, handler));
}

void OnFocus(TMainForm& form, QLineEdit* edit, TClickHandler handler) {
  // QLineEdit has no signal for gaining focus, hence the relay. Each call adds another one, and
  // all of them run.
  if (edit) new TEventRelay(edit, QEvent::FocusIn, ClickRun(form, edit, handler));
}

void OnKeyUp(TMainForm& form, QLineEdit* edit, TClickHandler handler) {
  // On release the typed character is already in the text, as it was inserted on the key press.
  if (edit) new TEventRelay(edit, QEvent::KeyRelease, ClickRun(form, edit, handler));
}

void OnTextEdited(TMainForm& form, QLineEdit* edit, TClickHandler handler) {
  if (edit) QObject::connect(edit, &QLineEdit::textEdited, edit, ClickRun(form, edit, handler));
}

void OnSelectionChange(TMainForm& form, QListWidget* list, TClickHandler handler) {
  // Also sent when code moves the current row, with -1 once the list is emptied; ShowItems blocks
  // signals for that reason.
  if (list) QObject::connect(list, &QListWidget::currentRowChanged, list, ClickRun(form, list, handler));
}

void OnPaint(TMainForm& form, TPaintBox* box, TPaintHandler handler) {
  if (!box) return;
  TMainForm* f = &form;
  // The rectangle to repaint is not passed on, so handlers draw without knowing which part
  // changed.
  box->OnPaint = [f, box, handler](QPainter& painter, const QRect&) {
    if (f->Destroying) return;
    handler(*f, box, painter);
  };
}

namespace {
// Shared by the four mouse helpers below. Each stores the result in a single slot of the box, so
// wiring the same event again replaces the earlier handler.
std::function<void(QMouseEvent*)> MouseRun(TMainForm& form, TPaintBox* box, TMouseHandler handler) {
  TMainForm* f = &form;
  return [f, box, handler](QMouseEvent* event) {
    if (f->Destroying) return;
    handler(*f, box, MouseArgsOf(event));
  };
}
}  // namespace

void OnMouseDown(TMainForm& form, TPaintBox* box, TMouseHandler handler) {
  if (box) box->OnMousePress = MouseRun(form, box, handler);
}
void OnMouseMove(TMainForm& form, TPaintBox* box, TMouseHandler handler) {
  if (box) box->OnMouseMove = MouseRun(form, box, handler);
}
void OnMouseUp(TMainForm& form, TPaintBox* box, TMouseHandler handler) {
  if (box) box->OnMouseRelease = MouseRun(form, box, handler);
}
void OnDoubleClick(TMainForm& form, TPaintBox* box, TMouseHandler handler) {
  if (box) box->OnDoubleClick = MouseRun(form, box, handler);
}
