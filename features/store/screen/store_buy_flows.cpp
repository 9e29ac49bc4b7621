// The store's buy flows: a press on a row asks for confirmation, makes the
// checks the client can make, runs the purchase, shows the grants through
// reward delivery, then the result popup, and brings the store back on the
// right tab. The store popup is hidden, never closed, while a flow runs.

#include <any>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/point_reward_control.h"
#include "features/card_book/select_card_entry.h"
#include "features/store/catalogue/payment_category_control.h"
#include "features/store/catalogue/store_catalogues.h"
#include "features/store/popup_store/store_send_assist.h"
#include "features/store/popup_store/store_buy_contents.h"
#include "features/store/store_assist.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "foundation/term.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_business_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using TYPE = StorePopup::TYPE;
using BuyType = StoreBuyContents::TYPE;
// The answer code of a successful purchase. The negative codes handled below are refusals, each
// with its own notice.
constexpr int32_t kOk = 1000;

std::string Commas(int64_t v) { return Ext::String::StringExtension::ToCommaSeparatedStringL(v, 3); }
void SelectSound() { SoundFx::Play(AssetControl::SOUND_SELECT); }

template <class List>
auto RowAt(const List& list, int32_t index) -> typename List::value_type {
  // The index comes from a pressed row, and the list may have been rebuilt since that row was
  // drawn, so a position outside it gives null. The sign is tested before the cast, which would
  // turn -1 into a huge number.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

// The popup, when it still lives.
StorePopup* Alive(const engine::Ref<Popup>& keep) { return dynamic_cast<StorePopup*>(keep.get()); }

// Does nothing once the popup is gone: the reference is held across popups and requests, and the
// store may be destroyed meanwhile.
void ShowStore(const engine::Ref<Popup>& keep) {
  if (keep) keep->Show();
}

// Loads the confirmation's picture (unless skipped), hides the store and
// opens the confirmation; `onResult` learns whether OK was pressed.
void Confirm(const engine::Ref<Popup>& keep, bool preload, std::shared_ptr<StoreBuyContents> contents, bool basic,
             std::function<void(bool ok)> onResult) {
  // Captures by value, because it may run after the picture has loaded, when this function has
  // long returned. The store is hidden only at that point, so it stays visible during the load.
  auto open = [keep, contents, basic, onResult] {
    if (keep) keep->Hide();
    const std::string url = contents->productPath ? contents->productPath->UnsafeAccess_Url() : std::string();
    const std::string icon = contents->iconPath ? contents->iconPath->UnsafeAccess_Url() : std::string();
    ViewControl::OpenStoreBuyPopup(
        static_cast<int32_t>(contents->type), url, icon, basic,
        [contents](ViewControl::StoreBuyParams& p) { p.extraData = contents; },
        [onResult](Popup*, Popup::Result& r) { onResult(r.isOk); });
  };
  // Card packs skip the preload, and a row without a picture has nothing to load; both open at
  // once.
  if (!preload || !contents->productPath) {
    open();
    return;
  }
  // The list holds bare pointers into contents. The copy of contents captured by open keeps the
  // path alive for as long as the callback is held.
  std::vector<const WWWFile::DownloadPath*> paths;
  MusicDownload::AddPathSafe(&paths, contents->productPath.get());
  MusicDownload::PreloadTexture(paths, open);
}

// Room for the cards a buy brings.
bool InventoryRoom(int64_t quantity, int64_t bonus) {
  // An exact fit is allowed: with 95 of 100 cards held, a pack of 4 plus 1 bonus passes (100 >=
  // 100), and one card more is refused.
  return UserControl::CardInvenMaxCount() >= quantity + bonus + InventoryControl::CardMapCount();
}

// The store is still hidden by the confirmation when this runs, so it is shown again first, then
// moved to the tab where room can be bought.
void RefuseForInventory(const engine::Ref<Popup>& keep) {
  ViewControl::OpenBuyFailedByInvenFullPopup([keep] {
    if (StorePopup* p = Alive(keep)) {
      p->Show();
      p->SetState(TYPE::InvenExpand);
    }
  });
}

void Track(std::string_view name, std::string_view parameter, int64_t price, const std::string& analytics) {
  TrackingControl::TrackEvent("01_economy", name, parameter, {}, "quantity", price, analytics, price);
}

std::string EventOrNormal(const std::string& eventCode) { return eventCode == "1" ? "event" : "normal"; }

// The detail button of a confirmation: the row's description over it.
std::function<void(Popup*)> DetailButton(std::string description) {
  return [description](Popup* confirmation) {
    SelectSound();
    // The confirmation is hidden and not closed, since closing it would end the buy with an
    // answer. The reference guards against its being gone when the description closes.
    engine::Ref<Popup> keep(confirmation);
    if (confirmation) confirmation->Hide();
    ViewControl::OpenStoreDetailPopup(description, [keep] {
      if (keep) keep->Show();
    });
  };
}

}  // namespace

