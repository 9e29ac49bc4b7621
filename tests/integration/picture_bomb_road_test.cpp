// Pictures from a hostile CDN through the real game's CDN path, headless on
// the manual clock against the stand-in server run as its own process, with
// the game's process under a memory cap: emblem pictures of several groups
// are valid PNG files of some hundred kilobytes that claim pictures of 47000 x
// 47000 pixels (a decoder's surface past 2^31 bytes) or 30000 x 30000 pixels
// (3.6 GB). Each is refused from its header and logged, shown as
// a missing picture (at the next start the title's intro band shows the other
// emblems), and the game goes on to the title's main panel, its memory hardly
// grown.
// Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/test_support.h"
#include "engine/render/picture_bomb.h"
#include "features/card_book/emblem_info.h"
#include "features/select_music/catalogue/group_control.h"
#include "tests/integration/scripted_road.h"

namespace gn {
namespace {

// The process's address space now, in bytes.
uint64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

class PictureBombRoad : public integration::ScriptedRoad {
 protected:
  PictureBombRoad() : ScriptedRoad("gn_picture_bomb") {}
  void SetUp() override {
    ScriptedRoad::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // The even groups' emblems claim 47000 x 47000 pixels, every sixth from
    // the third 30000 x 30000; the others are the sample's own.
    const auto emblems = serverData_ / "content" / "image" / "emblem";
    std::filesystem::create_directories(emblems);
    const std::vector<uint8_t> huge = engine::testpictures::OneBitPng(47000, 47000);
    const std::vector<uint8_t> large = engine::testpictures::OneBitPng(30000, 30000);
    for (int group = 1; group <= 30; ++group) {
      const std::vector<uint8_t>* bomb = group % 2 == 0 ? &huge : group % 6 == 3 ? &large : nullptr;
      if (bomb == nullptr) continue;
      std::ofstream(emblems / (std::to_string(group) + ".i.bytes"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bomb->data()), static_cast<std::streamsize>(bomb->size()));
    }
    // The game may grow by 1.5 GiB at most: a decoded bomb would need far
    // more. (The address sanitizer reserves address space past any cap.)
    getrlimit(RLIMIT_AS, &saved_);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit cap{AddressSpace() + (uint64_t{3} << 29), saved_.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &cap), 0);
#endif
  }
  void TearDown() override {
    setrlimit(RLIMIT_AS, &saved_);
    ScriptedRoad::TearDown();
  }
  rlimit saved_{};
};

TEST_F(PictureBombRoad, EmblemPicturesClaimingHugeSizesAreRefusedAndTheGameGoesOn) {
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  engine::devtest::LogRecorder log;
  // The first start downloads the master data, whose group table renews the
  // emblem list (its pictures fetched from the CDN); the next start's band
  // shows that list.
  Start("accept_terms.txt");
  ASSERT_TRUE(Run([] { return GroupControl::IsDone(); })) << engine::Host::Script()->Error();
  for (int i = 0; i < 300 && engine::Host::Step(); ++i) integration::PaceFrame();  // the list's pictures load
  engine::Host::Stop();
  Start("picture_bomb.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  ASSERT_FALSE(engine::Host::Script()->Failed()) << engine::Host::Script()->Error();
  EXPECT_EQ(Shots(), 2u);
  for (const char* refused : {"picture refused: 47000 x 47000", "picture refused: 30000 x 30000"}) {
    EXPECT_TRUE(std::any_of(log.texts.begin(), log.texts.end(),
                            [&](const std::string& text) { return text.find(refused) != std::string::npos; }))
        << refused;
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512L * 1024) << "kilobytes grown at the most";
}

}  // namespace
}  // namespace gn
