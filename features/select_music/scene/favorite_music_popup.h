#pragma once
// The popup in which the player picks how the music list is sorted or
// filtered. Two tabs (sorting, filtering) and one row of choice buttons for
// the kind shown: song sorts, song filters, group sorts or group filters.
// Every choice has a number: the kind times 100 plus the button's index
// (song sorts 0-5, song filters 100-105, group sorts 200-201, group filters
// 300-302). The opener gets the number highlighted when OK was pressed and
// whether it differs from the one the popup opened on.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace gn {

class FavoriteMusicPopup : public engine::ComponentOf<FavoriteMusicPopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_FavoriteMusic";
  static constexpr int32_t SORT_TYPE_INDEX_DISTANCE = 100;
  // The first text of the choice buttons; a button's text is this plus
  // 100 times its kind plus its index.
  static constexpr int32_t kButtonTextBase = 120805000;

  enum class SORT_TYPE : int32_t { MUSIC_SORT = 0, MUSIC_FILTER = 1, GROUP_SORT = 2, GROUP_FILTER = 3 };
  enum class ORDER_TYPE : int32_t { SORT = 0, FILTER = 1 };
  // The choice numbers, as labels: the numbers decide (the song sorts 3 and
  // 4 read as release date and music type in the song order).
  enum class TYPE : int32_t {
    MUSIC_NEW_SONG = 0,
    MUSIC_DIFFICULTY_ASC = 1,
    MUSIC_DIFFICULTY_DESC = 2,
    MUSIC_MUSIC_TYPE = 3,
    MUSIC_RELEASE_DATE = 4,
    MUSIC_ALPHABET = 5,
    MUSIC_FILTER_SOLO = 100,
    MUSIC_FILTER_GROUP = 101,
    MUSIC_FILTER_MY_FAVORITE_PLAY = 102,
    MUSIC_FILTER_BONUS = 103,
    MUSIC_FILTER_ACHIEVEMENT = 104,
    MUSIC_FILTER_WITHOUT_ACHIEVEMENT = 105,
    MUSIC_FILTER_WORLD_OFTEN_PLAY = 106,
    MUSIC_FILTER_WORLD_FAVORITE_PLAY = 107,
    GROUP_ALPHABET = 200,
    GROUP_DEBUT_DATE = 201,
    GROUP_FILTER_SOLO = 300,
    GROUP_FILTER_GROUP = 301,
    GROUP_FILTER_OFTEN_PLAY = 302,
  };
  // Choice buttons per kind.
  static constexpr std::array<int32_t, 4> sortTypeOfSize{6, 6, 2, 3};

  struct SortType {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> normalText, selectedText;
    engine::Ref<engine::GameObject> normalObj, selectedObj;
  };
  struct TabButtons {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> normal, selected;
    std::vector<engine::Ref<engine::Text>> title;
  };

  struct Params : Popup::Params {
    // Called when OK is pressed; its answer is not used.
    std::function<bool()> isClose;
    std::array<std::string, 2> tabNames;
    int32_t sortPopupType = 0;  // a SORT_TYPE
    // Whether the current choice is of the kind being opened.
    bool isSameType = false;
    int32_t sortType = 0;  // the current choice number
  };
  struct Result : Popup::Result {
    bool isChanged = false;
    int32_t sortType = -1;
    void Clear() override;
  };

  static ORDER_TYPE GetOrderType(int32_t number);
  static bool IsMusicType(int32_t number) { return number < 200; }

  std::unique_ptr<Popup::Result> AllocResultType() const override { return std::make_unique<Result>(); }
  void OnAwake() override;
  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;

  // Makes the buttons of a kind; a kind outside 0 to 3 is logged and closes
  // the popup.
  void InitButtons(int32_t sortPopupType);
  void ChangeTab(int32_t index);
  void OnChangeTab(int32_t index);
  void OnSelect(engine::GameObject* buttonObject);
  // Highlights the button of the number when it belongs to the tab shown.
  void Refresh(int32_t sortType);

  const std::vector<SortType>& SortTypes() const { return sortTypes; }
  ORDER_TYPE SelectedType() const { return selectedType; }
  int32_t PrevSortType() const { return prevSortType; }
  int32_t NextSortType() const { return nextSortType; }

  void VisitRefs(engine::RefVisitor& v) override;

  // Set up by the template.
  engine::Ref<engine::GameObject> buttonObj;
  std::array<TabButtons, 2> tabButtons;
  // Where the copies go: the step from one button to the next in a row and
  // from one row to the next, and the buttons in a row.
  engine::Vector2 buttonStep{200, -80};
  int32_t buttonsPerRow = 3;

 private:
  void AddSortType(engine::GameObject* object);
  std::vector<SortType> sortTypes;
  ORDER_TYPE selectedType = ORDER_TYPE::SORT;
  int32_t prevSortType = -1;
  int32_t nextSortType = -1;
  int32_t kind_ = 0;
  engine::Vector2 firstPosition_{};
};

// Registers the popup's template under its name.
void RegisterFavoriteMusicPopupTemplate();

}  // namespace gn