// ---- recommended

void StoreAssist::OnBuyRecommend(StorePopup* popup, int32_t index) {
  const auto row = RowAt(RecommendStoreControl::DisplayList(), index);
  if (!row || !popup) return;
  engine::Ref<Popup> keep(popup);
  // A BuyCount below 1 means no limit. With a limit of 2, the third press stops here: sell type 1
  // gets a notice, other types ignore the press.
  if (row->BuyCount() >= 1 && StoreControl::FindCount(row->Code()) >= row->BuyCount()) {
    if (row->SellType() != 1) return;
    popup->Hide();
    ViewControl::OpenLocalePopup(48, [keep](bool) { ShowStore(keep); });
    return;
  }
  SelectSound();
  auto c = std::make_shared<StoreBuyContents>();
  c->type = BuyType::Recommend;
  c->productPath = row->ProductSmallImagePath();
  // The amount the purchase takes, not the row's decimal price.
  c->price = Commas(StoreControl::RecommendPrice(row->Price()));
  c->currency = StoreControl::RecommendCurrency(*row);
  c->detailClickedCallback = DetailButton(row->Description());
  Confirm(keep, true, c, false, [keep, row](bool ok) {
    if (!ok) {
      ShowStore(keep);
      return;
    }
    LoadingIndicator::Active();
    StoreControl::BuyRecommend(*row, [keep, row](int32_t code, std::optional<StoreControl::ProvideList> grants) {
      LoadingIndicator::Complete();
      if (code == kOk) {
        const int64_t price = StoreControl::RecommendPrice(row->Price());
        // Payment types 1 and 2 are tracked as diamonds, every other type as rhythm points.
        Track(row->PaymentType() == 1 || row->PaymentType() == 2 ? "05_useDiamond" : "02_useRhythmPoint", "event", price,
              row->AnalyticsData());
        if (grants) TrackingBusinessControl::SendProvideList(*grants, "event", row->AnalyticsData());
        // Raises the local count by one without asking the server again, and only when the map has
        // been loaded; a code not yet in it starts at 0 and becomes 1.
        if (auto& counts = StoreControl::CountMap()) ++(*counts)[row->Code()];
      }
      // Rebuilt after a failure as well, because a product's term can end while the request runs.
      // It comes before SetCurrentItems so that the tab is filled from the new lists.
      RecommendStoreControl::UpdateDisplayList();
      StoreAssist* a = Instance();
      StorePopup* p = Alive(keep);
      if (p) p->SetCurrentItems(false, -1);
      // A product code above 0 selects the membership popup on success, and the reward code starts
      // the claims of point rewards afterwards. The store may be null here; DoBuyResult copes with
      // that.
      if (a) a->DoBuyResult(p, row->ProductCode(), code, grants, false, false, false, row->PointRewardCode(),
                            static_cast<int32_t>(BuyType::Recommend));
    });
  });
}

// ---- special

