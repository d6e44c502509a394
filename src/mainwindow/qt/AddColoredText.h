#pragma once
// Coloured and bold runs of plain text in the window's read-only rich boxes
// (QTextBrowser): the information panel of the greetings page and the WRX
// information box of the converter. A run is inserted as plain text, never
// as markup: a WRX file's texts show exactly as they stand. Used features:
// a run's colour and weight, the box's background, emptying, and showing
// the text from its start.
#include <cstdint>
#include <span>
#include <string_view>

#include "mainwindow/PanelTexts.h"

class QTextBrowser;
class TMainForm;

// Appends text at the end of target (null: the window's InfoPanel) as one
// run in colour 0xRRGGBB, or in the box's own text colour for -1, bold or
// not. Nothing of the run's format carries over to the next run. CR LF is one
// line break (a lone CR or LF is one too).
void AddColoredText(TMainForm& form, std::string_view text, int32_t colour, bool bold,
                    QTextBrowser* target = nullptr);
// Every run of a list in its style.
void AddTextRuns(TMainForm& form, std::span<const TTextRun> runs, QTextBrowser* target = nullptr);

// Empties box and gives it the background colour 0xRRGGBB.
void ClearColoredText(QTextBrowser* box, int32_t background);
// Puts the caret at the start of the text and shows the text from its top.
void ShowColoredTextFromStart(QTextBrowser* box);
