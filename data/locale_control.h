#pragma once
// The locale texts. For now: open and close, and the stored language.

#include <cstdint>

#include "client/model/language.h"

namespace gn {

class LocaleControl {
 public:
  // Loads the built-in locale, language and configuration texts.
  static void Open();
  static void Close();
  static bool IsOpened();

  // The stored language (preference "language", default enUS).
  static Language LanguageBuiltInType();
  static void SetLanguageCode(Language language);
};

}  // namespace gn