void StoreAssist::OnBuySpecial(StorePopup* popup, int32_t index) {
  const auto row = RowAt(SpecialStoreControl::DisplayList(), index);
  // The store stays visible while the picture loads, so a second press could open a second
  // confirmation. The flag blocks it from here until the first confirmation is answered.
  if (!row || !popup || isBuying) return;
  isBuying = true;
  SelectSound();
  engine::Ref<Popup> keep(popup);
  auto c = std::make_shared<StoreBuyContents>();
  c->type = BuyType::Special;
  c->productPath = row->ProductSmallImagePath();
  // A row may carry one price or two; a missing one becomes an empty text, not "0".
  c->price = row->Price1() ? Commas(*row->Price1()) : std::string();
  c->secondPrice = row->Price2() ? Commas(*row->Price2()) : std::string();
  c->isSecondPrice = IsSecondPrice(*row);
  if (row->Payment1()) c->currency = StoreControl::GetCashType(*row->Payment1());
  if (row->Payment2()) c->secondCurrency = StoreControl::GetCashType(*row->Payment2());
  c->detailClickedCallback = DetailButton(row->Description());
  Confirm(keep, true, c, false, [keep, row, index](bool ok) {
    // Cleared before the answer is looked at, so that cancel, refusal and purchase all let the
    // player buy again.
    if (StoreAssist* a = Instance()) a->isBuying = false;
    if (!ok) {
      if (StorePopup* p = Alive(keep)) {
        p->SetCurrentItems(false, -1);
        p->Show();
      }
      return;
    }
    // Of the special items only this kind is checked for room at the buy. The check comes before
    // the request, so a refusal costs the player nothing.
    if (row->PaymentCat() == PaymentCategory::CARD_PACK_MATERIAL && !InventoryRoom(row->Quantity(), row->BonusQuantity())) {
      RefuseForInventory(keep);
      return;
    }
    LoadingIndicator::Active();
    StoreControl::BuySpecial(*row, [keep, row, index](int32_t code, std::optional<StoreControl::ProvideList> grants) {
      LoadingIndicator::Complete();
      if (code == kOk) {
        // One event per price that the row carries, in its own currency.
        const std::pair<std::optional<int16_t>, std::optional<int32_t>> prices[] = {{row->Payment1(), row->Price1()},
                                                                                 {row->Payment2(), row->Price2()}};
        for (const auto& [payment, price] : prices) {
          // A price counts only together with its payment type. A row with just the first pair
          // sends one event, a row with both sends two.
          if (!payment || !price) continue;
          const bool diamonds = StoreControl::GetCashType(*payment) == StoreControl::CashType::Diamond;
          Track(diamonds ? "05_useDiamond" : "13_useVintreCoin", "normal", *price, row->AnalyticsData());
        }
      }
      StoreAssist* a = Instance();
      StorePopup* p = Alive(keep);
      // A bought card choice can be used at once, so it takes its own result path and passes the
      // index on to find the row again there.
      if (a && row->PaymentCat() == PaymentCategory::SELECT_CARD)
        a->DoBuyResult_SelectCard(p, code, grants, index);
      else if (a)
        a->DoBuyResult(p, 0, code, grants, false, true, true, -1, static_cast<int32_t>(BuyType::Special));
      if (p) p->SetCurrentItems(false, -1);
    });
  });
}

// ---- rhythm points, headphones, card packs

