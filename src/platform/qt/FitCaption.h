#pragma once
// Captions that show whole. Where a caption is wider than the room its
// control gives it at the control's font (or the font that stands in for
// it), the control's font is made smaller, one pixel at a time, until the
// caption fits or the font reaches kSmallestCaptionPixels.
#include <functional>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QWidget;

inline constexpr int kSmallestCaptionPixels = 8;

// Whether a caption shows whole at the control's current font:
// - a button, check box or radio: its text beside the indicator or within
//   the frame, in bold too when turnsBold (the control turns bold while
//   checked);
// - a label: its text within its width;
// - a group box: its title ends left of the buttons placed on its caption
//   line (its own child buttons whose top is the title's), or of its right
//   edge.
bool CaptionFits(const QAbstractButton* b, bool turnsBold = false);
bool CaptionFits(const QLabel* label);
bool CaptionFits(const QGroupBox* group);

// Makes control's font smaller until fits() (which reads the control as it
// is now) holds; a font without a pixel size is left alone. Returns fits().
bool ShrinkFontToFit(QWidget* control, const std::function<bool()>& fits);

// ShrinkFontToFit with the matching CaptionFits.
bool FitCaption(QAbstractButton* b, bool turnsBold = false);
bool FitCaption(QLabel* label);
// A group's children inherit its font: each child whose font the shrinking
// changed gets its former font back.
bool FitCaption(QGroupBox* group);
