#pragma once
// The nova league's play and change rules, read from the common values: the
// free plays a day, the paid plays' price steps and currency, the play energy
// of a free play, the change prices, and the texts of the league box and the
// start button. The nova music selection asks these before it starts a play
// or opens the change popup.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/date_time.h"

namespace gn {

class NovaPlayRules {
 public:
  // The paid plays' currency code for rhythm points; any other is diamonds.
  static constexpr int32_t kRhythmPointFee = 3;
  // Changes are refused while fewer minutes than this are left in the day.
  static constexpr int32_t kChangeClosingMinutes = 31;

  int32_t freeCount = 0;
  int32_t feeType = 0;
  int32_t headphoneUse = 0;
  std::vector<int32_t> feeCosts;     // one price per step; the last repeats
  std::vector<int32_t> changeCosts;  // one price per change; the last repeats

  // The rules as the master data's common values give them now.
  static NovaPlayRules FromCommon();

  bool IsFree(int32_t playsToday) const { return playsToday < freeCount; }
  bool IsRhythmPointFee() const { return feeType == kRhythmPointFee; }
  // The step of the next paid play: plays past the free ones while the steps
  // last, then the last step. 0 when there are no steps.
  int32_t PriceStep(int32_t playsToday) const;
  // The next paid play's price (0 without steps).
  int32_t Price(int32_t playsToday) const;
  // The price of a day's song change after `changeCount` changes of it.
  int32_t ChangePrice(int32_t changeCount) const;

  // Whether a free play may start with this much play energy: it must cover
  // the energy the play takes; a use below 1 takes none and needs none.
  bool HasEnergyForFreePlay(int64_t headphone) const;

  enum class Shortage { None, RhythmPoint, Diamond };
  // What the player lacks for the next paid play, checking only the fee's
  // currency.
  Shortage PaidShortage(int32_t playsToday, int64_t rhythmPoint, int64_t diamond) const;

  struct StartButton {
    std::string text;
    bool showPriceIcon = false;
    int32_t priceSprite = 0;  // 1 rhythm points, 0 diamonds
  };
  // The start button: free plays left of the free count ("2/2"), else five
  // spaces and the price with the currency's icon.
  StartButton StartButtonFor(int32_t playsToday) const;

  // The league box's total score: cut to a whole number, comma-grouped.
  static std::string TotalScoreText(double totalScore);
  // A day's song may not change while the week's end is ahead and fewer than
  // 31 minutes of the day (hours and minutes of the time left) remain.
  static bool IsChangeRefused(TimeSpan timeLeft);
};

}  // namespace gn