namespace {
// The shared course of the rhythm point, headphone and card pack buys. The caller fills in
// picture, currency and gift button; type and price are set here. An empty check means that no
// room is needed, and analytics runs only after a successful purchase.
template <class Row, class BuyFn>
void BuyGameMoney(StorePopup* popup, const std::shared_ptr<Row>& row, BuyType kind, bool preload, bool sound,
                  std::shared_ptr<StoreBuyContents> c, bool isCard, std::function<bool()> check, BuyFn buy,
                  std::function<void(const StoreControl::ProvideList&)> analytics) {
  if (sound) SelectSound();
  engine::Ref<Popup> keep(popup);
  c->type = kind;
  c->price = Commas(row->Price());
  Confirm(keep, preload, c, true, [keep, row, kind, isCard, check, buy, analytics](bool ok) {
    if (!ok) {
      ShowStore(keep);
      return;
    }
    // Tested after OK and not before the confirmation, so that it counts the cards held at the
    // moment of buying.
    if (check && !check()) {
      RefuseForInventory(keep);
      return;
    }
    LoadingIndicator::Active();
    buy(*row, [keep, kind, isCard, analytics](int32_t code, std::optional<StoreControl::ProvideList> grants) {
      LoadingIndicator::Complete();
      // A success without a grant list still reaches the tracking, with an empty list, so the
      // spent amount is recorded.
      if (code == kOk) analytics(grants ? *grants : StoreControl::ProvideList{});
      // The result needs the assist but not the store: with the popup gone, null is passed and the
      // player still sees the outcome.
      if (StoreAssist* a = StoreAssist::Instance())
        a->DoBuyResult(Alive(keep), 0, code, grants, isCard, false, true, -1,
                       static_cast<int32_t>(kind == BuyType::CardPack ? BuyType::CardPack : BuyType::NONE));
    });
  });
}
}  // namespace

void StoreAssist::OnBuyRhythmPoint(StorePopup* popup, int32_t index) {
  const auto row = RowAt(RhythmPointStoreControl::DisplayList(), index);
  if (!row || !popup) return;
  auto c = std::make_shared<StoreBuyContents>();
  c->productPath = row->ProductImagePath();
  // Paid with diamonds: it can be given to a friend.
  c->currency = StoreBuyContents::Currency::Diamond;
  c->isGift = true;
  // The gift flow starts from the confirmation, which waits hidden until that flow ends and then
  // closes without OK, so the normal buy does not run as well.
  c->giftClickedCallback = StoreSendAssist::GiftButton(popup, StoreSendPopup::TYPE::RhythmPoint, *row);
  // The empty braces are the check: points take no inventory room.
  BuyGameMoney(popup, row, BuyType::RhythmPoint, true, true, c, false, {}, &StoreControl::BuyRhythmPoint,
               [row](const StoreControl::ProvideList& grants) {
                 const std::string param = EventOrNormal(row->EventCode());
                 TrackingBusinessControl::SendProvideList(grants, param, row->AnalyticsData());
                 Track("05_useDiamond", param, row->Price(), row->AnalyticsData());
               });
}

void StoreAssist::OnBuyHeadphone(StorePopup* popup, int32_t index) {
  const auto row = RowAt(HeadphoneStoreControl::DisplayList(), index);
  if (!row || !popup) return;
  auto c = std::make_shared<StoreBuyContents>();
  c->productPath = row->ProductImagePath();
  c->currency = StoreBuyContents::Currency::Diamond;
  c->isGift = true;
  c->giftClickedCallback = StoreSendAssist::GiftButton(popup, StoreSendPopup::TYPE::Headphone, *row);
  // Same course as the rhythm points, with no room check, since headphones are not cards.
  BuyGameMoney(popup, row, BuyType::Headphone, true, true, c, false, {}, &StoreControl::BuyHeadphone,
               [row](const StoreControl::ProvideList& grants) {
                 const std::string param = EventOrNormal(row->EventCode());
                 TrackingBusinessControl::SendProvideList(grants, param, row->AnalyticsData());
                 Track("05_useDiamond", param, row->Price(), row->AnalyticsData());
               });
}

