#include "content/tool/media_writer.h"

#include <sndfile.h>
#include <zlib.h>

#include "qsv/writer/chart_writer.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace gn::content {

namespace {

// 3x5 glyphs, one row per entry, bit 2 the left column.
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}}, {'R', {7, 5, 6, 5, 5}},
    {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}},
};

const Glyph* Find(char c) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs) {
    if (g.c == up) return &g;
  }
  return nullptr;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> MakeLabelledPng(int width, int height, uint32_t rgb, const std::string& label) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = static_cast<uint8_t>(rgb >> 16);
    pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
    pixels[i + 2] = static_cast<uint8_t>(rgb);
  }
  // Letters 4 cells wide (3 and a gap), scaled to fit the width with a margin.
  const int cells = static_cast<int>(label.size()) * 4;
  const int scale = cells > 0 ? std::max(1, std::min((width - 8) / cells, (height - 8) / 5)) : 1;
  const int left = (width - cells * scale) / 2;
  const int top = (height - 5 * scale) / 2;
  for (size_t n = 0; n < label.size(); ++n) {
    const Glyph* glyph = Find(label[n]);
    if (!glyph) continue;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (!(glyph->rows[row] & (4 >> col))) continue;
        for (int y = 0; y < scale; ++y) {
          for (int x = 0; x < scale; ++x) {
            const int px = left + (static_cast<int>(n) * 4 + col) * scale + x;
            const int py = top + row * scale + y;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            const size_t at = (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 3;
            pixels[at] = pixels[at + 1] = pixels[at + 2] = 255;
          }
        }
      }
    }
  }
  std::vector<uint8_t> raw;
  raw.reserve(pixels.size() + static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + width * 3);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

bool WriteBeatOgg(const std::string& path, double bpm, double seconds, double toneHz, std::string* error) {
  constexpr int kRate = 44100;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    if (error) *error = std::string("cannot write ") + path + ": " + sf_strerror(nullptr);
    return false;
  }
  const int64_t frames = static_cast<int64_t>(seconds * kRate);
  const double beat = 60.0 / bpm;
  std::vector<float> block;
  block.reserve(4096 * 2);
  for (int64_t f = 0; f < frames;) {
    block.clear();
    for (int i = 0; i < 4096 && f < frames; ++i, ++f) {
      const double t = static_cast<double>(f) / kRate;
      const double sinceBeat = std::fmod(t, beat);
      // A falling-pitch kick decaying within 0.15 s of each beat.
      const double kick = std::exp(-sinceBeat * 30.0) * std::sin(2 * M_PI * (60.0 + 90.0 * std::exp(-sinceBeat * 40.0)) * sinceBeat);
      const double tone = 0.15 * std::sin(2 * M_PI * toneHz * t);
      const float sample = static_cast<float>(0.7 * kick + tone);
      block.push_back(sample);
      block.push_back(sample);
    }
    sf_writef_float(file, block.data(), static_cast<sf_count_t>(block.size() / 2));
  }
  const int rc = sf_close(file);
  if (rc != 0) {
    if (error) *error = std::string("cannot finish ") + path;
    return false;
  }
  return true;
}

bool WriteVersion(const std::string& path, const std::string& version, std::string* error) {
  std::ofstream ver(path + ".ver", std::ios::binary | std::ios::trunc);
  ver << version;
  if (!ver) {
    if (error) *error = "cannot write " + path + ".ver";
    return false;
  }
  return true;
}

bool WriteWithVersion(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& version,
                      std::string* error) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return WriteVersion(path, version, error);
}

std::vector<uint8_t> MakeBeatChart(double bpm, int32_t beats, int32_t lanes, int32_t step) {
  qsv::ChartSource source;
  source.tempos = {qsv::ChartTempoSource{0, bpm, 4}};
  source.channelProperties.assign(static_cast<size_t>(lanes), 0);
  int32_t lane = 0;
  for (int32_t tick = 0; tick < beats * source.tickPerBeat; tick += step) {
    source.events.push_back(qsv::ChartEventSource{tick, 0, lane, -1, 0});
    lane = (lane + 1) % lanes;
  }
  return qsv::WriteChart(source);
}

bool WriteSampleMedia(const std::string& outFolder, const std::string& version, std::string* error) {
  const std::string media = outFolder + "/media/";
  struct Song {
    int32_t code;
    double bpm;
    double toneHz;
    uint32_t colour;
  };
  constexpr Song kSongs[] = {{1, 120, 440, 0x8030a0}, {2, 100, 523.25, 0x2070c0}, {3, 150, 392, 0xc05020}};
  for (const Song& song : kSongs) {
    const std::string code = std::to_string(song.code);
    if (!WriteWithVersion(media + "image/music/" + code + ".i.bytes",
                          MakeLabelledPng(256, 256, song.colour, "SONG " + code), version, error)) {
      return false;
    }
    const std::string sound = media + "sound/" + code + ".a.bytes";
    const std::string preview = media + "sound/preview/" + code + ".a.bytes";
    if (!WriteBeatOgg(sound, song.bpm, 32 * 60.0 / song.bpm, song.toneHz, error) ||
        !WriteBeatOgg(preview, song.bpm, 8 * 60.0 / song.bpm, song.toneHz, error) ||
        !WriteVersion(sound, version, error) || !WriteVersion(preview, version, error)) {
      return false;
    }
    // Easy, normal and hard: a note each beat, half beat and quarter beat.
    const struct {
      const char* suffix;
      int32_t step;
    } charts[] = {{"_4", 48}, {"_7", 24}, {"_13", 12}};
    for (const auto& chart : charts) {
      if (!WriteWithVersion(media + "qsv/" + code + chart.suffix + ".qsv", MakeBeatChart(song.bpm, 32, 4, chart.step),
                            version, error)) {
        return false;
      }
    }
    if (!WriteWithVersion(media + "image/card/" + code + ".i.bytes",
                          MakeLabelledPng(256, 360, song.colour, "CARD " + code), version, error) ||
        !WriteWithVersion(media + "image/news/" + code + ".i.bytes",
                          MakeLabelledPng(512, 128, song.colour, "BANNER " + code), version, error) ||
        !WriteWithVersion(media + "image/emblem/" + code + ".i.bytes",
                          MakeLabelledPng(128, 128, song.colour, "EM " + code), version, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace gn::content
