#pragma once
// The card reveal "Custom/Popup_Card_Get": an opening stage (a sealed card or
// a card pack that the player touches open, with a white flash), then the
// cards dealt in groups of one, up to five or up to ten large cards that come
// in one after another, and at the end OK (and, unless the cards were already
// equipped or are material cards, an equip button). The caller hands the
// large-card data in display order and reads back whether to equip. The back
// key and touches only move the reveal on; it closes only as OK after the
// last group.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "features/card/card_view.h"
#include "features/card_book/card_get_deal.h"

namespace engine {
class Animation;
}

namespace gn {

// The sealed single card of the opening stage.
struct OpenCardOneView {
  enum class STATE : int32_t { Loop = 0, Open = 1, Complete = 2, Select = 3 };
  static constexpr int32_t ANIM_LOOP = 0, ANIM_OPEN = 1;
  engine::Ref<engine::GameObject> root;
  ButtonCache button;
  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::Text> touchLabel;
  std::function<void()> next;
  std::string openSound;
  STATE state = STATE::Loop;
  // While the flash runs the view waits to enter Open.
  double fadeEndsAt = -1;

  void Open(std::function<void()> nextCallback, const std::string& touchText, const std::string& sound, STATE start);
  void OnTouch();
  void Close();
  void Enter(STATE s);
  void Tick(double now);
};

class RawImageTextureTarget;

// A sealed pack (normal or premium) of the opening stage.
struct OpenCardPackView {
  enum class STATE : int32_t { Loop = 0, Open = 1, Complete = 2 };
  enum class TYPE : int32_t { Normal = 0, Premium = 1 };
  static constexpr int32_t ANIM_LOOP = 0, ANIM_OPEN = 1;
  TYPE type = TYPE::Normal;
  engine::Ref<engine::GameObject> root;
  ButtonCache button;
  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::Text> touchLabel;
  engine::Ref<engine::RawImage> pack, packCutting;
  // The pack picture's load target: the loader holds targets weakly, so the
  // view keeps it while the load runs (its answer shows the touch prompt).
  std::shared_ptr<RawImageTextureTarget> packTarget;
  engine::Ref<engine::GameObject> reflection;
  std::function<void()> next;
  std::string openSound;
  STATE state = STATE::Loop;
  double fadeEndsAt = -1;
  // Raised by every Open and Close: a picture load of an earlier opening
  // finds the view moved on.
  std::shared_ptr<int64_t> signal = std::make_shared<int64_t>(0);

  void Open(std::function<void()> nextCallback, const std::shared_ptr<WWWFile::DownloadPath>& iconPath,
            const std::string& touchText, const std::string& sound);
  void OnTouch();
  void Close();
  void Enter(STATE s);
  void Tick(double now);
  // The end of the picture load, whatever it answered.
  void Loaded(const std::string& touchText);
};

// One slot of a card group.
struct AppearCardUnitView {
  enum class STATE : int32_t { Ready = 0, Appear = 1, Stopped = 2, Loop = 3 };
  STATE state = STATE::Ready;
  engine::Ref<engine::GameObject> root;
  engine::Ref<CardLargeView> card;
  engine::Ref<engine::Animation> appear;
  // The slot's place in a full group, set by the template; a group of fewer
  // cards centres the slots in use on each row about the full row's middle.
  std::optional<engine::Vector2> home;

  bool IsAppearComplete() const { return state == STATE::Stopped || state == STATE::Loop; }
  void Refresh(const CardLargeView::Params& params);
  void ReadyToAppear();
  void StartAppear();
  void StartLoop(bool isSelect);
};

// A group of slots (1, 5 or 10) with its OK / next and equip buttons and the
// closing message.
struct AppearCardGroupView {
  engine::Ref<engine::GameObject> root;
  ButtonCache btnEquip, btnOk;
  engine::Ref<engine::Text> messageText;
  std::vector<AppearCardUnitView> unitCards;
  float btnOkPosX = 130;
  int32_t appearCardCount = 0;
  float appearTimeInterval = 0.15f;
  std::vector<bool> offState;  // per slot: in use
  std::string receiveWindSound, cardReceiveSound;
  int32_t appearCurrentIndex = 0, appearCompleteIndex = 0;
  double appearCheckTime = 0;
  bool isSelect = false;
  bool isOpen = false;
  int32_t cardMaxCount = 10;

