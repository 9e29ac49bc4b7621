#pragma once
// The game's tuning values that the server's configuration sets, by target
// name ("SystemControl.RestartDelay"), each with its built-in value. Targets
// that their controls already keep (the shell's, the toast's, the loading-tip
// term in the preferences) are read and written through those controls; the
// others are kept here until their controls keep them. Applied at every
// master-data opening.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gn {

using TuningValue = std::variant<int16_t, int32_t, int64_t, float, double, bool, std::string>;

class TuningValues {
 public:
  // The current value of a target; none for an unknown name.
  static const TuningValue* Find(const std::string& target);
  template <class T>
  static T Get(const std::string& target) {
    const TuningValue* v = Find(target);
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
  }
  // The targets that no control keeps yet (held here only), in row order. A
  // control that comes to keep its values binds them, and they leave the list.
  static std::vector<std::string> UnboundTargets();
  // Every target back to its built-in value.
  static void Reset();
  // Reads every key into its target in the fixed order: a missing key leaves
  // the target as it is, except for the rows with a constant default.
  static void Apply();
};

}  // namespace gn
