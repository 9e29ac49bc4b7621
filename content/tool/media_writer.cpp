/*
 * Makes the media that the sample data names, so that no real pictures, sounds or movies are
 * needed. WriteSampleMedia has ListSampleMedia collect the "cdn:" names from the source folder's
 * JSON files, then picks a maker for each by the ending of its file name. Sizes, colours, tempo
 * and length follow from the path and the number that begins the name, so a rerun asks for the
 * same content. Pictures are painted into plain byte buffers and packed as PNG, movie frames go on
 * to a VP8 encoder, and charts are event lists handed to qsv::WriteChart. The first failure ends
 * the run.
 */
#include "content/tool/media_writer.h"

#include <rapidjson/document.h>
#include <sndfile.h>
#include <zlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "content/tool/sample_music.h"
#include "qsv/writer/chart_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <tuple>

namespace gn::content {

namespace {

// 3x5 glyphs, one row per entry, bit 2 the left column.
struct Glyph {
  // Capital letters only: Find raises its argument to upper case before comparing.
  char c;
  uint8_t rows[5];
};
// Each number is one row of three cells, top row first: 'L' is 4, 4, 4, 4, 7, so four rows with
// only the left cell set and a full bottom row.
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

// Null for a character without a glyph, such as a space. DrawLetters then draws nothing but still
// moves on by one letter, which is how the space in "SONG 101" becomes a gap.
const Glyph* Find(char c) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs) {
    if (g.c == up) return &g;
  }
  return nullptr;
}

// Most significant byte first, the order PNG asks for: 256 becomes 0, 0, 1, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends one PNG chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the checksum covers type and data, so `start` is taken after the length has been
// written. `type` must have at least four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

// Where pixel (x, y) of an RGB picture `stride` pixels wide starts.
size_t RgbAt(int stride, int x, int y) {
  // The factors are widened before multiplying, so a large picture does not overflow int. With a
  // stride of 160, pixel (2, 1) starts at byte (160 + 2) * 3 = 486.
  return (static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)) * 3;
}

// `i` is a byte offset from RgbAt, not a pixel number. Nothing is checked here, so callers must
// keep i + 2 inside the buffer.
void PutRgb(std::vector<uint8_t>& pixels, size_t i, uint32_t rgb) {
  pixels[i] = static_cast<uint8_t>(rgb >> 16);
  pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
  pixels[i + 2] = static_cast<uint8_t>(rgb);
}

// Draws `label` in 3x5 block letters of `scale` pixels a cell, 4 cells a
// letter, its top-left corner at (left, top) of the block (x0, y0, width,
// height) of an RGB picture `stride` pixels wide; cells outside the block
// are skipped.
void DrawLetters(std::vector<uint8_t>& pixels, int stride, int x0, int y0, int width, int height, int left, int top,
                 int scale, const std::string& label, uint32_t rgb) {
  for (size_t n = 0; n < label.size(); ++n) {
    const Glyph* glyph = Find(label[n]);
    if (!glyph) continue;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // 4 >> col walks the row's bits from the left: 4, 2, 1 for columns 0, 1, 2.
        if (!(glyph->rows[row] & (4 >> col))) continue;
        for (int y = 0; y < scale; ++y) {
          for (int x = 0; x < scale; ++x) {
            // The letter's place in the label counts, not the number of letters drawn so far, so
            // skipped characters keep their width.
            const int px = left + (static_cast<int>(n) * 4 + col) * scale + x;
            const int py = top + row * scale + y;
            // Clips against the block and not the whole picture, so a label too long for its block
            // of an atlas cannot run into the neighbouring blocks.
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            PutRgb(pixels, RgbAt(stride, x0 + px, y0 + py), rgb);
          }
        }
      }
    }
  }
}

// Fills the block (x, y, w, h) of an RGB picture `stride` pixels wide with
// one colour and draws `label` on it in white block letters.
void DrawBlock(std::vector<uint8_t>& pixels, int stride, int x0, int y0, int width, int height, uint32_t rgb,
               const std::string& label) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      PutRgb(pixels, RgbAt(stride, x0 + x, y0 + y), rgb);
    }
  }
  // Letters 4 cells wide (3 and a gap), scaled to fit the block with a margin.
  const int cells = static_cast<int>(label.size()) * 4;
  // The largest whole scale that leaves 4 pixels on each side. "SONG 101" in a 256 by 256 block
  // has 32 cells: min(248 / 32, 248 / 5) = 7, so the text starts at x = (256 - 224) / 2 = 16. An
  // empty label takes scale 1 instead of dividing by zero, and a label that does not fit is drawn
  // at scale 1, centred, and cut at both ends.
  const int scale = cells > 0 ? std::max(1, std::min((width - 8) / cells, (height - 8) / 5)) : 1;
  DrawLetters(pixels, stride, x0, y0, width, height, (width - cells * scale) / 2, (height - 5 * scale) / 2, scale,
              label, 0xffffff);
}

// Sizes the buffer itself, whatever it held before, and treats the whole picture as one block.
void DrawLabel(std::vector<uint8_t>& pixels, int width, int height, uint32_t rgb, const std::string& label) {
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  DrawBlock(pixels, width, 0, 0, width, height, rgb, label);
}

