#include "content/tool/media_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>

#include "engine/device/test_support.h"

namespace gn::content {
namespace {

TEST(MediaWriter, PictureIsAPngOfTheAskedSize) {
  const std::vector<uint8_t> png = MakeLabelledPng(64, 32, 0x3050a0, "C1");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(png[19], 64);  // width, big-endian
  EXPECT_EQ(png[23], 32);  // height
  EXPECT_NE(MakeLabelledPng(64, 32, 0x3050a0, "C2"), png);  // the label shows
}

TEST(MediaWriter, SongIsOggVorbisOfTheAskedLength) {
  engine::devtest::TempFolder folder;
  const std::string path = folder.File("s/1.a.bytes");
  std::string error;
  ASSERT_TRUE(WriteBeatOgg(path, 120, 2.0, 440, &error)) << error;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
  EXPECT_EQ(info.frames, 88200);
  // The beat is audible: the start of a beat is louder than the gap before the next.
  std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  auto energy = [&](int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += frames[static_cast<size_t>(i) * 2] * frames[static_cast<size_t>(i) * 2];
    return sum;
  };
  EXPECT_GT(energy(22050, 24050), 4 * energy(42000, 44000));
  EXPECT_TRUE(WriteWithVersion(folder.File("x/y.i.bytes"), {1, 2}, "7", &error));
  EXPECT_EQ(engine::devtest::ReadFile(folder.File("x/y.i.bytes.ver")), "7");
}

}  // namespace
}  // namespace gn::content

namespace gn::content {
namespace {

TEST(MediaWriter, SampleSetHasEveryFileWithItsVersion) {
  engine::devtest::TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteSampleMedia(folder.File("out"), "3", &error)) << error;
  for (const char* name : {"image/music/1.i.bytes", "sound/2.a.bytes", "sound/preview/3.a.bytes", "qsv/1_4.qsv",
                           "qsv/2_7.qsv", "qsv/3_13.qsv", "image/card/1.i.bytes", "image/news/2.i.bytes",
                           "image/emblem/3.i.bytes"}) {
    const std::string path = folder.File(std::string("out/media/") + name);
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_EQ(engine::devtest::ReadFile(path + ".ver"), "3") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("out/media/sound/1.a.bytes.ver.ver")));
}

}  // namespace
}  // namespace gn::content
