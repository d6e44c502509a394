/*
 * Stores the number, then switches the message language to match it.
 */
#include "mainwindow/LanguageSetting.h"

#include "platform/Messages.h"

TLanguageSetting& TLanguageSetting::operator=(uint8_t number) {
  number_ = number;
  SetMessageLanguage(LanguageOfNumber(number));
  return *this;
}
