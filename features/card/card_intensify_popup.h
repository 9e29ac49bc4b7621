#pragma once
// The intensify popup ("Custom/Popup_Card_Intensify", and
// "Custom/Popup_Card_Intensify_R" for an R card): the target and the first
// material with an arrow and the try button; once the player tries, the
// start animation runs until the answer is in, then each attempt is shown on
// its own, success or failure, with the card and its stats as they stand
// after it. OK reads the next text while attempts remain and acts only once
// the attempt's clip has stopped. Built in code.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "features/card/card_stat_info_view.h"
#include "features/card/card_view.h"

namespace engine {
class Animation;
class Image;
class Sprite;
}  // namespace engine

namespace gn {

class CardIntensifyPopup : public engine::ComponentOf<CardIntensifyPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Card_Intensify";
  static constexpr std::string_view kResourceR = "Custom/Popup_Card_Intensify_R";
  // The clips of `anim`, by index.
  static constexpr int32_t ANIM_ARROW = 0, ANIM_STARTING = 1, ANIM_SUCCEED = 2, ANIM_FAILED = 3;
  // The sprites of `headerSprites`, by index.
  static constexpr int32_t SPRITE_SUCCEED = 0, SPRITE_FAILED = 1;
  enum class STATE : int32_t { Arrow = 0, Starting = 1, Result = 2 };

  struct Params : Popup::Params {
    std::string ratingupText, upgradeText, powerupText, nextText;
    std::shared_ptr<engine::Sprite> ratingupSprite, powerupSprite;
    std::string soundSucceed, soundFailed;
    bool isRCard = false, isMaxLevel = false, isEvent = false;
    CardLargeView::Params selectedCardParams;
    // The large widget data of material `index`.
    std::function<void(int32_t index, CardLargeView::Params& out)> materialCardParams;
    std::function<void(CardIntensifyPopup*, bool isRCard)> onResultSucceed;
    std::function<void(CardIntensifyPopup*)> onResultFailed;
    std::function<void(CardIntensifyPopup*)> onEventTry;
  };
  struct Result : Popup::Result {
    bool isMaxLevel = false, isMissMatchPrice = false;
    void Clear() override;
  };

  // The event try button: its label, its box, the sparkle an R card shows
  // and the top effect, whose sprite follows the R flag (0 plain, 1 R).
  struct EventButton {
    ButtonCache button;
    engine::Ref<engine::GameObject> sparkle;
    engine::Ref<engine::Image> topEffect;
    std::vector<std::shared_ptr<engine::Sprite>> topEffectSprites;
  };

  std::unique_ptr<Popup::Result> AllocResultType() const override { return std::make_unique<Result>(); }
  void OnAwake() override;
  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnBack() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

  // Bound to both try buttons: the back key locked, the start clip, then the
  // request through `onEventTry`. Acts once per opening.
  void OnTry();
  // The answer is in: the start clip runs to its end, then the attempts show
  // one by one (true = success).
  void IntensifyResult(bool isMaxLevel, std::vector<bool> contextList);
  // Marks the price mismatch in the result and closes.
  void MissMatchPrice();

  CardLargeView* NewCard() const { return newCard.get(); }
  CardStatInfoView* Stat() const { return stat.get(); }
  STATE State() const { return state_; }
  int32_t Index() const { return index_; }
  bool IsNext() const { return isNext_; }
  const std::vector<bool>& ContextList() const { return contextList_; }
  const Result& IntensifyResultRecord() const { return static_cast<const Result&>(GetResult()); }
  // The clip index playing now, or -1.
  int32_t PlayingClip() const;
  // The R score tier the score bar's animation stands at.
  int32_t ScoreTier() const { return scoreTier_; }
  void SetScoreTier(int32_t tier);

  // Set up with the popup.
  engine::Ref<engine::Animation> anim;
  engine::Ref<CardLargeView> newCard;
  std::vector<std::shared_ptr<engine::Sprite>> headerSprites;
  engine::Ref<engine::Image> header;
  engine::Ref<CardStatInfoView> stat;
  engine::Ref<CardLargeView> selectedCard, materialCard;
  ButtonCache btnTry;
  EventButton btnTryEvent;
  // The layouts before and after the answer.
  engine::Ref<engine::GameObject> ready, result;

 private:
  void PlayClip(int32_t index, bool loop = false);
  bool ClipPlaying() const;
  void ShowHeader(int32_t sprite);
  void ShowMaterial(int32_t index);
  void ShowAttempt();

  STATE state_ = STATE::Arrow;
  int32_t index_ = 0;
  std::vector<bool> contextList_;
  bool isNext_ = false;
  bool tried_ = false;
  int32_t scoreTier_ = 0;
};

// Registers both intensify popups.
void RegisterCardIntensifyPopupTemplates();

}  // namespace gn