  // Only an open group can be done; a closed one starts over.
  bool IsDone() const { return isOpen && appearCompleteIndex == cardMaxCount; }
  int32_t AppearCardCount() const { return appearCardCount; }
  float AppearTimeInterval() const { return appearTimeInterval; }
  // Shows the in-use slots with the entries from `index` on, centred on
  // their rows; answers the index where the next group starts (one step per
  // slot, used or not).
  int32_t Refresh(const std::vector<CardLargeView::Params>& itemParams, const CardGetDeal::Group& group);
  void Open(bool isNext, bool preEquip, const std::string& equipText, const std::string& okText,
            const std::string& nextText, const std::string& message, const std::string& windSound,
            const std::string& cardSound, int32_t maxCount, bool select, bool isMaterialCard, double now);
  void ShowMessage();
  void CentreRows();
  void Close();
  void BtnEquipEnable(bool on);
  void Tick(double now);
};

class CardGetPopup : public engine::ComponentOf<CardGetPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Card_Get";
  enum class TYPE : int32_t { One = 0, Normal = 1, Premium = 2 };
  using STATE = CardGetDeal::STATE;

  struct Params : Popup::Params {
    std::string btnEquipText, btnNextText, touchText;
    std::string openNormalSound, openPremiumSound, receiveWindSound, cardReceiveSound, equipSound;
    bool isMaterialCard = false;
    std::vector<CardLargeView::Params> itemParams;
    std::shared_ptr<WWWFile::DownloadPath> iconPath;
    TYPE itemType = TYPE::One;
    bool preEquip = false;
    OpenCardOneView::STATE state = OpenCardOneView::STATE::Loop;
  };
  struct Result : Popup::Result {
    bool isEquip = false;
    void Clear() override {
      Popup::Result::Clear();
      isEquip = false;
    }
  };

  OpenCardOneView openCardOne;
  OpenCardPackView openCardPackNormal, openCardPackPremium;
  // Indexed by STATE; entry 0 is never dealt into.
  std::vector<AppearCardGroupView> appearCardGroup;
  // The delay between a group's layout and its opening.
  float groupOpenDelay = 0.2f;

  STATE State() const { return state_; }
  TYPE Type() const { return type_; }
  int32_t CurrentIndex() const { return currentIndex_; }
  bool IsNext() const { return isNext_; }
  const AppearCardGroupView* CurrentGroup() const;
  bool MessageShown() const;

  // The one entry that moves the reveal on (back key, opening views, group OK).
  void OnNext();
  // The group's OK / next button.
  void OnAppearClick();
  // The group's equip button: once per opening.
  void OnAppearEquip();

  std::unique_ptr<Popup::Result> AllocResultType() const override { return std::make_unique<Result>(); }
  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  void OnBack() override { OnNext(); }
  bool OnClickOverride(engine::GameObject* tapped) override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  Params* P() const { return static_cast<Params*>(GetParam()); }
  Result& R() const { return static_cast<Result&>(GetResult()); }
  void HideAll();
  void NextBack();
  void NextCard();
  void AppearCardLayout();
  AppearCardGroupView* Group(STATE s);

  STATE state_ = STATE::Back;
  TYPE type_ = TYPE::One;
  int32_t currentIndex_ = 0;
  bool isNext_ = false;
  // The pending group opening and message, as times on the unscaled clock.
  double openAt_ = -1, messageAt_ = -1;
  CardGetDeal::Group pending_;
};

void RegisterCardGetPopupTemplate();

}  // namespace gn
