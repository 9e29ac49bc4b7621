/*
 * Checks the profile table against two small JSON tables: the sort index, the comparison and the
 * sale period. The fixture opens the artists before the profiles, because a profile entry looks
 * its artist up while it is built, and closes them in the reverse order.
 */
#include "features/account/player/profile_control.h"

#include <gtest/gtest.h>

#include <string>

#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/cdn/www_file.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/select_music/catalogue/artist_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

class ProfileControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder is redirected before a storage is opened, so the tables are written to and
    // read from the test's own folder.
    engine::Folders::SetFolders(folder_.File("data"));
    TableType<int16_t, ArtistData> artists("ArtistData", [](const ArtistData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":11,"group":1,"orderIndex":2}])", artists));
    ArtistControl::Open();
    TableType<int32_t, ProfileData> profiles("ProfileData", [](const ProfileData& v) { return v.code32; });
    // Record 1 has a known artist and no period. Record 2 names artist 99, which is not in the
    // artist table, and runs from 1000 to 5000.
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"groupID":1,"artistID":11,"orderIndex":3,"profileImage":"https://cdn.test/p1.png"},
            {"code":2,"groupID":1,"artistID":99,"orderIndex":3,"startAt":1000,"endAt":5000}])",
        profiles));
    ProfileControl::Open();
  }
  void TearDown() override {
    ProfileControl::Close();
    ArtistControl::Close();
    Storage<int32_t, ProfileData>::Close();
    Storage<int16_t, ArtistData>::Close();
    // Paths made here are dropped as well, so the next test does not start with them.
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(ProfileControlTest, IndexFollowsTheArtistsOrderAndEachPictureIsDownloaded) {
  engine::devtest::LogRecorder log;
  // Opened a second time because the warning from the opening in SetUp came before the recorder
  // existed.
  ProfileControl::Open();
  ASSERT_NE(ProfileControl::Find(1), nullptr);
  // 100 times the artist's order 2, plus the record's own 3.
  EXPECT_EQ(ProfileControl::Find(1)->Index, 203);
  EXPECT_EQ(ProfileControl::Find(2)->Index, 3) << "an unknown artist: the record's own order";
  ASSERT_FALSE(log.texts.empty());
  EXPECT_NE(log.texts.back().find("profile 2 names the artist 99"), std::string::npos);
  // 3 - 203 is negative, so the entry without an artist sorts first.
  EXPECT_LT(ProfileControl::Find(2)->CompareTo(ProfileControl::Find(1)), 0);
  EXPECT_GT(ProfileControl::Find(2)->CompareTo(nullptr), 0);
  ASSERT_TRUE(ProfileControl::Find(1)->ProfileImagePath());
  EXPECT_EQ(ProfileControl::Find(3), nullptr);
}

TEST_F(ProfileControlTest, ThePeriodIsStrictAtBothEndsAndNoEndIsAlwaysWithin) {
  const auto at = [](int64_t ms) { return TimeExtension::MsToDateTime(ms); };
  const ProfileControl::Data& bounded = *ProfileControl::Find(2);
  const ProfileControl::Data& open = *ProfileControl::Find(1);
  // The bounded times lie on each limit and one millisecond inside it, which would show a strict
  // comparison turned into an inclusive one.
  struct Case {
    const ProfileControl::Data* data;
    int64_t now;
    bool within;
  } const cases[] = {
      {&bounded, 1000, false}, {&bounded, 1001, true}, {&bounded, 4999, true},
      {&bounded, 5000, false},  // ends exactly now
      {&open, 0, true},         {&open, 9'000'000'000'000, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.data->WithinPeriod(at(c.now)), c.within) << c.now;
}

}  // namespace
}  // namespace gn
