#pragma once
// The cache-clearing question. Cancel answers the caller false; OK deletes the
// downloaded files under the game's data folder (all but the server asset
// list and the emblem pictures) and restarts the game softly, without an
// answer: the restart drops the caller's screens. One question at a time: a
// second Open answers the earlier caller false first.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/popup.h"

namespace gn {

class ClearDataAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopup = "Custom/Popup_Clear_Cache";

  static void Open(CompleteCallback callback);
  // Drops the running question without answering it.
  static void Close();
  static bool IsOpened();
};

class ClearDataPopup : public engine::ComponentOf<ClearDataPopup, Popup> {
 public:
  struct Params : Popup::Params {
    int64_t clearMemorySize = 0;
    std::string clearText;
  };

  // A size in bytes as the popup shows it: GB with two decimals above 2^30,
  // MB above 2^20, KB above 1024, else the bytes themselves (negatives too).
  static std::string GetMemorySize(int64_t size);

  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(clearMemoryText, clearText);
  }

  engine::Ref<engine::Text> clearMemoryText;
  engine::Ref<engine::Text> clearText;
};

}  // namespace gn
