#pragma once
// What a rich box of kelvane's window shows, run by run: the document's
// fragments with their colour and weight.
#include <QColor>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <string>
#include <vector>

struct TShownRun {
  std::string Text;  // a line break between blocks is "\n"
  QColor Colour;
  bool Bold = false;
};

// The fragments in document order; the break between two blocks is a run
// "\n" of the format of the block it ends.
inline std::vector<TShownRun> ShownRuns(const QTextBrowser* box) {
  std::vector<TShownRun> runs;
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    if (block != box->document()->begin()) {
      const QTextCharFormat f = block.charFormat();
      runs.push_back({"\n", f.foreground().color(), f.fontWeight() >= QFont::Bold});
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const QTextCharFormat f = fr.charFormat();
      runs.push_back({fr.text().toStdString(), f.foreground().color(), f.fontWeight() >= QFont::Bold});
    }
  }
  return runs;
}
