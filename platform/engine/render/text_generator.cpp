/*
 * Turns UTF-8 text with optional tags into textured quads in three passes that hand their results
 * on through members. Parse decodes the text into chars_, each with its face, colour and advance;
 * BreakLines groups them into index ranges in lines_; Populate then drops lines that do not fit,
 * aligns the rest and writes the quads. The preferred-size methods run only the first two passes,
 * so they replace chars_ and lines_ as well. Faces are rasterised in whole pixels, while advances
 * and line sizes are kept in local units by dividing by the scale factor. TextMesh caches the
 * result and skips the work when nothing has changed.
 */
#include "engine/render/text_generator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Decodes one UTF-8 sequence at i; malformed bytes read as U+FFFD, one byte each.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // Needs i < s.size(). It moves i forward by at least one byte on every path, which is what lets
  // the loop in Parse end.
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The count of leading one bits gives the length. A stray continuation byte or one from 0xF8 up
  // gives 0, which skips the loop below and ends as U+FFFD.
  int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    if (!cont(i + static_cast<size_t>(k))) {
      len = 0;
      break;
    }
    // Each continuation byte adds six low bits: E3 81 82 starts as 3, becomes 0xC1 and ends as
    // 0x3042.
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
  }
  if (len == 0) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(len);
  return cp;
}

// Scripts written without spaces: a line may break before or after any of their characters.
bool IsCjk(char32_t c) {
  // Hangul syllables (from U+AC00) lie outside these ranges, so Korean text wraps at its spaces
  // like Latin text.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// The ideographic space U+3000 counts here and in IsCjk too. A no-break space is not listed, so it
// neither opens a break nor is trimmed at a line's end.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(0, p.size()) == p; }

std::string_view Unquote(std::string_view v) {
  // Strips one matching pair only; a lone or mismatched quote stays and makes the value unreadable
  // to the callers.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Size of the fixed colour and size stacks in Parse. An opening tag met while its stack is full is
// not taken and is drawn as text.
constexpr int kMaxTagDepth = 32;

}  // namespace

std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    // Parse compares what directly follows '<' with the known tags, so "<b>" now yields a tag that
    // begins with U+200B and matches none of them.
    if (c == '<') out.append("\u200B");
  }
  return out;
}

