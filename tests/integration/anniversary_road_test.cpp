// The anniversary popup on the road, headless on the manual clock against
// the stand-in server run as its own process: the sample has a song released
// on this day years ago whose two artists have their birthdays today; a
// returning player opens the music selection, brings that song's row on
// screen, taps its anniversary mark and sees the release and the birthday
// panels, then OK closes the popup. Screenshots go to road_shots/<test name>/
// in the build folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "features/select_music/catalogue/music_anniversary_assist.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/views/select_music_slot_cell_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

constexpr int16_t kSongOfTheDay = 105;  // released on this day 8 years ago, sung by 21, 22 and 23

class AnniversaryRoad : public integration::LobbyRoad {
 protected:
  AnniversaryRoad() : LobbyRoad("gn_anniversary") {}

  static MusicAnniversaryPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* pop = dynamic_cast<MusicAnniversaryPopup*>(p); pop && pop->IsOpened()) return pop;
    return nullptr;
  }
  // The object's name with its parents' up to (and with) the first named `top`.
  static std::string PathUpTo(const engine::GameObject& object, const std::string& top) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent()) {
      path = t->gameObject()->name() + "/" + path;
      if (t->gameObject()->name() == top) break;
    }
    return path;
  }
  // The anniversary mark of the song's item on screen; none when not shown.
  static engine::GameObject* MarkOf(int16_t code) {
    for (SelectMusicItemView* item : engine::Object::FindObjectsOfType<SelectMusicItemView>())
      if (item->gameObject()->activeInHierarchy() && item->anniversary && item->anniversary->activeInHierarchy()) {
        const auto* slot = item->gameObject()->GetComponentInParent<SelectMusicSlotCellView>();
        if (slot && slot->gameObject()->name() == std::to_string(SelectMusicControl::FindMusicIndex(code)))
          return item->anniversary.get();
      }
    return nullptr;
  }
};

TEST_F(AnniversaryRoad, TheSongOfTheDaysMarkOpensTheReleaseAndBirthdayPanelsAndOkClosesThem) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
frames 60
)")) << Where();
  const MusicControl::Data* song = MusicControl::GetData(kSongOfTheDay);
  ASSERT_NE(song, nullptr);
  ASSERT_TRUE(song->IsReleaseBonus());
  ASSERT_EQ(song->BirthdayArtists(), (std::vector<int16_t>{21, 22}));
  const int32_t row = SelectMusicControl::FindMusicIndex(kSongOfTheDay);
  ASSERT_GE(row, 0);
  auto* list = engine::Object::FindObjectOfType<SelectMusicSlotView>();
  ASSERT_NE(list, nullptr);
  list->JumpToDataIndex(row, false);
  ASSERT_TRUE(Until([&] { return MarkOf(kSongOfTheDay) != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 30_song_of_the_day.png\ntap " + PathUpTo(*MarkOf(kSongOfTheDay), "Content") +
                   "\nwait Release/ReleaseBase/ReleaseDate 600\nframes 30\nshot 31_anniversary_popup.png"))
      << Where();

  MusicAnniversaryPopup* pop = Shown();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->releaseView->releaseBase->activeInHierarchy());
  EXPECT_FALSE(pop->releaseView->nothing->gameObject()->activeInHierarchy());
  EXPECT_FALSE(pop->releaseView->bonusPeriod->text().empty());
  EXPECT_FALSE(pop->birthdayView->nothing->gameObject()->activeInHierarchy());
  EXPECT_EQ(pop->birthdayView->GetNumberOfCells(*pop->birthdayView->scroller), 2);

  ASSERT_TRUE(Then("tap " + PathUpTo(*pop->btnOk.gameObject, "Contents") + "\nframes 60")) << Where();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(MusicAnniversaryAssist::Instance(), nullptr);
}

}  // namespace
}  // namespace gn