// One frame of a background movie at `phase` (0 to 1 over the movie): the
// colour shaded a little lighter at the top and darker at the bottom, a soft
// light band drifting across on a slant, and the name small and faint in the
// lower-right corner. The movie plays behind the menus, so nothing in it
// stands out; the band makes every frame differ.
void DrawBackdrop(std::vector<uint8_t>& pixels, int width, int height, uint32_t rgb, const std::string& label,
                  double phase) {
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  const int base[3] = {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                       static_cast<int>(rgb & 0xff)};
  // At the middle row the band's centre runs from one band width left of the picture towards one
  // band width right of it. For a width of 160 that is from -40 towards 200, so the light drifts
  // in and out instead of appearing at once.
  const double band = width / 4.0;
  const double centre = -band + phase * (width + 2 * band);
  for (int y = 0; y < height; ++y) {
    // Falls from 1.1 at the top row to 0.9 at the bottom row. The max keeps a picture of a single
    // row from dividing by zero.
    const double shade = 1.1 - 0.2 * y / std::max(1, height - 1);
    for (int x = 0; x < width; ++x) {
      // The row term makes the slant: each row further down moves the band's centre half a pixel
      // to the left.
      const double away = std::abs(x + 0.5 * (y - height / 2.0) - centre);
      // Adds up to 20 levels at the band's centre, falling evenly to 0 at its edges.
      const double glow = away < band ? 20.0 * (1.0 - away / band) : 0.0;
      const size_t i = RgbAt(width, x, y);
      for (int c = 0; c < 3; ++c)
        pixels[i + c] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(base[c] * shade + glow)), 0, 255));
    }
  }
  auto lighter = [&](int c) { return static_cast<uint32_t>(std::min(255, base[c] + 40)); };
  // Scale 1, without the gap after the last letter. A label of 4 letters is 15 pixels wide and
  // starts at x = 141 in a picture 160 wide, which leaves 4 pixels on the right; height - 9 leaves
  // the same 4 below the 5 rows.
  const int cells = static_cast<int>(label.size()) * 4 - 1;
  DrawLetters(pixels, width, 0, 0, width, height, width - 4 - cells, height - 9, 1, label,
              (lighter(0) << 16) | (lighter(1) << 8) | lighter(2));
}

}  // namespace

std::vector<uint8_t> MakeLabelledPng(int width, int height, uint32_t rgb, const std::string& label) {
  std::vector<uint8_t> pixels;
  DrawLabel(pixels, width, height, rgb, label);
  return EncodeRgbPng(pixels, width, height);
}

// Paints the blocks in list order over black, so a later block covers an earlier one where they
// overlap.
std::vector<uint8_t> MakeLabelledAtlasPng(int width, int height, const std::vector<LabelledBlock>& blocks) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  for (const LabelledBlock& b : blocks) {
    // A block that is empty or reaches over an edge is left out whole. DrawBlock fills without
    // clipping, so such a block would write outside the buffer or wrap into the next row.
    if (b.x < 0 || b.y < 0 || b.width <= 0 || b.height <= 0 || b.x + b.width > width || b.y + b.height > height)
      continue;
    DrawBlock(pixels, width, b.x, b.y, b.width, b.height, b.rgb, b.label);
  }
  return EncodeRgbPng(pixels, width, height);
}

namespace {
// An 8-bit PNG of 3 (RGB) or 4 (RGBA) channels, top row first.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
  // PNG wants one filter byte in front of each row, so the rows are copied out one by one: a 256
  // by 256 RGB picture becomes 256 * (1 + 768) = 196864 bytes. `pixels` must hold at least width *
  // height * channels bytes.
  std::vector<uint8_t> raw;
  raw.reserve(pixels.size() + static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * channels;
    raw.insert(raw.end(), row, row + width * channels);
  }
  // compressBound gives the worst case, so the buffer has room even for data that does not shrink.
  // compress then sets packedSize to the real length, and the resize cuts off the unused tail,
  // which must not get into the IDAT chunk.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  // Bit depth, colour type (6 with alpha, 2 without), then zeros for the standard compression and
  // filter methods and for no interlacing.
  header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});  // 8-bit RGB(A)
  // PNG fixes this order: the header first, the end chunk last.
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}
}  // namespace

std::vector<uint8_t> EncodeRgbPng(const std::vector<uint8_t>& pixels, int width, int height) {
  return EncodePng(pixels, width, height, 3);
}

