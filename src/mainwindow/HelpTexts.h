#pragma once
// The help texts of kelvane's "?" buttons, compiled in: one row per help
// command with its English, Russian and slang text (UTF-8, line breaks CR
// LF), and the video-memory statistics that the 3D help adds.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct T3DPreview;

struct THelpText {
  const char* Command;  // the command name, as the runners compare it
  // English, Russian, slang; a null slang text is the Russian text.
  const char* Text[3];
};

// Every help row.
std::span<const THelpText> HelpTexts();
// The row of a command, or null.
const THelpText* FindHelpText(std::string_view command);
// The text of a row in lang (0, 1, 2; "" for another lang).
std::string HelpText(const THelpText& row, uint8_t lang);

// What the 3D help reports of the preview.
struct T3DMemoryState {
  bool Active = false;           // the preview is on
  bool HasVertexBuffer = false;  // its vertex buffer exists
  int32_t VertexCount = 0;
  int32_t TextureBytes = 0;
};
// The state of a preview; none or without a device: inactive.
T3DMemoryState MemoryStateOf(const T3DPreview* preview);

// The 3D help's statistics part in lang: the heading line and either the
// byte counts (active with a vertex buffer) or the remark that the 3D mode
// is off.
std::string VideoMemoryStatistics(uint8_t lang, const T3DMemoryState& state);

// The message of a help command in lang: its text, and for "H3d" the
// statistics after it. "" for a command without a row or another lang.
std::string HelpMessage(std::string_view command, uint8_t lang, const T3DMemoryState& state = {});
