/*
 * Looks up a message by id and language and puts its arguments in place. Msg takes the current
 * language from an atomic variable and passes it to MsgIn, which joins MessageText and FillPlaces.
 */
#include "platform/Messages.h"

#include <atomic>

namespace {

std::atomic<uint8_t> gLanguage{static_cast<uint8_t>(TLanguage::English)};

}  // namespace

void SetMessageLanguage(TLanguage language) { gLanguage.store(static_cast<uint8_t>(language)); }

TLanguage MessageLanguage() { return static_cast<TLanguage>(gLanguage.load()); }

TLanguage LanguageOfNumber(unsigned number) {
  return number < kMessageLanguageCount ? static_cast<TLanguage>(number) : TLanguage::English;
}

std::string_view MessageText(TLanguage language, TMsg id) {
  const std::span<const TMessageRow> rows = MessageRows();
  const size_t index = static_cast<size_t>(id);
  if (index >= rows.size()) return {};
  // The id is used as a position, so the table's rows must stand in the order of TMsg; row.Id is
  // not compared here.
  const TMessageRow& row = rows[index];
  const char* text = language == TLanguage::English ? row.English
                     : language == TLanguage::Slang && row.Slang ? row.Slang
                                                                 : row.Russian;
  return text ? std::string_view(text) : std::string_view();
}

std::string FillPlaces(std::string_view text, std::span<const TMsgArg> args) {
  std::string out;
  out.reserve(text.size() + 16 * args.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t place = static_cast<size_t>(text[i + 1] - '1');
      if (place < args.size()) {
        // Inserted text is not scanned again: "%1: %2" with "a%2" and "b" gives "a%2: b". Only one
        // digit is read, so "%12" is place 1 followed by a '2'.
        out += args[place].Text();
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string MsgIn(TLanguage language, TMsg id, std::initializer_list<TMsgArg> args) {
  return FillPlaces(MessageText(language, id), std::span<const TMsgArg>(args.begin(), args.size()));
}

std::string Msg(TMsg id, std::initializer_list<TMsgArg> args) { return MsgIn(MessageLanguage(), id, args); }
