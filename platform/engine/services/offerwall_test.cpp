// The offerwall providers answer on a later frame, never inside the call.

#include "engine/services/offerwall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

// Runs the same request and showing against both providers and compares the answers in order, then
// checks that replacing a provider silences it.
TEST(OfferwallTest, TheDesktopHasNoneAndTheScriptedOneShowsItsContentThenIsDismissed) {
  ManualEngine engine;
  struct Case {
    std::unique_ptr<Offerwall> provider;
    bool available;
    std::vector<std::string> heard;
  };
  Case cases[2];
  cases[0] = {nullptr, false, {"request no", "show no"}};
  cases[1] = {std::make_unique<ScriptedOfferwall>(), true, {"request yes", "show yes", "show no"}};
  for (Case& c : cases) {
    Offerwall::Install(std::move(c.provider));
    Offerwall& wall = Offerwall::Current();
    EXPECT_EQ(wall.IsAvailable(), c.available);
    std::vector<std::string> heard;
    wall.Request("wall_a", [&heard](bool yes) { heard.push_back(std::string("request ") + (yes ? "yes" : "no")); });
    wall.Show("wall_a", [&heard](bool yes) { heard.push_back(std::string("show ") + (yes ? "yes" : "no")); });
    EXPECT_TRUE(heard.empty()) << "answered inside the call";
    // The scripted provider answers "request yes" and "show yes" on the first frame and "show no"
    // on the second. The frames must run before `heard` goes out of scope, as the answers hold a
    // reference to it.
    engine.RunFrames(3);
    EXPECT_EQ(heard, c.heard);
  }
  // A provider replaced drops the answers it still had due.
  bool late = false;
  // The scripted provider is still installed here, and its answer would come within the two frames
  // run below.
  Offerwall::Current().Request("wall_a", [&late](bool) { late = true; });
  Offerwall::Install(nullptr);
  engine.RunFrames(2);
  EXPECT_FALSE(late);
}

}  // namespace
}  // namespace engine
