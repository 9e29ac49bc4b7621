#pragma once
// The developer's server choice, kept in the preference store: the chosen
// server kind and its name, custom game-server and ranking addresses and the
// maintenance bypass. Only builds whose server is selectable have it (and so
// only they honour what it stores). Every value is saved to storage when set;
// the getters keep what they read first (the server kind is read again while
// it is -1, no choice).

#if defined(GN_SERVER_SELECTABLE)

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace gn {

class ServerSetManager : public engine::ComponentOf<ServerSetManager> {
 public:
  struct ServerSet {
    std::string name;
    int32_t value = 0;  // the server kind
  };

  static constexpr const char* kServerName = "ServerSetName";
  static constexpr const char* kServerValue = "ServerSetValue";
  static constexpr const char* kServerCustomApiURL = "ServerSetCustomApiURL";
  static constexpr const char* kServerCustomMusicRankingURL = "ServerSetCustomMusicRankingURL";
  static constexpr const char* kIgnoreServerMaintenance = "IgnoreServerMaintenanceValue";
  static constexpr int32_t kNoChoice = -1;

  static std::vector<ServerSet>& serverSetList();
  static void AddServerSet(std::string name, int32_t value);

  static const std::string& serverName();
  static void SetServerName(std::string_view value);
  static int32_t serverValue();
  static void SetServerValue(int32_t value);
  static const std::string& serverCustomApiURL();
  static void SetServerCustomApiURL(std::string_view value);
  static const std::string& serverCustomMusicRankingURL();
  static void SetServerCustomMusicRankingURL(std::string_view value);
  static bool IgnoreServerMaintenance();
  static void SetIgnoreServerMaintenance(bool value);

  // Stores a choice: the name and kind of entry `server` of the list, the
  // custom address, the ranking address when checkInfo[0] (else empty) and
  // the maintenance bypass from checkInfo[1]; then runs selectHandler. It
  // works through a short-lived object "ServerSetManager" kept across scene
  // loads; while one exists nothing happens and the handler does not run.
  // A server outside the list fails with ArgumentOutOfRangeError, storing nothing.
  static void Init(int32_t server, std::string_view serverUrl, std::string_view rankingUrl,
                   const std::array<bool, 2>& checkInfo, const std::function<void()>& selectHandler);

  // Forgets the list and the values read (a new run; tests).
  static void Reset();
};

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
