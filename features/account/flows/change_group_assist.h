#pragma once
// Choosing the group of the profile picture: a chooser of the groups that
// have profile pictures (a major group once, opening a chooser of its member
// groups), with each group's emblem, name, the mark of the current picture's
// group and a "new" mark; picking a group hands over to the picture choice of
// that group. From the tutorial it cannot be left before a picture is set.
//
// How to open it: ChangeGroupAssist::Open(isCancellable,
// [](bool isOk, int32_t code) { ... }); isOk is true when the profile code
// at the end differs from the one at the start, code is the code at the end.
// The information popup's edit popup opens it cancellable, the tutorial not.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "features/card/group_item.h"
#include "features/card/inventory_control.h"

namespace gn {

class ChangeGroupPopup;
class Popup;

class ChangeGroupAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk, int32_t code)>;
  using GroupList = std::vector<InventoryControl::GroupPtr>;
  static constexpr int16_t kHelpCode = 1;

  // The callback runs once. A second Open while one runs first answers the
  // earlier caller (false, the profile code then) and closes its choosers.
  static void Open(bool isCancellable, CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The first row of that group or holding it among its member groups; -1.
  static int32_t GetMajorGroupIndex(const GroupList& rows, int32_t groupCode);

  // The rows of a chooser: the items of `groupList` that hold a profile
  // picture's group, each once, sorted by the group's Index; and per group of
  // a picture the type used for the "new" mark (a type of 1 or more
  // replaces, otherwise the first seen is kept).
  struct Rows {
    GroupList rows;
    std::map<int16_t, int16_t> profileTypes;
  };
  static Rows BuildRows(const GroupList& groupList);
};

}  // namespace gn
