#pragma once
// Runs that start in the lobby of a returning player (a new guest past the
// tutorial first) and go on with commands of their own, given as script
// text: taps at the on-screen centres of named objects, waits, typing and
// screenshots, all through the engine's input injection.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/shell/scene_control.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "tests/integration/scripted_road.h"

namespace gn::integration {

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
  // Frames pass (the server's answers arrive) until the condition holds.
  bool Until(const std::function<bool()>& done) { return Then("frames 1") && Run(done); }
  // One integer read from the stand-in server's SQLite file (none when the
  // query finds no row); the parameters bind in order.
  std::optional<int64_t> ServerInt(const char* sql, std::initializer_list<int64_t> params = {}) const {
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    if (sqlite3_open_v2((serverData_ / "devserver.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        int index = 1;
        for (int64_t p : params) sqlite3_bind_int64(stmt, index++, p);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
          value = sqlite3_column_int64(stmt, 0);
      } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
  }
  std::string Where() const {
    return engine::Host::Script()->Error() + " (" + std::to_string(engine::Host::FramesRun()) + " frames, scene " +
           std::string(SceneControl::SceneName(SceneControl::SceneId())) + ")";
  }
};

}  // namespace gn::integration
