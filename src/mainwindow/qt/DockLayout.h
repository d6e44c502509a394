#pragma once
// The layout rules of kelvane's window and the factory that builds its
// controls from rows of a table.
//
// Docking: a control either sits at a fixed position in its container or is
// docked to one side of it (top, bottom, left, right) or fills what is left
// (client). The controls docked to the top or bottom are placed first, then
// those docked left or right, then the one that fills the rest; within each
// class they stack in the order they were added. Hidden controls take no
// space. A docked control keeps its own height (top, bottom) or width (left,
// right); SetControlHeight and SetControlWidth change it. A control at a
// fixed position may be moved or resized at any time: the container's extent
// (and the scroll range of a scroll box around it) follows.
//
// Group boxes carry a caption line, 16 pixels high; a collapsible group has a
// bold 17 x 17 toggle button ("V" folded, "^" unfolded) at the right end of
// that line and a bold "?" help button beside it. Folding sets the group's
// height to 16, so only the caption line shows.
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/qt/PaintBox.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

enum class TDock : uint8_t { None, Top, Bottom, Left, Right, Client };

// Height of a group box's caption line: a folded group is this high.
inline constexpr int kGroupCaptionHeight = 16;
// Side of the toggle and help buttons on a caption line.
inline constexpr int kCaptionButtonSize = 17;

class TDockLayout : public QLayout {
 public:
  explicit TDockLayout(QWidget* container);
  ~TDockLayout() override;

  void AddControl(QWidget* control, TDock dock);
  TDock DockOf(const QWidget* control) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void invalidate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TEntry {
    QLayoutItem* Item;
    TDock Dock;
  };
  // The size the visible controls need: the docked ones stacked, the fixed
  // ones by their far edges.
  QSize Extent() const;
  std::vector<TEntry> entries_;
};

// The dock layout of a container, created on first use (margins: a group
// box's caption line and frame; none elsewhere).
TDockLayout* DockLayoutOf(QWidget* container);
// The widget that holds a container's children: the content of a scroll box,
// the container itself otherwise.
QWidget* ContentOf(QWidget* container);

// Heights and widths of controls, also of docked ones; the container lays
// itself out again.
void SetControlHeight(QWidget* control, int height);
void SetControlWidth(QWidget* control, int width);

// A group box with a caption line; the toggle and help buttons, when the
// group has them, sit at the right end of that line.
class TGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit TGroupBox(const QString& caption, QWidget* parent = nullptr);
  void SetToggleButton(QPushButton* button);
  void SetHelpButton(QPushButton* button);
  QPushButton* ToggleButton() const { return toggle_; }
  QPushButton* HelpButton() const { return help_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceCaptionButtons();
  QPushButton* toggle_ = nullptr;
  QPushButton* help_ = nullptr;
};

// A panel: a plain container that may show a text and reports clicks.
class TPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TPanel(QWidget* parent = nullptr);
  void SetText(const QString& text);
  QString Text() const { return text_; }
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString text_;
};

// Where a control goes in its container.
struct TPlace {
  TDock Dock = TDock::None;
  int X = 0, Y = 0, W = 0, H = 0;
};
inline TPlace At(int x, int y, int w, int h) { return {TDock::None, x, y, w, h}; }
inline TPlace Top(int h) { return {TDock::Top, 0, 0, 0, h}; }
inline TPlace Bottom(int h) { return {TDock::Bottom, 0, 0, 0, h}; }
inline TPlace Left(int w) { return {TDock::Left, 0, 0, w, 0}; }
inline TPlace Right(int w) { return {TDock::Right, 0, 0, w, 0}; }
inline TPlace Client() { return {TDock::Client, 0, 0, 0, 0}; }

// Range, start position and page of a scroll bar (page 0: the bar's own).
struct TRange {
  int Min = 0, Max = 100, Position = 0, Page = 0;
};

// Builds controls row by row: each gets its name as object name, its text,
// its place in the container and (through Created) its slot in the window's
// list of controls, in creation order. Texts are UTF-8.
class TControlFactory {
 public:
  std::function<void(QObject*)> Created;

  // Each creates the control, stores it into field and returns it.
  QPushButton* Button(QPushButton*& field, const char* name, QWidget* container, TPlace place, const char* text);
  QCheckBox* Check(QCheckBox*& field, const char* name, QWidget* container, TPlace place, const char* text,
                   bool ticked = false);
  QRadioButton* Radio(QRadioButton*& field, const char* name, QWidget* container, TPlace place, const char* text);
  QLabel* Label(QLabel*& field, const char* name, QWidget* container, TPlace place, const char* text);
  QLineEdit* Edit(QLineEdit*& field, const char* name, QWidget* container, TPlace place, const char* text);
  QScrollBar* Bar(QScrollBar*& field, const char* name, QWidget* container, TPlace place, TRange range,
                  Qt::Orientation orientation = Qt::Horizontal);
  QComboBox* Combo(QComboBox*& field, const char* name, QWidget* container, TPlace place,
                   std::initializer_list<const char*> items, int index, bool editable);
  QListWidget* ListBox(QListWidget*& field, const char* name, QWidget* container, TPlace place);
  // A report view: one column, with or without its header.
  QTreeWidget* ListView(QTreeWidget*& field, const char* name, QWidget* container, TPlace place, bool header);
  QTextBrowser* RichEdit(QTextBrowser*& field, const char* name, QWidget* container, TPlace place);
  // A read-only multi-line text.
  QPlainTextEdit* Memo(QPlainTextEdit*& field, const char* name, QWidget* container, TPlace place,
                       const char* text);
  TPanel* Panel(TPanel*& field, const char* name, QWidget* container, TPlace place, const char* text = "");
  QScrollArea* ScrollBox(QScrollArea*& field, const char* name, QWidget* container, TPlace place);
  TGroupBox* Group(TGroupBox*& field, const char* name, QWidget* container, TPlace place, const char* caption);
  // The toggle ("V" or "^") and the help button of a group's caption line.
  QPushButton* Toggle(QPushButton*& field, const char* name, TGroupBox* group, const char* text);
  QPushButton* Help(QPushButton*& field, const char* name, TGroupBox* group);
  TPaintBox* PaintBox(TPaintBox*& field, const char* name, QWidget* container, TPlace place);
  QTabWidget* Tabs(QTabWidget*& field, const char* name, QWidget* container, TPlace place);
  // A page of a tab control, with its tab text.
  QWidget* Page(QWidget*& field, const char* name, QTabWidget* tabs, const char* text);

 private:
  template <class T>
  T* Place(T*& field, T* control, const char* name, QWidget* container, TPlace place);
};

// A row's first two arguments: the window object's field and its name.
#define KVO_CONTROL(form, field) (form).field, #field

// The click of a group's toggle: a group at its full height folds to its
// caption line and the toggle shows "V"; at any other height it unfolds to
// the full height and the toggle shows "^". Null is ignored.
void ToggleGroup(TGroupBox* group, int fullHeight);

// Ticks or clears a radio or check box without a click: no handler runs.
// Null is ignored.
void SetTicked(QAbstractButton* control, bool ticked);
// A simulated click of a radio: it becomes the selected member of its group
// (the radios of its container), the others are cleared, then the radio's
// click handlers run. Null is ignored.
void ClickRadio(QRadioButton* radio);
// Radios that may be ticked together (none auto-exclusive): a click selects
// the clicked one and clears the others before the handlers run.
void MakeManualRadioGroup(const std::vector<QRadioButton*>& radios);