// isSound lets a caller that has already played the select sound, or wants none, start the same
// flow silently.
void StoreAssist::OnBuyCardPack(StorePopup* popup, int32_t index, bool isSound) {
  const auto row = RowAt(CardStoreControl::DisplayList(), index);
  if (!row || !popup) return;
  auto c = std::make_shared<StoreBuyContents>();
  c->productPath = row->ProductImagePath();
  c->iconPath = row->IconPath();
  c->isReflection = true;
  c->isNormal = row->PaymentCat() == PaymentCategory::CARD_PACK_NORMAL;
  c->packIndex = row->Index();
  c->currency = StoreControl::CardPackCurrency(*row);
  // Only a pack paid with diamonds can be given (the gift is paid in diamonds).
  c->isGift = c->currency == StoreBuyContents::Currency::Diamond;
  c->giftClickedCallback = StoreSendAssist::GiftButton(popup, StoreSendPopup::TYPE::CardPack, *row, row->IconPath());
  // No preload here, so the confirmation opens at once. The room check counts the bonus cards too.
  BuyGameMoney(
      popup, row, BuyType::CardPack, false, isSound, c, true,
      [row] { return InventoryRoom(row->Quantity(), row->BonusQuantity()); }, &StoreControl::BuyCardPack,
      [row](const StoreControl::ProvideList& grants) {
        using Card = PaymentCategoryControl::PaymentCard;
        const std::string param = EventOrNormal(row->EventCode());
        TrackingBusinessControl::SendProvideList(grants, param, row->AnalyticsData());
        // Decided by the pack's category: premium and year packs are tracked as spent diamonds,
        // all others as rhythm points.
        const bool premium = Card::IsCardPackPremium(row->PaymentCat()) || Card::IsCardPackYear(row->PaymentCat());
        Track(premium ? "05_useDiamond" : "02_useRhythmPoint", param, row->Price(), row->AnalyticsData());
      });
}

// ---- the inventory expansion

void StoreAssist::OnBuyInvenExpand(StorePopup* popup, int32_t /*index*/) {
  // The number of expansions already bought selects the next step, so the pressed index is not
  // needed. When no step is left, nothing opens.
  auto* step = CardInvenExpandStoreControl::Find(UserControl::CardInvenExpandCount());
  if (!step || !popup) return;
  SelectSound();
  engine::Ref<Popup> keep(popup);
  // Only the code is kept over the confirmation; the row itself is looked up again after OK.
  const int16_t code = step->Code();
  auto c = std::make_shared<StoreBuyContents>();
  c->type = BuyType::InvenExpand;
  c->productPath = step->ProductSmallImagePath();
  c->price = Commas(step->Price());
  if (step->PaymentCat() == PaymentCategory::CARD_INVENTORY_EXPAND) c->currency = StoreBuyContents::Currency::Diamond;
  const int64_t capacity = UserControl::CardInvenMaxCount();
  c->currentQuantity = Format(LocaleControl::GetString(127223103), Commas(capacity));
  // The size after the buy, bonus included: a capacity of 100 with a step of 10 plus 5 shows
  // "115".
  c->increasedQuantity = Commas(capacity + step->Quantity() + step->BonusQuantity());
  Confirm(keep, true, c, false, [keep, code](bool ok) {
    // If the expansion count or the table changed while the confirmation was open, another step or
    // none is found. The store then comes back without a purchase, so the player never pays for a
    // step other than the one shown.
    auto* row = CardInvenExpandStoreControl::Find(UserControl::CardInvenExpandCount());
    if (!ok || !row || row->Code() != code) {
      ShowStore(keep);
      return;
    }
    // Shared by the check before the request and by the server's own shortage answer, so both end
    // on the diamond tab.
    auto toDiamonds = [keep] {
      if (StorePopup* p = Alive(keep)) {
        p->Show();
        p->SetState(TYPE::Diamond);
      }
    };
    // Spares a request that is bound to fail. The server still decides, as its balance may differ
    // from the client's; -6001 below covers that.
    if (row->PaymentCat() == PaymentCategory::CARD_INVENTORY_EXPAND && UserControl::Diamond() < row->Price()) {
      ViewControl::OpenDiamondShortagePopup(toDiamonds);
      return;
    }
    LoadingIndicator::Active();
    StoreControl::BuyCardInvenExpand(*row, [keep, row, toDiamonds](int32_t result) {
      LoadingIndicator::Complete();
      switch (result) {
        case kOk:
          ViewControl::OpenBuySucceedPopup([keep] {
            if (StorePopup* p = Alive(keep)) {
              // The items are renewed before the store is shown, so the old step does not appear
              // first.
              p->SetCurrentItems(false, -1);
              p->Show();
            }
          });
          break;
        case -6006:
          ViewControl::OpenBuyFailedByMaxCardInvenExpandPopup([keep] { ShowStore(keep); });
          break;
        // A shortage and a changed item come back to the store like the
        // other tabs, instead of restarting the game.
        case -6001:
          ViewControl::OpenDiamondShortagePopup(toDiamonds);
          break;
        case -6007:
          ViewControl::OpenItemUpdatePopup([keep] { ShowStore(keep); });
          break;
        default:
          ViewControl::OpenBuyFailedByExceptPopup();
          break;
      }
    });
  });
}

