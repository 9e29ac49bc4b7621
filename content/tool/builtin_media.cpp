/*
 * Synthesises the package's sounds and the timing-calibration song with its chart. The sound list
 * drives both the files written and their pitches, because a tone is worked out from a file's
 * place in that list. The calibration song and chart share one tempo and beat count, so the audio
 * lasts exactly as long as the chart. Writing stops at the first failure and leaves the files
 * already made.
 */
#include "content/tool/builtin_media.h"

#include <filesystem>
#include <fstream>

#include "content/tool/media_writer.h"
#include "qsv/writer/chart_writer.h"

namespace gn::content {

namespace {

constexpr double kSyncBpm = 120;
// Four beats before the first tap, the taps and the long note (ending on
// beat 12), and one beat for the last release to be judged.
constexpr int32_t kSyncBeats = 13;

}  // namespace

// Order matters: BuiltInSoundToneHz derives the pitch from the index, so inserting a name shifts
// the tone of those after it.
const std::vector<std::string>& BuiltInSoundFiles() {
  // The package's music and effect sounds, each a short tone of its own pitch
  // (the music a few bars).
  static const std::vector<std::string> files = [] {
    std::vector<std::string> all{"bgm/bgm_cardlist.a.bytes", "bgm/bgm_main.a.bytes", "bgm/bgm_result.a.bytes",
                                 "bgm/bgm_shop.a.bytes"};
    for (const char* fx :
         {"bluetooth_sync", "bonus", "cancel", "cardreceive", "cardselect", "change_theme", "decide", "easy",
          "equip", "excellent", "exp_loop", "fever", "gameover", "heart_on", "loadingcheer", "missionfailed",
          "nomiss", "normal_box", "opennormal", "openpremium", "perfectstage", "powerupfail", "powerupsuccess",
          "premium_box", "rave1", "rave4", "ravefail", "recivewind", "resultcheer", "resultscore1s",
          "resultscore2s", "resumebeep", "select_fail", "slidegrouplist", "star_t", "start", "weekly_league_top"})
      all.push_back(std::string("soundfx/") + fx + ".a.bytes");
    return all;
  }();
  return files;
}

std::vector<uint8_t> MakeSyncChart() {
  const KeyMode& mode = *FindKeyMode(4);
  qsv::ChartSource source;
  source.type = mode.type;
  // A fine tick grid: the calibration measures each touch in whole ticks.
  source.tickPerBeat = 480;
  source.tempos = {qsv::ChartTempoSource{0, kSyncBpm, 4}};
  // Sized by the highest index needed, so that kSongStartChannel itself has an entry.
  source.channelProperties.assign(static_cast<size_t>(kSongStartChannel) + 1, 0);
  const std::string soundName = "sync.a.bytes";
  std::vector<uint8_t> name(soundName.begin(), soundName.end());
  // The song's name is stored with a closing zero byte.
  name.push_back(0);
  source.objects = {qsv::ChartObjectSource{0, {}}, qsv::ChartObjectSource{0, std::move(name)}};
  source.events.push_back(qsv::ChartEventSource{0, 0, kSongStartChannel, kSongStartObject, 0});
  const int32_t beat = source.tickPerBeat;
  // Taps fall on beats 4 to 10, ticks 1920 to 4800, and walk the four channels in turn: 0, 1, 2,
  // 3, 0, 1, 2.
  for (int32_t i = 0; i < 7; ++i) {
    source.events.push_back(qsv::ChartEventSource{(4 + i) * beat, 0, mode.channels[static_cast<size_t>(i % 4)], 0, 0});
  }
  // The long note: its start and end, one beat apart.
  source.events.push_back(qsv::ChartEventSource{11 * beat, 0, mode.channels[0], 0, 11});
  source.events.push_back(qsv::ChartEventSource{12 * beat, 0, mode.channels[0], 0, 12});
  source.tickLength = kSyncBeats * beat;
  return qsv::WriteChart(source);
}

// Steps of 20 Hz from 392: the first file gets 392, the second 412. The calibration song's 440
// falls between two steps, so it matches none of them.
double BuiltInSoundToneHz(const std::string& file) {
  const auto& files = BuiltInSoundFiles();
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i] == file) return 392.0 + 20.0 * static_cast<double>(i);
  return 0;
}

bool WriteBuiltInMedia(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto& files = BuiltInSoundFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path path = fs::path(folder) / files[i];
    // The error code is not looked at here: if the folder could not be made, writing the file
    // fails and reports it.
    fs::create_directories(path.parent_path(), ec);
    // At 120 beats a minute, 8 seconds of music are 16 beats; an effect lasts 0.4 seconds, less
    // than one beat.
    const bool music = files[i].starts_with("bgm/");
    if (!WriteBeatOgg(path.string(), 120, music ? 8.0 : 0.4, BuiltInSoundToneHz(files[i]), error)) {
      return false;
    }
  }
  const fs::path sync = fs::path(folder) / "sync";
  fs::create_directories(sync, ec);
  // 13 beats at 120 a minute make 6.5 seconds, the same span as the chart's 6240 ticks.
  if (!WriteBeatOgg((sync / "sync.a.bytes").string(), kSyncBpm, kSyncBeats * 60.0 / kSyncBpm, 440, error)) {
    return false;
  }
  const std::vector<uint8_t> chart = MakeSyncChart();
  std::ofstream out(sync / "sync.qsv", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(chart.data()), static_cast<std::streamsize>(chart.size()));
  if (!out) {
    if (error) *error = "cannot write " + (sync / "sync.qsv").string();
    return false;
  }
  return true;
}

}  // namespace gn::content
