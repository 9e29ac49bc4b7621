#include "data/locale_control.h"

#include "engine/device/preferences.h"

namespace gn {
namespace {
struct LocaleState {
  bool opened = false;
};
LocaleState& State() {
  static LocaleState state;
  return state;
}
constexpr const char* kLanguageKey = "language";
}  // namespace

void LocaleControl::Open() { State().opened = true; }
void LocaleControl::Close() { State().opened = false; }
bool LocaleControl::IsOpened() { return State().opened; }

Language LocaleControl::LanguageBuiltInType() {
  return static_cast<Language>(
      engine::Preferences::GetInt(kLanguageKey, static_cast<int32_t>(Language::enUS)));
}

void LocaleControl::SetLanguageCode(Language language) {
  engine::Preferences::SetInt(kLanguageKey, static_cast<int32_t>(language));
}

}  // namespace gn
