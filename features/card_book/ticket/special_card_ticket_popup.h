#pragma once
// The confirmation of an artist or group ticket: the chosen group's emblem
// and name, how many tickets the player holds and, in the message, how many
// this choice spends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"

namespace engine {
class Text;
}

namespace gn {

class Profile;

class SpecialCardTicketPopup : public engine::ComponentOf<SpecialCardTicketPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Ticket";
  // The held-count line; {0} is the count.
  static constexpr int32_t kTextHeld = 21704019;

  struct Params : Popup::Params {
    std::shared_ptr<WWWFile::DownloadPath> emblemImagePath;
    std::string groupName;
    std::string ticketCount;  // the held count in decimal
    int32_t usedCount = 0;
  };

  void OnBuild() override;

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(ticketCount, profile);
  }

  // Set up with the template.
  engine::Ref<engine::Text> ticketCount;
  engine::Ref<Profile> profile;
};

}  // namespace gn
