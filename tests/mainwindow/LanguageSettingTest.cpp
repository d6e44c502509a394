/*
 * Checks that storing a number in a TLanguageSetting also switches the global message language,
 * while constructing one leaves it alone. The language found at the start is put back at the end,
 * because it is shared with other tests.
 */
#include <gtest/gtest.h>

#include "mainwindow/LanguageSetting.h"
#include "platform/Messages.h"

TEST(LanguageSetting, EveryAssignmentSetsTheMessageLanguage) {
  const TLanguage saved = MessageLanguage();
  SetMessageLanguage(TLanguage::English);
  TLanguageSetting lang{1};  // a start value: the message language is left alone
  EXPECT_EQ(lang, 1);
  EXPECT_EQ(MessageLanguage(), TLanguage::English);
  struct TCase {
    uint8_t Number;
    TLanguage Language;
  };
  for (const TCase c : {TCase{2, TLanguage::Slang}, TCase{1, TLanguage::Russian}, TCase{0, TLanguage::English},
                        TCase{1, TLanguage::Russian}, TCase{3, TLanguage::English}}) {
    lang = c.Number;
    EXPECT_EQ(lang, c.Number);
    EXPECT_EQ(MessageLanguage(), c.Language) << int(c.Number);
  }
  // Constructing this with 2 changes nothing, so the message language is still English from the
  // last case; the Slang seen next comes from the copy assignment.
  TLanguageSetting other{2};
  lang = other;
  EXPECT_EQ(MessageLanguage(), TLanguage::Slang);
  SetMessageLanguage(saved);
}