// Draws a frame to lay over another picture: an opaque border, an opaque badge with the letter in
// the top-left corner, and a fully transparent middle.
std::vector<uint8_t> MakeGradeFramePng(int width, int height, uint32_t rgb, char letter) {
  // The letter's badge drawn as an RGB block, then copied into the frame.
  const int badge = std::max(16, width / 5);
  std::vector<uint8_t> letterBlock(static_cast<size_t>(badge * badge) * 3, 0);
  DrawBlock(letterBlock, badge, 0, 0, badge, badge, rgb, std::string(1, letter));
  const int border = std::max(3, width / 30);
  // All zero means alpha 0, so pixels that neither branch below touches stay transparent.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      // Tested before the border, so the badge covers the corner where the two overlap.
      if (x < badge && y < badge) {
        const size_t j = (static_cast<size_t>(y) * static_cast<size_t>(badge) + static_cast<size_t>(x)) * 3;
        pixels[i] = letterBlock[j];
        pixels[i + 1] = letterBlock[j + 1];
        pixels[i + 2] = letterBlock[j + 2];
        pixels[i + 3] = 255;
      } else if (x < border || y < border || x >= width - border || y >= height - border) {
        pixels[i] = static_cast<uint8_t>(rgb >> 16);
        pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
        pixels[i + 2] = static_cast<uint8_t>(rgb);
        pixels[i + 3] = 255;
      }
    }
  }
  return EncodePng(pixels, width, height, 4);
}

// Synthesises a stereo Ogg Vorbis file with the same signal on both channels: a kick on each beat
// over a quiet steady tone. `bpm` must be above zero, since the beat's length is 60 / bpm.
bool WriteBeatOgg(const std::string& path, double bpm, double seconds, double toneHz, std::string* error) {
  constexpr int kRate = 44100;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // Opening a file for writing does not create its folder, so this has to come first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    // There is no handle to ask after a failed open; with null, libsndfile reports its last error.
    if (error) *error = std::string("cannot write ") + path + ": " + sf_strerror(nullptr);
    return false;
  }
  const int64_t frames = static_cast<int64_t>(seconds * kRate);
  const double beat = 60.0 / bpm;
  std::vector<float> block;
  block.reserve(4096 * 2);
  // The inner loop moves `f` on, so the signal is made and written in blocks of 4096 frames, with
  // a shorter last one, and a long song never sits in memory whole.
  for (int64_t f = 0; f < frames;) {
    block.clear();
    for (int i = 0; i < 4096 && f < frames; ++i, ++f) {
      const double t = static_cast<double>(f) / kRate;
      // Starts again from 0 at each beat: at 120 bpm a beat lasts 0.5 s, so t = 1.2 gives 0.2. The
      // kick's frequency term starts at 60 + 90 = 150 Hz there and sinks towards 60.
      const double sinceBeat = std::fmod(t, beat);
      // A falling-pitch kick decaying within 0.15 s of each beat.
      const double kick = std::exp(-sinceBeat * 30.0) * std::sin(2 * M_PI * (60.0 + 90.0 * std::exp(-sinceBeat * 40.0)) * sinceBeat);
      const double tone = 0.15 * std::sin(2 * M_PI * toneHz * t);
      // The kick stays within 0.7 and the tone within 0.15, so the sum stays below 1 and does not
      // clip.
      const float sample = static_cast<float>(0.7 * kick + tone);
      block.push_back(sample);
      block.push_back(sample);
    }
    // The count is in frames, and a frame is two samples here.
    sf_writef_float(file, block.data(), static_cast<sf_count_t>(block.size() / 2));
  }
  // Closing finishes the Ogg stream, so its result decides whether the file counts as written.
  const int rc = sf_close(file);
  if (rc != 0) {
    if (error) *error = std::string("cannot finish ") + path;
    return false;
  }
  return true;
}

namespace {

// `text` into the side file `path` + `suffix`.
bool WriteSideFile(const std::string& path, const char* suffix, const std::string& text, std::string* error) {
  std::ofstream side(path + suffix, std::ios::binary | std::ios::trunc);
  side << text;
  if (!side) {
    if (error) *error = "cannot write " + path + suffix;
    return false;
  }
  return true;
}

}  // namespace

// Appends to the full file name: "101.a.bytes" gets "101.a.bytes.ver".
bool WriteVersion(const std::string& path, const std::string& version, std::string* error) {
  return WriteSideFile(path, ".ver", version, error);
}

// The version goes out only after the content has been written, so a failed content write never
// brings a new version with it.
bool WriteWithVersion(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& version,
                      std::string* error) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, because buffered bytes may reach the disk only now and a failure then
  // shows in the stream's state.
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return WriteVersion(path, version, error);
}

namespace {

// The frame's RGB picture into the encoder's 4:2:0 planes (BT.601, studio range).
void ToYuv420(const std::vector<uint8_t>& rgb, int width, int height, AVFrame* frame) {
  // Points at the three bytes of pixel (x, y) in the tightly packed source picture.
  auto at = [&](int x, int y) {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = at(x, y);
      // The encoder's rows may be padded, so they are addressed by linesize and not by width.
      // White gives (220 * 255 + 128) / 256 + 16 = 235, black gives 16.
      frame->data[0][y * frame->linesize[0] + x] =
          static_cast<uint8_t>((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) / 256 + 16);
    }
  }
  // One colour sample stands for 2 by 2 pixels and is taken from the top-left one, without
  // averaging. The width and height must be even for this to cover the picture. For any grey the
  // weights cancel out and both planes get 128.
  for (int y = 0; y < height / 2; ++y) {
    for (int x = 0; x < width / 2; ++x) {
      const uint8_t* p = at(2 * x, 2 * y);
      frame->data[1][y * frame->linesize[1] + x] =
          static_cast<uint8_t>((-38 * p[0] - 74 * p[1] + 112 * p[2] + 128) / 256 + 128);
      frame->data[2][y * frame->linesize[2] + x] =
          static_cast<uint8_t>((112 * p[0] - 94 * p[1] - 18 * p[2] + 128) / 256 + 128);
    }
  }
}

