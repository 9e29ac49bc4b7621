#pragma once
// The running intensify event: the success-rate value and the price
// discount (in percent) that travel with each intensify, 1.0 and 1.0 when
// no event runs. The lobby installs it from the game-event list; it holds
// at most one event, under code 0, without times.

#include <cstdint>
#include <map>
#include <optional>

#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

struct GameEventInfo;

class IntensifyEventControl {
 public:
  class Data {
   public:
    int16_t Code() const { return code; }
    double ProbabilityRate() const { return probabilityRate; }
    double PriceRate() const { return priceRate; }
    // Opens 5 s after the start and closes 5 s before the end; a missing end
    // leaves its side open.
    Term DisplayTerm() const;
    bool IsDisplayed(DateTime now) const { return DisplayTerm().Contains(now); }

    int16_t code = 0;
    double probabilityRate = 1.0, priceRate = 1.0;
    std::optional<int64_t> timeStartAt, timeEndAt;
  };

  static void Open(double successRate, double priceRate);
  static void Close();
  static bool IsOpened();
  static const Data* Find(int16_t code);
  static const std::map<int16_t, Data>& Map();
  // The installed event's rates (1.0 and 1.0 while closed).
  static double SuccessRate();
  static double PriceRate();
  // The rates of a game-event list: 1.0 and 1.0, then each type-1 entry sets
  // the success rate and each type-2 entry the price rate, later ones
  // replacing earlier ones (enable flags and times are not read).
  static void Feed(const GameEventInfo& info);
};

}  // namespace gn
