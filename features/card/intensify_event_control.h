#pragma once
// The running intensify event: the multipliers of the intensify success rate
// and price (1 when no event runs).

namespace gn {

class IntensifyEventControl {
 public:
  static void Open(double successRate, double priceRate);
  static void Close();
  static bool IsOpened();
  static double SuccessRate();
  static double PriceRate();
};

}  // namespace gn
