/*
 * Tests the media writer by reading its output back: pictures and frames through the engine's
 * texture loader, songs through libsndfile, charts through the chart library and videos through
 * the FFmpeg player. The cases first call single makers with small inputs, then run the sample
 * set, which lists names from JSON and writes the files with their versions. Files go to temporary
 * folders, so those cases share nothing on disk. The chart cases do share the process-wide chart
 * library, which they open before any chart is read and close at the end.
 */
#include "content/tool/media_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "content/tool/content_builder.h"
#include "engine/device/test_support.h"
#include "engine/native/native_glue.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"
#include "native/chart_sequencer/qsv_context.h"

namespace gn::content {
namespace {

TEST(MediaWriter, PictureIsAPngOfTheAskedSize) {
  const std::vector<uint8_t> png = MakeLabelledPng(64, 32, 0x3050a0, "C1");
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so a longer file holds more
  // than its header. The assertion also keeps the fixed offsets below in range.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  // Width fills bytes 16 to 19 and height bytes 20 to 23. Both sizes are under 256, so the last
  // byte of each holds the whole value.
  EXPECT_EQ(png[19], 64);  // width, big-endian
  EXPECT_EQ(png[23], 32);  // height
  EXPECT_NE(MakeLabelledPng(64, 32, 0x3050a0, "C2"), png);  // the label shows
}

// Card pictures at the card widgets' sizes and grade frames clear inside.
TEST(MediaWriter, CardPicturesAndGradeFramesAtTheWidgetsSizes) {
  engine::devtest::TempFolder folder;
  std::filesystem::create_directories(folder.File("src"));
  engine::devtest::WriteFile(folder.File("src/C.json"),
                             R"(["cdn:image/card/111s.i.bytes?1","cdn:image/card/111l.i.bytes?1",)"
                             R"("cdn:image/card/9001s.i.bytes?1","cdn:image/card/9001l.i.bytes?1",)"
                             R"("cdn:image/themeType/12al.i.bytes?1","cdn:image/themeType/12rs.i.bytes?1"])");
  std::string error;
  ASSERT_TRUE(WriteSampleMedia(folder.File("out"), folder.File("src"), &error)) << error;
  struct Case {
    const char* name;
    int width, height;
  };
  // Cards 111 and 9001 differ in size for the same s or l suffix, so the size depends on the
  // card's code too. The frames share the sizes of card 111.
  for (const Case& c : {Case{"card/111s", 92, 130}, Case{"card/111l", 226, 318}, Case{"card/9001s", 116, 156},
                        Case{"card/9001l", 270, 360}, Case{"themeType/12al", 226, 318},
                        Case{"themeType/12rs", 92, 130}}) {
    SCOPED_TRACE(c.name);
    auto picture = engine::Texture::LoadFile(folder.File(std::string("out/image/") + c.name + ".i.bytes"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->height(), c.height);
  }
  auto frame = engine::Texture::LoadFile(folder.File("out/image/themeType/12al.i.bytes"));
  ASSERT_TRUE(frame);
  // The centre of the 226 × 318 frame, far from both the border and the badge in the top-left
  // corner.
  EXPECT_EQ(frame->GetPixel(113, 159).a, 0) << "clear inside";
  // Column 225 is the last one, so this pixel lies on the right-hand border at mid-height.
  const engine::Color32 edge = frame->GetPixel(225, 159);
  EXPECT_EQ(edge.a, 255);
  EXPECT_EQ(edge.r, 0xe6) << "the A grade's colour on the border";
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
  // 2.0 seconds × 44,100 frames a second; a frame is one sample for each of the two channels.
  EXPECT_EQ(info.frames, 88200);
  // The beat is audible: the start of a beat is louder than the gap before the next.
  std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  // Sums the squared samples of the left channel over frames [from, to); the samples are
  // interleaved, so frame i has its left sample at i * 2.
  auto energy = [&](int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += frames[static_cast<size_t>(i) * 2] * frames[static_cast<size_t>(i) * 2];
    return sum;
  };
  // At 120 bpm a beat lasts 22,050 frames. The first window opens on the second beat and the other
  // ends 100 frames before the third at 44,100; both span 2,000 frames, so their sums compare
  // directly.
  EXPECT_GT(energy(22050, 24050), 4 * energy(42000, 44000));
  EXPECT_TRUE(WriteWithVersion(folder.File("x/y.i.bytes"), {1, 2}, "7", &error));
  EXPECT_EQ(engine::devtest::ReadFile(folder.File("x/y.i.bytes.ver")), "7");
}

TEST(MediaWriter, ChartsHaveTheLanesOfTheirKeyModeAndTheSongStart) {
  engine::BindNativeLibraries({});
  // The library has to be open before a context loads a chart, and each context is closed before
  // the library is.
  QSV::qsv::qsv_open(2, 2, 2);
  struct Row {
    int32_t keys;
    int32_t type;
    std::set<int32_t> lanes;
  };
  // The lanes spread over channels 0 to 12: every fourth for 4 keys, every second for 7, and all
  // of them for 13.
  const Row rows[] = {{4, 104, {0, 4, 8, 12}}, {7, 107, {0, 2, 4, 6, 8, 10, 12}},
                      {13, 113, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
  for (const Row& row : rows) {
    const KeyMode* mode = FindKeyMode(row.keys);
    ASSERT_NE(mode, nullptr) << row.keys;
    QSV::QsvContext context;
    // A step of 12 ticks gives four notes a beat, so a walk over even 13 lanes takes under four
    // beats and 32 beats reach every lane.
    context.OpenFromMemory(MakeBeatChart(120, 32, *mode, 12, "101.a.bytes"));
    ASSERT_NE(context.Info(), nullptr);
    EXPECT_EQ(context.Info()->type, row.type);
    const QSV::QSVEvent* start = context.GetEvent(0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->channelId, kSongStartChannel);
    EXPECT_EQ(start->objectId, kSongStartObject);
    std::set<int32_t> used;
    // Starts at 1 because event 0 is the song start, whose channel 31 would otherwise join the
    // lanes.
    for (int32_t id = 1; id < context.Info()->eventCount; ++id) used.insert(context.GetEvent(id)->channelId);
    EXPECT_EQ(used, row.lanes) << row.keys;
    context.Close();
  }
  EXPECT_EQ(FindKeyMode(5), nullptr);
  QSV::qsv::Plug().RestoreAll();
  QSV::qsv::qsv_close();
}

TEST(MediaWriter, TheGamesPlayerOpensTheVideo) {
  engine::devtest::TempFolder folder;
  const std::string path = folder.File("video/easy.webm");
  std::string error;
  ASSERT_TRUE(WriteLabelledWebm(path, 160, 96, 3.0, 10, 0x305080, "EASY", &error)) << error;
  engine::FfmpegVideoPlayer player;
  std::vector<engine::VideoEvent> events;
  player.SetEventHandler([&](engine::VideoPlayer&, engine::VideoEvent e) { events.push_back(e); });
  ASSERT_TRUE(player.OpenFile(path, true));
  // Advancing by zero time is enough to deliver the first frame, and the exact comparison also
  // rules out any other event up to here.
  player.Update(0);
  ASSERT_EQ(events, std::vector<engine::VideoEvent>{engine::VideoEvent::FirstFrameReady});
  EXPECT_EQ(player.Frame().width, 160);
  EXPECT_EQ(player.Frame().height, 96);
  // A backdrop: no pixel of a frame strays far from the movie's colour (no
  // big white letters or bars over the menus), and the frames differ.
  auto largestStray = [](const std::vector<uint8_t>& rgba) {
    // The colour 0x305080 passed to the writer, split into red, green and blue.
    const int base[3] = {0x30, 0x50, 0x80};
    int largest = 0;
    // Steps over RGBA pixels and compares three channels, leaving alpha out.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(rgba[i + c] - base[c]));
    return largest;
  };
  // A copy, since the player's frame is compared with it after the next update.
  const std::vector<uint8_t> first = player.Frame().rgba;
  // Full white would stray by 207 on red (255 - 48), so a bound of 72 catches bright lettering
  // while leaving room for shading and the band.
  EXPECT_LE(largestStray(first), 72);
  player.Update(1.5);
  EXPECT_NE(player.Frame().rgba, first);  // the band has moved
  EXPECT_LE(largestStray(player.Frame().rgba), 72);
  // Update takes elapsed time: 1.5 + 2.0 = 3.5 seconds, past the end of the 3-second movie.
  player.Update(2.0);
  EXPECT_EQ(events.back(), engine::VideoEvent::Finished);
  // An odd width and height are refused.
  EXPECT_FALSE(WriteLabelledWebm(folder.File("odd.webm"), 15, 9, 1.0, 10, 0, "X", &error));
}

}  // namespace
}  // namespace gn::content

namespace gn::content {
namespace {

TEST(MediaWriter, SampleSetIsEveryFileTheMasterDataNames) {
  std::vector<MediaFile> files;
  std::string error;
  ASSERT_TRUE(ListSampleMedia(DefaultSourceFolder(), &files, &error)) << error;
  std::set<std::string> paths;
  for (const MediaFile& f : files) {
    // The insert reports false for a path already seen, which is how a name listed twice shows up.
    EXPECT_TRUE(paths.insert(f.path).second) << f.path;
    EXPECT_EQ(f.version, "1") << f.path;
  }
  for (const char* name : {"image/music/101.i.bytes", "image/card/353s.i.bytes", "image/themeType/12anim3.i.bytes", "sound/101.a.bytes",
                           "sound/preview/112.a.bytes", "qsv/105_4.qsv", "qsv/105_7.qsv", "qsv/105_13.qsv",
                           "video/easy.webm", "video/arena_league_lobby.webm"}) {
    EXPECT_TRUE(paths.count(name)) << name;
  }
  // The title's emblem band: a picture for each of the 24 groups.
  for (int group = 1; group <= 24; ++group) {
    const std::string name = "image/emblem/" + std::to_string(group) + ".i.bytes";
    EXPECT_TRUE(paths.count(name)) << name;
  }

  // Only plain relative names with a version are taken.
  engine::devtest::TempFolder folder;
  // In turn: a parent folder, an empty path segment, a missing version and a backslash. The four
  // backslashes in the source become two in the file, which JSON reads as one.
  for (const char* bad : {"cdn:../x.i.bytes?1", "cdn:a//b.i.bytes?1", "cdn:a/b.i.bytes", "cdn:a\\\\b.i.bytes?1"}) {
    // The same file is overwritten on each pass, so a refusal can come only from the name under
    // test.
    engine::devtest::WriteFile(folder.File("T.json"), std::string("[{\"u\":\"") + bad + "\"}]");
    EXPECT_FALSE(ListSampleMedia(folder.Path(), &files, &error)) << bad;
  }
}

TEST(MediaWriter, SampleSetWritesEveryFileWithItsVersion) {
  engine::devtest::TempFolder folder;
  std::filesystem::create_directories(folder.File("src"));
  // The names sit at different depths, directly in an object and in an array inside it, so the
  // listing has to search nested values.
  engine::devtest::WriteFile(folder.File("src/M.json"),
                             R"([{"a":"cdn:image/music/7.i.bytes?3","b":["cdn:sound/7.a.bytes?3",)"
                             R"("cdn:sound/preview/7.a.bytes?3","cdn:qsv/7_13.qsv?3"]},)"
                             R"({"v":"cdn:video/hard.webm?3"}])");
  std::string error;
  ASSERT_TRUE(WriteSampleMedia(folder.File("out"), folder.File("src"), &error)) << error;
  for (const char* name :
       {"image/music/7.i.bytes", "sound/7.a.bytes", "sound/preview/7.a.bytes", "qsv/7_13.qsv", "video/hard.webm"}) {
    const std::string path = folder.File(std::string("out/") + name);
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_EQ(engine::devtest::ReadFile(path + ".ver"), "3") << name;
  }
  // Skips the first signature byte, which is not a letter, and reads the three after it.
  EXPECT_EQ(engine::devtest::ReadFile(folder.File("out/image/music/7.i.bytes")).substr(1, 3), "PNG");
  // A chart's play-note count, for the stand-in server's completion check.
  int32_t notes = 0;
  // Step and tap density must match what WriteSampleMedia uses for a 13-key chart of this song, or
  // the count would differ from the one in the ".notes" file.
  MakePlayChart(SongBpm(7), SongBeats(7), *FindKeyMode(13), 12, "7.a.bytes", false, &notes);
  EXPECT_GT(notes, 0);
  EXPECT_EQ(engine::devtest::ReadFile(folder.File("out/qsv/7_13.qsv.notes")), std::to_string(notes));

  // Replaces the earlier list with a single chart of 5 keys, a count that has no key mode; the
  // error has to name the file at fault.
  engine::devtest::WriteFile(folder.File("src/M.json"), R"(["cdn:qsv/7_5.qsv?3"])");
  EXPECT_FALSE(WriteSampleMedia(folder.File("out"), folder.File("src"), &error));
  EXPECT_NE(error.find("7_5.qsv"), std::string::npos);
}

}  // namespace
}  // namespace gn::content

namespace gn::content {
namespace {

// Counts of a chart read back through the game's chart library: taps, long
// starts, later parts (by family) and slide parts (later parts sharing a tick).
struct ChartCounts {
  // The groups overlap: an event in shared20 is also in parts11, and one in slideParts is also in
  // parts11 or parts21. Only taps, starts and parts add up to the play notes.
  int32_t taps = 0, starts11 = 0, starts21 = 0, parts11 = 0, parts21 = 0, shared20 = 0, slideParts = 0;
  std::set<int32_t> tapLanes;
  bool songStart = false;
};

// The caller must have opened the chart library first.
ChartCounts CountChart(const std::vector<uint8_t>& bytes) {
  ChartCounts counts;
  QSV::QsvContext context;
  context.OpenFromMemory(bytes);
  std::map<std::pair<int32_t, int32_t>, int32_t> partsAt;  // (family, tick) -> later parts
  for (int32_t id = 0; id < context.Info()->eventCount; ++id) {
    const QSV::QSVEvent& e = *context.GetEvent(id);
    // Handled before the property is looked at, so that the song start is not taken for a play
    // note.
    if (e.channelId == kSongStartChannel) {
      counts.songStart = counts.songStart || e.objectId == kSongStartObject;
      continue;
    }
    if (e.property == 0) {
      ++counts.taps;
      counts.tapLanes.insert(e.channelId);
    } else if (e.property == 11) {
      ++counts.starts11;
    } else if (e.property == 21) {
      ++counts.starts21;
    } else {
      // Property 20 is counted under family 11 even though both families share it, so a middle
      // part with that property in the other family would shift the totals.
      const int32_t family = e.property <= 20 ? 11 : 21;
      (family == 11 ? counts.parts11 : counts.parts21) += 1;
      if (e.property == 20) ++counts.shared20;
      ++partsAt[{family, e.tick}];
    }
  }
  for (const auto& [key, n] : partsAt) {
    // A tick with a single part is a plain middle or end; two parts at one tick add 2.
    if (n > 1) counts.slideParts += n;
  }
  context.Close();
  return counts;
}

TEST(MediaWriter, PlayChartsHoldTapsLongNotesOfBothFamiliesAndSlides) {
  engine::BindNativeLibraries({});
  QSV::qsv::qsv_open(2, 2, 2);
  for (int32_t keys : {4, 7, 13}) {
    SCOPED_TRACE(keys);
    const KeyMode& mode = *FindKeyMode(keys);
    // One, two or four taps a beat, as a beat has 48 ticks.
    const int32_t step = keys == 4 ? 48 : keys == 7 ? 24 : 12;
    int32_t notes = 0;
    // 40 beats have room for two cycles of 16 beats but not for three, which would take 48.
    const ChartCounts c = CountChart(MakePlayChart(120, 40, mode, step, "101.a.bytes", false, &notes));
    EXPECT_TRUE(c.songStart);
    EXPECT_EQ(notes, c.taps + c.starts11 + c.starts21 + c.parts11 + c.parts21);
    // Two cycles: one of each family, each with a long note and a slide.
    EXPECT_EQ(c.starts11, 2);
    EXPECT_EQ(c.starts21, 2);
    EXPECT_EQ(c.parts11, 5);  // middle (20) and end, slide's two parts and end
    EXPECT_EQ(c.parts21, 5);
    EXPECT_EQ(c.shared20, 1);
    EXPECT_EQ(c.slideParts, 4);
    // Eight beats of plain taps, four at each end of the cycle, plus 6 on the last lane beside the
    // long note and the slide. With step 24 that is 16 + 6 = 22 a cycle, 44 in the chart.
    const int32_t tapsPerCycle = 8 * 48 / step + 6;
    EXPECT_EQ(c.taps, 2 * tapsPerCycle);
    EXPECT_EQ(c.tapLanes, std::set<int32_t>(mode.channels.begin(), mode.channels.end()));
  }
  // The dense song: at least 180 seconds and 2,000 play notes on 13 keys.
  const int32_t beats = SongBeats(kDenseSongCode);
  EXPECT_GE(beats * 60.0 / SongBpm(kDenseSongCode), 180.0);
  // A step of 6 ticks gives eight taps a beat, and the second tap stream is switched on as well.
  const ChartCounts dense =
      CountChart(MakePlayChart(SongBpm(kDenseSongCode), beats, *FindKeyMode(13), 6, "112.a.bytes", true));
  EXPECT_GE(dense.taps + dense.starts11 + dense.starts21 + dense.parts11 + dense.parts21, 2000);
  // The long notes of both families must still be there among the dense taps.
  EXPECT_GT(dense.starts11, 0);
  EXPECT_GT(dense.starts21, 0);
  QSV::qsv::Plug().RestoreAll();
  QSV::qsv::qsv_close();
}

}  // namespace
}  // namespace gn::content
