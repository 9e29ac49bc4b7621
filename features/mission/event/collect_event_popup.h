#pragma once
// The collect event's screens, built in code: the box popup
// ("Custom/Popup_Collect_Event": the tickets held, the normal box and the
// premium box with its free, cooling and capped states), the opening
// animation ("Custom/Popup_CollectEvent_Open") and the music selection's
// ticket button. The box popup asks its flow through its events: one reset
// per change of calendar date (a new one only at the next change or a
// player's action), one refresh once the cool-down has passed, and the
// remaining time formatted only when its second changes.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace engine {
class Animation;
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class CollectEventPopup : public engine::ComponentOf<CollectEventPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Collect_Event";
  enum class EVENT : int32_t { Open = 0, Info = 1, Refresh = 2, Reset = 3 };
  enum class BUTTON_INDEX : int32_t { Normal = 0, Premium1 = 1, Premium2 = 2, Premium3 = 3, Max = 4 };
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

  struct Params : Popup::Params {
    std::string TicketText, openText1, openText2, normalText, premiumText;
    std::optional<std::string> remainedText, doneText;
    DateTime nextTime;
    PathPtr iconPath, bgPath;
    int32_t totalTicket = 0, normalTicket = 0, premiumTicket = 0, premiumDiamond = 0;
    DateTime endTime;
  };
  enum class PremiumState { Free, Cooling, Capped };

  void OnBuild() override;
  void OnRefresh(const std::shared_ptr<Params>& p);
  void Update() override;
  void OnDestroy() override;
  // An open button (0 normal, 1 free, 2 tickets, 3 diamonds) or an info
  // button (0 normal, 1 premium), as the buttons raise them.
  void OnClickedOpen(int32_t index);
  void OnClickedInfo(int32_t index);

  PremiumState State() const { return state_; }
  int32_t RemainFormats() const { return remainFormats_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(ticketText, totalTicket, normalTitle, normalOpenText, normalPrice, premiumTitle, coolOverlay, remainText,
      doneOverlay, doneText, ticketPrice, diamondPrice, bgImage, iconImage, normalIcon, ticketIcon, openButtons,
      infoButtons, premiumOpenTexts);
  }
  engine::Ref<engine::Text> ticketText, totalTicket, normalTitle, normalOpenText, normalPrice, premiumTitle;
  engine::Ref<engine::Image> coolOverlay, doneOverlay;
  engine::Ref<engine::Text> remainText, doneText, ticketPrice, diamondPrice;
  engine::Ref<engine::RawImage> bgImage, iconImage;
  // The ticket's picture beside the normal box's price and the premium
  // box's ticket price.
  engine::Ref<engine::RawImage> normalIcon, ticketIcon;
  std::vector<engine::Ref<engine::Button>> openButtons;      // by BUTTON_INDEX
  std::vector<engine::Ref<engine::Button>> infoButtons;      // normal, premium
  std::vector<engine::Ref<engine::Text>> premiumOpenTexts;  // of buttons 1, 2 and 3

 private:
  std::string remainedString_;
  DateTime nextTime_, endTime_, lastTime_;
  PremiumState state_ = PremiumState::Free;
  DateTime resetAskedFor_;    // the date whose reset was raised
  DateTime refreshAskedFor_;  // the cool-down end whose refresh was raised
  int64_t shownSeconds_ = -1;
  int32_t remainFormats_ = 0;
  bool closing_ = false;
  std::shared_ptr<RawImageTextureTarget> bgTarget_, iconTarget_, normalIconTarget_, ticketIconTarget_;
};

class CollectEventOpenPopup : public engine::ComponentOf<CollectEventOpenPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_CollectEvent_Open";
  enum class BoxType : int32_t { Normal = 0, Premium = 1 };
  enum class AnimType : int32_t { Idle = 0, Open = 1 };
  struct Param : Popup::Params {
    BoxType boxType = BoxType::Normal;
    std::string touchText;
  };
  static constexpr const char* kSoundNormal = "normal_box.a.bytes";
  static constexpr const char* kSoundPremium = "premium_box.a.bytes";

  void OnBuild() override;
  void OnBack() override;
  void Update() override;
  // The touch button (also the back key while idle).
  void OnTouch();
  AnimType CurrentAnim() const { return currentAnimType_; }
  BoxType CurrentBox() const { return currentBoxType_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(normalBox, premiumBox, touchButton, touchLabel);
  }
  engine::Ref<engine::Animation> normalBox, premiumBox;
  engine::Ref<engine::Button> touchButton;
  engine::Ref<engine::Text> touchLabel;

 private:
  engine::Animation* Box() const;
  void PlayOpen();
  void Finish();
  BoxType currentBoxType_ = BoxType::Normal;
  AnimType currentAnimType_ = AnimType::Idle;
  bool watching_ = false;
  bool listening_ = false;
};

// The music selection's ticket button: the ticket picture, "+ " and the
// count, and the item period's end, after which it raises EVENT.Refresh.
class CollectEventButton : public engine::ComponentOf<CollectEventButton, View> {
 public:
  enum class EVENT : int32_t { Refresh = 0 };
  void Refresh(int32_t pos, const std::shared_ptr<WWWFile::DownloadPath>& iconPath, const std::string& ticketCount,
               DateTime endTime);
  void Update() override;
  void OnDestroy() override;

  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(icon, count);
  }
  engine::Ref<engine::RawImage> icon;
  engine::Ref<engine::Text> count;

 private:
  DateTime endTime_;
  std::shared_ptr<RawImageTextureTarget> iconTarget_;
};

// Registers the box popup, the opening popup and the ticket button
// ("Custom/CollectEventButton") with the engine's resources.
void RegisterCollectEventTemplates();

}  // namespace gn
