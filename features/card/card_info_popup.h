#pragma once
// The artist information of the selected card ("Custom/Popup_Card_Info"):
// four header and value pairs (artist, birthday, debut day, debut work),
// filled from its parameters when it is built. Built in code.

#include <string>
#include <string_view>

#include "app/ui/popup.h"

namespace engine {
class Text;
}

namespace gn {

class CardInfoPopup : public engine::ComponentOf<CardInfoPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Card_Info";
  struct Params : Popup::Params {
    std::string artistHeader, artist, birthdayHeader, birthday, debutDayHeader, debutDay, debutWorkHeader, debutWork;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> artistHeader, artist, birthdayHeader, birthday, debutDayHeader, debutDay,
      debutWorkHeader, debutWork;
};

void RegisterCardInfoPopupTemplate();

}  // namespace gn
