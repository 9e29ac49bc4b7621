#pragma once
// The birth-date question before the offerwall and rewarded-video features:
// a popup with one field for the date as "yyyyMMdd". OK is on only while the
// field holds more than 7 characters; a date the player state does not accept
// (year before 1900, after today, not a date) shows its notice and asks again
// with an empty field. The callback gets true once a date was accepted, false
// when the player cancelled.

#include <functional>
#include <string>

#include "app/ui/input_popup.h"

namespace gn {

class DateOfBirthAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopupName = "Custom/Popup_Input_Bday";
  // A second Open while the flow runs replaces the callback.
  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsOpened();
};

// The birth-date popup: the input popup whose OK needs more than 7 characters.
class DateOfBirthPopup : public engine::ComponentOf<DateOfBirthPopup, InputPopup> {
 public:
  static constexpr size_t kMinCharacters = 8;
  void OnCheckEmpty(const std::string& text) override;
};

}  // namespace gn
