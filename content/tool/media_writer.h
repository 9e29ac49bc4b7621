#pragma once
// Sample media for the stand-in CDN: labelled pictures (PNG), synthesised
// music with a clear beat (Ogg Vorbis), note charts on the song's beats and
// short labelled videos (VP8 in WebM), each written with its ".ver" file.

#include <cstdint>
#include <string>
#include <vector>

namespace gn::content {

// A PNG of the given size in one colour with `label` drawn in large block
// letters (digits, A-Z and a few signs; others are left blank).
std::vector<uint8_t> MakeLabelledPng(int width, int height, uint32_t rgb, const std::string& label);

// One block of a labelled atlas: its rectangle in pixels (y from the top),
// colour and label.
struct LabelledBlock {
  int x = 0, y = 0, width = 0, height = 0;
  uint32_t rgb = 0;
  std::string label;
};
// A PNG of several labelled blocks on black; blocks outside the picture are
// left out.
std::vector<uint8_t> MakeLabelledAtlasPng(int width, int height, const std::vector<LabelledBlock>& blocks);
// A grade frame: clear inside, a border in the grade colour and the grade
// letter on a badge in the top-left corner (RGBA).
std::vector<uint8_t> MakeGradeFramePng(int width, int height, uint32_t rgb, char letter);
// An 8-bit RGB PNG of rows of width × 3 bytes, top row first.
std::vector<uint8_t> EncodeRgbPng(const std::vector<uint8_t>& pixels, int width, int height);

// Ogg Vorbis, 44.1 kHz stereo: a kick on every beat at `bpm` under a soft
// tone, `seconds` long. False with `error` set when the encoder fails.
bool WriteBeatOgg(const std::string& path, double bpm, double seconds, double toneHz, std::string* error);

// A VP8 WebM of `seconds` at `fps` to play behind the menus: one colour,
// softly shaded, with a faint light band drifting across so that every frame
// differs, and `label` in small faint block letters in the lower-right corner.
bool WriteLabelledWebm(const std::string& path, int width, int height, double seconds, int fps, uint32_t rgb,
                       const std::string& label, std::string* error);

// Writes `version` to `path` + ".ver".
bool WriteVersion(const std::string& path, const std::string& version, std::string* error);
// Writes `bytes` to `path` and `version` to `path` + ".ver", making folders.
bool WriteWithVersion(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& version,
                      std::string* error);

// The chart kind and lanes of each key mode the play reads.
struct KeyMode {
  int32_t keys;
  int32_t type;                   // the chart's kind: 104, 107 or 113
  std::vector<int32_t> channels;  // the lane channels
};
// The key mode of 4, 7 or 13 keys; null for any other count.
const KeyMode* FindKeyMode(int32_t keys);

// The channel and object of the song-start event.
constexpr int32_t kSongStartChannel = 31;
constexpr int32_t kSongStartObject = 1;

// A chart of the key mode: the song-start event at tick 0 (object 1 holds
// `soundName`), then after one measure a note every `step` ticks (48 a beat)
// walking the mode's lanes in turn, up to `beats` beats at `bpm`.
std::vector<uint8_t> MakeBeatChart(double bpm, int32_t beats, const KeyMode& mode, int32_t step,
                                   const std::string& soundName);

// A chart that exercises the play: the song-start event at tick 0, then
// after one measure cycles of 16 beats: four beats of taps every `step`
// ticks walking the lanes; a long note on the first lane (start, a middle
// part, an end, one beat apart) with taps on the last lane; a slide from the
// first lane over the second and third (two parts at one tick) to an end on
// the third, with taps on the last lane; four more beats of taps. The first
// half of the cycles uses the long-note family of start property 11 (its
// middle part property 20, which both families share), the second half the
// family of start property 21. With `denseTaps` a second tap stream runs
// every `step` ticks over the lanes between the slide's and the last through
// the long notes. `playNotes`, when given, gets the count of note events
// (every event but the song start), which the stand-in server checks
// completions against.
std::vector<uint8_t> MakePlayChart(double bpm, int32_t beats, const KeyMode& mode, int32_t step,
                                   const std::string& soundName, bool denseTaps, int32_t* playNotes = nullptr);

// One media file named by the sample master data: "cdn:<path>?<version>".
struct MediaFile {
  std::string path;  // relative to the CDN's base, e.g. "image/card/101s.i.bytes"
  std::string version;
};
// Every media file the JSON files of `sourceFolder` name, once each, in file
// order. False when a name is not a plain relative path or has no version.
bool ListSampleMedia(const std::string& sourceFolder, std::vector<MediaFile>* files, std::string* error);

// The song tempo of a song code, shared by its song, preview and charts.
double SongBpm(int32_t code);
// The song that is at least 180 seconds long with a dense 13-key chart.
constexpr int32_t kDenseSongCode = 112;
// Whether a song is one of the sample's short songs (8 beats, taps only).
bool IsShortSong(int32_t code);
// The length of a song (and its charts) in beats: 40, 8 for a short song, or
// 180 seconds for the dense song.
int32_t SongBeats(int32_t code);

// Writes every media file that `sourceFolder` names under `outFolder`, each
// made after its kind (double extension and folder) with its ".ver".
bool WriteSampleMedia(const std::string& outFolder, const std::string& sourceFolder, std::string* error);

}  // namespace gn::content
