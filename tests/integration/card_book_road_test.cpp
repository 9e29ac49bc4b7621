// The card book on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a new guest goes through the
// tutorial (its card pack enters the card book at the next login), then a
// returning run opens the card book from the lobby's button, a group's
// detail, the all-cards popup, and goes back to the lobby, all through the
// host's scripted touches (tests/integration/scripts/card_book.txt).
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/scene_control.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_book_scene.h"
#include "features/card_book/card_book_view.h"
#include "tests/integration/scripted_road.h"

namespace gn {
namespace {

class CardBookRoad : public integration::ScriptedRoad {
 protected:
  CardBookRoad() : ScriptedRoad("gn_cardbook") {}
};

TEST_F(CardBookRoad, TheLobbysButtonOpensTheOwnBookItsDetailAndAllCardsThenBackToTheLobby) {
  // A new guest through the calibration play and the tutorial's card pack.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());

  Start("card_book.txt");
  const size_t lobbyShots = 6;  // the returning road's shots up to the lobby shown
  ASSERT_TRUE(Run([&] { return Shots() == lobbyShots + 1; }))
      << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  ASSERT_TRUE(CardBookControl::SharedInfo());
  EXPECT_EQ(CardBookControl::SharedInfo(), CardBookControl::MyInfo()) << "the lobby's button shows the own book";
  EXPECT_GT(CardBookControl::MyInfo()->Count, 0) << "the tutorial's cards are registered";
  const CardBookView* view = engine::Object::FindObjectOfType<CardBookView>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->collectionCount->text().empty());

  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Shots(), lobbyShots + 5);
  EXPECT_FALSE(CardBookControl::MyInfo()->GroupList.empty());
  EXPECT_FALSE(CardBookControl::MyInfo()->GroupList[0].IsNew) << "the detail's close cleared its group's mark";
}

}  // namespace
}  // namespace gn
