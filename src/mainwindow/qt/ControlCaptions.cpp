/*
 * Finds the controls of the window by object name, reads and writes their captions, and shrinks
 * fonts so that captions fit. Writing and fitting are separate steps: WriteCaptionSet only changes
 * texts, and FitCaptions or FitControlCaption then sets the fonts. Two dynamic properties on the
 * controls carry the shared state. The first keeps the font that each fit starts from and marks
 * the control as watched for resizes, the second counts the progress scopes that make
 * WriteCaptionSet pass the control over.
 */
#include "mainwindow/qt/ControlCaptions.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>

#include "mainwindow/qt/MapGeneratorMain.h"
#include "platform/qt/FitCaption.h"

namespace {

// Dynamic properties of the controls: the font fitting starts from, and how
// many progress scopes hold the control.
constexpr char kBaseFontProperty[] = "kvoCaptionFont";
constexpr char kProgressProperty[] = "kvoProgressDepth";

// Climbs the parent chain because QTabWidget keeps its pages in an inner stacked widget, so a
// page's direct parent is not the tab widget. The climb starts above the page, and null comes back
// for a null page or one outside any tab widget.
QTabWidget* TabsOf(const QWidget* page) {
  for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs;
  return nullptr;
}

// Fits a control again whenever it is resized (its page laid out, a group
// unfolded), from its own font. The fit waits for the event loop: a group
// places its caption-line buttons in its own resize handling, after this
// filter has seen the event.
class TCaptionFitWatcher : public QObject {
 public:
  // Being a child of the control, the watcher is deleted with it.
  explicit TCaptionFitWatcher(QWidget* control) : QObject(control) { control->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // However many resizes arrive before the timer fires, they lead to one fit. The flag is
    // cleared ahead of the fit so that a later resize can queue the next one.
    if (watched == parent() && event->type() == QEvent::Resize && !pending_) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        FitControlCaption(static_cast<QWidget*>(parent()));
      });
    }
    return false;
  }

 private:
  bool pending_ = false;
};

// Records the font a control's fitting starts from and watches its resizes;
// once per control.
void AdoptForFitting(QWidget* control) {
  // The property doubles as the mark of adoption. A second pass would record a font that is
  // already reduced and install another watcher.
  if (control->property(kBaseFontProperty).isValid()) return;
  control->setProperty(kBaseFontProperty, control->font());
  new TCaptionFitWatcher(control);
}

}  // namespace

QObject* ControlNamed(const TMainForm& form, const char* name) {
  return form.Form ? form.Form->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
}

QString ShownCaption(const QObject* control, TCaptionTarget target) {
  if (!control) return {};
  // The tab text belongs to the tab widget, not to the page, so it is looked up by the page's
  // index.
  if (target == TCaptionTarget::TabPage) {
    const auto* page = qobject_cast<const QWidget*>(control);
    QTabWidget* tabs = TabsOf(page);
    return tabs ? tabs->tabText(tabs->indexOf(page)) : QString();
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(control)) return l->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(control)) return g->title();
  return {};
}

void SetShownCaption(QObject* control, TCaptionTarget target, const QString& text) {
  if (!control) return;
  if (target == TCaptionTarget::TabPage) {
    auto* page = qobject_cast<QWidget*>(control);
    if (QTabWidget* tabs = TabsOf(page)) tabs->setTabText(tabs->indexOf(page), text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
    b->setText(text);
  } else if (auto* l = qobject_cast<QLabel*>(control)) {
    l->setText(text);
  } else if (auto* g = qobject_cast<QGroupBox*>(control)) {
    g->setTitle(text);
  }
}

void WriteCaptionSet(TMainForm& form, TCaptionSet set, uint8_t lang) {
  if (lang >= kLanguageCount) return;
  for (const TCaptionRow& row : CaptionRows()) {
    if (row.Set != set) continue;
    // A row without a control in the window is skipped.
    QObject* control = ControlNamed(form, row.Control);
    if (control && !ShowsProgress(control))
      SetShownCaption(control, row.Target, QString::fromStdString(CaptionText(row, lang)));
  }
}

void FitCaptions(TMainForm& form) {
  if (!form.Form) return;
  std::vector<QWidget*> captioned;
  for (QWidget* w : form.Form->findChildren<QWidget*>())
    if (!w->objectName().isEmpty() &&
        (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)))
      captioned.push_back(w);
  // Every font is taken before any is changed: a group's font reaches its children.
  for (QWidget* w : captioned) AdoptForFitting(w);
  for (QWidget* w : captioned) FitControlCaption(w);
}

void FitControlCaption(QWidget* control) {
  AdoptForFitting(control);
  // Each fit goes back to the recorded font. Starting from the current one, a caption once shrunk
  // from 12 to 9 points could never grow again when the control widens.
  control->setFont(control->property(kBaseFontProperty).value<QFont>());
  if (auto* b = qobject_cast<QAbstractButton*>(control))
    FitCaption(b);
  else if (auto* l = qobject_cast<QLabel*>(control))
    FitCaption(l);
  else if (auto* g = qobject_cast<QGroupBox*>(control))
    FitCaption(g);
}

// ------------------------------------------------------------ progress

TProgressCaption::TProgressCaption(QWidget* control) : control_(control) {
  if (!control_) return;
  before_ = ShownCaption(control_, TCaptionTarget::Control);
  // A missing property reads as 0, so the first scope sets 1 and a nested one 2.
  control_->setProperty(kProgressProperty, control_->property(kProgressProperty).toInt() + 1);
}

TProgressCaption::~TProgressCaption() {
  // The QPointer is null when the control was deleted during the command.
  if (!control_) return;
  const int depth = control_->property(kProgressProperty).toInt() - 1;
  // Setting an invalid QVariant removes the dynamic property.
  control_->setProperty(kProgressProperty, depth > 0 ? QVariant(depth) : QVariant());
  if (depth > 0) return;
  // The language is read here, not in the constructor, so a switch made during the command takes
  // effect now.
  const std::optional<std::string> caption = CaptionOf(control_->objectName().toStdString(), Globals.Lang);
  SetShownCaption(control_, TCaptionTarget::Control, caption ? QString::fromStdString(*caption) : before_);
  if (caption) FitControlCaption(control_);
}

bool ShowsProgress(const QObject* control) {
  return control && control->property(kProgressProperty).toInt() > 0;
}
