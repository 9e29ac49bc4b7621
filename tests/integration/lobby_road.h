#pragma once
// Runs that start in the lobby of a returning player (a new guest past the
// tutorial first) and go on with commands of their own, given as script
// text: taps at the on-screen centres of named objects, waits, typing and
// screenshots, all through the engine's input injection.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "features/card_book/card_book_control.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "features/result/result_scene.h"
#include "features/result/result_view.h"
#include "play/view/ingame_scene.h"
#include "play/view/ingame_view.h"
#include "play/view/play_view_test_support.h"
#include "tests/integration/scripted_road.h"
#include "tests/integration/server_db.h"

namespace gn::integration {

// A JSON file read whole (the content's tables, the sample players).
inline rapidjson::Document ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  EXPECT_FALSE(doc.HasParseError()) << path;
  return doc;
}

class LobbyRoad : public ScriptedRoad {
 protected:
  using ScriptedRoad::ScriptedRoad;

  void ToTheLobby() {
    NewGuestPastTheTutorial();
    ASSERT_FALSE(HasFatalFailure());
    Start("to_lobby.txt");
    ASSERT_TRUE(Run()) << Where();
    ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  }
  // Plays the commands on from the current frame; false (with the script's
  // error in Where()) when one cannot be done.
  bool Then(const std::string& commands) {
    std::string error;
    if (!engine::Host::Script()->Parse(commands, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return Run() && !engine::Host::Script()->Failed();
  }
  // The newest open popup of that kind, or null.
  template <class P>
  static P* Newest() {
    P* found = nullptr;
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<P*>(p); c && c->IsOpened()) found = c;
    return found;
  }
  // The grade the own card book holds for a card, -1 when it holds none.
  static int32_t BookGrade(int16_t cardCode) {
    const auto& info = CardBookControl::MyInfo();
    if (!info) return -1;
    std::function<int32_t(const std::vector<CardBookControl::GroupItem>&)> walk =
        [&](const std::vector<CardBookControl::GroupItem>& groups) {
          for (const auto& g : groups) {
            if (g.SubGroupList)
              if (const int32_t at = walk(*g.SubGroupList); at >= 0) return at;
            for (const auto& theme : g.ThemeList)
              for (const auto& card : theme.CardList)
                if (card && card->IsVaild() && card->Data && card->Data->Code() == cardCode)
                  return static_cast<int32_t>(card->Grade());
          }
          return -1;
        };
    return walk(info->GroupList);
  }
  // Frames pass (the server's answers arrive) until the condition holds.
  bool Until(const std::function<bool()>& done) { return Then("frames 1") && Run(done); }
  // Plays the started script on until it has written the screenshot.
  bool ToShot(const std::string& name) {
    return Run([&] {
      const auto& shots = engine::Host::Script()->ShotsWritten();
      return engine::Host::Script()->Failed() ||
             (!shots.empty() && std::filesystem::path(shots.back()).filename() == name);
    }) && !engine::Host::Script()->Failed();
  }
  // One integer read from the stand-in server's SQLite file (none when the
  // query finds no row); the parameters bind in order.
  std::optional<int64_t> ServerInt(const char* sql, std::initializer_list<int64_t> params = {}) const {
    return integration::ServerInt(serverData_ / "devserver.db", sql, params);
  }
  // One statement run on the stand-in server's SQLite file.
  void ServerExec(const char* sql) const { integration::ServerExec(serverData_ / "devserver.db", sql); }
  // A touch at the object's centre on the screen, through the engine's input.
  bool Tap(const engine::GameObject& object) {
    const auto at = engine::InputScript::ScreenCentre(object);
    if (!at) return false;
    engine::Input::InjectTouchDown(9, *at);
    engine::Host::Step();
    engine::Input::InjectTouchUp(9, *at);
    return Then("frames 30");
  }
  // A finger drawn sideways from the object's centre by `dx` over 20 frames.
  bool Swipe(const engine::GameObject& object, float dx) {
    const auto at = engine::InputScript::ScreenCentre(object);
    if (!at) return false;
    engine::Input::InjectTouchDown(9, *at);
    engine::Host::Step();
    for (int i = 1; i <= 20; ++i) {
      engine::Input::InjectTouchMove(9, {at->x + dx * static_cast<float>(i) / 20, at->y});
      engine::Host::Step();
    }
    engine::Input::InjectTouchUp(9, {at->x + dx, at->y});
    return Then("frames 30");
  }
  // From the music selection's start button (or, without `tapStart`, a
  // start already made) to the result: the play loads and a finger is put
  // on every note at its time; true when it cleared.
  bool PlayEveryNoteToTheResult(bool tapStart = true) {
    if (tapStart && !Then("tap SelectMusicScene/Start")) return false;
    if (!Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; })) return false;
    const std::shared_ptr<IngameView> play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
    if (!play || !Run([&] { return play->State == IngameView::STATE::Running; })) return false;
    const std::vector<playtest::ScriptedTouch> touches = playtest::ScriptEveryNote(*play);
    size_t next = 0;
    if (!Run([&] {
          if (SceneControl::SceneId() == SCENE_TYPE::Result || play->PopupGameOverShown) return true;
          playtest::InjectScript(*play, touches, next, play->Sequencer->Sec(), 1.0f / 60);
          return false;
        }))
      return false;
    return SceneControl::SceneId() == SCENE_TYPE::Result;
  }
  // Through the result's popups (each answered OK) to its exit buttons,
  // then a touch on "Lobby" (or the given way out); true once the lobby is
  // open, false when a hidden game the result drew begins instead.
  bool ThroughTheResultToTheLobby(const std::function<bool()>& leave = {}) {
    auto result = [] { return dynamic_cast<ResultScene*>(SceneControl::SceneInstance()); };
    auto state = [&] { return result() ? result()->State() : -1; };
    constexpr auto kComplete = static_cast<int32_t>(ResultScene::STATE::Complete);
    if (!Run([&] {
          return state() == kComplete ||
                 (state() >= static_cast<int32_t>(ResultScene::STATE::NewRecord) && Popup::OpenCount() > 0);
        }))
      return false;
    for (int i = 0; i < 40 && result() && state() != kComplete; ++i) {
      for (Popup* pop : Popup::Opened()) pop->OnOk();
      if (!Then("frames 30")) return false;
    }
    if (state() != kComplete) return false;
    if (leave ? !leave() : !Tap(*result()->View()->btnLobby->gameObject())) return false;
    // A hidden game the result drew goes to its play's loading instead. The
    // scene's id turns to the lobby's as its loading begins; the lobby is
    // open once its controller exists, some frames later.
    auto lobbyOpen = [] {
      return SceneControl::SceneId() == SCENE_TYPE::Lobby && SceneControl::SceneInstance() != nullptr;
    };
    return Run([&] { return lobbyOpen() || SceneControl::SceneId() == SCENE_TYPE::IngameLoading; }) && lobbyOpen();
  }
  std::string Where() const {
    return engine::Host::Script()->Error() + " (" + std::to_string(engine::Host::FramesRun()) + " frames, scene " +
           std::string(SceneControl::SceneName(SceneControl::SceneId())) + ")";
  }
};

}  // namespace gn::integration
