#pragma once
// The inventory scene's controller: opens with the card help, loads the
// display group list and preloads the pictures of what is shown first, then
// shows the deck pager and the card list. It pages through the decks, builds
// the card list by the stored sort order and switches, and goes back to the
// scene it came from. The card actions of the main, equip and intensify
// states bind here and are filled in by their own handlers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/scene.h"
#include "engine/core/object.h"
#include "features/card/card_item.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"
#include "features/card/inventory_view.h"
#include "features/card/theme_exchange_assist.h"
#include "features/card/inventory_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/broadcast_tunnel.h"

namespace engine {
class Toggle;
}

namespace gn {

class InventoryScene : public Scene {
 public:
  enum class STATE : int32_t {
    PopupStore = 0, Help = 1, LoadingData = 2, Wait = 3, WaitDone = 4, Default = 5, Main = 6, Equip = 7, Intensify = 8
  };
  enum class EXTRACT_TYPE : int32_t { All = 0, Artist = 1, Material = 2 };
  enum class SORT_TYPE : int32_t { LowGrade = 0, HighGrade = 1, Newest = 2 };
  using CardPtr = InventoryControl::CardPtr;

  // The per-user sort preferences; a switch reads on only when it holds 1.
  static constexpr const char* kSortTypeKey = "vweivoxchvawewga";
  static constexpr const char* kSortGroupKey = "asefygacbgfyawef";
  static constexpr const char* kSortIntensifyKey = "vawevfawyugcfawku";
  static constexpr const char* kSortMaterialKey = "mjyhgrfeduyhpolx";
  static constexpr const char* kSortLockKey = "jwduffkwamradwdw";
  static int32_t SortType();
  static void SetSortType(int32_t v);
  static bool IsSortGroup();
  static void SetIsSortGroup(bool v);
  static bool IsSortIntensify();
  static void SetIsSortIntensify(bool v);
  static bool IsSortMaterial();
  static void SetIsSortMaterial(bool v);
  static bool IsSortLock();
  static void SetIsSortLock(bool v);

  InventoryScene();
  ~InventoryScene() override;

  void OnOpen() override;
  void OnClose() override;
  void OnBack() override;
  void Refresh() override;

  STATE CurrentState() const { return static_cast<STATE>(State()); }
  void SetState(STATE s) { Scene::SetState(s); }
  // Re-enters the state shown (the sort switches).
  void SetState();
  void SetStateDefault(bool isReload);
  void SetStateDefaultMove(bool isReload);
  void SetGroupViewCount();
  void OnUpdateCardCount(const BroadcastArray& = {});

  void OnGroupArrow(bool isLeft);
  void OnUpdateGroupCount(int32_t pageIndex);
  void OnSelectSubGroup();
  // The chooser of the sub-group shown on page `groupIndex`: OK selects the
  // chosen one and redraws the default state; any other close changes nothing.
  void OpenSelectSubGroup(const std::string& groupName, const std::vector<InventoryControl::GroupPtr>& subGroupList,
                          int32_t groupIndex, int32_t subIndex);

  void UpdateDisplayCardList(bool isGroup, EXTRACT_TYPE type, bool isReload);
  void AddCardItem(bool isGroup, const CardPtr& card);
  void RemoveCardItem(bool isGroup, const CardPtr& card);
  std::vector<CardPtr> GetCardListByGroup() const;

  void OnSortOpen();
  void OnSortClose();
  void OnSortSelect(SORT_TYPE type);
  void OnSortGroup();
  void OnSortMaterial();
  void OnSortLock();

  const std::vector<CardPtr>& DisplayCardList() const { return displayCardList; }
  EXTRACT_TYPE ExtractType() const { return extractType; }
  InventoryView* GetView() const;

  // ---- the main and equip states and their card actions
  void SetStateMain(bool isReload);
  void SetStateEquip();
  InvenCardSelectView::Params GetSelectViewData(const CardPtr& card, int16_t artistCode, const CardPtr& otherCard,
                                                bool isSell) const;
  InvenCardMainView::Params GetMainViewData(const CardPtr& card, bool isEvent) const;
  InvenCardEquipView::Params GetEquipViewData(const CardPtr& card, int16_t artistCode, const CardPtr& otherCard) const;
  void OnCardItem(engine::GameObject* go);
  void OnGroupCard(engine::GameObject* go);
  void OnChange();
  void OnEquip();
  void OnLock(engine::Toggle* toggle);
  void OnSellCard();
  void OnSellCardBundle();
  void SellCardBundle(int32_t maxGrade, bool limitedTheme, int32_t maxLevel);
  // The cards a bundle takes from the list shown, in list order (all of
  // them; the sale sends the first 100).
  std::vector<CardPtr> BundleCandidates(int32_t maxGrade, bool limitedTheme, int32_t maxLevel) const;
  void OnInfo();
  void OnAutoEquip();
  void OnStore();
  void OnHelp();
  void OnExchangeTheme();

