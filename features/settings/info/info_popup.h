#pragma once
// The information popup's settings: the sync, earphone, notice, music
// information, inventory sort, graphics and sound choices as toggle groups
// whose toggles are named by their position ("0", "1"), and the buttons of
// the touch sync, the earphone delay, the language, the cache clearing and
// the support mail. A toggle raises its event only when switched on after
// the popup has been built, with the index read from its name.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/ui/popup.h"

namespace engine {
class Toggle;
}

namespace gn {

class InfoPopup : public engine::ComponentOf<InfoPopup, Popup> {
 public:
  static constexpr const char* kPopup = "Custom/Popup_Info";
  enum class TYPE : int32_t { Player = 0, LeagueRanking = 1, MusicRanking = 2 };
  // The toggle groups, and the buttons after them.
  enum class EVENT : int32_t {
    BgmSync = 0,
    Bluetooth = 1,
    SimpleNotice = 2,
    MusicInfo = 3,
    InventorySort = 4,
    Graphic = 5,
    Bgm = 6,
    Effect = 7,
    TouchSync = 8,
    BluetoothConfig = 9,
    Language = 10,
    ClearCache = 11,
  };
  static constexpr int kToggleGroups = 8;
  static constexpr int kButtons = 4;
  using Handler = std::function<void(InfoPopup* popup, int32_t index)>;

  struct Params : Popup::Params {
    TYPE type = TYPE::Player;
    std::map<EVENT, Handler> handlers;
    // The toggle shown on for each group, asked at every build.
    std::function<int32_t(EVENT group)> selected;
  };

  // One toggle group: its object, header and two toggles with their labels.
  struct ToggleRow {
    engine::Ref<engine::GameObject> group;
    engine::Ref<engine::Text> header;
    std::array<engine::Ref<engine::Toggle>, 2> toggles;
    std::array<engine::Ref<engine::Text>, 2> labels;
  };

  std::array<ToggleRow, kToggleGroups> toggleRows;
  std::array<engine::Ref<engine::Button>, kButtons> buttons;
  std::array<engine::Ref<engine::Text>, kButtons> buttonLabels;
  bool isInit = false;

  void OnAwake() override;
  void OnBuild() override;
  // Shows the toggles of the providers again, raising nothing.
  void RefreshToggles();
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void Raise(EVENT e, int32_t index);
};

void RegisterInfoPopupTemplate();

}  // namespace gn
