#include "features/store/store_control.h"

#include "client/command/store.h"
#include "client/network_handler.h"
#include "features/account/player/user_control.h"

namespace gn {

namespace {

struct State {
  std::optional<std::map<int16_t, int64_t>> limitedCountMap;
  DateTime lastCallTime;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

std::optional<std::map<int16_t, int64_t>>& StoreControl::LimitedCountMap() { return S().limitedCountMap; }
DateTime StoreControl::LastCallTime() { return S().lastCallTime; }
void StoreControl::SetLastCallTime(DateTime time) { S().lastCallTime = time; }

int64_t StoreControl::FindLimitedCount(int16_t code) {
  const auto& map = S().limitedCountMap;
  if (!map) return 0;
  auto it = map->find(code);
  return it == map->end() ? 0 : it->second;
}

void StoreControl::Close() { S() = State{}; }

void StoreControl::GetMembership(std::function<void(int32_t)> callback) {
  Store::getMembership([cb = std::move(callback)](const Store::Handle& handle,
                                                   const Store::Listed<MembershipReward>& rewards) {
    UserControl::ClearMembershipReward();
    const bool ok = handle && handle->isSucceed();
    if (ok && rewards)
      for (const MembershipReward& reward : *rewards) UserControl::AddMembershipReward(reward);
    if (cb) cb(ok ? 1000 : (handle ? handle->code() : -1000));
  });
}

namespace {
std::map<int16_t, int16_t>& PurchaseEvents() {
  static std::map<int16_t, int16_t> map;
  return map;
}
std::map<int16_t, int64_t>& BuyCounts() {
  static std::map<int16_t, int64_t> map;
  return map;
}
int32_t CodeOf(const Store::Handle& handle) { return handle->isSucceed() ? 1000 : handle->code(); }
}  // namespace

void StoreControl::GetPurchaseEvent(std::function<void(int32_t)> callback) {
  Store::getPurchaseEvent([callback](const Store::Handle& handle, const Store::Listed<PurchaseEventStatus>& list) {
    if (handle->isSucceed() && list)
      for (const PurchaseEventStatus& e : *list) PurchaseEvents()[e.code] = e.count;
    if (callback) callback(CodeOf(handle));
  });
}

void StoreControl::GetBuyCount(std::function<void(int32_t)> callback) {
  Store::getBuyCount([callback](const Store::Handle& handle, const Store::Listed<RecommendBuyCount>& list) {
    if (handle->isSucceed()) {
      BuyCounts().clear();
      if (list)
        for (const RecommendBuyCount& e : *list) BuyCounts()[e.code] = e.buyCount;
    }
    if (callback) callback(CodeOf(handle));
  });
}

void StoreControl::GetConsumableItemCount(std::function<void(int32_t)> callback) {
  Store::getConsumableItemCount(
      [callback](const Store::Handle& handle, const Store::Listed<ConsumableItemCount>& list) {
        if (handle->isSucceed() && list) {
          PlayerItem& item = UserControl::Item();
          for (const ConsumableItemCount& c : *list) {
            switch (c.paymentCategory) {
              case PaymentCategory::SELECT_CARD: item.selectCard[c.code] = c; break;
              case PaymentCategory::SELECT_ARTIST: item.selectArtistCard[c.code] = c; break;
              case PaymentCategory::SELECT_GROUP: item.selectGroupCard[c.code] = c; break;
              case PaymentCategory::JUMPUP_TICKET: item.jumpUpTicket = c; break;
              default: break;
            }
          }
        }
        if (callback) callback(CodeOf(handle));
      });
}

void StoreControl::GetPointRewardInfo(std::function<void(bool)> callback, bool loginState) {
  Store::getStoreCardPackPoint(
      [callback](const Store::Handle&, const std::vector<PointRewardInfo>& list) {
        if (callback) callback(!list.empty());
      },
      loginState);
}

int16_t StoreControl::PurchaseEventCount(int16_t code) {
  auto it = PurchaseEvents().find(code);
  return it == PurchaseEvents().end() ? 0 : it->second;
}
int64_t StoreControl::BuyCount(int16_t code) {
  auto it = BuyCounts().find(code);
  return it == BuyCounts().end() ? 0 : it->second;
}

}  // namespace gn
