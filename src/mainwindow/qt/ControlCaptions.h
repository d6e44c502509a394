#pragma once
// The captions of kelvane's window from the caption table: writing a row
// into its control, fitting captions to their controls, and the controls
// that show the progress of a long command meanwhile.
//
// Fitting: each captioned control starts from its own font (the one it had
// when the captions were first fitted) and, where its caption does not fit,
// its font is made smaller (platform/qt/FitCaption.h). Every language switch
// fits again, and so does every resize of such a control, since a docked
// control gets its real width only once its page is laid out.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "mainwindow/CaptionTable.h"

class QObject;
class TMainForm;

// The control or page of the window with that name, or null.
QObject* ControlNamed(const TMainForm& form, const char* name);

// The caption a row's control shows now: a button's, check box's or radio's
// text, a label's text, a group's title or a page's tab text.
QString ShownCaption(const QObject* control, TCaptionTarget target);
void SetShownCaption(QObject* control, TCaptionTarget target, const QString& text);

// Writes every row of set in lang, in table order, except the controls that
// show progress.
void WriteCaptionSet(TMainForm& form, TCaptionSet set, uint8_t lang);

// Fits every caption of the window (buttons, check boxes, radios, labels,
// group titles), each from its own font.
void FitCaptions(TMainForm& form);
// Fits the caption of one control, starting from its own font.
void FitControlCaption(QWidget* control);

// A control that shows the progress of a long command for the scope's life:
// a language switch leaves its caption alone meanwhile, and at the end it
// gets the caption of the language current then from the caption table
// (a control without a row gets back the caption it had at the start).
// Scopes on one control nest; the outermost one restores.
class TProgressCaption {
 public:
  explicit TProgressCaption(QWidget* control);
  ~TProgressCaption();
  TProgressCaption(const TProgressCaption&) = delete;
  TProgressCaption& operator=(const TProgressCaption&) = delete;

 private:
  QPointer<QWidget> control_;
  QString before_;
};
// Whether a progress scope holds control now.
bool ShowsProgress(const QObject* control);
