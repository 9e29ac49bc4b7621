#pragma once
// The popup texts: a popup code names the text codes of its icon, title,
// messages and buttons. Rebuilt from the popup-text table at each master-data
// opening.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/locale_codes.h"
#include "data/locale_control.h"

namespace gn {

// The keys of the help-popup table.
struct PopupHelpCodes {
  static constexpr int32_t PROFILE_HELP = 1;
  static constexpr int32_t CARD_BOOK_HELP = 2;
  static constexpr int32_t SELECT_DECK_HELP = 3;
};

// One popup text: the text codes of its icon, title, messages and buttons.
class LocalePopupControlData {
 public:
  explicit LocalePopupControlData(std::shared_ptr<const LocalePopupData> model) : model_(std::move(model)) {}
  int32_t Code() const { return model_->code32; }
  std::string Icon() const;
  std::string Title() const;
  // The text of the code at index; empty when there is none.
  std::string GetMessage(int32_t index) const;
  std::string GetButton(int32_t index) const;
  const LocalePopupData& model() const { return *model_; }

 private:
  std::shared_ptr<const LocalePopupData> model_;
};

// Open builds the map from the popup-text table, in table order; Find answers
// none when closed or when the code is not in the map.
class LocalePopupControl : public TableControl<LocalePopupControl, LocalePopupData, LocalePopupControlData> {
 public:
  // A part of a popup text; empty for anything not found.
  static std::string GetString(int32_t popupCode, LocaleType type, int32_t index = 0);
};

}  // namespace gn
