#include "app/shell/server_set_manager.h"

#if defined(GN_SERVER_SELECTABLE)

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/device/preferences.h"
#include "foundation/errors.h"

namespace gn {

namespace {

struct ServerSetState {
  std::vector<ServerSetManager::ServerSet> list;
  std::optional<std::string> name;
  int32_t value = ServerSetManager::kNoChoice;
  std::optional<std::string> customApiUrl;
  std::optional<std::string> customRankingUrl;
  std::optional<bool> ignoreMaintenance;
};

ServerSetState& State() {
  static ServerSetState state;
  return state;
}

const std::string& CachedText(std::optional<std::string>& cache, const char* key) {
  if (!cache) cache = engine::Preferences::GetString(key, "");
  return *cache;
}

void StoreText(std::optional<std::string>& cache, const char* key, std::string_view value) {
  cache = std::string(value);
  engine::Preferences::SetString(key, value);
  engine::Preferences::Save();
}

}  // namespace

std::vector<ServerSetManager::ServerSet>& ServerSetManager::serverSetList() { return State().list; }

void ServerSetManager::AddServerSet(std::string name, int32_t value) {
  State().list.push_back({std::move(name), value});
}

const std::string& ServerSetManager::serverName() { return CachedText(State().name, kServerName); }
void ServerSetManager::SetServerName(std::string_view value) { StoreText(State().name, kServerName, value); }

int32_t ServerSetManager::serverValue() {
  ServerSetState& s = State();
  if (s.value == kNoChoice) s.value = engine::Preferences::GetInt(kServerValue, kNoChoice);
  return s.value;
}

void ServerSetManager::SetServerValue(int32_t value) {
  State().value = value;
  engine::Preferences::SetInt(kServerValue, value);
  engine::Preferences::Save();
}

const std::string& ServerSetManager::serverCustomApiURL() {
  return CachedText(State().customApiUrl, kServerCustomApiURL);
}
void ServerSetManager::SetServerCustomApiURL(std::string_view value) {
  StoreText(State().customApiUrl, kServerCustomApiURL, value);
}

const std::string& ServerSetManager::serverCustomMusicRankingURL() {
  return CachedText(State().customRankingUrl, kServerCustomMusicRankingURL);
}
void ServerSetManager::SetServerCustomMusicRankingURL(std::string_view value) {
  StoreText(State().customRankingUrl, kServerCustomMusicRankingURL, value);
}

bool ServerSetManager::IgnoreServerMaintenance() {
  ServerSetState& s = State();
  if (!s.ignoreMaintenance) s.ignoreMaintenance = engine::Preferences::GetInt(kIgnoreServerMaintenance, 0) == 1;
  return *s.ignoreMaintenance;
}

void ServerSetManager::SetIgnoreServerMaintenance(bool value) {
  State().ignoreMaintenance = value;
  engine::Preferences::SetInt(kIgnoreServerMaintenance, value ? 1 : 0);
  engine::Preferences::Save();
}

void ServerSetManager::Init(int32_t server, std::string_view serverUrl, std::string_view rankingUrl,
                            const std::array<bool, 2>& checkInfo, const std::function<void()>& selectHandler) {
  if (engine::Object::FindObjectOfType<ServerSetManager>(true) != nullptr) return;
  const std::vector<ServerSet>& list = State().list;
  if (server < 0 || static_cast<size_t>(server) >= list.size()) throw ArgumentOutOfRangeError("server");
  const ServerSet chosen = list[static_cast<size_t>(server)];

  engine::GameObject* holder = engine::GameObject::Create("ServerSetManager");
  holder->AddComponent<ServerSetManager>();
  engine::Object::DontDestroyOnLoad(holder);
  // The object goes on every path, a failing handler included.
  struct DestroyAtEnd {
    engine::GameObject* object;
    ~DestroyAtEnd() { engine::Object::Destroy(object); }
  } destroyAtEnd{holder};

  SetServerName(chosen.name);
  SetServerValue(chosen.value);
  SetServerCustomApiURL(serverUrl);
  SetServerCustomMusicRankingURL(checkInfo[0] ? rankingUrl : std::string_view{});
  SetIgnoreServerMaintenance(checkInfo[1]);
  if (selectHandler) selectHandler();
}

void ServerSetManager::Reset() { State() = ServerSetState{}; }

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