bool ParseTagColor(std::string_view value, Color32& out) {
  value = Unquote(value);
  if (!value.empty() && value[0] == '#') {
    // The length includes the '#': 7 for RGB, 9 with alpha. On failure out is left as it was.
    if (value.size() != 7 && value.size() != 9) return false;
    // Alpha starts opaque and is overwritten only by a fourth digit pair.
    uint8_t bytes[4] = {0, 0, 0, 255};
    // k walks over digit pairs behind the '#': for "#12ab9f40", k = 6 reads '4' and '0' and stores
    // 64 in bytes[3].
    for (size_t k = 0; k + 1 < value.size(); k += 2) {
      int hi = HexDigit(value[k + 1]), lo = k + 2 < value.size() ? HexDigit(value[k + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      bytes[k / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
  }
  struct Named {
    const char* name;
    Color32 color;
  };
  static const Named names[] = {
      {"aqua", {0, 255, 255, 255}},      {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},
      {"brown", {165, 42, 42, 255}},     {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},
      {"fuchsia", {255, 0, 255, 255}},   {"green", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},
      {"gray", {128, 128, 128, 255}},    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
      {"magenta", {255, 0, 255, 255}},   {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},
      {"olive", {128, 128, 0, 255}},     {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},
      {"red", {255, 0, 0, 255}},         {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},
      {"white", {255, 255, 255, 255}},   {"yellow", {255, 255, 0, 255}},
  };
  // The whole name must match, in upper or lower case; "reddish" does not pass for "red".
  for (const Named& n : names)
    if (EqualsIgnoreCase(value, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

bool TextGenerator::Parse(std::string_view text, const TextSettings& settings) {
  chars_.clear();
  // facesBySize_ holds raw pointers that held_ keeps alive, so both are emptied together when the
  // font changes. chars_ points at faces as well and is already empty by now.
  if (settings.font != lastFont_) {
    lastFont_ = settings.font;
    facesBySize_.clear();
    held_.clear();
  }
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1.0f;
  // Faces by pixel size, looked up once per generator.
  auto faceFor = [&](int size) -> FontFace* {
    // Sizes are matched by their rounded pixel value, at least 1: size 14 at scale 1.5 is 21
    // pixels, and shares its face with size 21 at scale 1.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    for (FontFace* f : facesBySize_)
      if (f->pixelSize() == px) return f;
    auto face = FontLibrary::Get(settings.font, px);
    if (!face) return nullptr;
    held_.push_back(face);
    facesBySize_.push_back(face.get());
    return face.get();
  };
  FontFace* baseFace = faceFor(settings.fontSize);
  baseFace_ = baseFace;
  if (!baseFace) return false;

  // Open tags form two separate stacks, so colour and size tags may overlap without being properly
  // nested. The top entry applies; an empty stack means the settings' own value.
  std::array<Color32, kMaxTagDepth> colors{};
  std::array<int, kMaxTagDepth> sizes{};
  int colorDepth = 0, sizeDepth = 0;
  const Color32 baseColor = settings.color.ToColor32();
  bool prevSpace = false, prevCjk = false;

  size_t i = 0;
  while (i < text.size()) {
    if (settings.richText && text[i] == '<') {
      // With no '>' further on, the '<' is an ordinary character, as in "a < b".
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        // Stays false for a tag that is unknown, unreadable or closes nothing. The code then falls
        // through and decodes the '<' as text, and the rest of the tag follows one character at a
        // time.
        bool taken = false;
        if (StartsWith(tag, "color=")) {
          Color32 c;
          if (colorDepth < kMaxTagDepth && ParseTagColor(tag.substr(6), c)) {
            colors[static_cast<size_t>(colorDepth++)] = c;
            taken = true;
          }
        } else if (tag == "/color") {
          if (colorDepth > 0) {
            --colorDepth;
            taken = true;
          }
        } else if (StartsWith(tag, "size=")) {
          std::string_view v = Unquote(tag.substr(5));
          int n = 0;
          auto r = std::from_chars(v.data(), v.data() + v.size(), n);
          // The number must fill the whole value, so "12px" is refused, and it must lie in 1 to
          // 1000. from_chars reports an overflowing number through ec.
          if (r.ec == std::errc() && r.ptr == v.data() + v.size() && n > 0 && n <= 1000 && sizeDepth < kMaxTagDepth) {
            sizes[static_cast<size_t>(sizeDepth++)] = n;
            taken = true;
          }
        } else if (tag == "/size") {
          if (sizeDepth > 0) {
            --sizeDepth;
            taken = true;
          }
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
          taken = true;
        }
        if (taken) {
          i = close + 1;
          continue;
        }
      }
    }
    char32_t cp = DecodeUtf8(text, i);
    // Dropped so that "\r\n" makes one line break and draws no extra glyph.
    if (cp == '\r') continue;
    Char c{};
    c.code = cp;
    c.color = colorDepth > 0 ? colors[static_cast<size_t>(colorDepth - 1)] : baseColor;
    c.newline = cp == '\n';
    if (!c.newline) {
      c.face = sizeDepth > 0 ? faceFor(sizes[static_cast<size_t>(sizeDepth - 1)]) : baseFace;
      // When no face can be had at the tag's size, the character is drawn at the base size, so
      // face is never null in chars_.
      if (!c.face) c.face = baseFace;
      c.space = IsSpace(cp);
      // Glyph advances are in pixels; dividing by the scale lets BreakLines compare them with the
      // extents.
      c.advance = c.face->GetGlyph(cp).advance / scale;
      bool cjk = IsCjk(cp);
      // A break is allowed after a space and on either side of a CJK character, so "a日b" may split
      // before and after the middle one. BreakLines ignores the flag on a line's first character.
      c.breakBefore = prevSpace || cjk || prevCjk;
      prevSpace = c.space;
      prevCjk = cjk;
    } else {
      c.face = baseFace;
      prevSpace = prevCjk = false;
    }
    chars_.push_back(c);
  }
  return true;
}

void TextGenerator::BreakLines(float maxWidth, float lineSpacing, float scale) {
  lines_.clear();
  // Closes the line of chars [begin, end). Trailing spaces stay in the range but not in the width,
  // so they do not shift centred or right-aligned text. They still count when the tallest face is
  // sought.
  auto finish = [&](int begin, int end) {
    Line line{begin, end, 0, 0, 0};
    int lastInk = end;
    while (lastInk > begin && chars_[static_cast<size_t>(lastInk - 1)].space) --lastInk;
    FontFace* tallest = nullptr;
    for (int k = begin; k < end; ++k) {
      const Char& c = chars_[static_cast<size_t>(k)];
      if (k < lastInk) line.width += c.advance;
      if (!tallest || c.face->pixelSize() > tallest->pixelSize()) tallest = c.face;
    }
    if (!tallest) tallest = baseFace_;  // an empty line is as tall as the base size
    if (tallest) {
      line.ascent = static_cast<float>(tallest->ascent()) / scale;
      // Line spacing scales the distance to the next line but not the ascent, so the first
      // baseline keeps its distance from the top.
      line.height = static_cast<float>(tallest->lineSkip()) / scale * lineSpacing;
    }
    lines_.push_back(line);
  };
  const int n = static_cast<int>(chars_.size());
  // begin is the first character of the open line, lastBreak the latest place it may be split (-1
  // for none), and width the sum of its advances so far, spaces included.
  int begin = 0, lastBreak = -1;
  float width = 0;
  for (int k = 0; k < n; ++k) {
    const Char& c = chars_[static_cast<size_t>(k)];
    if (c.newline) {
      finish(begin, k);
      // The newline itself belongs to no line. Two in a row give finish an empty range, which
      // still adds a line of the base height.
      begin = k + 1;
      width = 0;
      lastBreak = -1;
      continue;
    }
    if (k > begin && c.breakBefore) lastBreak = k;
    // Spaces never start a new line; they may hang past the edge. The k > begin test keeps at
    // least one character on each line, even when it alone is wider than maxWidth.
    if (!c.space && k > begin && width + c.advance > maxWidth) {
      // Splits at the last allowed place, or right before k inside an overlong word. In "aaa bbb"
      // with room for three letters, the first 'b' at k = 4 overflows, lastBreak is 4, and the
      // line becomes [0, 4) with a width of three letters.
      int end = lastBreak > begin ? lastBreak : k;
      finish(begin, end);
      begin = end;
      while (begin < k && chars_[static_cast<size_t>(begin)].space) ++begin;
      width = 0;
      // Characters between the split and k have moved to the new line, so their advances are
      // summed again.
      for (int j = begin; j < k; ++j) width += chars_[static_cast<size_t>(j)].advance;
      lastBreak = -1;
    }
    width += c.advance;
  }
  // Closes the last line. Empty text gets no line, while text ending in a newline gets an empty
  // last one.
  if (n > 0) finish(begin, n);
}

bool TextGenerator::Populate(std::string_view text, const TextSettings& settings, Mesh& mesh,
                             std::vector<std::shared_ptr<Texture>>& textures) {
  mesh.Clear();
  mesh.SetSubMeshCount(1);
  textures.clear();
  stats_ = {};
  if (!Parse(text, settings)) {
    // Keeps lineCount() from reporting the previous layout; mesh, textures and stats are already
    // cleared above.
    lines_.clear();
    return false;
  }
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1.0f;
  const float w = settings.extents.x, h = settings.extents.y;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  // An infinite width is never exceeded, so without wrapping only newlines break lines.
  BreakLines(wrap ? w : std::numeric_limits<float>::infinity(), settings.lineSpacing, scale);

  stats_.lines = static_cast<int>(lines_.size());
  // Measured before truncation, so widest and height cover the dropped lines too.
  for (const Line& l : lines_) {
    stats_.widest = std::max(stats_.widest, l.width);
    stats_.height += l.height;
  }
  if (!lines_.empty()) stats_.lineHeight = lines_[0].height;
  // Lines kept: under truncation, only those that fit wholly.
  size_t kept = lines_.size();
  float total = 0;
  for (size_t k = 0; k < lines_.size(); ++k) {
    // The small tolerance keeps a line that fits exactly from being lost to float rounding. Even
    // the first line is dropped when it is too tall, which leaves an empty mesh.
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && total + lines_[k].height > h + 0.01f) {
      kept = k;
      break;
    }
    total += lines_[k].height;
  }
  lines_.resize(kept);
  stats_.keptLines = static_cast<int>(kept);

  const int anchor = static_cast<int>(settings.alignment);
  // Anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 gives hFactor 1
  // and row 1 gives vFactor 0.5.
  const float hFactor = static_cast<float>(anchor % 3) * 0.5f, vFactor = static_cast<float>(anchor / 3) * 0.5f;
  // Rectangle edges relative to the pivot: 200 x 100 with pivot (0.5, 0.5) gives left = -100 and
  // top = 50.
  const float left = -settings.pivot.x * w, top = (1.0f - settings.pivot.y) * h;
  // total covers the kept lines only. If overflowing lines are taller than the rectangle, the
  // difference is negative and the text rises above the top edge, by half the excess when centred.
  float lineTop = top - (h - total) * vFactor;

  auto& verts = mesh.MutableVertices();
  auto& uvs = mesh.MutableUVs();
  auto& cols = mesh.MutableColors32();
  for (const Line& line : lines_) {
    // Pen and baseline on whole pixels, so glyphs are sampled one to one.
    const float baseline = std::round((lineTop - line.ascent) * scale);
    float pen = std::round((left + (w - line.width) * hFactor) * scale);
    for (int k = line.begin; k < line.end; ++k) {
      const Char& c = chars_[static_cast<size_t>(k)];
      const FontGlyph& g = c.face->GetGlyph(c.code);
      if (g.visible) {
        const auto& pages = c.face->pages();
        const std::shared_ptr<Texture>& page = pages[static_cast<size_t>(g.page)];
        // Sub-meshes are numbered in the order their atlas pages first appear, so textures[sub] is
        // the page of sub-mesh sub.
        int sub = -1;
        for (size_t t = 0; t < textures.size(); ++t)
          if (textures[t] == page) sub = static_cast<int>(t);
        if (sub < 0) {
          sub = static_cast<int>(textures.size());
          textures.push_back(page);
        }
        const float x0 = (pen + g.xMin) / scale, x1 = (pen + g.xMax) / scale;
        const float y0 = (baseline + g.yMin) / scale, y1 = (baseline + g.yMax) / scale;
        // Taken before the four corners are added, as the triangle indices start from it.
        const int32_t base = static_cast<int32_t>(verts.size());
        // Corners run bottom-left, top-left, top-right, bottom-right; the UVs below must keep the
        // same order.
        verts.push_back({x0, y0, 0});
        verts.push_back({x0, y1, 0});
        verts.push_back({x1, y1, 0});
        verts.push_back({x1, y0, 0});
        uvs.push_back({g.uv.xMin(), g.uv.yMin()});
        uvs.push_back({g.uv.xMin(), g.uv.yMax()});
        uvs.push_back({g.uv.xMax(), g.uv.yMax()});
        uvs.push_back({g.uv.xMax(), g.uv.yMin()});
        for (int q = 0; q < 4; ++q) cols.push_back(c.color);
        auto& tri = mesh.MutableTriangles(sub);
        const int32_t quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
        tri.insert(tri.end(), quad, quad + 6);
      }
      // Invisible glyphs such as blanks move the pen too; multiplying by the scale turns the
      // advance back into pixels.
      pen += c.advance * scale;
    }
    lineTop -= line.height;
  }
  if (!textures.empty()) mesh.SetSubMeshCount(static_cast<int>(textures.size()));
  mesh.RecalculateBounds();
  return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextSettings& settings) {
  if (!Parse(text, settings)) return 0;
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1.0f;
  // The extents play no part here, so the width can be asked for before a rectangle is chosen.
  // stats_ is left alone and still describes the last Populate.
  BreakLines(std::numeric_limits<float>::infinity(), settings.lineSpacing, scale);
  float widest = 0;
  for (const Line& l : lines_) widest = std::max(widest, l.width);
  return widest;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextSettings& settings) {
  if (!Parse(text, settings)) return 0;
  const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1.0f;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  BreakLines(wrap ? settings.extents.x : std::numeric_limits<float>::infinity(), settings.lineSpacing, scale);
  float total = 0;
  // Sums all lines, with no truncation to extents.y.
  for (const Line& l : lines_) total += l.height;
  return total;
}

bool TextMesh::Update(std::string_view text, const TextSettings& settings) {
  // The equality is defaulted over every setting, so a changed colour or pivot also rebuilds.
  // built_ is needed because empty text with default settings would equal the initial members on
  // the first call.
  if (built_ && text == text_ && settings == settings_) return false;
  text_.assign(text);
  settings_ = settings;
  built_ = true;
  ++rebuilds_;
  generator_.Populate(text_, settings_, mesh_, textures_);
  return true;
}

}  // namespace engine
