/*
 * Builds a JSON report of a failed play and posts it to a configurable host. Send works out the
 * address first and stops quietly if there is none, then serialises the values and queues a web
 * request. Nothing comes back to the caller, whether the request succeeds or fails.
 */
#include "play/session/failed_play_report.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <utility>
#include <vector>

#include "app/shell/version_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/local_settings.h"
#include "play/session/game_control.h"

namespace gn {

// Counts whole blocks of 30 seconds, dropping fractions twice: 95.9 becomes 95, then 3.
int32_t FailedPlayReport::DeadTimeOf(float sec) { return static_cast<int32_t>(sec) / 30; }

std::string FailedPlayReport::ToJson(const Values& v) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
  w.SetIndent(' ', 2);
  const auto number = [&w](const char* name, int64_t value) {
    w.Key(name);
    w.Int64(value);
  };
  w.StartObject();
  number("owner", v.owner);
  w.Key("name");
  w.String("GNP");
  number("musicID", v.musicID);
  number("difficult", v.difficult);
  number("deadTime", DeadTimeOf(v.sec));
  number("combo", v.combo);
  // The judgement array runs miss, good, perfect, sPerfect from index 0, which is not the order
  // written here.
  number("good", v.judgement[1]);
  number("miss", v.judgement[0]);
  number("perfect", v.judgement[2]);
  number("sPerfect", v.judgement[3]);
  // The cast comes before the addition, so the sum of score and bonus is made in 64 bits.
  number("score",
         static_cast<int64_t>(v.total) + GameControl::AnniversaryBonusScoreOf(v.anniversaryBonusValue, v.total));
  number("surrender", v.surrender);
  w.Key("env");
  w.String(v.env.c_str(), static_cast<rapidjson::SizeType>(v.env.size()));
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

std::string FailedPlayReport::Address() {
  // The local setting overrides the configured host, and an empty result from both turns reporting
  // off.
  std::string host = ReadLocalSetting(kHostSetting);
  if (host.empty()) host = VersionControl::Config().failReportHost;
  if (host.empty()) return {};
  // A host that names its own scheme keeps it; a bare one gets https.
  if (host.find("://") == std::string::npos) host = "https://" + host;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + kPath;
}

void FailedPlayReport::Send(const Values& values) {
  std::string address = Address();
  if (address.empty()) return;
  const std::string text = ToJson(values);
  std::vector<uint8_t> body(text.begin(), text.end());
  // The request owns its address and body, so the caller's values need not outlive Send. The
  // response handler is empty, so an error goes unnoticed here.
  CoroutineTaskManager::AddTask(QuarnExtension::QuarnWebRequestFromJson(
      QuarnExtension::RequestData(std::move(address), std::move(body), [](const QuarnExtension::ResponseData&) {},
                                  kTimeOutSeconds),
      QuarnExtension::HeaderType::Normal));
}

}  // namespace gn
