/*
 * Places docked and fixed controls in their containers and builds the controls that go there. The
 * factory's methods create a widget, set its starting state and hand it to Place, which names it,
 * sizes it, adds it to the container's TDockLayout and reports it through Created. The layout
 * stores no sizes of its own: it reads the widgets' current heights and widths on each pass, so
 * SetControlHeight, SetControlWidth and ToggleGroup work by resizing the widget. Any such change
 * ends in invalidate, which also tells a surrounding scroll box to measure its content again.
 * Caption-line buttons and tab pages bypass Place and are positioned by their group or tab widget.
 */
#include "mainwindow/qt/DockLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <algorithm>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Tests isHidden and not isVisible: a control on a page that has not been shown yet is not
// visible, but it is not hidden either and must keep its space.
bool TakesSpace(const QLayoutItem* item) {
  const QWidget* w = item->widget();
  return w && !w->isHidden();
}

}  // namespace

// ---------------------------------------------------------------- TDockLayout

TDockLayout::TDockLayout(QWidget* container) : QLayout(container) {
  // Without a size constraint the container may become smaller than its content needs, as a folded
  // group does.
  setSizeConstraint(QLayout::SetNoConstraint);
  setSpacing(0);
  if (qobject_cast<QGroupBox*>(container)) {
    // The top margin keeps docked controls below the caption line; the 2 pixels on the other sides
    // leave room for the frame.
    setContentsMargins(2, kGroupCaptionHeight, 2, 2);
  } else {
    setContentsMargins(0, 0, 0, 0);
  }
}

// Deletes the layout items only; the widgets belong to their parent widget.
TDockLayout::~TDockLayout() {
  for (TEntry& e : entries_) delete e.Item;
}

void TDockLayout::AddControl(QWidget* control, TDock dock) {
  addChildWidget(control);
  entries_.push_back({new QWidgetItem(control), dock});
  // The layout does not place a fixed control; it hears of its moves.
  if (dock == TDock::None) control->installEventFilter(this);
  invalidate();
}

// Watches the fixed controls: their far edges count in Extent, so a move or resize makes the
// cached layout stale. The event itself goes on to the control.
bool TDockLayout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::Move) invalidate();
  return QLayout::eventFilter(watched, event);
}

// None is also the answer for a control this layout does not hold.
TDock TDockLayout::DockOf(const QWidget* control) const {
  for (const TEntry& e : entries_)
    if (e.Item->widget() == control) return e.Dock;
  return TDock::None;
}

// Qt's general way of adding an item, which the layout then owns. It counts as a fixed control,
// but its moves are not watched as they are after AddControl.
void TDockLayout::addItem(QLayoutItem* item) {
  entries_.push_back({item, TDock::None});
  invalidate();
}

int TDockLayout::count() const { return static_cast<int>(entries_.size()); }

// Null past the end is part of the QLayout contract: Qt's own loops over the items stop at it.
QLayoutItem* TDockLayout::itemAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return entries_[static_cast<size_t>(index)].Item;
}

// Ownership of the item passes to the caller, so it is not deleted here.
QLayoutItem* TDockLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = entries_[static_cast<size_t>(index)].Item;
  entries_.erase(entries_.begin() + index);
  invalidate();
  return item;
}

