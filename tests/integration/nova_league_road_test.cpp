// The nova league's week of songs on the player's road, headless on the
// manual clock against the stand-in server run as its own process: a
// returning player turns the lobby's league panel to the nova league and
// opens its music selection from the ready button. The week shows today's
// cell large, the league box and 2/2 free plays; today's song is changed
// through the change popup at the server's price; a free play starts on the
// new song with the top bar's consume animation and is played to the
// result. After the day's free plays the start asks for the fee, and a paid
// play runs; the next paid one finds too few diamonds, shows the shortage
// notice and the store's diamond tab. The server's rows agree at each step.
// A start sent after the server's day has turned is refused for another
// day's song: the play's loading shows the day-change notice and its OK
// restarts the game softly.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/select_music/change_group/change_music_popup.h"
#include "features/select_music/scene/music_preview_assist.h"
#include "features/select_music/scene/select_music_nova_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "native/audio/tune_weave_cs.h"
#include "app/shell/restart.h"
#include "data/locale_popup_control.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/session/game_control.h"
#include "tests/integration/test_clock.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class NovaLeagueRoad : public integration::LobbyRoad {
 protected:
  // Two plays and their results in one run.
  NovaLeagueRoad() : LobbyRoad("gn_nova_league") {
    frameBudget_ = kFrameLimit * 5;
    serverFlags_ = {"--test-clock"};
  }
  static SelectMusicNovaScene* Scene() { return dynamic_cast<SelectMusicNovaScene*>(SceneControl::SceneInstance()); }
  static SelectMusicView* View() { return Scene() ? Scene()->View() : nullptr; }
  static const GlintnovaLeagueControl::MusicData* Week() { return GlintnovaLeagueControl::Music(); }
  static int32_t Today() { return Week() ? Week()->Today() : 0; }
  static int16_t TodayCode() {
    const MusicControl::Data* song = Week() ? Week()->TodayMusicData() : nullptr;
    return song ? song->Code() : -1;
  }
  template <class P>
  static P* Open() {
    for (Popup* p : Popup::Opened())
      if (auto* found = dynamic_cast<P*>(p); found && found->IsOpened()) return found;
    return nullptr;
  }
  static Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) front = p;
    return front;
  }
  static StorePopup* Store() {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
  }
  static bool Sounding(int32_t play) {
    const int32_t state = TuneWeaveCS::GetState(play);
    return state == TuneWeaveCS::TNWV_STATE_PLAYING || state == TuneWeaveCS::TNWV_STATE_STREAMING_BUFFER_EMPTY;
  }
  // The active change button inside the list's cell of the day (from 0).
  static engine::Button* ChangeButtonOfDay(int32_t day) {
    for (engine::Button* b : engine::Object::FindObjectsOfType<engine::Button>()) {
      if (b->gameObject()->name() != "ChangeMusic" || !b->gameObject()->activeInHierarchy()) continue;
      for (const engine::Transform* t = b->transform(); t && t->parent(); t = t->parent())
        if (t->parent()->gameObject()->name() == "Content") {
          if (t->gameObject()->name() == std::to_string(day)) return b;
          break;
        }
    }
    return nullptr;
  }
  std::optional<int64_t> DayRow(const char* column) const {
    const std::string sql = std::string("SELECT ") + column +
                            " FROM nova_day WHERE object_id = ? AND day = ? ORDER BY week_start DESC LIMIT 1";
    return ServerInt(sql.c_str(), {UserControl::ObjectID(), Today()});
  }
  std::optional<int64_t> ServerDiamonds() const {
    return ServerInt("SELECT SUM(amount) FROM wallet WHERE owner = ? AND kind LIKE '%iamond'", {UserControl::ObjectID()});
  }
  // From the lobby (turned to the nova league) through the ready button to
  // the week's list, settled and open to touches.
  bool ToTheNovaSelection() {
    if (!InTheLobbysWait() || !Then("tap LobbyScene/Canvas/BtnReady")) return false;
    return Until([] {
      return Scene() && View() && Scene()->State() == static_cast<int32_t>(SelectMusicScene::STATE::WaitDone) &&
             !View()->IsTouchLockActive() && Popup::Focused() == nullptr;
    });
  }
  std::string StartText() const { return View() && View()->playCostText ? View()->playCostText->text() : "?"; }
};

