#include "features/store/store_control.h"

#include <any>
#include <set>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "client/command/store.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/reward/provide_control.h"
#include "foundation/debug_x.h"
#include "services/tracking/tracking_business_control.h"

namespace gn {

namespace {

using Cash = PaymentCategoryControl::PaymentCash;
using PayCard = PaymentCategoryControl::PaymentCard;

struct State {
  std::optional<std::map<int16_t, int64_t>> countMap;
  std::optional<std::map<int16_t, int64_t>> limitedCountMap;
  DateTime lastCallTime;
};
State& S() {
  static State state;
  return state;
}

int32_t CodeOf(const StoreControl::Handle& handle) {
  if (!handle) return ResponseCode::EXCEPT;
  return handle->isSucceed() ? ResponseCode::OK : handle->code();
}

void Call(const StoreControl::CodeCallback& callback, int32_t code) {
  if (callback) callback(code);
}

// Logs once when an answer names a code twice; the later entry is kept.
class RepeatLog {
 public:
  explicit RepeatLog(const char* what) : what_(what) {}
  void See(int64_t code) {
    if (!seen_.insert(code).second && !logged_) {
      logged_ = true;
      Ext::DebugX::LogWarning(std::string("StoreControl: ") + what_ + " names the code " + std::to_string(code) +
                              " twice; the later entry is kept");
    }
  }