// Three passes cut the free rectangle down from its edges. In a plain container of 200 x 100 with
// Top(30), Left(50) and a client, the top control gets 0, 0, 200 x 30, the left one 0, 30, 50 x
// 70, and the client 50, 30, 150 x 70. Fixed controls are not touched.
void TDockLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  // A group box narrows the rectangle by its own frame and title; the
  // caption line and frame here are measured from its outer edge instead.
  const QRect outer = qobject_cast<QGroupBox*>(parentWidget()) ? parentWidget()->rect() : rect;
  const QMargins m = contentsMargins();
  int left = outer.left() + m.left(), top = outer.top() + m.top();
  // QRect's right() and bottom() name the last pixel inside, hence the + 1: a width of 200 from 0
  // has right() 199 and gives 200 here.
  int right = outer.right() - m.right() + 1, bottom = outer.bottom() - m.bottom() + 1;  // exclusive
  for (const TEntry& e : entries_) {
    if (!TakesSpace(e.Item) || (e.Dock != TDock::Top && e.Dock != TDock::Bottom)) continue;
    QWidget* w = e.Item->widget();
    const int h = w->height();
    if (e.Dock == TDock::Top) {
      w->setGeometry(left, top, std::max(0, right - left), h);
      top += h;
    } else {
      // The first control added to the bottom lies lowest, and later ones stack above it.
      w->setGeometry(left, bottom - h, std::max(0, right - left), h);
      bottom -= h;
    }
  }
  // Runs after the first pass so that side controls span only the height left between the top and
  // bottom ones, whatever order they were added in.
  for (const TEntry& e : entries_) {
    if (!TakesSpace(e.Item) || (e.Dock != TDock::Left && e.Dock != TDock::Right)) continue;
    QWidget* w = e.Item->widget();
    const int wd = w->width();
    if (e.Dock == TDock::Left) {
      w->setGeometry(left, top, wd, std::max(0, bottom - top));
      left += wd;
    } else {
      w->setGeometry(right - wd, top, wd, std::max(0, bottom - top));
      right -= wd;
    }
  }
  // Nothing is subtracted in this pass, so several visible clients would all get the same
  // rectangle.
  for (const TEntry& e : entries_) {
    if (!TakesSpace(e.Item) || e.Dock != TDock::Client) continue;
    e.Item->widget()->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
  }
}

// Docked sizes add up, while fixed controls count by the farthest edge. In a group, Top(30) and
// Bottom(20) need 50 + 16 + 2 = 68 pixels of height; a fixed control ending at 90 raises that to
// 90. Margins are not added to the fixed part, whose positions are already measured from the
// container's edge. A client adds nothing, since it takes whatever is left.
QSize TDockLayout::Extent() const {
  int docked_w = 0, docked_h = 0, fixed_w = 0, fixed_h = 0;
  for (const TEntry& e : entries_) {
    if (!TakesSpace(e.Item)) continue;
    const QWidget* w = e.Item->widget();
    switch (e.Dock) {
      case TDock::Top:
      case TDock::Bottom: docked_h += w->height(); break;
      case TDock::Left:
      case TDock::Right: docked_w += w->width(); break;
      case TDock::None:
        fixed_w = std::max(fixed_w, w->geometry().right() + 1);
        fixed_h = std::max(fixed_h, w->geometry().bottom() + 1);
        break;
      case TDock::Client: break;
    }
  }
  const QMargins m = contentsMargins();
  return {std::max(docked_w + m.left() + m.right(), fixed_w), std::max(docked_h + m.top() + m.bottom(), fixed_h)};
}

QSize TDockLayout::sizeHint() const { return Extent(); }
QSize TDockLayout::minimumSize() const { return Extent(); }

void TDockLayout::invalidate() {
  QLayout::invalidate();
  // The content of a scroll box: the box sizes it from its extent.
  QWidget* container = parentWidget();
  // The content's parent is the scroll area's viewport, so the scroll area itself is two levels
  // up. The comparison with box->widget() rules out other children of the viewport.
  if (container && container->parentWidget()) {
    if (auto* box = qobject_cast<QScrollArea*>(container->parentWidget()->parentWidget());
        box && box->widget() == container) {
      // Posted and not sent, so the box measures its content from the event loop, after the
      // current change is complete.
      QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
    }
  }
}

TDockLayout* DockLayoutOf(QWidget* container) {
  // TDockLayout has no Q_OBJECT, so qobject_cast could not tell it from other layouts.
  if (auto* layout = dynamic_cast<TDockLayout*>(container->layout())) return layout;
  return new TDockLayout(container);
}

