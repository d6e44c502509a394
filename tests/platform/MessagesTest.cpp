#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"

namespace {

constexpr TLanguage kLanguages[] = {TLanguage::English, TLanguage::Russian, TLanguage::Slang};

// Restores the message language a test changes.
class TLanguageKeeper {
 public:
  TLanguageKeeper() : saved_(MessageLanguage()) {}
  ~TLanguageKeeper() { SetMessageLanguage(saved_); }

 private:
  TLanguage saved_;
};

// The numbers of the places (%1 .. %9) a text has.
std::vector<int> PlacesOf(std::string_view text) {
  std::vector<int> places;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') places.push_back(text[i + 1] - '0');
  return places;
}

bool HasCyrillic(std::string_view utf8) {
  // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3.
  for (unsigned char c : utf8)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

}  // namespace

TEST(Messages, EveryMessageHasAWholeTextInEachLanguage) {
  const std::span<const TMessageRow> rows = MessageRows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(TMsg::Count));
  for (size_t i = 0; i < rows.size(); ++i) {
    const TMessageRow& row = rows[i];
    ASSERT_EQ(static_cast<size_t>(row.Id), i);
    ASSERT_LE(row.Arguments, 9);
    const std::string where = "message " + std::to_string(i) + " (" + row.English + ")";
    EXPECT_TRUE(HasCyrillic(row.Russian)) << where << ": not translated";
    for (TLanguage language : kLanguages) {
      const std::string_view text = MessageText(language, row.Id);
      const std::string at = where + " in language " + std::to_string(static_cast<int>(language));
      EXPECT_FALSE(text.empty()) << at;
      // Every argument has its place, and no place lacks an argument.
      const std::vector<int> places = PlacesOf(text);
      for (int k = 1; k <= row.Arguments; ++k)
        EXPECT_NE(std::find(places.begin(), places.end(), k), places.end()) << at << ": no %" << k;
      for (int k : places) EXPECT_LE(k, row.Arguments) << at << ": %" << k << " has no argument";
      // Filled with arguments, the message holds each of them and no place.
      std::vector<TMsgArg> args;
      for (int k = 1; k <= row.Arguments; ++k) args.emplace_back("<" + std::to_string(k) + ">");
      const std::string filled = FillPlaces(text, args);
      for (int k = 1; k <= row.Arguments; ++k)
        EXPECT_NE(filled.find("<" + std::to_string(k) + ">"), std::string::npos) << at;
      EXPECT_TRUE(PlacesOf(filled).empty()) << at;
      // Files keep code page 1251: the text survives the way there and back.
      EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text) << at;
    }
  }
}

TEST(Messages, PlacesTakeTheirArgumentsAsTheyAre) {
  struct TCase {
    std::string_view Text;
    std::vector<std::string> Args;
    std::string Expected;
  };
  const TCase cases[] = {
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1 and %1", {"x"}, "x and x"},
      // An argument that looks like a place or markup stays as it is.
      {"File %1: %2", {"%2 <b>", "why"}, "File %2 <b>: why"},
      // A '%' without a digit after it is text; a place without an argument stays.
      {"at 50 % of %1%", {"it"}, "at 50 % of it%"},
      {"%1 %2 %0", {"one"}, "one %2 %0"},
      {"", {"unused"}, ""},
  };
  for (const TCase& c : cases) {
    std::vector<TMsgArg> args(c.Args.begin(), c.Args.end());
    EXPECT_EQ(FillPlaces(c.Text, args), c.Expected) << c.Text;
  }
  // Integers are written in decimal, whatever their type.
  EXPECT_EQ(MsgIn(TLanguage::English, TMsg::MapSizeOutside, {0, int64_t{-20}, uint8_t{1}, size_t{512}}),
            "Map size 0 x -20 is outside 1..512 cells");
}

TEST(Messages, TheMessageLanguageChoosesTheTextAndSlangFallsBackToRussian) {
  TLanguageKeeper keep;
  SetMessageLanguage(TLanguage::English);
  EXPECT_EQ(Msg(TMsg::FileNotFound, {"a.wrl"}), "File not found: a.wrl");
  SetMessageLanguage(TLanguage::Russian);
  EXPECT_EQ(MessageLanguage(), TLanguage::Russian);
  EXPECT_EQ(Msg(TMsg::FileNotFound, {"a.wrl"}), "Файл не найден: a.wrl");
  // A message without a slang text of its own is Russian in slang.
  SetMessageLanguage(TLanguage::Slang);
  EXPECT_EQ(Msg(TMsg::FileNotFound, {"a.wrl"}), "Файл не найден: a.wrl");
  EXPECT_EQ(Msg(TMsg::TypeMapFileName), "Имя файлу дай, без папок.");
  // The explicit language does not depend on the current one.
  EXPECT_EQ(MsgIn(TLanguage::English, TMsg::TypeMapFileName), "Type a map file name first (a name without a folder).");
}

TEST(Messages, LanguageNumbersOutsideTheThreeMeanEnglish) {
  EXPECT_EQ(LanguageOfNumber(0), TLanguage::English);
  EXPECT_EQ(LanguageOfNumber(1), TLanguage::Russian);
  EXPECT_EQ(LanguageOfNumber(2), TLanguage::Slang);
  EXPECT_EQ(LanguageOfNumber(3), TLanguage::English);
  EXPECT_EQ(LanguageOfNumber(255), TLanguage::English);
  EXPECT_TRUE(MessageText(TLanguage::English, TMsg::Count).empty());
}

TEST(Messages, FailedFileCallsGiveTheirReasonInTheMessageLanguage) {
  TLanguageKeeper keep;
  TTempDir dir;
  const std::string path = dir.File("missing/map.wrl");
  SetMessageLanguage(TLanguage::Russian);
  EXPECT_EQ(WriteFileAtomic(path, std::vector<uint8_t>{1}), "Не удалось записать " + path + ": нет такого файла или папки");
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes), "Не удалось открыть " + path + ": нет такого файла или папки");
  EXPECT_EQ(SystemErrorText(std::make_error_code(std::errc::permission_denied)), "нет доступа");
  // Reasons without a text of their own are the system's.
  EXPECT_EQ(SystemErrorText(EBUSY), std::strerror(EBUSY));
  SetMessageLanguage(TLanguage::English);
  EXPECT_EQ(ReadWholeFile(path, bytes), "Cannot open " + path + ": No such file or directory");
}