 private:
  const char* what_;
  std::set<int64_t> seen_;
  bool logged_ = false;
};

std::vector<std::any> AsGrants(const StoreControl::ProvideList& list) {
  std::vector<std::any> grants;
  grants.reserve(list.size());
  for (const RecentProvide& p : list) grants.emplace_back(p);
  return grants;
}

}  // namespace

// ---- counts

void StoreControl::Open() {
  Close();
  S().countMap.emplace();
  S().limitedCountMap.emplace();
}
void StoreControl::Close() {
  S().countMap.reset();
  S().limitedCountMap.reset();
}
bool StoreControl::IsOpened() { return S().countMap.has_value(); }
std::optional<std::map<int16_t, int64_t>>& StoreControl::CountMap() { return S().countMap; }
std::optional<std::map<int16_t, int64_t>>& StoreControl::LimitedCountMap() { return S().limitedCountMap; }
DateTime StoreControl::LastCallTime() { return S().lastCallTime; }
void StoreControl::SetLastCallTime(DateTime time) { S().lastCallTime = time; }

int64_t StoreControl::FindCount(int16_t code) {
  const auto& map = S().countMap;
  if (!map) return 0;
  auto it = map->find(code);
  return it == map->end() ? 0 : it->second;
}
int64_t StoreControl::FindLimitedCount(int16_t code) {
  const auto& map = S().limitedCountMap;
  if (!map) return 0;
  auto it = map->find(code);
  return it == map->end() ? 0 : it->second;
}

double StoreControl::IntervalSeconds() {
  const DateTime last = S().lastCallTime;
  if (last == DateTime() || last == DateTime::MinValue || last == DateTime::MaxValue) return 3600.0;
  return (TimeControl::CurrentTime() - last).TotalSeconds();
}

// ---- fetches

void StoreControl::GetBuyCount(CodeCallback callback) {
  Store::getBuyCount([callback](const Handle& h, const std::optional<std::vector<RecommendBuyCount>>& list) {
    if (h->isSucceed() && S().countMap) {
      S().countMap->clear();
      RepeatLog repeats("the buy counts");
      if (list)
        for (const RecommendBuyCount& e : *list) {
          repeats.See(e.code);
          (*S().countMap)[e.code] = e.buyCount;
        }
    }
    Call(callback, CodeOf(h));
  });
}

void StoreControl::GetLimitedBuyCount(CodeCallback callback) {
  Store::getLimitedBuyCount([callback](const Handle& h) { Call(callback, CodeOf(h)); });
}

void StoreControl::GetPurchaseEvent(CodeCallback callback) {
  Store::getPurchaseEvent([callback](const Handle& h, const std::optional<std::vector<PurchaseEventStatus>>& list) {
    if (h->isSucceed() && list)
      for (const PurchaseEventStatus& e : *list)
        if (auto* event = CashPurchaseEventDataControl::GetData(e.code)) event->SetPaymentCount(e.count);
    Call(callback, CodeOf(h));
  });
}

void StoreControl::GetConsumableItemCount(CodeCallback callback) {
  Store::getConsumableItemCount(
      [callback](const Handle& h, const std::optional<std::vector<ConsumableItemCount>>& list) {
        if (h->isSucceed() && list) {
          PlayerItem& item = UserControl::Item();
          RepeatLog card("the select-card tickets"), artist("the select-artist tickets"),
              group("the select-group tickets");
          for (const ConsumableItemCount& c : *list) {
            switch (c.paymentCategory) {
              case PaymentCategory::SELECT_CARD: card.See(c.code); item.selectCard[c.code] = c; break;
              case PaymentCategory::SELECT_ARTIST: artist.See(c.code); item.selectArtistCard[c.code] = c; break;
              case PaymentCategory::SELECT_GROUP: group.See(c.code); item.selectGroupCard[c.code] = c; break;
              case PaymentCategory::JUMPUP_TICKET: item.jumpUpTicket = c; break;
              default: break;
            }
          }
        }
        Call(callback, CodeOf(h));
      });
}

void StoreControl::GetMembership(CodeCallback callback) {
  Store::getMembership([callback](const Handle& h, const std::optional<std::vector<MembershipReward>>& rewards) {
    UserControl::ClearMembershipReward();
    if (h->isSucceed() && rewards)
      for (const MembershipReward& reward : *rewards) UserControl::AddMembershipReward(reward);
    Call(callback, CodeOf(h));
  });
}

void StoreControl::getSelectCardItem(BuyCallback callback, int64_t storeCode, int16_t cardCode) {
  Store::getSelectCardItem(
      [callback](const Handle& h, const std::optional<std::vector<RecentProvide>>& grants) {
        if (!h->isSucceed()) {
          if (callback) callback(CodeOf(h), std::nullopt);
          return;
        }
        Buy_Step2(grants.value_or(ProvideList{}), callback);
      },
      storeCode, cardCode);
}

void StoreControl::IsAvailablePopupStore(const std::optional<std::vector<PopupListStoreControl::DataPtr>>& dataList,
                                         CodeCallback callback) {
  if (!dataList || dataList->empty()) return Call(callback, ResponseCode::EXCEPT);
  std::vector<int16_t> codes;
  codes.reserve(dataList->size());
  for (const auto& d : *dataList) codes.push_back(static_cast<int16_t>(d->Code()));
  // The counts are applied only when every asked code has one.
  auto counts = std::make_shared<std::vector<int16_t>>(codes.size(), 0);
  auto list = *dataList;
  Store::isAvailablePopupStore(
      [callback, counts, list](const Handle& h) {
        if (h->isSucceed()) {
          for (size_t i = 0; i < list.size(); ++i) list[i]->SetBuyCount((*counts)[i]);
        } else if (h->code() == ResponseCode::EXCEPT) {
          Ext::DebugX::LogWarning("StoreControl.IsAvailablePopupStore: the answer lacks a count; nothing changed");
        }
        Call(callback, CodeOf(h));
      },
      codes, [counts](int32_t index, int16_t count) { (*counts)[static_cast<size_t>(index)] = count; });
}

StoreControl::PointRewardLists StoreControl::WalkPointRewards(const std::vector<PointRewardRow>& display,
                                                              const std::vector<PointRewardInfo>& answer) {
  PointRewardLists out;
  size_t i = 0;
  int32_t themeCount = 0;
  for (size_t index = 0; index < display.size(); ++index) {
    if (i < answer.size() && answer[i].pointDataCode == display[index].code) {
      const PointRewardInfo& e = answer[i];
      out.points.push_back(e.point);
      if (e.themeList.size() > index) {
        out.themes.push_back(e.themeList);
        out.grades.push_back(e.grade);
        ++themeCount;
      }
      out.available.push_back(e.isAvailable);
      if (e.isAvailable) {
        const int32_t maximum = display[index].pointMaximum;
        if (out.points[index] >= maximum) out.points[index] -= maximum;
        PointRewardControl::SetPointRewardState(true, static_cast<int32_t>(index), themeCount - 1,
                                                static_cast<PaymentCategory>(e.category));
      }
      ++i;
    } else {
      out.points.push_back(0);
      out.available.push_back(false);
    }
  }
  return out;
}

void StoreControl::GetPointRewardInfo(PointRewardCallback callback, bool loginState) {
  Store::getStoreCardPackPoint(
      [callback](const Handle& h, const std::vector<PointRewardInfo>& answer) {
        PointRewardLists lists;
        if (h->isSucceed()) {
          // The point rewards shown now, in table order.
          std::vector<PointRewardRow> display;
          const DateTime now = TimeControl::CurrentTime();
          for (const auto& d : PointRewardControl::List())
            if (d.model && Term(d.model->timeStartAt, d.model->timeEndAt).Contains(now))
              display.push_back({d.model->code, d.model->pointMaximum});
          lists = WalkPointRewards(display, answer);
        }
        const bool listed = h->isSucceed() && !lists.points.empty();
        if (callback)
          callback(listed, std::move(lists.points), std::move(lists.themes), std::move(lists.grades),
                   std::move(lists.available));
      },
      loginState);
}

void StoreControl::GetPointRewardItem(int16_t dataCode, std::optional<int16_t> cardCode,
                                      std::function<void(bool, int32_t)> callback) {
  std::optional<int32_t> card;
  if (cardCode) card = *cardCode;
  Store::getPointReward(
      [callback](const Handle& h, const std::optional<std::vector<RecentProvide>>& grants) {
        if (!h->isSucceed()) {
          LoadingIndicator::Complete();
          if (callback) callback(false, CodeOf(h));
          return;
        }
        // The granted cards join the card book as every grant's do, then the
        // grants are applied; the claim has succeeded whatever the book answers.
        auto list = std::make_shared<ProvideList>(grants.value_or(ProvideList{}));
        const int32_t code = CodeOf(h);
        CardBookControl::RegistWithProvideList(
            *list,
            [list, code, callback](int32_t) {
              ProvideControl::Clear();
              ProvideControl::AddRewards(AsGrants(*list), "", -1);
              if (callback) callback(true, code);
            },
            "", false);
      },
      dataCode, card);
}

// ---- buying

StoreControl::CashType StoreControl::GetCashType(int32_t payment) {
  const auto kind = static_cast<PaymentCategory>(payment);
  if (Cash::IsPaymentDiamond(kind)) return CashType::Diamond;
  if (Cash::IsPaymentRhythmPoint(kind)) return CashType::RhythmPoint;
  if (Cash::IsPaymentVintreCoin(kind)) return CashType::VintreCoin;
  if (Cash::IsPaymentArenaCoin(kind)) return CashType::ArenaCoin;
  if (Cash::IsPaymentHeadphone(kind)) return CashType::Headphone;
  if (Cash::IsPaymentMic(kind)) return CashType::Mic;
  return CashType::Diamond;
}

int32_t StoreControl::RecommendPrice(double price) { return static_cast<int32_t>(price + 0.5); }

StoreControl::CashType StoreControl::RecommendCurrency(const RecommendStoreControl::Data& data) {
  return data.PaymentType() == 1 || data.PaymentType() == 2 ? CashType::Diamond : CashType::RhythmPoint;
}

StoreControl::CashType StoreControl::CardPackCurrency(const CardStoreControl::Data& data) {
  const bool diamonds = PayCard::IsCardPackPremium(data.PaymentCat()) || PayCard::IsCardPackYear(data.PaymentCat());
  return diamonds ? CashType::Diamond : CashType::RhythmPoint;
}

void StoreControl::Buy(buyFunc func, int16_t code, std::vector<int32_t> priceList, std::vector<CashType> paymentList,
                       BuyCallback callback, float timer) {
  for (size_t i = 0; i < paymentList.size() && i < priceList.size(); ++i) {
    const int32_t price = priceList[i];
    int32_t shortage = 0;
    switch (paymentList[i]) {
      case CashType::VintreCoin:
        if (UserControl::VintreCoin() < price) shortage = ResponseCode::NOT_ENOUGH_VINTRECOIN;
        break;
      case CashType::RhythmPoint:
        if (UserControl::RhythmPoint() < price) shortage = ResponseCode::NOT_ENOUGH_RHYTHM_POINT;
        break;
      case CashType::Diamond:
        if (UserControl::Diamond() < price) shortage = ResponseCode::NOT_ENOUGH_DIAMOND;
        break;
      default: break;  // the server decides
    }
    if (shortage != 0) {
      if (callback) callback(shortage, std::nullopt);
      return;
    }
  }
  Handle handle = func(
      [priceList, paymentList, callback](const Handle& h, const std::optional<std::vector<RecentProvide>>& grants) {
        if (!h->isSucceed()) {
          if (callback) callback(CodeOf(h), std::nullopt);
          return;
        }
        for (size_t i = 0; i < paymentList.size() && i < priceList.size(); ++i) {
          switch (paymentList[i]) {
            case CashType::VintreCoin: UserControl::DecreaseVintreCoin(priceList[i]); break;
            case CashType::RhythmPoint: UserControl::DecreaseRhythmPoint(priceList[i]); break;
            case CashType::Diamond: UserControl::DecreaseDiamond(priceList[i]); break;
            default: break;
          }
        }
        Buy_Step2(grants.value_or(ProvideList{}), callback);
      },
      code);
  if (handle) handle->setTimer(timer, -1);
}

void StoreControl::Buy_Step2(ProvideList provideList, BuyCallback callback) {
  auto list = std::make_shared<ProvideList>(std::move(provideList));
  CardBookControl::RegistWithProvideList(
      *list,
      [list, callback](int32_t code) {
        if (callback) callback(code, *list);
      },
      "", false);
}

void StoreControl::Send(sendFunc func, int16_t code, int32_t price, int64_t targetUserObjectID,
                        const std::string& description, CodeCallback callback, float timer) {
  if (UserControl::Diamond() < price) return Call(callback, ResponseCode::NOT_ENOUGH_DIAMOND);
  Handle handle = func(
      [price, callback](const Handle& h) {
        if (!h->isSucceed()) return Call(callback, CodeOf(h));
        UserControl::DecreaseDiamond(price);
        Call(callback, ResponseCode::OK);
      },
      code, targetUserObjectID, description);
  if (handle) handle->setTimer(timer, -1);
}

namespace {
template <Client::Handle (*F)(Store::GrantsCallback, int32_t)>
StoreControl::buyFunc BuyForm() {
  return [](StoreControl::GrantsAnswer callback, int16_t code) { return F(std::move(callback), code); };
}
template <Client::Handle (*F)(Store::Callback, int32_t, int64_t, std::string)>
StoreControl::sendFunc GiftForm() {
  return [](std::function<void(const Client::Handle&)> callback, int16_t code, int64_t target,
            const std::string& description) { return F(std::move(callback), code, target, description); };
}
constexpr float kBuyWait = 60.0f;
}  // namespace

void StoreControl::BuyRhythmPoint(const RhythmPointStoreControl::Data& data, BuyCallback callback) {
  Buy(BuyForm<&Store::buyRhythmPoint>(), static_cast<int16_t>(data.Code()), {data.Price()}, {CashType::Diamond},
      std::move(callback), kBuyWait);
}

void StoreControl::BuyHeadphone(const HeadphoneStoreControl::Data& data, BuyCallback callback) {
  Buy(BuyForm<&Store::buyHeadphone>(), static_cast<int16_t>(data.Code()), {data.Price()}, {CashType::Diamond},
      std::move(callback), kBuyWait);
}

void StoreControl::BuyCardPack(const CardStoreControl::Data& data, BuyCallback callback) {
  Buy(BuyForm<&Store::buyCardPack>(), static_cast<int16_t>(data.Code()), {data.Price()}, {CardPackCurrency(data)},
      std::move(callback), kBuyWait);
}

void StoreControl::BuyRecommend(const RecommendStoreControl::Data& data, BuyCallback callback) {
  Buy(BuyForm<&Store::buyRecommendItem>(), static_cast<int16_t>(data.Code()), {RecommendPrice(data.Price())},
      {RecommendCurrency(data)}, std::move(callback), kBuyWait);
}

void StoreControl::BuySpecial(const SpecialStoreControl::Data& data, BuyCallback callback) {
  std::vector<int32_t> prices;
  std::vector<CashType> payments;
  if (data.Payment1() && data.Price1()) {
    payments.push_back(GetCashType(*data.Payment1()));
    prices.push_back(*data.Price1());
  }
  if (data.Payment2() && data.Price2()) {
    payments.push_back(GetCashType(*data.Payment2()));
    prices.push_back(*data.Price2());
  }
  Buy(BuyForm<&Store::buySpecialItem>(), static_cast<int16_t>(data.Code()), std::move(prices), std::move(payments),
      std::move(callback), kBuyWait);
}

void StoreControl::SendGiftRhythmPoint(int16_t code, int32_t price, int64_t target, const std::string& description,
                                       CodeCallback callback) {
  Send(GiftForm<&Store::buyRhythmPoint>(), code, price, target, description, std::move(callback), kBuyWait);
}
void StoreControl::SendGiftHeadPhone(int16_t code, int32_t price, int64_t target, const std::string& description,
                                     CodeCallback callback) {
  Send(GiftForm<&Store::buyHeadphone>(), code, price, target, description, std::move(callback), kBuyWait);
}
void StoreControl::SendGiftCardPack(int16_t code, int32_t price, int64_t target, const std::string& description,
                                    CodeCallback callback) {
  Send(GiftForm<&Store::buyCardPack>(), code, price, target, description, std::move(callback), kBuyWait);
}

void StoreControl::BuyCardInvenExpand(const CardInvenExpandStoreControl::Data& data, CodeCallback callback) {
  const bool expansion = data.PaymentCat() == PaymentCategory::CARD_INVENTORY_EXPAND;
  const int32_t price = data.Price();
  const int32_t slots = data.Quantity() + data.BonusQuantity();
  Handle handle = Store::buyInvenExpand([=, record = data.model](const Handle& h) {
    if (!h->isSucceed()) return Call(callback, CodeOf(h));
    if (expansion) {
      UserControl::DecreaseDiamond(price);
      UserControl::SetCardInvenExpandCount(UserControl::CardInvenExpandCount() + slots);
      UserControl::SetCardInvenMaxCount(UserControl::CardInvenMaxCount() + slots);
    }
    if (record) TrackingBusinessControl::SendBuyInvenExpand(*record);
    Call(callback, ResponseCode::OK);
  });
  if (handle) handle->setTimer(kBuyWait, kBuyWait);
}

}  // namespace gn
