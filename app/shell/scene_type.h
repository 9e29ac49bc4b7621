#pragma once
// The scenes of the game. Each scene's engine scene and root object are named
// after it ("Game" for None).

#include <array>
#include <cstdint>
#include <string_view>

namespace gn {

enum class SCENE_TYPE : int32_t {
  None = 0,
  Entry = 1,
  Title = 2,
  Lobby = 3,
  Inventory = 4,
  CardBook = 5,
  Help = 6,
  SelectMusic = 7,
  SelectMusicNova = 8,
  IngameLoading = 9,
  Ingame = 10,
  Result = 11,
};

inline constexpr int32_t kSceneTypeCount = 12;

inline constexpr std::array<std::string_view, kSceneTypeCount> kSceneNames = {
    "Game",      "EntryScene",       "TitleScene",           "LobbyScene",         "InventoryScene", "CardBookScene",
    "HelpScene", "SelectMusicScene", "SelectMusicNovaScene", "IngameLoadingScene", "IngameScene",    "ResultScene",
};

inline constexpr std::string_view SceneNameOf(SCENE_TYPE type) { return kSceneNames[static_cast<size_t>(type)]; }

// The member name of a scene kind ("Entry", "Ingame"); empty for a value
// outside the enumeration.
inline constexpr std::array<std::string_view, kSceneTypeCount> kSceneTypeNames = {
    "None", "Entry",           "Title",         "Lobby",  "Inventory", "CardBook",
    "Help", "SelectMusic", "SelectMusicNova", "IngameLoading", "Ingame", "Result",
};
inline constexpr std::string_view SceneTypeName(SCENE_TYPE type) {
  const auto index = static_cast<size_t>(type);
  return index < kSceneTypeNames.size() ? kSceneTypeNames[index] : std::string_view();
}

}  // namespace gn
