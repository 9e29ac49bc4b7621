#pragma once
// The pause overlay of the play screen: the pause menu, the pause button's
// object and the leave confirmation, switched together by the play view.

#include <cstdint>
#include <string>

namespace gn {

class IngamePaused {
 public:
  enum class ACTIVE : int32_t { ACTIVATES = 0, DEACTIVATES = 1, LOBBYPOPUP = 2 };
  // Sprite names of the menu's text image.
  static constexpr const char* LANGUAGE_koKR = "Ingametext_kr";
  static constexpr const char* LANGUAGE_default = "Ingametext_en";

  // Shown state of the overlay's objects.
  bool PopupPause = false;
  bool PauseObj = false;
  bool EndObj = false;
  // The sprite the menu's text image shows.
  std::string textObj;

  // The text image by the built-in language; every object hidden.
  void Rebuild();
  void SetActive(ACTIVE type);
  ACTIVE GetActiveType() const { return activeType_; }

 private:
  ACTIVE activeType_ = ACTIVE::DEACTIVATES;
};

}  // namespace gn