QWidget* ContentOf(QWidget* container) {
  if (auto* box = qobject_cast<QScrollArea*>(container)) return box->widget();
  return container;
}

// A fixed height resizes the widget at once, and the container's next pass reads it back through
// height(). Negative values become 0.
void SetControlHeight(QWidget* control, int height) {
  if (control) control->setFixedHeight(std::max(0, height));
}

void SetControlWidth(QWidget* control, int width) {
  if (control) control->setFixedWidth(std::max(0, width));
}

void ToggleGroup(TGroupBox* group, int fullHeight) {
  if (!group) return;
  // Only an exact match counts as unfolded. With a fullHeight of 120, a group 120 high folds to
  // 16, and one at 16 or any other height goes to 120.
  const bool fold = group->height() == fullHeight;
  SetControlHeight(group, fold ? kGroupCaptionHeight : fullHeight);
  if (QPushButton* toggle = group->ToggleButton()) toggle->setText(fold ? "V" : "^");
}

// ------------------------------------------------------------------ TGroupBox

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void TGroupBox::SetToggleButton(QPushButton* button) {
  toggle_ = button;
  PlaceCaptionButtons();
}

void TGroupBox::SetHelpButton(QPushButton* button) {
  help_ = button;
  PlaceCaptionButtons();
}

void TGroupBox::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceCaptionButtons();
}

// Works from the right edge inwards: in a group 200 wide the toggle sits at x = 200 - 3 - 17 = 180
// and the help button at 163. Without a toggle the help button takes 180.
void TGroupBox::PlaceCaptionButtons() {
  int x = width() - 3 - kCaptionButtonSize;
  for (QPushButton* b : {toggle_, help_}) {
    if (!b) continue;
    b->setGeometry(x, 0, kCaptionButtonSize, kCaptionButtonSize);
    // The buttons are one pixel higher than the caption line, so they are raised above the docked
    // content that starts below it.
    b->raise();
    x -= kCaptionButtonSize;
  }
}

// --------------------------------------------------------------------- TPanel

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::SetText(const QString& text) {
  text_ = text;
  update();
}

void TPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (text_.isEmpty()) return;
  QPainter painter(this);
  painter.drawText(contentsRect(), Qt::AlignCenter, text_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // A press that is dragged off the panel before release is not a click. An empty OnClick must not
  // be called, as std::function would throw.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

// ------------------------------------------------------------ TControlFactory

template <class T>
T* TControlFactory::Place(T*& field, T* control, const char* name, QWidget* container, TPlace place) {
  // The field and the name are set first, so a Created handler can already rely on both.
  field = control;
  control->setObjectName(QString::fromLatin1(name));
  TDockLayout* layout = DockLayoutOf(ContentOf(container));
  switch (place.Dock) {
    case TDock::None:
      // A width or height of 0 or less asks for the control's natural size in that direction:
      // At(10, 20, 0, 25) keeps the adjusted width and makes it 25 high.
      if (place.W <= 0 || place.H <= 0) {
        control->adjustSize();
        control->setGeometry(place.X, place.Y, place.W > 0 ? place.W : control->width(),
                             place.H > 0 ? place.H : control->height());
      } else {
        control->setGeometry(place.X, place.Y, place.W, place.H);
      }
      break;
    // Only the height matters here, and only the width for the side docks; the layout works out
    // the rest.
    case TDock::Top:
    case TDock::Bottom: SetControlHeight(control, place.H); break;
    case TDock::Left:
    case TDock::Right: SetControlWidth(control, place.W); break;
    case TDock::Client: break;
  }
  layout->AddControl(control, place.Dock);
  // Called last, when the control has its size and its place in the layout.
  if (Created) Created(control);
  return control;
}

QPushButton* TControlFactory::Button(QPushButton*& field, const char* name, QWidget* container, TPlace place, const char* text) {
  return Place(field, new QPushButton(Utf8(text), ContentOf(container)), name, container, place);
}

QCheckBox* TControlFactory::Check(QCheckBox*& field, const char* name, QWidget* container, TPlace place, const char* text,
                                  bool ticked) {
  auto* c = new QCheckBox(Utf8(text), ContentOf(container));
  // Set before Place, so handlers that Created connects do not hear of the starting state. The
  // other factory methods prepare their controls in the same order.
  c->setChecked(ticked);
  return Place(field, c, name, container, place);
}

QRadioButton* TControlFactory::Radio(QRadioButton*& field, const char* name, QWidget* container, TPlace place, const char* text) {
  return Place(field, new QRadioButton(Utf8(text), ContentOf(container)), name, container, place);
}

QLabel* TControlFactory::Label(QLabel*& field, const char* name, QWidget* container, TPlace place, const char* text) {
  return Place(field, new QLabel(Utf8(text), ContentOf(container)), name, container, place);
}

QLineEdit* TControlFactory::Edit(QLineEdit*& field, const char* name, QWidget* container, TPlace place, const char* text) {
  return Place(field, new QLineEdit(Utf8(text), ContentOf(container)), name, container, place);
}

QScrollBar* TControlFactory::Bar(QScrollBar*& field, const char* name, QWidget* container, TPlace place, TRange range,
                                 Qt::Orientation orientation) {
  auto* bar = new QScrollBar(orientation, ContentOf(container));
  // The range must precede the value, because the bar clips a value to its current range: with
  // Qt's default maximum of 99, a position of 150 would end up as 99.
  bar->setRange(range.Min, range.Max);
  if (range.Page > 0) bar->setPageStep(range.Page);
  bar->setValue(range.Position);
  return Place(field, bar, name, container, place);
}

QComboBox* TControlFactory::Combo(QComboBox*& field, const char* name, QWidget* container, TPlace place,
                                  std::initializer_list<const char*> items, int index, bool editable) {
  auto* combo = new QComboBox(ContentOf(container));
  combo->setEditable(editable);
  for (const char* item : items) combo->addItem(Utf8(item));
  combo->setCurrentIndex(index);
  return Place(field, combo, name, container, place);
}

QListWidget* TControlFactory::ListBox(QListWidget*& field, const char* name, QWidget* container, TPlace place) {
  return Place(field, new QListWidget(ContentOf(container)), name, container, place);
}

QTreeWidget* TControlFactory::ListView(QTreeWidget*& field, const char* name, QWidget* container, TPlace place, bool header) {
  auto* view = new QTreeWidget(ContentOf(container));
  view->setColumnCount(1);
  view->setHeaderHidden(!header);
  view->setRootIsDecorated(false);
  return Place(field, view, name, container, place);
}

QTextBrowser* TControlFactory::RichEdit(QTextBrowser*& field, const char* name, QWidget* container, TPlace place) {
  auto* edit = new QTextBrowser(ContentOf(container));
  // A clicked link is not followed by the browser itself.
  edit->setOpenLinks(false);
  return Place(field, edit, name, container, place);
}

QPlainTextEdit* TControlFactory::Memo(QPlainTextEdit*& field, const char* name, QWidget* container, TPlace place, const char* text) {
  auto* memo = new QPlainTextEdit(Utf8(text), ContentOf(container));
  memo->setReadOnly(true);
  return Place(field, memo, name, container, place);
}

TPanel* TControlFactory::Panel(TPanel*& field, const char* name, QWidget* container, TPlace place, const char* text) {
  auto* panel = new TPanel(ContentOf(container));
  panel->SetText(Utf8(text));
  return Place(field, panel, name, container, place);
}

QScrollArea* TControlFactory::ScrollBox(QScrollArea*& field, const char* name, QWidget* container, TPlace place) {
  auto* box = new QScrollArea(ContentOf(container));
  box->setFrameShape(QFrame::NoFrame);
  // The content fills the viewport while there is room. Once its layout's minimum size, taken from
  // Extent, is larger than the viewport, scroll bars appear.
  box->setWidgetResizable(true);
  auto* content = new QWidget;
  box->setWidget(content);
  DockLayoutOf(content);
  return Place(field, box, name, container, place);
}

TGroupBox* TControlFactory::Group(TGroupBox*& field, const char* name, QWidget* container, TPlace place, const char* caption) {
  auto* group = new TGroupBox(Utf8(caption), ContentOf(container));
  DockLayoutOf(group);
  return Place(field, group, name, container, place);
}

namespace {
// The button is a child of the group but is not added to its layout, so it takes no space among
// the docked controls and PlaceCaptionButtons alone positions it.
QPushButton* CaptionButton(const char* name, TGroupBox* group, const char* text) {
  auto* b = new QPushButton(Utf8(text), group);
  b->setObjectName(QString::fromLatin1(name));
  QFont bold = b->font();
  bold.setBold(true);
  b->setFont(bold);
  b->setFixedSize(kCaptionButtonSize, kCaptionButtonSize);
  return b;
}
}  // namespace

QPushButton* TControlFactory::Toggle(QPushButton*& field, const char* name, TGroupBox* group, const char* text) {
  QPushButton* b = field = CaptionButton(name, group, text);
  group->SetToggleButton(b);
  if (Created) Created(b);
  return b;
}

QPushButton* TControlFactory::Help(QPushButton*& field, const char* name, TGroupBox* group) {
  QPushButton* b = field = CaptionButton(name, group, "?");
  group->SetHelpButton(b);
  if (Created) Created(b);
  return b;
}

TPaintBox* TControlFactory::PaintBox(TPaintBox*& field, const char* name, QWidget* container, TPlace place) {
  return Place(field, new TPaintBox(ContentOf(container)), name, container, place);
}

QTabWidget* TControlFactory::Tabs(QTabWidget*& field, const char* name, QWidget* container, TPlace place) {
  return Place(field, new QTabWidget(ContentOf(container)), name, container, place);
}

QWidget* TControlFactory::Page(QWidget*& field, const char* name, QTabWidget* tabs, const char* text) {
  // Built without a parent: addTab moves the page into the tab widget, which owns and sizes it
  // from then on.
  auto* page = field = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  tabs->addTab(page, Utf8(text));
  DockLayoutOf(page);
  if (Created) Created(page);
  return page;
}

// --------------------------------------------------------------- radio groups

void SetTicked(QAbstractButton* control, bool ticked) {
  // setChecked emits toggled but not clicked, so handlers connected to clicked stay silent.
  if (control) control->setChecked(ticked);
}

namespace {
// Clears the manually grouped radios beside radio (same container).
void ClearManualSiblings(QRadioButton* radio) {
  // Looks at direct children only, so radios in nested containers keep their state. Auto-exclusive
  // radios are left to Qt, which clears them itself.
  QWidget* parent = radio->parentWidget();
  if (!parent) return;
  for (QRadioButton* r : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (r != radio && !r->autoExclusive()) r->setChecked(false);
}
}  // namespace

void ClickRadio(QRadioButton* radio) {
  if (!radio) return;
  if (!radio->autoExclusive()) ClearManualSiblings(radio);
  radio->setChecked(true);
  // setChecked does not emit clicked, so the signal is emitted by hand to run the handlers.
  emit radio->clicked(true);
}

void MakeManualRadioGroup(const std::vector<QRadioButton*>& radios) {
  for (QRadioButton* r : radios) {
    if (!r) continue;
    r->setAutoExclusive(false);
    // Slots run in the order they were connected, so this must be connected before the handlers
    // that read the group's state.
    QObject::connect(r, &QAbstractButton::clicked, r, [r] {
      ClearManualSiblings(r);
      // Without auto-exclusion, clicking a radio that is already ticked would untick it; this
      // ticks it again so the group keeps a selection.
      r->setChecked(true);
    });
  }
}