// ---- results

void StoreAssist::DoBuyResult(StorePopup* popup, int32_t product, int32_t result,
                              const std::optional<ProvideList>& grants, bool isCard, bool isStore, bool gradeUp,
                              int16_t pointRewardCode, int32_t kind) {
  engine::Ref<Popup> keep(popup);
  // Grants are wrapped one by one for the reward display. A failed or empty purchase passes null
  // instead, and the result popup follows either way.
  std::vector<std::any> list;
  if (grants)
    for (const RecentProvide& g : *grants) list.emplace_back(g);
  ViewControl::PlayPurchaseDonePopup(
      grants && !grants->empty() ? &list : nullptr,
      [keep, product, result, pointRewardCode, kind](bool) {
        OpenBuyResultPopup(keep.get(), product, result, [keep, result, pointRewardCode, kind](bool isOk) {
          StorePopup* p = Alive(keep);
          // Without the store there is no tab to return to, so the point rewards are not fetched
          // either.
          if (!p) return;
          if (isOk && p->Type() == TYPE::Special) p->SetCurrentItems(false, -1);
          // A shortage leads to the tab where the missing currency is sold: -6004 to rhythm
          // points, -6001 to diamonds.
          if (result == -6004) p->SetState(TYPE::RhythmPoint);
          if (result == -6001) p->SetState(TYPE::Diamond);
          // Only recommended products bring point rewards; the other flows pass -1 as the code.
          // This branch returns without showing the store, because AfterPointRewards does so after
          // the last claim.
          if (kind == static_cast<int32_t>(BuyType::Recommend) && result == kOk && pointRewardCode >= 0 &&
              PointRewardControl::Find(pointRewardCode)) {
            LoadingIndicator::Active();
            StoreControl::GetPointRewardInfo(
                [keep](bool, std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                       std::vector<int32_t> grades, std::vector<bool> available) {
                  LoadingIndicator::Complete();
                  // An empty answer leaves the stored reward info as it is.
                  if (!points.empty())
                    PointRewardControl::SetPointRewardInfo(std::move(points), std::move(themes), std::move(grades));
                  if (StoreAssist* a = Instance()) a->AfterPointRewards(std::move(available), 0);
                },
                false);
            return;
          }
          p->Show();
        });
      },
      isCard, isStore, gradeUp, kind);
}

