#pragma once
// The game language of a device's system language: esES (shown as Traditional
// Chinese) for Traditional Chinese, enUS for every other language.

#include "client/model/language.h"
#include "engine/device/device_info.h"

namespace gn {

class LanguageConvert {
 public:
  static Language ConvertLanguage(engine::SystemLanguage systemLanguage) {
    return systemLanguage == engine::SystemLanguage::ChineseTraditional ? Language::esES : Language::enUS;
  }
};

}  // namespace gn
