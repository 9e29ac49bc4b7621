#pragma once
// The loading indicator: an on/off switch with two request channels. It is
// shown while either channel is on.

namespace gn {

class LoadingIndicator {
 public:
  static void Active();
  static void Complete();
  static void ActiveTwo();
  static void CompleteTwo();
  static bool IsOne();
  static bool IsTwo();
  static bool IsActive();
};

}  // namespace gn
