#pragma once
// A small gateway to the Android helper object that shows a native alert
// dialog, and two backup-exclusion operations that do nothing on Android.
// Nothing in the game calls it. Main thread only.

#include <string>

#include "engine/device/android_bridge.h"

namespace gn {

class MNativeManager {
 public:
  // The Android class whose static field "Instance" holds the helper object.
  static constexpr const char* kAlertHelperClass = "com.vintrebask.glintnova.NativeAlertHelper";

  static MNativeManager& instance();
  // The helper object, looked up until found; null while there is none.
  static engine::JavaObject nativeBinder();
  static void ShowAlert(const std::string& title, const std::string& message, const std::string& button);
  static bool AddSkipBackupAttributeToDocuments() { return false; }
  static void AddSkipBackupAttributeToItemAtURL(const std::string&) {}
};

}  // namespace gn
