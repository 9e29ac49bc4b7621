#pragma once
// The error log and debug tools. For now: open and close.

namespace gn {

class DebugControl {
 public:
  static void Open();
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
