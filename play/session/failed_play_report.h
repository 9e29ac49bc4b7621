#pragma once
// The short report of a failed or abandoned play, posted once to "/add" of the
// report host: who played which song at which difficulty, the 30-second
// section in which the play ended, the judgement counts, the best combo, the
// score and whether the player gave up. Fire and forget: the answer is not
// read, nothing is retried, shown or logged. The report carries the player's
// object id and no credential.

#include <array>
#include <cstdint>
#include <string>

namespace gn {

class FailedPlayReport {
 public:
  static constexpr const char* kHostSetting = "GLINTNOVA_FAIL_REPORT_HOST";
  static constexpr const char* kPath = "/add";
  static constexpr int32_t kTimeOutSeconds = 10;

  struct Values {
    int64_t owner = 0;
    int16_t musicID = 0;
    int32_t difficult = 0;
    float sec = 0;  // the chart clock where the play ended
    uint32_t combo = 0;
    std::array<int32_t, 4> judgement{};  // Miss, Good, Perfect, SuperPerfect
    int32_t total = 0;                   // the score split's total
    double anniversaryBonusValue = 0;    // percent of the total added
    int32_t surrender = 0;               // 0 game over, 1 given up
    std::string env;                     // the server type's name
  };

  // The 30-second section of the song: whole seconds (toward zero) / 30.
  static int32_t DeadTimeOf(float sec);
  // The object in member order, indented by two spaces.
  static std::string ToJson(const Values& values);
  // The report address: the environment or settings file, else the build
  // settings; a host without a scheme gets https. Empty without a host.
  static std::string Address();
  // Posts the report as a frame task; without an allowed address nothing
  // goes out.
  static void Send(const Values& values);
};

}  // namespace gn