// Owns the FFmpeg objects of one movie, so that each early return in WriteLabelledWebm releases
// whatever has been made by then.
struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // The file handle hangs on the format context, so it is closed before the context is freed. It
    // is still null when the failure came before avio_open.
    if (format != nullptr) {
      if (format->pb != nullptr) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

}  // namespace

// Encodes a silent movie of DrawBackdrop frames as VP8 in WebM. The order of calls matters: the
// codec is set up and opened, its parameters are copied to the stream, the header is written, then
// the frames, the flush and the trailer. The version side file is left to the caller.
bool WriteLabelledWebm(const std::string& path, int width, int height, double seconds, int fps, uint32_t rgb,
                       const std::string& label, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "cannot write the video " + path + ": " + what;
    return false;
  };
  // Odd sizes do not fit the halved colour planes, and fps is used as a divisor in the time base.
  if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 || fps <= 0) return fail("bad size");
  const AVCodec* vp8 = avcodec_find_encoder(AV_CODEC_ID_VP8);
  if (vp8 == nullptr) return fail("no VP8 encoder");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  Encoder e;
  if (avformat_alloc_output_context2(&e.format, nullptr, "webm", path.c_str()) < 0) return fail("no WebM muxer");
  AVStream* stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(vp8);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (stream == nullptr || e.codec == nullptr || e.frame == nullptr || e.packet == nullptr) {
    return fail("out of memory");
  }
  e.codec->width = width;
  e.codec->height = height;
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so a frame's number can serve as its timestamp.
  e.codec->time_base = AVRational{1, fps};
  e.codec->framerate = AVRational{fps, 1};
  // Puts a key frame at least once per second of film.
  e.codec->gop_size = fps;
  e.codec->bit_rate = 300000;
  // Some containers keep the codec's headers in their own header instead of in the packets. The
  // encoder has to know this before it is opened.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e.codec, vp8, nullptr) < 0) return fail("the encoder does not open");
  // Copied after opening, because the encoder fills in some of its parameters then.
  if (avcodec_parameters_from_context(stream->codecpar, e.codec) < 0) return fail("no stream parameters");
  // Only a wish: the muxer may choose another time base when it writes the header, which is why
  // the packets are rescaled below.
  stream->time_base = e.codec->time_base;
  if (avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("the file does not open");
  if (avformat_write_header(e.format, nullptr) < 0) return fail("no header");
  e.frame->format = e.codec->pix_fmt;
  e.frame->width = width;
  e.frame->height = height;
  // The buffer's layout comes from the format and size just set, so those must be in place.
  if (av_frame_get_buffer(e.frame, 0) < 0) return fail("no frame buffer");
  // Takes all packets the encoder has ready. One frame sent may yield none or several, so "needs
  // more input" and "end of stream" are both normal ends and any other code is a failure.
  auto drain = [&]() {
    int rc = 0;
    while ((rc = avcodec_receive_packet(e.codec, e.packet)) == 0) {
      av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
      e.packet->stream_index = stream->index;
      // This call takes over the packet's data and leaves the packet blank, so it can be used
      // again without an unref.
      if (av_interleaved_write_frame(e.format, e.packet) < 0) return false;
    }
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
  };
  std::vector<uint8_t> pixels;
  // 3 seconds at 10 fps make 30 frames; even a length of 0 yields one. The phase runs from 0 to
  // 29/30 and does not reach 1.
  const int count = std::max(1, static_cast<int>(seconds * fps));
  for (int i = 0; i < count; ++i) {
    DrawBackdrop(pixels, width, height, rgb, label, static_cast<double>(i) / count);
    // The encoder may still hold the last frame's buffer. This gives the frame a buffer of its own
    // in that case, so painting the next picture does not change one still being encoded.
    if (av_frame_make_writable(e.frame) < 0) return fail("frame not writable");
    ToYuv420(pixels, width, height, e.frame);
    e.frame->pts = i;
    if (avcodec_send_frame(e.codec, e.frame) < 0 || !drain()) return fail("encoding failed");
  }
  // A null frame tells the encoder that the input has ended, so that it hands out the packets it
  // held back. This must happen before the trailer.
  if (avcodec_send_frame(e.codec, nullptr) < 0 || !drain()) return fail("encoding failed");
  if (av_write_trailer(e.format) < 0) return fail("no trailer");
  return true;
}

