#pragma once
// The mission popup ("Custom/Popup_Mission"): three tabs (daily, weekly,
// event), one row per mission, the countdown to the end of the shown period
// and the server's date. Built in code. The countdown and the date are
// formatted only when the shown second or day changes; once the period has
// ended the popup asks for one reset per end time, and after a failed reset
// (the old end kept) again only once the end changes or the player chooses
// a tab.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace engine {
class Image;
class RawImage;
class Text;
class Toggle;
}  // namespace engine

namespace gn {

class MissionPopup;
class RawImageTextureTarget;

// One row: name, description, progress bar and text, reward, status.
class MissionItem : public engine::ComponentOf<MissionItem, View> {
 public:
  enum class STATUS : int32_t { Go = 0, Receipt = 1, Complete = 2 };
  using ClickedCallback = std::function<void(MissionPopup* parent, int32_t index, STATUS status)>;
  struct Params {
    MissionPopup* parent = nullptr;
    int32_t index = 0;
    std::string title, detail;
    int32_t progress = 0;
    int32_t max = 0;
    std::shared_ptr<WWWFile::DownloadPath> iconPath;  // the reward's icon; none hides it
    std::string itemName;
    int32_t itemValue = 0;
    int32_t status = 0;
    ClickedCallback clickedCallback;
  };

  void Refresh(const Params& p);
  void OnClickedGo();
  void OnClickedReceipt();
  // progress / max as the row computed it (not clamped).
  float ProgressValue() const { return progressValue_; }
  // Lets go of the reward icon's picture.
  void OnDestroy() override;

  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(title, detail, sliderFill, itemIcon, itemName, itemValue, statusObject, completeObj, txtProgress);
  }
  engine::Ref<engine::Text> title, detail, itemName, itemValue;
  engine::Ref<engine::Image> sliderFill;
  engine::Ref<engine::RawImage> itemIcon;
  std::vector<engine::Ref<engine::Text>> txtProgress;  // [0] shown at status 0, [1] otherwise
  std::vector<engine::Ref<engine::GameObject>> statusObject;  // by status
  engine::Ref<engine::GameObject> completeObj;

 private:
  MissionPopup* parent_ = nullptr;
  int32_t index_ = 0;
  ClickedCallback clicked_;
  float progressValue_ = 0;
  // The icon's load target, kept while the row may still get its picture.
  std::shared_ptr<RawImageTextureTarget> iconTarget_;
};

class MissionPopup : public engine::ComponentOf<MissionPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Mission";
  struct Params : Popup::Params {
    int32_t itemCount = 0;
    std::array<std::string, 3> menuTitle;
    std::string remainString;
    DateTime endTime;
    std::function<void(MissionPopup*, int32_t index, engine::GameObject* row)> createItemCallback;
    std::function<void(MissionPopup*)> resetCallback;
    std::function<void(MissionPopup*, int32_t index)> clickedMenuCallback;
  };

  void OnBuild() override;
  void OnClose() override;
  void Update() override;
  // Rebuilds the rows from the parameters; a new reset may be asked after it.
  void Refresh(std::shared_ptr<Params> p);
  // Selects the tab chosen before the current one again.
  void BackTouch();
  void OnValueChanged(int32_t toggle, bool on);
  // Selects a tab as a player's touch would.
  void SelectTab(int32_t index);

  int32_t ToggleIndex() const { return toggleIndex_; }
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items_; }
  int32_t ResetRequests() const { return resetRequests_; }
  int32_t CountdownFormats() const { return countdownFormats_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(itemBase, itemType, toggles, menuTitle, currentDate, remainTime, items_);
  }
  engine::Ref<engine::GameObject> itemBase;
  engine::Ref<engine::GameObject> itemType;
  engine::Vector2 itemInterval{0, 92};
  float defaultItemBasePosY = -6;
  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::Text>> menuTitle;  // two per tab
  engine::Ref<engine::Text> currentDate, remainTime;

 private:
  void DestroyItems();
  std::shared_ptr<Params> params_;
  std::vector<engine::Ref<engine::GameObject>> items_;
  int32_t prevToggle_ = -1;
  int32_t toggleIndex_ = 0;
  bool isInit_ = false;
  DateTime resetFor_;  // the end whose reset was asked for
  int64_t shownSeconds_ = -1;
  int64_t shownDay_ = -1;
  int32_t resetRequests_ = 0;
  int32_t countdownFormats_ = 0;
  std::array<char, 32> countdownBuffer_{};
  bool switching_ = false;
};

// A mission row (hidden MissionItem) under `parent`, anchored at its top
// centre; the event mission popup lays out the same rows.
engine::GameObject* BuildMissionItemRow(engine::GameObject& parent, std::string name, engine::Vector2 size);
// Binds a copied row's go and receive buttons to its MissionItem (a
// template's listeners do not survive the copy).
void BindMissionItemButtons(engine::GameObject& row);

void RegisterMissionPopupTemplate();

}  // namespace gn