  // ---- the intensify state
  void OnIntensify();
  void ClearMaterialCardItem();
  void SetStateIntensify(bool isReload, bool isUpdate);
  void RegistMaterialCardItem(const CardPtr& card);
  void UnregistMaterialCardItem(const CardPtr& card);
  void OnMaterial(engine::GameObject* go);
  void OnRecommend();
  void OnIntensifyTry();
  // The scene's answer to a finished try, by the flow's result.
  void OnIntensifyComplete(int32_t result, bool wasMaxLevel);
  InvenCardIntensifyView::Params GetIntensifyViewData(const CardPtr& card, const std::vector<CardPtr>& materials,
                                                      float chance, int32_t price, bool isEvent,
                                                      bool isPerfectPercentage) const;
  InvenMaterialView::Params GetMaterialViewData(const CardPtr& card, const CardPtr& material, int32_t index) const;
  // The chance and the price of the chosen materials for the target, in
  // single precision as the try's popup shows them.
  struct IntensifyQuote {
    float chance = 0;
    int32_t price = 0;
    bool allMaterial = false;
  };
  static IntensifyQuote Quote(const CardPtr& target, const std::vector<CardPtr>& materials, double probabilityRate,
                              double priceRate);
  // The band text of a chance over its materials; the player sees a band,
  // never the percentage.
  static std::string ProbabilityPercent(float chance, int32_t materialCount, bool& isLow);
  static bool IsPerfectPercent(float chance, int32_t materialCount);
  const std::vector<CardPtr>& MaterialCardItemList() const { return materialCardItemList; }
  int32_t IntensifyPrice() const { return intensifyPrice; }
  float IntensifyChance() const { return intensifyChance; }

  const CardPtr& SelectedCard() const { return selectedCardItem; }
  const CardPtr& EquippedCard() const { return equippedCardItem; }
  int16_t SelectedArtistCode() const { return selectedArtistCode; }
  double ProbabilityRate() const { return probabilityRate; }
  double PriceRate() const { return priceRate; }
  ThemeExchangeAssist* ThemeExchange() const { return themeExchange.get(); }

  // The pictures gathered for the opening preload.
  std::vector<const WWWFile::DownloadPath*> GatherPreloadPaths() const;

 private:
  std::array<StringArrayTunnel::Receiver, 6> Receivers();
  void SetStateHelp();
  void SetStateLoadingData();
  void SetStateWait();
  void SetStateWaitDone();
  void LoadingDataTask();
  void BindView();
  void UnbindView();
  void BindCardActions();
  void UnbindCardActions();
  void ExtractWithArtist(bool isGroup, const CardPtr& card);
  void ExtractWithMaterialCard(bool isGroup, const CardPtr& card);
  void SendSellBundle(std::vector<CardPtr> cards, std::vector<int64_t> ids, int32_t totalPrice);
  int32_t SelectedDisplayIndex() const;
  InvenGroupItemView::Params& GetGroupViewData(InvenGroupItemView& view, int32_t index);
  const CardSmallView::Params* GetCardViewData(CardSmallView& view, int32_t index);

  void OnUpdateCardGet(const BroadcastArray&);
  void OnUpdateCardSell(const BroadcastArray&);
  void OnUpdateCardEquip(const BroadcastArray&);
  void OnUpdateCardUnequip(const BroadcastArray&);
  void OnUpdateThemeExchange(const BroadcastArray&);

  engine::Ref<InventoryView> sceneView;
  EXTRACT_TYPE extractType = EXTRACT_TYPE::All;
  std::vector<CardPtr> displayCardList;
  std::vector<CardPtr> materialCardList;
  std::vector<CardPtr> lockCardList;
  std::vector<CardPtr> materialCardItemList;
  CardPtr selectedCardItem;
  CardPtr equippedCardItem;
  bool isEnterImmediately = false;
  int16_t selectedArtistCode = -1;  // none: -1
  double probabilityRate = 1.0, priceRate = 1.0;
  int32_t intensifyPrice = 0;
  float intensifyChance = 0;
  // Made at the first exchange and kept while the scene lives.
  std::unique_ptr<ThemeExchangeAssist> themeExchange;
  bool isGroupMoving = false;
  int32_t loadingFrames_ = 0;
  // Cleared when the scene closes, so that late callbacks do nothing.
  std::shared_ptr<bool> alive_;
};

}  // namespace gn
