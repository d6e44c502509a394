#pragma once
// kelvane's language setting `Lang`: 0 English, 1 Russian, 2 the Russian
// slang variant (other numbers show no help text and English messages).
// Every assignment also sets the message language, so the messages of the
// core speak the language the captions are written in.
#include <cstdint>

class TLanguageSetting {
 public:
  constexpr explicit TLanguageSetting(uint8_t number) : number_(number) {}
  TLanguageSetting(const TLanguageSetting&) = delete;
  TLanguageSetting& operator=(uint8_t number);
  TLanguageSetting& operator=(const TLanguageSetting& other) { return *this = other.number_; }
  constexpr operator uint8_t() const { return number_; }

 private:
  uint8_t number_;
};