TEST_F(NovaLeagueRoad, TheWeekChangesTodaysSongPlaysItFreeThenForTheFeeAndMeetsTheShortage) {
  // 80 diamonds once in the lobby (whatever the day's attendance gave):
  // one song change (50) and one paid play (30), no more.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  // A day's song cannot be changed in the day's last half hour.
  AwayFromTheDaysEnd();
  ASSERT_FALSE(HasFatalFailure());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  // The panel's toggle answers once the lobby's chain has reached its wait.
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  ServerExec("INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT object_id, 'freeDiamond', 80 FROM player");
  ServerExec("DELETE FROM wallet WHERE kind = 'paidDiamond'");
  UserControl::SetFreeDiamond(80);
  UserControl::SetPaidDiamond(0);
  ASSERT_TRUE(Then("tap League/Toggle\nframes 60\nshot 00_lobby_nova.png")) << Where();
  ASSERT_TRUE(GameControl::IsGlintnovaLeague()) << static_cast<int>(GameControl::LeagueMode()) << " "
                                                << static_cast<int>(GameControl::PlayMode());
  ASSERT_TRUE(ToTheNovaSelection()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 01_week.png")) << Where();

  // The week: seven days, today's cell large, the league box, 2/2.
  ASSERT_NE(Week(), nullptr);
  ASSERT_EQ(Week()->MusicDataArray.size(), 7u);
  ASSERT_GE(Today(), 1);
  EXPECT_EQ(View()->SlotView()->largeCellIndex, Today() - 1);
  EXPECT_EQ(View()->LeagueView()->Ranking()->text(), "-") << "no place before a play";
  EXPECT_EQ(View()->LeagueView()->TotalScore()->text(), "0");
  EXPECT_FALSE(View()->LeagueView()->RemainingTime()->text().empty());
  EXPECT_EQ(StartText(), "2/2");
  EXPECT_FALSE(View()->playCostIcon->gameObject()->activeSelf());
  EXPECT_EQ(GameControl::SelectedMusicCode(), TodayCode());
  ASSERT_EQ(UserControl::Diamond(), 80);
  ASSERT_EQ(ServerDiamonds(), 80);

  // Today's song changed: the popup with the first price, then the new tile
  // and its preview; the server charged its own price once.
  const int16_t before = TodayCode();
  engine::Button* change = ChangeButtonOfDay(Today() - 1);
  ASSERT_NE(change, nullptr) << "today's cell offers the change";
  ASSERT_TRUE(Tap(*change->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Open<ChangeMusicPopup>() && Open<ChangeMusicPopup>()->IsStarted(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 02_change_popup.png")) << Where();
  ChangeMusicPopup* popup = Open<ChangeMusicPopup>();
  EXPECT_EQ(popup->priceText->text(), "50");
  EXPECT_TRUE(popup->randomImage->activeSelf()) << "the picture stands in for the new song";
  ASSERT_TRUE(Tap(*popup->btnChange->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Open<ChangeMusicPopup>() && Open<ChangeMusicPopup>()->ChangedMusic().has_value(); }))
      << Where();
  ASSERT_TRUE(Then("frames 40\nshot 03_changed.png")) << Where();
  popup = Open<ChangeMusicPopup>();
  const int32_t changed = popup->ChangedMusic()->music;
  EXPECT_NE(changed, before);
  EXPECT_FALSE(popup->btnChange->gameObject()->activeSelf()) << "one change per opening";
  EXPECT_TRUE(popup->lastAlbumItem->gameObject()->activeInHierarchy());
  ASSERT_NE(Scene()->Preview(), nullptr);
  ASSERT_TRUE(Until([] { return Scene()->Preview()->PreviewHandle() && Sounding(*Scene()->Preview()->PreviewHandle()); }))
      << "the new song's preview plays";
  EXPECT_EQ(DayRow("music"), changed);
  EXPECT_EQ(DayRow("change_count"), 1);
  EXPECT_EQ(ServerDiamonds(), 30);
  EXPECT_EQ(UserControl::Diamond(), 30);
  ASSERT_TRUE(Tap(*popup->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([] { return Open<ChangeMusicPopup>() == nullptr && Popup::Focused() == nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 04_list_on_the_new_song.png")) << Where();
  EXPECT_EQ(TodayCode(), changed) << "the list is rebuilt on the new song";
  EXPECT_EQ(GameControl::SelectedMusicCode(), changed);

  // A free play: the consume animation, then the play's loading on today's song.
  const int32_t energy = UserControl::Headphone();
  ASSERT_TRUE(Tap(*View()->BtnStart()->gameObject())) << Where();
  ASSERT_TRUE(Until([] {
    TopView* bar = engine::Object::FindObjectOfType<TopView>();
    return (bar && bar->minusBase && bar->minusBase->activeInHierarchy()) ||
           SceneControl::SceneId() == SCENE_TYPE::Ingame;
  })) << Where();
  ASSERT_TRUE(Then("shot 05_consume.png")) << Where();
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::Ingame; })) << Where();
  EXPECT_EQ(GameControl::SelectedMusicCode(), changed);
  EXPECT_EQ(UserControl::Headphone(), energy - 1) << "a free play takes one unit";
  EXPECT_EQ(DayRow("play_count"), 1);
  ASSERT_TRUE(Then("frames 30\nshot 06_play_loading.png")) << Where();
  ASSERT_TRUE(PlayEveryNoteToTheResult(false)) << Where();
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  EXPECT_GT(DayRow("score").value_or(0), 0) << "the day keeps the play's score";

  // Back in the selection: 1/2 and the league box with the first place.
  ASSERT_TRUE(ToTheNovaSelection()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 07_one_free_play_left.png")) << Where();
  EXPECT_EQ(StartText(), "1/2");
  EXPECT_NE(View()->LeagueView()->Ranking()->text(), "-");
  EXPECT_NE(View()->LeagueView()->TotalScore()->text(), "0");

  // The day's second free play spent elsewhere (its road is the one above):
  // the next start asks for the fee of the first paid step.
  ServerExec("UPDATE nova_day SET play_count = 2");
  ASSERT_TRUE(Then("back")) << Where();
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby && Popup::Focused() == nullptr; }))
      << Where();
  ASSERT_TRUE(ToTheNovaSelection()) << Where();
  EXPECT_EQ(StartText(), "     30");
  EXPECT_TRUE(View()->playCostIcon->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(*View()->BtnStart()->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Open<NovaLeagueFeePlayPopup>() && Open<NovaLeagueFeePlayPopup>()->IsStarted(); }))
      << Where();
  ASSERT_TRUE(Then("frames 30\nshot 08_fee_popup.png")) << Where();
  ASSERT_TRUE(Tap(*Open<NovaLeagueFeePlayPopup>()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::Ingame; })) << Where();
  EXPECT_EQ(ServerDiamonds(), 0) << "the server charged the fee";
  EXPECT_EQ(DayRow("play_count"), 3);
  ASSERT_TRUE(PlayEveryNoteToTheResult(false)) << Where();
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  EXPECT_EQ(UserControl::Diamond(), 0);

  // The next paid play costs 50: the shortage notice, then the diamond tab.
  ASSERT_TRUE(ToTheNovaSelection()) << Where();
  EXPECT_EQ(StartText(), "     50");
  ASSERT_TRUE(Tap(*View()->BtnStart()->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Front() != nullptr && Front()->IsStarted(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 09_diamond_shortage.png")) << Where();
  EXPECT_EQ(Open<NovaLeagueFeePlayPopup>(), nullptr) << "no fee popup without the diamonds";
  ASSERT_TRUE(Tap(*Front()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([] { return Store() != nullptr && Store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 10_store_diamonds.png")) << Where();
  EXPECT_EQ(Store()->Type(), StorePopup::TYPE::Diamond);
  EXPECT_EQ(DayRow("play_count"), 3) << "nothing started, nothing charged";
  EXPECT_EQ(ServerDiamonds(), 0);
}

// The selection holds today's week while the server's day turns (its test
// clock moved past midnight, the game's left behind): the start names a day
// the server no longer plays, so the play's loading meets the day-change
// refusal, shows popup text 5 as it stands and restarts the game softly on
// its OK. Nothing is charged.
// The same road with the server's clock under the test's hand.
class NovaLeagueDayRoad : public NovaLeagueRoad {
 protected:
  NovaLeagueDayRoad() = default;
};

TEST_F(NovaLeagueDayRoad, AStartAfterTheServersDayTurnedShowsTheDayChangeAndRestartsTheGame) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  ASSERT_TRUE(Then("tap League/Toggle\nframes 60")) << Where();
  ASSERT_TRUE(GameControl::IsGlintnovaLeague());
  ASSERT_TRUE(ToTheNovaSelection()) << Where();
  const int32_t today = Today();
  ASSERT_GE(today, 1);
  const int32_t energy = UserControl::Headphone();
  const auto sessions = ServerInt("SELECT COUNT(*) FROM play_session");

  // The server's next day, a minute past its midnight (UTC+9).
  constexpr int64_t kDayMs = 24LL * 3600 * 1000, kZoneMs = 9LL * 3600 * 1000;
  const int64_t now = integration::ServerClockNow(server_->port());
  const int64_t next = ((now + kZoneMs) / kDayMs + 1) * kDayMs - kZoneMs + 60'000;
  httplib::Client http("127.0.0.1", server_->port());
  const auto set = http.Post(("/test/clock?set=" + std::to_string(next)).c_str());
  ASSERT_TRUE(set && set->status == 200);

  const int32_t generation = Restart::Generation();
  bool loading = false;
  ASSERT_TRUE(Tap(*View()->BtnStart()->gameObject())) << Where();
  ASSERT_TRUE(Until([&] {
    loading = loading || SceneControl::SceneId() == SCENE_TYPE::IngameLoading;
    return loading && Front() != nullptr && Front()->IsStarted();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 20_day_changed.png")) << Where();
  const LocalePopupControl::Data* text = LocalePopupControl::Find(IngameLoadingScene::kNovaDayChangedPopup);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Front()->MessageString(), text->GetMessage(0));
  EXPECT_FALSE(Front()->MessageString().empty());
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::IngameLoading);
  EXPECT_EQ(UserControl::Headphone(), energy) << "nothing charged";
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM play_session"), sessions) << "no session opened";

  ASSERT_TRUE(Tap(*Front()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([&] { return Restart::Generation() > generation; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 21_restarted.png")) << Where();
  EXPECT_NE(SceneControl::SceneId(), SCENE_TYPE::IngameLoading);
}

}  // namespace
}  // namespace gn
