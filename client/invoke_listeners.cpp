#include "client/invoke_listeners.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/time_control.h"
#include "client/client.h"
#include "client/model/event_records.h"
#include "client/model/grant_records.h"
#include "client/model/store_records.h"
#include "features/card_book/point_reward_control.h"
#include "features/lobby/local_notice_control.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_control.h"
#include "features/store/store_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {

namespace {

bool& Registered() {
  static bool registered = false;
  return registered;
}

const rapidjson::Value& Param(const rapidjson::Value& paramz, const char* name, rapidjson::SizeType index) {
  if (!paramz.IsArray() || index >= paramz.Size())
    throw std::runtime_error(std::string(name) + ": parameter " + std::to_string(index) + " is missing");
  return paramz[index];
}

template <class T>
T ReadAs(const rapidjson::Value& value, const char* name) {
  T out{};
  std::string error;
  if (!Json::TryReadValue(value, out, &error)) throw std::runtime_error(std::string(name) + ": " + error);
  return out;
}

// A record given as a JSON object or as a string holding one.
template <class T>
T ReadRecord(const rapidjson::Value& value, const char* name) {
  if (value.IsString()) {
    T out{};
    std::string error;
    std::string_view text(value.GetString(), value.GetStringLength());
    if (!Json::TryRead(text, out, &error)) throw std::runtime_error(std::string(name) + ": " + error);
    return out;
  }
  if (!value.IsObject()) throw std::runtime_error(std::string(name) + ": expected an object");
  return ReadAs<T>(value, name);
}

template <class T>
std::vector<T> ReadEach(const rapidjson::Value& paramz, const char* name) {
  std::vector<T> out;
  for (const auto& element : paramz.GetArray()) {
    if (!element.IsObject()) throw std::runtime_error(std::string(name) + ": expected an object");
    out.push_back(ReadAs<T>(element, name));
  }
  return out;
}

void RefreshAccessToken(const rapidjson::Value& paramz) {
  const rapidjson::Value& token = Param(paramz, "refreshAccessToken", 0);
  if (!token.IsString()) throw std::runtime_error("refreshAccessToken: expected a string");
  std::string next(token.GetString(), token.GetStringLength());
  Client::SetAccessTokenNext(next);
  if (Client::accessToken().empty()) Client::SetAccessToken(next);
  Client::SetIsRefreshAccessToken(true);
}

void DiamondStatus(const rapidjson::Value& paramz) {
  const int32_t paid = ReadAs<int32_t>(Param(paramz, "diamondStatus", 0), "diamondStatus");
  const int32_t free = ReadAs<int32_t>(Param(paramz, "diamondStatus", 1), "diamondStatus");
  Client::SetDiamonds(paid, free);
}

void SelectCardAvailable(const rapidjson::Value& paramz) {
  Client::SetSelectCardCode(
      ReadRecord<pushed::SelectCardItem>(Param(paramz, "selectCardAvailable", 0), "selectCardAvailable").code);
}

void LimitedSelectCard(const rapidjson::Value& paramz) {
  const auto context = ReadRecord<PointRewardSelectContext>(Param(paramz, "limitedSelectCard", 0), "limitedSelectCard");
  PointRewardControl::SetPointRewardInfo({}, {context.themeList}, {context.grade});
  PointRewardControl::SetPointRewardState(true, 0, 0, PaymentCategory::LIMITED_CARD_SELECT);
  PointRewardControl::SetPointRewardMessage(true, -1, context.isLimited);
}

void LimitedRecommendStore(const rapidjson::Value& paramz) {
  auto& map = StoreControl::LimitedCountMap();
  if (!map) return;
  const auto counts = ReadEach<LimitedBuyCount>(paramz, "limitedRecommendStore");
  StoreControl::SetLastCallTime(TimeControl::CurrentTime());
  map->clear();
  // A code given twice keeps its last count, as a keyed assignment does.
  for (const LimitedBuyCount& c : counts) (*map)[c.code] = c.remainCount;
}

// Each element is read on its own: one that is no mission state is skipped
// with a warning and the others still apply.
void UpdateMissionProgress(const rapidjson::Value& paramz) {
  if (!paramz.IsArray()) throw std::runtime_error("updateMissionProgress: expected an array");
  for (const auto& element : paramz.GetArray()) {
    MissionInfo info;
    std::string error;
    if (!element.IsObject() || !Json::TryReadValue(element, info, &error)) {
      Ext::DebugX::LogWarning("updateMissionProgress: an element is skipped ({0})",
                              error.empty() ? std::string("expected an object") : error);
      continue;
    }
    std::string title;
    if (info.category == 0 || info.category == 1)
      title = MissionControl::GetTitleAndRefreshMissionInfo(info);
    else if (info.category == 2)
      title = EventMissionControl::GetTitleAndRefreshMissionInfo(info);
    else
      continue;
    if (info.status == 1) LocalNoticeControl::AddLocalNotice(info.category, title);
  }
}

}  // namespace

void InvokeListeners::RegistAll() {
  if (Registered()) return;
  Registered() = true;
  Client::registInvokeListener("refreshAccessToken", RefreshAccessToken);
  Client::registInvokeListener("sendCardPackInPostBox", [](const rapidjson::Value&) { Client::SetIsNewMessage(true); });
  Client::registInvokeListener("exceedMaxCardInventory", [](const rapidjson::Value&) {});
  Client::registInvokeListener("comebackAttendanceAvailable",
                               [](const rapidjson::Value&) { Client::SetIsComebackAttendance(true); });
  Client::registInvokeListener("diamondStatus", DiamondStatus);
  Client::registInvokeListener("selectCardAvailable", SelectCardAvailable);
  Client::registInvokeListener("limitedSelectCard", LimitedSelectCard);
  Client::registInvokeListener("limitedRecommendStore", LimitedRecommendStore);
  Client::registInvokeListener("updateMissionProgress", UpdateMissionProgress);
}

bool InvokeListeners::IsRegistered() { return Registered(); }
void InvokeListeners::ResetForTests() { Registered() = false; }

}  // namespace gn
