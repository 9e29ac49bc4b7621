#pragma once
// The birth-date question before the offerwall and rewarded-video features.
// Until the birth-date popup exists no date can be entered, so the flow
// answers false: the caller goes on with its cancel path.

#include <functional>

namespace gn {

class DateOfBirthAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static void Open(CompleteCallback callback);
};

}  // namespace gn
