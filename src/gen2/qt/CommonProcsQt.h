#pragma once
// Setting dorwick's controls from its settings without firing the controls'
// own events, and reading check states.
#include <QString>

class QAbstractButton;
class QAbstractSlider;
class QLineEdit;

// The check state of a check box or radio button; its font becomes bold when
// checked and normal when not. Null gives false.
bool CheckedBold(QAbstractButton* control);
// Sets the check state and the matching font with the control's signals
// blocked meanwhile. Null is ignored.
void SetCheckedQuiet(QAbstractButton* control, bool state);
// Sets the text, only when it differs, with the signals blocked meanwhile.
void SetTextQuiet(QLineEdit* control, const QString& text);
// Sets the position, only when it differs, with the signals blocked meanwhile.
void SetScrollPosQuiet(QAbstractSlider* control, int position);
