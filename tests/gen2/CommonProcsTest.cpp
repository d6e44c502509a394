/*
 * Checks small colour and text helpers against literal values. The colour swap is tried on single
 * words, and the two text conversions run through tables of a text and its expected result, where
 * a failure prints the text. A separate test covers texts longer than 255 characters.
 */
#include <gtest/gtest.h>

#include "gen2/CommonProcs.h"

TEST(CommonProcs, SwapRedBlueExchangesLowAndThirdByte) {
  EXPECT_EQ(SwapRedBlue(0x00112233u), 0x00332211u);
  EXPECT_EQ(SwapRedBlue(0xAA112233u), 0xAA332211u);
  EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x12345678u)), 0x12345678u);
}

TEST(CommonProcs, NumericText2Table) {
  struct TCase {
    std::string Text;
    char Separator;
    std::string Expected;
  };
  // Only the first separator stays, written as the requested one, and a minus counts only before
  // the digits. The default appears when nothing is left, so a lone minus is returned.
  const TCase cases[] = {
      {"12,5", '.', "12.5"},   {"1.2.3", '.', "1.23"}, {"a-7", '.', "-7"},    {"7-", '.', "7"},
      {"", '.', "def"},        {"abc", '.', "def"},    {"3,9", ',', "3,9"},   {"1.5", ',', "1,5"},
      {"--5", '.', "-5"},      {" 2 0 ", '.', "20"},   {"-", '.', "-"},       {"Ширина 20", '.', "20"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NumericText2(c.Text, c.Separator, "def"), c.Expected) << "text \"" << c.Text << "\"";
}

TEST(CommonProcs, NumericText2CountsLengthModulo256) {
  // 256 counts as length 0 and gives the default; 258 counts as 2.
  EXPECT_EQ(NumericText2(std::string(256, '7'), '.', "def"), "def");
  EXPECT_EQ(NumericText2(std::string(255, '7'), '.', "def"), std::string(255, '7'));
  EXPECT_EQ(NumericText2(std::string(258, '7'), '.', "def"), "77");
  // Cyrillic letters are one character each, as in code page 1251.
  std::string cyr;
  for (int i = 0; i < 128; ++i) cyr += "Ж";
  EXPECT_EQ(NumericText2(cyr + "12", '.', "def"), "12");
  EXPECT_EQ(NumericText2(cyr + cyr + "12", '.', "def"), "def");  // 258 characters: only "ЖЖ" count
}

TEST(CommonProcs, TextToIntTable) {
  struct TCase {
    std::string Text;
    int32_t Expected;
  };
  // Fractions are cut toward zero and values out of range stop at the int32 limits.
  const TCase cases[] = {
      {"3.9", 3},  {"-3.9", -3}, {"abc", 0},  {"20", 20},         {"", 0},
      {"-", 0},    {".", 0},     {"-.", 0},   {"12,5", 12},       {"0020", 20},
      {"-0.5", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const TCase& c : cases) EXPECT_EQ(TextToInt(c.Text), c.Expected) << "text \"" << c.Text << "\"";
}
