#pragma once
// Sample media for the stand-in CDN: labelled pictures (PNG) and synthesised
// music with a clear beat (Ogg Vorbis), each written with its ".ver" file.

#include <cstdint>
#include <string>
#include <vector>

namespace gn::content {

// A PNG of the given size in one colour with `label` drawn in large block
// letters (digits, A-Z and a few signs; others are left blank).
std::vector<uint8_t> MakeLabelledPng(int width, int height, uint32_t rgb, const std::string& label);

// Ogg Vorbis, 44.1 kHz stereo: a kick on every beat at `bpm` under a soft
// tone, `seconds` long. False with `error` set when the encoder fails.
bool WriteBeatOgg(const std::string& path, double bpm, double seconds, double toneHz, std::string* error);

// Writes `version` to `path` + ".ver".
bool WriteVersion(const std::string& path, const std::string& version, std::string* error);
// Writes `bytes` to `path` and `version` to `path` + ".ver", making folders.
bool WriteWithVersion(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& version,
                      std::string* error);

// A chart with `lanes` channels and a note every `step` ticks (48 a beat),
// walking the lanes in turn, over `beats` beats at `bpm`.
std::vector<uint8_t> MakeBeatChart(double bpm, int32_t beats, int32_t lanes, int32_t step);

// The sample media set under `outFolder` + "/media/": song pictures, songs,
// previews and charts (easy, normal, hard) of songs 1 to 3, and card, banner
// and emblem pictures, each with its ".ver" holding `version`.
bool WriteSampleMedia(const std::string& outFolder, const std::string& version, std::string* error);

}  // namespace gn::content
