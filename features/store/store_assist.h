#pragma once
// The store screen's flow: one instance that opens the store popup on a
// tab, prepares what it needs (point rewards, limited stock counts, product
// pictures), builds its parameters and rows, keeps the time-limited rows
// current while it is open, runs the buy flows (confirmation, the checks the
// client can make, the purchase, the reward popups, the result popup and the
// return to the right tab) and tears everything down when it closes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "client/model/payment_category.h"
#include "client/model/recent_provide.h"
#include "engine/core/object.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/screen/store_items.h"
#include "foundation/date_time.h"

namespace gn {

class StorePopup;

class StoreAssist {
 public:
  using ProvideList = std::vector<RecentProvide>;

  // The store on a tab (StorePopup::TYPE: Recommend 0, Special 1, Diamond 2,
  // RhythmPoint 3, Headphone 4, CardPack 5, InvenExpand 6). `callback` (may
  // be empty) runs once the popup has closed, `loadedCallback` once it is
  // loaded; `category` restricts the special tab's refreshes.
  static void Open(int32_t tab, std::function<void()> callback = {}, Popup::OnLoadedCallback loadedCallback = {},
                   PaymentCategory category = PaymentCategory::MAX);
  static void Close();
  // The live flow, else null.
  static StoreAssist* Instance();
  // The flow exists and its popup has been opened.
  static bool IsViewingStore();
  // The shell's tests stand a store in without a popup.
  static void SetViewingStore(bool viewing);
  // Forgets the remembered music and plays the store's again (volume 0.7)
  // when music is on.
  void ResetAudio();

  // The tab the lobby's store button opens: recommended when it lists rows.
  static int32_t LobbyTab();

  // ---- rows of the tabs (none when a display list is empty)
  static std::vector<std::shared_ptr<RecommendStoreItem::Param>> GetRecommendParams();
  static std::vector<std::shared_ptr<SpecialStoreItem::Param>> GetSpecialParams();
  static std::vector<std::shared_ptr<StoreItem::Param>> GetDiamondParams();
  static std::vector<std::shared_ptr<StoreItem::Param>> GetRhythmPointParams();
  static std::vector<std::shared_ptr<StoreItem::Param>> GetHeadphoneParams();
  static std::vector<std::shared_ptr<CardPackStoreItem::Param>> GetCardPackParams();
  static std::shared_ptr<InvenExpandStoreItem::Param> GetInvenExpandParam();
  static std::string SelectCardUseCount(PaymentCategory category, int32_t code);
  static bool IsSecondPrice(const SpecialStoreControl::Data& data);
  // The capacity the card inventory can still reach with the steps left.
  static int32_t MaxExtendedInvenCount();
  // Point rewards are held (the recommended tab then shows their panel).
  static bool HasPointRewards();

  // The countdown text: days and hours from one day, hours and minutes from
  // one hour, else minutes and seconds.
  static std::string GetTimeString(TimeSpan remainingTime);

  // Positions + 1 of the first large rows of kinds 51, 52 and 53 met by a
  // build since the game started (-1: none yet).
  static int32_t largeArtistIndex, largeGroupIndex, largeSelectIndex;

  // ---- members handed to the popup
  void Poll(StorePopup* popup);
  // The countdown text of a shown row; formatted only when the parts it
  // shows change, and valid until the row's next call.
  std::string_view UpdateItem(StorePopup* popup, int32_t index);
  void RefreshTop(StorePopup* popup);
  void OnItemClicked(StorePopup* popup, int32_t index, int32_t tab);
  void OnItemDetail(StorePopup* popup, int32_t index, int32_t tab);
  // Opens the odds page named by the locale table (also the package store's).
  static void OnClickedProbability();
  void OnClickedPopupStore();
  void OnClickedAdOfferwall();

  // ---- the buy flows
  void OnBuyRecommend(StorePopup* popup, int32_t index);
  void OnBuySpecial(StorePopup* popup, int32_t index);
  void OnBuyRhythmPoint(StorePopup* popup, int32_t index);
  void OnBuyHeadphone(StorePopup* popup, int32_t index);
  void OnBuyCardPack(StorePopup* popup, int32_t index, bool isSound);
  void OnBuyInvenExpand(StorePopup* popup, int32_t index);
  void OnUseSpecial(StorePopup* popup, int32_t index);
  void DoBuyResult(StorePopup* popup, int32_t product, int32_t result, const std::optional<ProvideList>& grants,
                   bool isCard, bool isStore, bool gradeUp, int16_t pointRewardCode, int32_t kind);
  void DoBuyResult_SelectCard(StorePopup* popup, int32_t result, const std::optional<ProvideList>& grants,
                              int32_t index);
  static void OpenBuyResultPopup(Popup* popup, int32_t product, int32_t ret, std::function<void(bool)> callback);
  // A limited row showing none left refetches the stock: true, and the
  // callback runs once the fetch answers; otherwise false and callback(false).
  static bool CheckLimitedBuyCount(const RecommendStoreControl::Data& data, std::function<void(bool)> callback);

  StorePopup* storePopup() const;
  // The tab the store was asked to open on.
  int32_t Tab() const { return type_; }
  PaymentCategory onlyCategory = PaymentCategory::MAX;
  bool isBuying = false;

 private:
  void Prepare();
  void OpenPopup();
  void OnPopupClosed();
  void RebuildRecommendAndRelist(StorePopup* popup, size_t from);
  void AfterPointRewards(std::vector<bool> available, size_t from);
  // The pending claim the point fetch before the claims recorded.
  PointRewardControl::State pointClaim_;

  // The countdown of a row: the text's code and its two parts, and the text.
  struct TimeText {
    int32_t code = 0;
    int64_t first = -1, second = -1;
    std::string text;
  };
  std::string_view TimeTextOf(int32_t index, TimeSpan remaining);

  std::vector<TimeText> timeTexts_;
  int32_t type_ = 0;
  std::function<void()> callback_;
  Popup::OnLoadedCallback loadedCallback_;
  engine::Ref<Popup> storePopup_;
};

}  // namespace gn
