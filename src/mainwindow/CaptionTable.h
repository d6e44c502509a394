#pragma once
// The captions of kelvane's window in its three languages, compiled in: one
// row per control or tab page with its English, Russian and slang text.
// Languages: 0 English, 1 Russian, 2 the Russian slang variant. Texts are
// UTF-8 and every one of them has a code page 1251 form.
//
// The command that switches the language writes the main set (with the tab
// texts) and then the further set; the fixed rows hold texts that are the
// same in every language. Whatever gives a control its caption back after a
// long command reads it here too.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr uint8_t kLanguageCount = 3;
inline constexpr uint8_t kLangEnglish = 0, kLangRussian = 1, kLangSlang = 2;

enum class TCaptionSet : uint8_t {
  Main,     // written first, tab texts included
  Further,  // written after the main set
  Fixed,    // the same text in every language
};

// What a row names: the caption of a control, or the tab text of a page
// (the row's name is the page's name then).
enum class TCaptionTarget : uint8_t { Control, TabPage };

// One language's text of a row: its own text, or, when CopyOf names another
// row, that row's text in the same language followed by Text.
struct TCaptionText {
  constexpr TCaptionText() = default;
  constexpr TCaptionText(const char* text, const char* copyOf = nullptr) : Text(text), CopyOf(copyOf) {}
  const char* Text = nullptr;
  const char* CopyOf = nullptr;
};

struct TCaptionRow {
  const char* Control;  // the window's field name (for a tab: the page's)
  TCaptionTarget Target;
  TCaptionSet Set;
  // English, Russian, slang. A slang text that is neither a text nor a copy
  // is the Russian text.
  TCaptionText Text[kLanguageCount];
};

// Every row, in the order of writing: the main set, the further set, the
// fixed rows. A copy comes after the row it copies.
std::span<const TCaptionRow> CaptionRows();

// The text of row in lang with copies and the slang's Russian texts
// resolved; "" for a lang other than 0, 1, 2.
std::string CaptionText(const TCaptionRow& row, uint8_t lang);

// The row of a control or page, or null.
const TCaptionRow* FindCaptionRow(std::string_view control);

// The caption of control in lang; none when the control has no row or lang
// is not 0, 1, 2.
std::optional<std::string> CaptionOf(std::string_view control, uint8_t lang);
