#pragma once
// The information popup: a fixed upper part (the profile and the group and
// leader-card sections) and below it a stack of sections chosen by the kind
// of popup: the own player's records, settings and account, or another
// player's card book (and records, from a league row). The popup decides
// nothing itself: one provider per section fills it at every refresh and
// one handler per event carries out the action.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/ui/popup.h"
#include "features/settings/info/info_views.h"

namespace engine {
class Toggle;
class RectTransform;
}  // namespace engine

namespace gn {

class InfoPopup : public engine::ComponentOf<InfoPopup, Popup> {
 public:
  static constexpr const char* kPopup = "Custom/Popup_Info";
  static constexpr float basicSize = 596;
  // The frame and its scroll area on a screen of the design size; they grow
  // with the screen.
  static constexpr engine::Vector2 kFrameSize{980, 620};
  static constexpr engine::Vector2 kScrollSize{940, 540};
  // The edit button's label.
  static constexpr int32_t kEditText = 40104041;
  enum class TYPE : int32_t { Player = 0, LeagueRanking = 1, MusicRanking = 2 };
  // Every event of the sections, the toggle groups first.
  enum class EVENT : int32_t {
    BgmSync = 0,
    Bluetooth = 1,
    SimpleNotice = 2,
    MusicInfo = 3,
    InventorySort = 4,
    Graphic = 5,
    Bgm = 6,
    Effect = 7,
    TouchSync = 8,
    BluetoothConfig = 9,
    Language = 10,
    ClearCache = 11,
    Edit = 12,
    RewardInfo = 13,
    Record = 14,
    ArenaRecord = 15,
    CardBook = 16,
    Support = 17,
    Login = 18,
    Signup = 19,
    RegularSignup = 20,
    RegularGoogleSignup = 21,
    RegularFacebookSignup = 22,
    RegularAppleSignup = 23,
    ChangeEmail = 24,
    ChangePassword = 25,
    AnotherLogin = 26,
    Leave = 27,
    Logout = 28,
    GoogleSignout = 29,
    FacebookSignout = 30,
    AppleSignout = 31,
  };
  static constexpr int kToggleGroups = 8;
  // The handler of an event: the popup and the toggle's or slot's index (the
  // card-book button passes the popup's type).
  using Handler = std::function<void(InfoPopup* popup, int32_t index)>;

  struct Params : Popup::Params {
    TYPE type = TYPE::Player;
    std::map<EVENT, Handler> handlers;
    std::function<const InfoBasicView::Param*(InfoBasicView&, TYPE)> infoBasicFunc;
    std::function<const InfoOfficialView::Param*(InfoOfficialView&, TYPE)> infoOfficialFunc;
    std::function<const InfoCardBookView::Param*(InfoCardBookView&)> infoCardBookFunc;
    std::function<const InfoRecordView::Param*(InfoRecordView&)> infoRecordFunc;
    std::function<const InfoSyncView::Param*(InfoSyncView&)> infoSyncFunc;
    std::function<const InfoOptionView::Param*(InfoOptionView&)> infoOptionFunc;
    std::function<const InfoSyncSimpleNoticeView::Param*(InfoSyncSimpleNoticeView&)> infoSyncSimpleNoticeFunc;
    std::function<const InfoMusicInventoryView::Param*(InfoMusicInventoryView&)> infoMusinInventoryFunc;
    std::function<const InfoSoundView::Param*(InfoSoundView&)> infoSoundFunc;
    std::function<const InfoAccountView::Param*(InfoAccountView&)> infoAccountFunc;
  };

  // The two toggles of each settings group in the order of EVENT, taken
  // from the sections (for reading the shown choices).
  struct ToggleRow {
    std::array<engine::Ref<engine::Toggle>, 2> toggles;
  };

  TYPE Type() const { return type; }
  // Asks the profile's provider again and redraws the profile only.
  void RefreshEdit();
  // The height the stacked sections gave the scroll contents.
  float ContentsHeight() const { return contentsHeight_; }

  TYPE type = TYPE::Player;
  engine::Ref<engine::Image> background;
  engine::Ref<InfoBasicView> infoBasic;
  engine::Ref<InfoOfficialView> infoOfficial;
  engine::Ref<InfoCardBookView> infoCardBook;
  engine::Ref<InfoRecordView> infoRecord;
  engine::Ref<InfoSyncView> infoSync;
  engine::Ref<InfoOptionView> infoOption;
  engine::Ref<InfoSyncSimpleNoticeView> infoOption2;
  engine::Ref<InfoMusicInventoryView> infoOption3;
  engine::Ref<InfoSoundView> infoSound;
  engine::Ref<InfoSortingView> infoSorting;
  engine::Ref<InfoAccountView> infoAccount;
  engine::Ref<engine::GameObject> bottomLine;
  engine::Ref<engine::Toggle> debugToggle;
  engine::Ref<engine::RectTransform> lastFixedItem;
  engine::Ref<engine::RectTransform> scrollContent;
  std::array<ToggleRow, kToggleGroups> toggleRows;

  void OnBuild() override;
  void OnRefresh() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void Raise(EVENT e, int32_t index);
  void FitToScreen();
  void Bind();
  void Layout();
  float contentsHeight_ = 0;
  bool bound_ = false;
};

void RegisterInfoPopupTemplate();

}  // namespace gn
