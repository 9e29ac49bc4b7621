#pragma once
// The reward popup "Custom/Popup_Reward": one granted currency or item at a
// time with its picture and "+" and the amount; for rhythm points the bonus
// lines of a play counting the amount up; the profile pictures in a grid; use
// and cancel after a store purchase, OK elsewhere. OK and the back key stay
// locked until the item's appearance (and the count-up) has ended.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "features/card_book/ticket/material_card_reward_item.h"
#include "features/card_book/ticket/select_card_reward_item.h"

namespace engine {
class Animation;
}

namespace gn {

class RewardPopup : public engine::ComponentOf<RewardPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Reward";
  enum class TYPE : int32_t {
    Diamond = 0, RhythmPoint = 1, Headphone = 2, Unlock = 3, VintrCoin = 4, ThemeChanger = 5, SelectCard = 6,
    MaterialCard = 7, JumpUpTicket = 8, Profile = 9, Mic = 10, ArenaCoin = 11,
  };
  static constexpr int32_t ANIM_ALL = 0, ANIM_BURNING_TIME = 1, ANIM_COMEBACK = 2;
  static constexpr int32_t SPRITE_BONUS_X2 = 0, SPRITE_BONUS_X4 = 1;

  struct Bonus {
    std::string text;
    bool isValid = false;
    int32_t bonus = 0;
    int16_t leagueClass = 0;
    engine::Color classColor{0, 0, 0, 0};
  };

  struct Params : Popup::Params {
    TYPE type = TYPE::Diamond;
    int32_t value = 0;
    std::shared_ptr<WWWFile::DownloadPath> itemPath;
    Bonus burningTime, comeback, leagueBonus;
    std::vector<std::shared_ptr<WWWFile::DownloadPath>> profileList;
    std::string profileMsg;
    std::string btnUseText;
    bool isStore = false;
    bool showAd = false;
    std::string adText;
    std::function<void(RewardPopup*)> callbackClickedAd;
  };

  // The authored parts.
  struct Item {
    engine::Ref<engine::GameObject> base;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Animation> anim;  // the appearance the item task waits for
  };
  Item diamond, rhythmPoint, headphone, vintreCoin, themeChanger, selectCard, materialCard, jumpUpTicket, unlock;
  Item profileBase;
  engine::Ref<engine::GameObject> profileItemType;  // the profile item template, kept off
  engine::Ref<engine::Text> profileText;
  engine::Ref<engine::GameObject> gridLayout;
  engine::Ref<SelectCardRewardItem> selectRewardItem;
  engine::Ref<MaterialCardRewardItem> materialRewardItem;
  ButtonCache btnUse, btnAdRhythm, btnAdDiamond;
  engine::Ref<engine::Animation> bonusAnim;  // clips by index: ANIM_ALL, ANIM_BURNING_TIME, ANIM_COMEBACK
  engine::Ref<engine::Image> bonusImage;
  std::vector<std::shared_ptr<engine::Sprite>> bonusSprites;
  engine::Ref<engine::Text> bonusBurningTime, bonusComeback;
  engine::Ref<engine::GameObject> leagueBonus;
  std::vector<std::shared_ptr<engine::Sprite>> classSprites;
  engine::Ref<engine::Image> classIcon;
  engine::Ref<engine::Text> leagueBonusText, leagueBonusPoint;

  float bonusTime = 0.7f;
  // The profile items of the last build, named "0", "1", ...
  std::vector<engine::Ref<engine::GameObject>> items;
  // The grid's items per row and the items' scale, as the last build set them.
  int32_t gridConstraintCount = 0;
  float profileItemScale = 1;

  bool BtnUseVisible() const;
  void SetBtnUseVisible(bool v);
  void SetButton(bool isUse);
  void RefreshProfile(const Params& p);
  void OnClickAdRhythm();
  // The amount shown under the item of the current type.
  std::string AmountText() const;
  // The bonus sprite shown, by index; -1 when none.
  int32_t BonusSpriteIndex() const;
  // The bonus clip played, by index; -1 when none.
  int32_t BonusClipIndex() const { return bonusClip_; }

  // Opens the inventory scene for the use button of a theme changer or a
  // material card; start-up joins it to the scene switch. Without it the
  // popups are closed at once.
  static std::function<void(std::function<void()> opened)> OpenInventoryScene;
  static std::function<bool()> IsInventoryScene;

  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  Params* P() const { return static_cast<Params*>(GetParam()); }
  Item* ItemOf(TYPE type);
  void StartItemTask(Item& item);
  void StartBonusTask();
  engine::Ref<engine::Text> amountText_;
  int32_t bonusClip_ = -1;
  bool isStore_ = false;
  // Raised by every build and close: a task of an earlier opening stops.
  std::shared_ptr<int64_t> signal_ = std::make_shared<int64_t>(0);
};

// Registers "Custom/Popup_Reward" under the popup templates.
void RegisterRewardPopupTemplate();

}  // namespace gn