// Claims the claimable point rewards one after the other, each with its own
// pending record, and shows the store once after the last.
void StoreAssist::AfterPointRewards(std::vector<bool> available, size_t from) {
  StorePopup* p = storePopup();
  for (size_t i = from; i < available.size(); ++i) {
    if (!available[i]) continue;
    // The flags follow the rewards shown now, in table order.
    std::vector<int16_t> shown;
    // Worked out anew for each claim, since a reward's term can end while the popups of the one
    // before are open.
    const DateTime now = TimeControl::CurrentTime();
    for (const auto& d : PointRewardControl::List())
      if (d.model && Term(d.model->timeStartAt, d.model->timeEndAt).Contains(now))
        shown.push_back(static_cast<int16_t>(d.model->code));
    // A flag beyond the rewards now in their term has nothing to claim and is passed over.
    if (i >= shown.size()) continue;
    if (p) p->Hide();
    // Continues behind the current entry once its claim is done. With {true, false, true} the
    // rounds start at 0, 1 and 3: the first claims entry 0, the second skips entry 1 and claims
    // entry 2, the third finds nothing and shows the store.
    auto next = [available, i](bool) {
      if (StoreAssist* a = Instance()) a->AfterPointRewards(available, i + 1);
    };
    // Every claim goes through the claim flow (its notice and its reward
    // popups). The fetch records one pending claim, the last claimable
    // reward's with its card choice; each other claimable reward is claimed
    // as a plain reward.
    if (from == 0) pointClaim_ = PointRewardControl::CurrentState();
    // The pending claim is read only in the first round, because the calls below overwrite the
    // recorded state. Its theme and category are used only for the entry it belongs to; -1 stands
    // for no theme elsewhere.
    if (pointClaim_.state && pointClaim_.index == static_cast<int32_t>(i))
      PointRewardControl::SetPointRewardState(true, pointClaim_.index, pointClaim_.themeIndex, pointClaim_.category);
    else
      PointRewardControl::SetPointRewardState(true, static_cast<int32_t>(i), -1, PaymentCategory{});
    // The next round runs only when this flow calls back, so the claims never overlap.
    PointRewardAssist::GetPointRewardItem(next);
    return;
  }
  // Reached only when no claimable entry is left, which includes the case that there was none from
  // the start.
  if (p) {
    p->Show();
    p->SetCurrentItems(false, -1);
  }
}

namespace {

// The choice of a held selectable-card ticket row: a card ticket needs the
// room for its cards first; the store's list shows again when it ends.
void OpenSelectCardChoice(StorePopup* popup, const SpecialStoreControl::Data& row) {
  engine::Ref<Popup> keep(popup);
  const PaymentCategory kind = row.PaymentCat();
  // A group choice brings no cards directly and skips the room test. The sum is made in 64 bits,
  // so large quantities cannot overflow it.
  if (kind != PaymentCategory::SELECT_GROUP &&
      static_cast<int64_t>(UserControl::CardInvenMaxCount()) <
          static_cast<int64_t>(row.Quantity()) + row.BonusQuantity() + InventoryControl::CardMapCount()) {
    // The store is visible on both ways into this function, so it is hidden here for the notice
    // and shown again on the expansion tab.
    popup->Hide();
    ViewControl::OpenBuyFailedByInvenFullPopup([keep] {
      if (StorePopup* p = Alive(keep)) {
        p->Show();
        p->SetState(TYPE::InvenExpand);
      }
    });
    return;
  }
  OpenHeldSelectCard(popup, row.Code(), kind, row.ItemDetailCode(), [keep](bool) {
    if (StorePopup* p = Alive(keep)) p->SetCurrentItems(false, -1);
  });
}

}  // namespace

void StoreAssist::DoBuyResult_SelectCard(StorePopup* popup, int32_t result, const std::optional<ProvideList>& grants,
                                         int32_t index) {
  engine::Ref<Popup> keep(popup);
  std::vector<std::any> list;
  if (grants)
    for (const RecentProvide& g : *grants) list.emplace_back(g);
  ViewControl::PlayPurchaseDonePopup(
      grants && !grants->empty() ? &list : nullptr,
      [keep, result, index](bool useNow) {
        StorePopup* p = Alive(keep);
        // The card choice starts from a visible store. When the player does not use the item now,
        // the store is hidden again below for the result popup.
        if (p) p->Show();
        // Looked up again because the list may have changed since the purchase. If the row is
        // gone, the normal result popup opens instead of the choice.
        const auto row = RowAt(SpecialStoreControl::DisplayList(), index);
        if (useNow && result == kOk && row && p) {
          OpenSelectCardChoice(p, *row);
          return;
        }
        if (p) p->Hide();
        OpenBuyResultPopup(p, 0, result, [keep, result](bool) {
          StorePopup* s = Alive(keep);
          if (!s) return;
          // Unlike the choice path, this one has to bring the store back itself, and a shortage
          // then moves it to the tab of the missing currency.
          s->Show();
          if (result == -6004) s->SetState(TYPE::RhythmPoint);
          if (result == -6001) s->SetState(TYPE::Diamond);
        });
      },
      false, true, true, static_cast<int32_t>(BuyType::NONE));
}

