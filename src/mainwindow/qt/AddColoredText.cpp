/*
 * Appends coloured text to a text box, clears the box with a new background and moves its view to
 * the top. Appending leaves the view alone, so a caller that wants the beginning shown calls
 * ShowColoredTextFromStart after the last run. A null box is tolerated throughout.
 */
#include "mainwindow/qt/AddColoredText.h"

#include <QColor>
#include <QPalette>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>

#include "mainwindow/qt/MapGeneratorMain.h"

namespace {

QColor ColourOf(int32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// CR LF, and a lone CR, as the one line break the document knows.
QString PlainLines(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The pair must be replaced first; replacing lone CRs first would turn CR LF into two line
  // breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

}  // namespace

void AddColoredText(TMainForm& form, std::string_view text, int32_t colour, bool bold, QTextBrowser* target) {
  QTextBrowser* box = target ? target : form.InfoPanel;
  if (!box) return;
  QTextCharFormat format;
  format.setForeground(colour < 0 ? box->palette().color(QPalette::Text) : ColourOf(colour));
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  // A separate cursor does the writing, so the user's own cursor and selection in the box are not
  // used for it.
  QTextCursor cursor(box->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(PlainLines(text), format);
}

void AddTextRuns(TMainForm& form, std::span<const TTextRun> runs, QTextBrowser* target) {
  for (const TTextRun& run : runs) {
    const TRunFormat f = FormatOf(run.Style);
    AddColoredText(form, run.Text, f.Colour, f.Bold, target);
  }
}

void ClearColoredText(QTextBrowser* box, int32_t background) {
  if (!box) return;
  box->clear();
  const QColor c = ColourOf(background);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, c);
  box->setPalette(palette);
  box->setStyleSheet(QStringLiteral("QTextBrowser { background-color: rgb(%1, %2, %3); }")
                         .arg(c.red())
                         .arg(c.green())
                         .arg(c.blue()));
}

void ShowColoredTextFromStart(QTextBrowser* box) {
  if (!box) return;
  QTextCursor cursor(box->document());
  cursor.movePosition(QTextCursor::Start);
  // Setting the cursor can scroll the box, so the scroll bars are set to 0 afterwards.
  box->setTextCursor(cursor);
  box->verticalScrollBar()->setValue(0);
  box->horizontalScrollBar()->setValue(0);
}
