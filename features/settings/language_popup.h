#pragma once
// The language choice: two buttons remain of the seven the layout holds,
// "日本語" (enUS, button 1) and "繁體中文" (esES, button 2, in button 0's
// place). A touch chooses and switches the on-screen fonts to the chosen
// language at once; OK reports whether the choice differs from the language
// the popup was opened with. However it closes, the fonts follow the stored
// language again.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/popup.h"

namespace gn {

class LanguagePopup : public engine::ComponentOf<LanguagePopup, Popup> {
 public:
  static constexpr const char* kPopup = "Custom/Popup_Language";
  enum class STATE : int16_t { koKR = 0, enUS = 1, esES = 2, ptPT = 3, arAR = 4, trTR = 5, idID = 6 };
  static constexpr int kButtonCount = 7;
  static constexpr const char* strJapan = "日本語";
  static constexpr const char* strTaiwan = "繁體中文";
  static constexpr const char* kJpFont = "Fonts/NotoSansCJKjp-Regular";
  static constexpr const char* kTwFont = "Fonts/NotoSansCJKtc-DemiLight";
  static constexpr engine::Vector2 kTitlePosition{-39, 251};

  struct Language {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> normalObj;
    engine::Ref<engine::GameObject> selectedObj;
  };
  struct Params : Popup::Params {
    int16_t language = -1;
    std::function<void(LanguagePopup*, int16_t)> updateCallback;
  };
  struct Result : Popup::Result {
    bool isChanged = false;
    int16_t language = -1;
    void Clear() override;
  };

  std::array<Language, kButtonCount> languageButtons;
  int16_t prevLanguage = -1;
  int16_t nextLanguage = -1;
  bool isSelected = false;
  std::string jpFont;
  std::string twFont;

  std::unique_ptr<Popup::Result> AllocResultType() const override { return std::make_unique<Result>(); }
  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  bool OnClickOverride(engine::GameObject* tapped) override;

  void Refresh(int16_t language, const std::string& message);
  void OnSelect(engine::GameObject* touched);
  void SwitchFontToMatchLangaugeOption(STATE language);

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    for (Language& l : languageButtons) v(l.button, l.normalObj, l.selectedObj);
  }

 private:
  void SetLabels();
};

}  // namespace gn
