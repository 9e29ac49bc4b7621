#pragma once
// The languages of accounts, news and notices, by value: 0 koKR, 1 enUS
// (shown as Japanese), 2 esES (shown as Traditional Chinese).

#include <cstdint>

namespace gn {

enum class Language : int32_t {
  koKR = 0,
  enUS = 1,
  esES = 2,
};

}  // namespace gn
