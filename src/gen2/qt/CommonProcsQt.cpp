/*
 * Moves a value into or out of a Qt control; blocking the control's signals for the length of the
 * call keeps the form from taking a value it set itself for a user's edit.
 */
#include "gen2/qt/CommonProcsQt.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

void SetBold(QAbstractButton* control, bool bold) {
  QFont font = control->font();
  if (font.bold() == bold) return;
  font.setBold(bold);
  control->setFont(font);
}

}  // namespace

bool CheckedBold(QAbstractButton* control) {
  if (!control) return false;
  const bool checked = control->isChecked();
  SetBold(control, checked);
  return checked;
}

void SetCheckedQuiet(QAbstractButton* control, bool state) {
  if (!control) return;
  // The blocker lives to the end of the function and then restores the earlier signal state.
  const QSignalBlocker blocker(control);
  control->setChecked(state);
  SetBold(control, state);
}

void SetTextQuiet(QLineEdit* control, const QString& text) {
  if (!control || control->text() == text) return;
  const QSignalBlocker blocker(control);
  control->setText(text);
}

void SetScrollPosQuiet(QAbstractSlider* control, int position) {
  if (!control || control->value() == position) return;
  const QSignalBlocker blocker(control);
  control->setValue(position);
}
