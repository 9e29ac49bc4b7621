/*
 * Sends the three mission calls through their table rows and hands each answer back as an optional
 * list. The two list calls share the generic parse handler, while the reward claim unpacks one
 * member of an object itself. An unset optional means no list was read, which differs from a list
 * that was read and is empty.
 */
#include "client/command/mission.h"

namespace gn {

namespace {

using P = AnswerPattern;
using CommandAnswer::Kind;

// The first column is the key given to FindRow; a name that differs from the one passed there
// throws before a request is queued.
constexpr CommandRow kMissionRows[] = {
    {"getMissionList", "Mission", "getMissionList", false, kPrefixToken, P::Parse},
    {"getEventMissionList", "Mission", "getEventMissionList", false, kPrefixToken, P::Parse},
    {"getMissionReward", "Mission", "getMissionReward", false, kPrefixToken, P::Parse},
};

}  // namespace

std::span<const CommandRow> Mission::Table() { return kMissionRows; }

Mission::Handle Mission::getMissionList(ListCallback callback) {
  return Send(FindRow(kMissionRows, "getMissionList"),
              CommandAnswer::ParseTo<std::vector<MissionInfo>>(std::move(callback), Kind::Array, true), WithUser());
}

Mission::Handle Mission::getEventMissionList(ListCallback callback) {
  return Send(FindRow(kMissionRows, "getEventMissionList"),
              CommandAnswer::ParseTo<std::vector<MissionInfo>>(std::move(callback), Kind::Array, true), WithUser());
}

Mission::Handle Mission::getMissionReward(RewardCallback callback, int64_t progressId) {
  return Send(FindRow(kMissionRows, "getMissionReward"),
              [callback = std::move(callback)](const Handle& h) {
                Listed<RecentProvide> grants;
                rapidjson::Document doc;
                if (CommandAnswer::ResultDocument(h, doc, Kind::Object, true)) {
                  std::vector<RecentProvide> read;
                  auto it = doc.FindMember("reward");
                  // An absent member skips the read and moves the still empty vector in, so {}
                  // yields zero grants. A member of the wrong type leaves grants unset and marks h
                  // as failed.
                  if (it == doc.MemberEnd() || CommandAnswer::ReadValue(h, it->value, read, "reward"))
                    grants = std::move(read);
                }
                if (callback) callback(h, grants);
              },
              WithUser({I64(progressId)}));
}

}  // namespace gn