// Null for a key count other than 4, 7 or 13. The table is static, so the pointer stays valid.
const KeyMode* FindKeyMode(int32_t keys) {
  static const KeyMode kModes[] = {
      {4, 104, {0, 4, 8, 12}},
      {7, 107, {0, 2, 4, 6, 8, 10, 12}},
      {13, 113, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const KeyMode& mode : kModes) {
    if (mode.keys == keys) return &mode;
  }
  return nullptr;
}

// Builds a chart of single taps that walk over the lanes in order, from beat 4 up to but not
// including beat `beats`. With 8 beats and a step of one beat that is 4 taps. `step` must be above
// zero or the loop does not end.
std::vector<uint8_t> MakeBeatChart(double bpm, int32_t beats, const KeyMode& mode, int32_t step,
                                   const std::string& soundName) {
  qsv::ChartSource source;
  source.type = mode.type;
  source.tempos = {qsv::ChartTempoSource{0, bpm, 4}};
  // Sized so that the song-start channel's number is itself a valid index.
  source.channelProperties.assign(static_cast<size_t>(kSongStartChannel) + 1, 0);
  std::vector<uint8_t> name(soundName.begin(), soundName.end());
  // The name is stored with a closing zero byte.
  name.push_back(0);
  // The first object has no data and is the one the taps refer to; the second carries the sound's
  // name.
  source.objects = {qsv::ChartObjectSource{0, {}}, qsv::ChartObjectSource{0, std::move(name)}};
  source.events.push_back(qsv::ChartEventSource{0, 0, kSongStartChannel, kSongStartObject, 0});
  const int32_t lead = 4 * source.tickPerBeat;  // one measure before the first note
  size_t lane = 0;
  for (int32_t tick = lead; tick < beats * source.tickPerBeat; tick += step) {
    source.events.push_back(qsv::ChartEventSource{tick, 0, mode.channels[lane], 0, 0});
    lane = (lane + 1) % mode.channels.size();
  }
  return qsv::WriteChart(source);
}

// Builds a chart of 16-beat cycles after a lead of 4 beats: 4 beats of taps, 8 beats of long-note
// and slide events with off-beat taps, and 4 more beats of taps. Beats left over after the last
// whole cycle stay empty. The mode needs at least three lanes.
std::vector<uint8_t> MakePlayChart(double bpm, int32_t beats, const KeyMode& mode, int32_t step,
                                   const std::string& soundName, bool denseTaps, int32_t* playNotes) {
  qsv::ChartSource source;
  source.type = mode.type;
  source.tempos = {qsv::ChartTempoSource{0, bpm, 4}};
  source.channelProperties.assign(static_cast<size_t>(kSongStartChannel) + 1, 0);
  std::vector<uint8_t> name(soundName.begin(), soundName.end());
  name.push_back(0);
  source.objects = {qsv::ChartObjectSource{0, {}}, qsv::ChartObjectSource{0, std::move(name)}};
  source.events.push_back(qsv::ChartEventSource{0, 0, kSongStartChannel, kSongStartObject, 0});
  const int32_t beat = source.tickPerBeat;
  const int32_t lead = 4 * beat;
  const int32_t end = beats * beat;
  const auto& lanes = mode.channels;
  const int32_t first = lanes[0], second = lanes[1], third = lanes[2], last = lanes.back();
  // Whole cycles only: 40 beats give (40 - 4) / 16 = 2, ending at beat 36. Below 20 beats there is
  // no cycle, and the chart has no notes.
  const int32_t cycles = (end - lead) / (16 * beat);
  source.tickLength = end;  // the chart runs to the song's end, past its last note
  auto add = [&](int32_t tick, int32_t channel, int32_t property) {
    if (tick < end) source.events.push_back(qsv::ChartEventSource{tick, 0, channel, 0, property});
  };
  // Kept outside the lambda, so each run of taps goes on at the lane after the one where the last
  // run stopped.
  size_t walk = 0;
  auto taps = [&](int32_t from, int32_t to) {
    for (int32_t tick = from; tick < to; tick += step) {
      add(tick, lanes[walk], 0);
      walk = (walk + 1) % lanes.size();
    }
  };
  for (int32_t c = 0; c < cycles; ++c) {
    const int32_t at = lead + c * 16 * beat;
    // Family 11 while no long note of family 21 has started, so that no
    // long note of one family reaches into the parts of the other.
    const bool lower = c < (cycles + 1) / 2;
    // The first half of the cycles, rounded up, uses family 11: with 2 cycles the first does and
    // the second takes 21, with 3 the split is two and one.
    const int32_t start = lower ? 11 : 21;
    const int32_t middle = lower ? 20 : 22;
    const int32_t part = lower ? 12 : 22;
    const int32_t slideA = lower ? 12 : 23, slideB = lower ? 13 : 24;
    taps(at, at + 4 * beat);
    // Beats 4 to 6 stay on the first lane. The second figure starts there at beat 8, is on the
    // second and third lanes at beat 9 and ends on the third at beat 10.
    add(at + 4 * beat, first, start);
    add(at + 5 * beat, first, middle);
    add(at + 6 * beat, first, part);
    add(at + 8 * beat, first, start);
    add(at + 9 * beat, second, slideA);
    add(at + 9 * beat, third, slideB);
    add(at + 10 * beat, third, part);
    // Taps on the last lane half a beat after beats 4, 5, 6, 8, 9 and 10 of the cycle, a lane the
    // events above do not use.
    for (int32_t b = 4; b < 12; ++b) {
      if (b != 7 && b != 11) add(at + b * beat + beat / 2, last, 0);
    }
    if (denseTaps) {
      // Over the lanes between the slide's and the last.
      const size_t from = 3, count = lanes.size() > from + 1 ? lanes.size() - 1 - from : 0;
      size_t upper = 0;
      // Starts half a step late, so these taps fall between the points of the step's grid. With 13
      // lanes `count` is 9, lanes 3 to 11; with 4 lanes it is 0, and the loop's first test then
      // also keeps the modulo from dividing by zero.
      for (int32_t tick = at + 4 * beat + step / 2; count > 0 && tick < at + 12 * beat; tick += step) {
        add(tick, lanes[from + upper % count], 0);
        ++upper;
      }
    }
    taps(at + 12 * beat, at + 16 * beat);
  }
  // The figures were added one after another although they overlap in time. The stable sort keeps
  // events of one tick in the order they were added, and the song start at tick 0 stays first.
  std::stable_sort(source.events.begin(), source.events.end(),
                   [](const qsv::ChartEventSource& a, const qsv::ChartEventSource& b) { return a.tick < b.tick; });
  // Everything but the song-start event counts, long-note and slide events included. On 4 keys
  // with a step of one beat a cycle has 4 + 7 + 6 + 4 = 21, so a 40-beat chart reports 42.
  if (playNotes != nullptr) *playNotes = static_cast<int32_t>(source.events.size()) - 1;
  return qsv::WriteChart(source);
}

namespace {

// Looked for only at the very start of a text value; a name in the middle of a longer text is not
// collected.
constexpr const char* kMediaPrefix = "cdn:";

// A relative path of plain names: no empty, "." or ".." segment, no backslash.
bool IsPlainRelativePath(const std::string& path) {
  // The path is appended to the output folder, so a leading slash or a ".." segment must not get
  // through.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // Runs on when `start` equals the size, so that a trailing slash yields an empty last segment:
  // "a/" is refused, "a" passes.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

// Walks the whole document depth first and appends the names without their prefix:
// "cdn:qsv/101_13.qsv?1" becomes "qsv/101_13.qsv?1". Member names are not looked at, and repeated
// values stay in the list for ListSampleMedia to merge.
void CollectMedia(const rapidjson::Value& value, std::vector<std::string>& out) {
  if (value.IsString()) {
    std::string text(value.GetString(), value.GetStringLength());
    if (text.starts_with(kMediaPrefix)) out.push_back(text.substr(std::string(kMediaPrefix).size()));
  } else if (value.IsArray()) {
    for (const auto& element : value.GetArray()) CollectMedia(element, out);
  } else if (value.IsObject()) {
    for (const auto& member : value.GetObject()) CollectMedia(member.value, out);
  }
}

bool EndsWith(const std::string& text, std::string_view end) { return text.ends_with(end); }

// The leading digits of a file's name ("101l" -> 101), 0 when none.
int32_t LeadingNumber(const std::string& name) {
  int32_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Hashes the name, so a file keeps its colour from run to run. Each channel takes seven bits of
// the hash plus 0x20, which keeps it between 32 and 159.
uint32_t ColourOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // Mid-dark colours keep the white letters readable.
  return ((0x20 + (h & 0x7f)) << 16) | ((0x20 + ((h >> 8) & 0x7f)) << 8) | (0x20 + ((h >> 16) & 0x7f));
}

std::string Upper(std::string text) {
  // The cast matters: toupper is undefined for negative values, which a plain char can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

struct PictureRow {
  // Matched as a prefix of the path, first match wins. "image/artist/name" therefore has to stand
  // before "image/artist/", or the name strips would come out as square artist pictures.
  const char* folder;
  const char* label;
  int width, height;
};
// Picture sizes and labels by folder (the first row whose folder begins the
// path); a card's name ends in 's' (small) or 'l' (large). The theme and
// artist name strips and the theme types' backgrounds come at the large
// card's sizes, so that a card shows them where its layout puts them.
constexpr PictureRow kPictures[] = {
    {"image/music/", "SONG ", 256, 256},    {"image/album/", "ALBUM ", 256, 256},
    {"image/hidden/", "HIDDEN ", 256, 256}, {"image/artist/name", "", 200, 40},
    {"image/artist/", "ARTIST ", 256, 256}, {"image/theme/", "THEME ", 200, 40},
    {"image/themeType/", "", 226, 318},
    {"image/emblem/", "EM ", 128, 128},    {"image/store/", "", 256, 256},
    {"image/eventMission/", "EVENT ", 560, 200}, {"image/collectEvent/item/", "TICKET ", 96, 96},
    {"image/collectEvent/bg/", "BOX ", 600, 300},
};

// A theme type's grade frame: "image/themeType/" + type + grade letter
// (c, b, a, s, r) + size (l large, s small, c collection).
struct GradeFrame {
  // 0 means that the path is no grade frame; WritePicture tests just this field.
  char letter = 0;
  uint32_t rgb = 0;
  int width = 0, height = 0;
};
// Reads the stem from its end: "3sl" is type 3, grade s, size l, so the letter S at 226 by 318,
// and "12rc" is R at 92 by 130.
GradeFrame GradeFrameOf(const std::string& path, const std::string& stem) {
  if (!path.starts_with("image/themeType/") || stem.size() < 3) return {};
  const char size = stem[stem.size() - 1];
  const char grade = stem[stem.size() - 2];
  // A digit must stand before the two letters, so other names in the folder that happen to end in
  // such letters are not taken for frames.
  if (!std::isdigit(static_cast<unsigned char>(stem[stem.size() - 3]))) return {};
  constexpr struct {
    char grade, letter;
    uint32_t rgb;
  } kGrades[] = {{'c', 'C', 0x969696}, {'b', 'B', 0x4696e6}, {'a', 'A', 0xe6465a}, {'s', 'S', 0xf0be28},
                 {'r', 'R', 0xc85af0}};
  for (const auto& g : kGrades) {
    if (g.grade != grade) continue;
    if (size == 'l') return {g.letter, g.rgb, 226, 318};
    if (size == 's' || size == 'c') return {g.letter, g.rgb, 92, 130};
  }
  return {};
}

// Chooses size and label by path: cards first, then grade frames, then the folder table. A path
// that matches none of them gets 256 by 256 and its own name.
bool WritePicture(const std::string& target, const MediaFile& file, const std::string& stem, std::string* error) {
  int width = 256, height = 256;
  std::string label = Upper(stem);
  if (file.path.starts_with("image/card/")) {
    // At the card widgets' picture sizes; material cards (codes from 9000)
    // are drawn larger, as the widgets show them.
    const bool small = !stem.empty() && stem.back() == 's';
    const bool material = LeadingNumber(stem) >= 9000;
    // "9001s" is a small material card of 116 by 156, "101l" a large ordinary one of 226 by 318.
    width = small ? (material ? 116 : 92) : (material ? 270 : 226);
    height = small ? (material ? 156 : 130) : (material ? 360 : 318);
    label = "CARD " + std::to_string(LeadingNumber(stem));
  } else if (const GradeFrame frame = GradeFrameOf(file.path, stem); frame.letter) {
    return WriteWithVersion(target, MakeGradeFramePng(frame.width, frame.height, frame.rgb, frame.letter),
                            file.version, error);
  } else {
    for (const PictureRow& row : kPictures) {
      if (!file.path.starts_with(row.folder)) continue;
      width = row.width;
      height = row.height;
      label = row.label + Upper(stem);
      break;
    }
  }
  // The colour comes from the whole stem, so a card's small and large pictures are hashed
  // separately although both show the same number.
  return WriteWithVersion(target, MakeLabelledPng(width, height, ColourOf(stem), label), file.version, error);
}

}  // namespace

// Six tempos from 100 to 150: code 101 leaves 5 and gets 150.
double SongBpm(int32_t code) { return 100.0 + 10.0 * static_cast<double>(code % 6); }

bool IsShortSong(int32_t code) { return IsGeneratedSong(code) && code > kLastFullGeneratedSong; }

// The length in beats that both the sound and the charts are made from, so the two stay in step.
int32_t SongBeats(int32_t code) {
  if (IsShortSong(code)) return 8;
  if (code != kDenseSongCode) return 40;
  // At least 180 seconds, in whole measures.
  const auto beats = static_cast<int32_t>(std::ceil(181.0 * SongBpm(code) / 60.0));
  // Rounds up to a multiple of 4: at 150 bpm 452.5 becomes 453 and then 456 beats, which last
  // 182.4 seconds.
  return (beats + 3) / 4 * 4;
}

// Fills `files` with each path once, in order of first appearance. After a false return the list
// may be partly filled.
bool ListSampleMedia(const std::string& sourceFolder, std::vector<MediaFile>* files, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> sources;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sourceFolder, ec)) {
    if (entry.path().extension() == ".json") sources.push_back(entry.path());
  }
  // When the folder cannot be opened the loop above has no entries, so the error is looked at
  // after it.
  if (ec) {
    if (error) *error = "cannot list " + sourceFolder;
    return false;
  }
  // A directory is listed in no particular order. Sorting makes the order of the media, and the
  // error met first, the same on each run.
  std::sort(sources.begin(), sources.end());
  files->clear();
  // Holds indices and not pointers, because `files` moves its elements as it grows.
  std::map<std::string, size_t> seen;  // a path's place in `files`
  for (const fs::path& source : sources) {
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    // An unreadable file ends up here too: its text is empty, and empty text does not parse.
    if (doc.HasParseError()) {
      if (error) *error = source.string() + " is no JSON";
      return false;
    }
    std::vector<std::string> names;
    CollectMedia(doc, names);
    for (const std::string& name : names) {
      // "image/artist/24.i.bytes?1" splits into the path and version "1". Without a "?" the
      // version stays empty, and the name is refused below.
      const size_t query = name.find('?');
      MediaFile file{name.substr(0, query), query == std::string::npos ? std::string() : name.substr(query + 1)};
      if (!IsPlainRelativePath(file.path) || file.version.empty()) {
        if (error) *error = source.filename().string() + ": media name without a plain path and a version: " + name;
        return false;
      }
      const auto same = seen.find(file.path);
      if (same == seen.end()) {
        seen.emplace(file.path, files->size());
        files->push_back(std::move(file));
      } else if ((*files)[same->second].version != file.version) {
        if (error) *error = "two versions of " + file.path;
        return false;
      }
    }
  }
  return true;
}

// Files written before a failure stay in the folder.
bool WriteSampleMedia(const std::string& outFolder, const std::string& sourceFolder, std::string* error) {
  std::vector<MediaFile> files;
  if (!ListSampleMedia(sourceFolder, &files, error)) return false;
  // The doubles can be compared exactly, because equal inputs go through the same arithmetic.
  std::map<std::tuple<double, double, double>, std::string> tunes;  // the first file of each tune
  for (const MediaFile& file : files) {
    const std::string target = outFolder + "/" + file.path;
    const std::string name = file.path.substr(file.path.rfind('/') + 1);
    // Cut at the first dot, since the endings have two: "101l.i.bytes" gives "101l".
    const std::string stem = name.substr(0, name.find('.'));
    const int32_t code = LeadingNumber(stem);
    bool ok = false;
    if (EndsWith(name, ".i.bytes")) {
      ok = WritePicture(target, file, stem, error);
    } else if (EndsWith(name, ".a.bytes")) {
      // A song of SongBeats beats; its preview the first 8. Songs of one
      // tempo, length and tone share a tune: it is synthesised once and
      // copied under every other song's name.
      const double bpm = SongBpm(code);
      const double beats = file.path.starts_with("sound/preview/") ? 8 : SongBeats(code);
      // Twelve tones from 330 to 440 Hz. Codes 101 and 113 both leave 5 here and get the same
      // tempo, so two ordinary songs with these codes share one tune.
      const double tone = 330.0 + 10.0 * (code % 12);
      const auto key = std::make_tuple(bpm, beats, tone);
      std::error_code ec;
      if (const auto made = tunes.find(key); made != tunes.end()) {
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
        // Overwrites, so that a run over an existing folder replaces the old sound.
        ok = std::filesystem::copy_file(made->second, target, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ok && error) *error = "cannot write " + target + ": " + ec.message();
      } else {
        ok = WriteBeatOgg(target, bpm, beats * 60.0 / bpm, tone, error);
        // Remembered only once written, so a later song never copies from a file that failed.
        if (ok) tunes.emplace(key, target);
      }
      ok = ok && WriteVersion(target, file.version, error);
    } else if (EndsWith(name, ".qsv")) {
      // "<code>_<keys>.qsv": taps each beat on 4 keys, each half beat on 7,
      // each quarter beat on 13 (each eighth on the dense song's 13 keys),
      // with long notes and slides; a short song's chart has taps only.
      const size_t mark = stem.find('_');
      // "101_13" gives 13. A name without "_" or with an unknown key count is refused.
      const KeyMode* mode = mark == std::string::npos ? nullptr : FindKeyMode(LeadingNumber(stem.substr(mark + 1)));
      if (mode == nullptr) {
        if (error) *error = "no key mode in the chart name " + file.path;
        return false;
      }
      const bool dense = code == kDenseSongCode && mode->keys == 13;
      // In ticks, 48 to a beat.
      const int32_t step = mode->keys == 4 ? 48 : mode->keys == 7 ? 24 : dense ? 6 : 12;
      const std::string sound = std::to_string(code) + ".a.bytes";
      int32_t notes = 0;
      std::vector<uint8_t> chart;
      if (IsShortSong(code)) {
        chart = MakeBeatChart(SongBpm(code), SongBeats(code), *mode, step, sound);
        // MakeBeatChart does not report its count, so it is worked out here: 4 beats after the
        // lead give 4 notes on 4 keys, 8 on 7 and 16 on 13. This must follow any change to the
        // lead or the steps.
        notes = (SongBeats(code) - 4) * 48 / step;
      } else {
        chart = MakePlayChart(SongBpm(code), SongBeats(code), *mode, step, sound, dense, &notes);
      }
      ok = WriteWithVersion(target, chart, file.version, error) &&
           WriteSideFile(target, ".notes", std::to_string(notes), error);
    } else if (EndsWith(name, ".webm")) {
      ok = WriteLabelledWebm(target, 160, 96, 3.0, 10, ColourOf(stem), Upper(stem), error) &&
           WriteVersion(target, file.version, error);
    } else if (EndsWith(name, ".html")) {
      // A stand-in web page that names itself.
      const std::string page = "<html><body><h1>" + stem + "</h1></body></html>";
      ok = WriteWithVersion(target, std::vector<uint8_t>(page.begin(), page.end()), file.version, error);
    } else {
      // A new kind of media in the sample data needs its own branch above; until then the run
      // stops here.
      if (error) *error = "no maker for the media kind of " + file.path;
      return false;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace gn::content
