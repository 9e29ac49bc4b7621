#pragma once
// The media the game keeps in its package: the play's effect sounds, the
// scenes' sounds and result music, and the timing-calibration chart with its
// song, written as short synthesised Ogg Vorbis and a chart into the game's
// built-in resources at build time.

#include <cstdint>
#include <string>
#include <vector>

namespace gn::content {

// The sound files of the package, under "soundfx/" and "bgm/".
const std::vector<std::string>& BuiltInSoundFiles();
// The steady tone under each built-in sound's beat, distinct for every file
// so that a test can tell the sounds apart in what the audio output mixes;
// 0 for a name that is not one of BuiltInSoundFiles.
double BuiltInSoundToneHz(const std::string& file);

// The calibration chart: 4 keys, the song-start event, then seven taps and a
// long note, one a beat, on the song "sync.a.bytes".
std::vector<uint8_t> MakeSyncChart();

// Writes every built-in sound and "sync/sync.qsv", "sync/sync.a.bytes" under
// `folder`, making folders. False with `error` set on the first failure.
bool WriteBuiltInMedia(const std::string& folder, std::string* error);

}  // namespace gn::content