void StoreAssist::OpenBuyResultPopup(Popup* popup, int32_t product, int32_t ret, std::function<void(bool)> callback) {
  // The notices pass on no answer, so their callback gets true. Only the membership popup receives
  // the callback itself and supplies its own value.
  auto done = [callback] {
    if (callback) callback(true);
  };
  switch (ret) {
    case kOk:
      // Callers without a membership product pass 0. Moving the callback is harmless, since done
      // holds its own copy.
      if (product > 0)
        ViewControl::OpenMembershipCompletePopup(popup, product, std::move(callback));
      else
        ViewControl::OpenBuySucceedPopup(done);
      break;
    case -6031: ViewControl::OpenVintreCoinShortagePopup(done); break;
    case -6007: ViewControl::OpenItemUpdatePopup(done); break;
    case -6004: ViewControl::OpenRhythmPointShortagePopup(done); break;
    case -6001: ViewControl::OpenDiamondShortagePopup(done); break;
    default: ViewControl::OpenBuyFailedByExceptPopup(done); break;
  }
}

bool StoreAssist::CheckLimitedBuyCount(const RecommendStoreControl::Data& data, std::function<void(bool)> callback) {
  // Returns true when a fetch was started and the callback runs later, and false when the callback
  // has already run inside this call. Only sell type 1 with no positive count known needs the
  // fetch.
  if (data.SellType() == 1 && StoreControl::FindLimitedCount(data.Code()) <= 0) {
    LoadingIndicator::Active();
    StoreControl::GetLimitedBuyCount([callback](int32_t) {
      LoadingIndicator::Complete();
      if (callback) callback(true);
    });
    return true;
  }
  if (callback) callback(false);
  return false;
}

// ---- the use button of owned special items

void StoreAssist::OnUseSpecial(StorePopup* popup, int32_t index) {
  const auto row = RowAt(SpecialStoreControl::DisplayList(), index);
  if (!row || !popup) return;
  const PaymentCategory kind = row->PaymentCat();
  if (kind == PaymentCategory::THEME_CHANGER || kind == PaymentCategory::CARD_PACK_MATERIAL) {
    SelectSound();
    engine::Ref<Popup> keep(popup);
    // With the inventory already underneath, closing the store is enough; loading the scene again
    // would be needless.
    if (SceneControl::SceneId() == SceneControl::SCENE_TYPE::Inventory) {
      popup->Close();
      return;
    }
    LoadingIndicator::Active();
    SceneControl::OpenScene(SceneControl::SCENE_TYPE::Inventory, [keep] {
      LoadingIndicator::Complete();
      // The store may have gone during the scene change, hence the test. The popups still open are
      // then closed as well, so none covers the inventory.
      if (keep) keep->Close();
      Popup::CloseAll(false);
    });
  }
  // The choice items open over the store, without a scene change. Kinds in neither group have no
  // use action, and the press does nothing.
  if (kind == PaymentCategory::SELECT_CARD || kind == PaymentCategory::SELECT_ARTIST ||
      kind == PaymentCategory::SELECT_GROUP) {
    SelectSound();
    OpenSelectCardChoice(popup, *row);
  }
}

}  // namespace gn
