#pragma once
// The texts of kelvane's information panel, compiled in: the welcome text
// that every language switch writes and the instructions of the
// instructions button, as lists of runs per language (0 English, 1 Russian,
// 2 slang). Texts are UTF-8; a line break is CR LF.
#include <cstdint>
#include <span>

enum class TRunStyle : uint8_t {
  Plain,         // the box's own colour, not bold
  Key,           // headings and key phrases: red 76, green 76, blue 0, bold
  AlertNew,      // the "new" marker: red 200, green 50, blue 50, bold
  AlertWarning,  // a warning: red 150, green 0, blue 0, bold
};

struct TTextRun {
  const char* Text;
  TRunStyle Style;
};

// How a style is written: a colour 0xRRGGBB, or -1 for the box's own.
struct TRunFormat {
  int32_t Colour;
  bool Bold;
};
TRunFormat FormatOf(TRunStyle style);

inline constexpr int32_t kKeyColour = 0x4C4C00;  // each byte of (255, 255, 0) times 0.3
inline constexpr int32_t kAlertNewColour = 0xC83232;
inline constexpr int32_t kAlertWarningColour = 0x960000;
// The background of the panel under both texts: red 200, green 200, blue 200.
inline constexpr int32_t kPanelBackground = 0xC8C8C8;

// The runs of a language; empty for a lang other than 0, 1, 2.
std::span<const TTextRun> WelcomeText(uint8_t lang);
std::span<const TTextRun> InstructionsText(uint8_t lang);
