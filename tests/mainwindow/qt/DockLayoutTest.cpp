// The docking rules, the group box with its caption buttons and the radio
// clicks of the window's layout framework.
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include "mainwindow/qt/DockLayout.h"
#include "support/QtTestApplication.h"

namespace {

// A shown 300 x 200 container laid out.
struct TBox {
  QWidget Top;
  TBox() { Top.resize(300, 200); }
  // Showing and running the events lets pending layout requests arrive; activate then recalculates
  // at once if anything is still outstanding. Geometry is meaningful only after this call, so the
  // tests repeat it after each change.
  void Settle() {
    Top.show();
    QCoreApplication::processEvents();
    if (Top.layout()) Top.layout()->activate();
  }
};

// The controls are created in mixed order, so a layout that simply followed creation order would
// give other rectangles.
TEST(DockLayout, TopAndBottomFirstThenLeftAndRightThenTheRestEachInCreationOrder) {
  TBox box;
  TControlFactory b;
  TPanel *left = nullptr, *top1 = nullptr, *client = nullptr, *bottom = nullptr, *right = nullptr, *top2 = nullptr,
         *fixed = nullptr;
  // Created interleaved: the classes still go in their order.
  b.Panel(left, "Left", &box.Top, Left(40));
  b.Panel(top1, "Top1", &box.Top, Top(20));
  b.Panel(client, "Client", &box.Top, Client());
  b.Panel(bottom, "Bottom", &box.Top, Bottom(30));
  b.Panel(right, "Right", &box.Top, Right(50));
  b.Panel(top2, "Top2", &box.Top, Top(10));
  b.Panel(fixed, "Fixed", &box.Top, At(7, 8, 9, 10));
  box.Settle();
  EXPECT_EQ(top1->geometry(), QRect(0, 0, 300, 20));
  EXPECT_EQ(top2->geometry(), QRect(0, 20, 300, 10));
  EXPECT_EQ(bottom->geometry(), QRect(0, 170, 300, 30));
  // The tops use 20 + 10 and the bottom 30 of the 200 pixels, which leaves 140 from y = 30 for the
  // sides. The client gets the remaining width, 300 - 40 - 50 = 210. The fixed panel takes no
  // space from the others.
  EXPECT_EQ(left->geometry(), QRect(0, 30, 40, 140));
  EXPECT_EQ(right->geometry(), QRect(250, 30, 50, 140));
  EXPECT_EQ(client->geometry(), QRect(40, 30, 210, 140));
  EXPECT_EQ(fixed->geometry(), QRect(7, 8, 9, 10));
  EXPECT_EQ(fixed->objectName().toStdString(), "Fixed");

  // Hidden controls take no space; a new height moves what follows.
  top1->hide();
  SetControlHeight(top2, 25);
  box.Settle();
  EXPECT_EQ(top2->geometry(), QRect(0, 0, 300, 25));
  // With Top1 hidden only Top2's 25 pixels lie above: 200 - 25 - 30 = 145.
  EXPECT_EQ(left->geometry(), QRect(0, 25, 40, 145));
  EXPECT_EQ(client->geometry(), QRect(40, 25, 210, 145));
}

TEST(DockLayout, AGroupDocksBelowItsCaptionLineAndCarriesItsButtonsAtTheRight) {
  TBox box;
  TControlFactory b;
  TGroupBox* group = nullptr;
  TPanel* inner = nullptr;
  QPushButton *toggle = nullptr, *help = nullptr;
  std::vector<QObject*> created;
  // The hook must be set before the first control is made, or the group would be missing from the
  // list.
  b.Created = [&](QObject* o) { created.push_back(o); };
  b.Group(group, "Group", &box.Top, Top(100), "Caption");
  b.Toggle(toggle, "Toggle", group, "^");
  b.Help(help, "Help", group);
  b.Panel(inner, "Inner", group, Top(30));
  box.Settle();
  EXPECT_EQ(group->geometry(), QRect(0, 0, 300, 100));
  // Docking inside the group starts below the caption and leaves 2 pixels on either side: 300 - 4
  // = 296.
  EXPECT_EQ(inner->geometry(), QRect(2, kGroupCaptionHeight, 296, 30));
  // The buttons are 17 pixels wide and go from right to left in creation order, 3 pixels from the
  // edge: x = 280 for the first and 263 for the second.
  EXPECT_EQ(toggle->geometry(), QRect(300 - 3 - 17, 0, 17, 17));
  EXPECT_EQ(help->geometry(), QRect(300 - 3 - 34, 0, 17, 17));
  EXPECT_TRUE(toggle->font().bold());
  EXPECT_EQ(help->text().toStdString(), "?");
  EXPECT_EQ(created, (std::vector<QObject*>{group, toggle, help, inner}));
  // Folded, only the caption line is left.
  SetControlHeight(group, kGroupCaptionHeight);
  box.Settle();
  EXPECT_EQ(group->height(), 16);
}

TEST(DockLayout, AScrollBoxContentGrowsWithItsDockedControls) {
  TBox box;
  TControlFactory b;
  QScrollArea* scroll = nullptr;
  TPanel *a = nullptr, *c = nullptr;
  b.ScrollBox(scroll, "Scroll", &box.Top, Client());
  b.Panel(a, "A", scroll, Top(150));
  b.Panel(c, "C", scroll, Top(150));
  box.Settle();
  // The controls are given the scroll box as parent but end up in its content widget, the one that
  // grows.
  EXPECT_EQ(a->parentWidget(), scroll->widget());
  EXPECT_EQ(scroll->widget()->height(), 300);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  c->hide();
  box.Settle();
  // The content has a layout of its own besides the one Settle activates, so one more round of
  // events lets its new height come through.
  QCoreApplication::processEvents();
  // One panel of 150 is left, less than the 200 visible, so the content fills the box instead of
  // shrinking to 150.
  EXPECT_EQ(scroll->widget()->height(), 200);  // the box's own height
}

TEST(DockLayout, ASimulatedRadioClickSelectsClearsTheOthersAndRunsTheHandlers) {
  TBox box;
  TControlFactory b;
  QRadioButton *r1 = nullptr, *r2 = nullptr, *m1 = nullptr, *m2 = nullptr;
  TPanel *plain = nullptr, *manual = nullptr;
  b.Panel(plain, "Plain", &box.Top, Top(50));
  b.Panel(manual, "Manual", &box.Top, Top(50));
  b.Radio(r1, "R1", plain, Top(15), "one");
  b.Radio(r2, "R2", plain, Top(15), "two");
  b.Radio(m1, "M1", manual, Top(15), "one");
  b.Radio(m2, "M2", manual, Top(15), "two");
  // Takes these two out of Qt's automatic exclusion, which would not allow both to be ticked at
  // once.
  MakeManualRadioGroup({m1, m2});
  int clicks = 0;
  // Listens to clicked and not toggled, because a click on the button already selected changes no
  // state and must still count.
  QObject::connect(r2, &QAbstractButton::clicked, [&] { ++clicks; });
  ClickRadio(r1);
  ClickRadio(r2);
  EXPECT_FALSE(r1->isChecked());
  EXPECT_TRUE(r2->isChecked());
  ClickRadio(r2);  // a click on the selected one still reaches the handler
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(r2->isChecked());
  // Manual group: ticked together without a click, one again after a click.
  SetTicked(m1, true);
  SetTicked(m2, true);
  EXPECT_TRUE(m1->isChecked() && m2->isChecked());
  m1->click();
  EXPECT_TRUE(m1->isChecked());
  EXPECT_FALSE(m2->isChecked());
  // A second click must not untick the button, as a checkable button without exclusion would do by
  // itself.
  m1->click();
  EXPECT_TRUE(m1->isChecked());
  ClickRadio(m2);
  EXPECT_FALSE(m1->isChecked());
  EXPECT_TRUE(m2->isChecked());
  // A null button has to be accepted; the check is that the call returns.
  ClickRadio(nullptr);
}

}  // namespace
