/*
 * Turns a font name and pixel size into a cached face, and code points into glyphs packed on
 * texture pages. The library opens the file through SDL_ttf, and the face draws a glyph when it is
 * first asked for and copies its inked part to its newest page. Faces of different sizes share one
 * open font, so the size has to be set before each use that depends on it. The shared state has no
 * lock, so calls must not overlap between threads.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <sys/stat.h>

#include "engine/log/logger.h"

namespace engine {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/opentype/noto/";
// Face indexes in the Noto Sans CJK collections.
constexpr int kFaceJapanese = 0;
constexpr int kFaceTraditionalChinese = 3;

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

struct FontSource {
  std::string path;
  int faceIndex = 0;
};

struct FontState {
  bool ttfReady = false;
  std::map<std::string, FontSource> sources;
  // The open file faces by path and face index; the sizes hold them.
  std::map<std::pair<std::string, int>, std::weak_ptr<FontFile>> files;
  // These references keep a face, and through it its open file, alive until Register() replaces
  // the name.
  std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces;
  std::map<std::pair<std::string, int>, bool> failed;  // logged once
  int64_t rasterized = 0;

  FontState() {
    const std::string regular = std::string(kFontDir) + "NotoSansCJK-Regular.ttc";
    const std::string demiLight = std::string(kFontDir) + "NotoSansCJK-DemiLight.ttc";
    sources["Fonts/NotoSansCJKjp-Regular"] = {regular, kFaceJapanese};
    // Checked once, when the state is first used; without the lighter file the regular one stands
    // in.
    sources["Fonts/NotoSansCJKtc-DemiLight"] = {FileExists(demiLight) ? demiLight : regular, kFaceTraditionalChinese};
  }
};

FontState& State() {
  static FontState state;
  return state;
}

}  // namespace

FontFile::~FontFile() {
  if (font_) TTF_CloseFont(font_);
}

// Switches the shared font to the wanted size. The size is recorded only on success, so a failed
// switch is tried again at the next call.
TTF_Font* FontFile::At(int pixelSize) {
  if (size_ != pixelSize && TTF_SetFontSize(font_, pixelSize) == 0) size_ = pixelSize;
  return font_;
}

FontFace::FontFace(std::shared_ptr<FontFile> file, int pixelSize) : file_(std::move(file)), pixelSize_(pixelSize) {
  TTF_Font* font = file_->At(pixelSize_);
  ascent_ = TTF_FontAscent(font);
  descent_ = TTF_FontDescent(font);
  lineSkip_ = TTF_FontLineSkip(font);
}

bool FontFace::HasGlyph(char32_t codePoint) const { return TTF_GlyphIsProvided32(file_->font(), codePoint) != 0; }

// Blank results are cached too, so a glyph the font lacks is looked up only once per face.
const FontGlyph& FontFace::GetGlyph(char32_t codePoint) {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(codePoint, Rasterize(codePoint)).first->second;
}

// Packs glyphs left to right on shelves, with a free pixel around each, and returns the position
// from the page's top-left. On a fresh page a 20 x 30 glyph lands at (1, 1) and moves the pen to
// 21, so the next starts at x = 22. Glyphs over 1022 pixels either way are refused.
bool FontFace::Place(int w, int h, int& x, int& y) {
  constexpr int kFirstPage = 256, kLargestPage = 1024;
  if (w + 2 > kLargestPage || h + 2 > kLargestPage) return false;
  // A new page when there is none, or when the glyph fits neither the last
  // page's shelf nor a next shelf of it; each page twice the last one's size
  // (at most the largest) and as large as the glyph needs.
  const bool shelfFull = penX_ + w + 1 > pageSize_;
  const int shelfY = shelfFull ? penY_ + shelfHeight_ + 1 : penY_;
  if (pages_.empty() || w + 2 > pageSize_ || shelfY + h + 1 > pageSize_) {
    // Pages grow 256, 512, 1024 and then stay at 1024. A first glyph 300 wide skips to 512. The
    // size check at the top keeps the doubling from passing 1024.
    int size = pages_.empty() ? kFirstPage : std::min(2 * pageSize_, kLargestPage);
    while (size < w + 2 || size < h + 2) size *= 2;
    pageSize_ = size;
    pages_.push_back(std::make_shared<Texture>(pageSize_, pageSize_));
    penX_ = penY_ = shelfHeight_ = 0;
  } else if (shelfFull) {  // next shelf
    penX_ = 0;
    penY_ = shelfY;
    shelfHeight_ = 0;
  }
  x = penX_ + 1;
  y = penY_ + 1;
  penX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h + 1);
  return true;
}

FontGlyph FontFace::Rasterize(char32_t codePoint) {
  FontGlyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_Font* font = file_->At(pixelSize_);
  if (!HasGlyph(codePoint) || TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
    return g;  // a glyph the font lacks takes no room
  // Set before drawing, so a space, or a glyph that fails to draw, still moves the text on.
  g.advance = static_cast<float>(advance);

  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (!s) return g;
  ++rasterized_;
  ++State().rasterized;
  // The alpha is read from the top byte of 32-bit pixels, so another format is converted first.
  // When none is needed, argb is s itself and must be freed only once.
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s
                                                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    SDL_FreeSurface(s);
    return g;
  }
  SDL_LockSurface(argb);
  auto alphaAt = [&](int x, int y) {
    // The pitch is in bytes and may exceed four times the width, so rows are stepped in bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    return static_cast<uint8_t>(row[x] >> 24);
  };
  // The inked box of the rendered glyph.
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  int ax = 0, ay = 0;
  // x1 is still -1 when no pixel had ink; such a glyph takes no page space and stays invisible.
  if (x1 >= 0 && Place(x1 - x0 + 1, y1 - y0 + 1, ax, ay)) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Place() puts a glyph on the last page only, and pageSize_ is that page's size.
    Texture& page = *pages_.back();
    auto pixels = page.MutablePixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // With a page of 256 and ay = 1, the glyph's top row goes to row 254.
        const int row = pageSize_ - 1 - (ay + y);  // page rows from the bottom
        pixels[static_cast<size_t>(row) * pageSize_ + ax + x] = Color32(255, 255, 255, alphaAt(x0 + x, y0 + y));
      }
    page.Apply();
    const float ps = static_cast<float>(pageSize_);
    g.visible = true;
    g.page = static_cast<int>(pages_.size()) - 1;
    // v runs upwards as well: ay = 1 and h = 30 on a page of 256 give 225/256 to 255/256. Earlier
    // glyphs keep valid coordinates when a larger page is added, as theirs refer to their own
    // page.
    g.uv = Rect::MinMaxRect(ax / ps, 1.0f - (ay + h) / ps, (ax + w) / ps, 1.0f - ay / ps);
    // The surface's baseline lies `ascent` rows below its top.
    g.xMin = static_cast<float>(minx);
    g.xMax = g.xMin + static_cast<float>(w);
    // With an ascent of 40, ink starting at row 10 and 30 rows high spans 30 down to 0, so it
    // stands on the baseline.
    g.yMax = static_cast<float>(ascent_ - y0);
    g.yMin = g.yMax - static_cast<float>(h);
  }
  SDL_UnlockSurface(argb);
  if (argb != s) SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  return g;
}

std::shared_ptr<FontFace> FontLibrary::Get(const std::string& name, int pixelSize) {
  FontState& st = State();
  if (pixelSize < 1) pixelSize = 1;
  auto key = std::make_pair(name, pixelSize);
  auto found = st.faces.find(key);
  if (found != st.faces.end()) return found->second;
  // A failure recorded earlier returns null without logging again.
  if (st.failed.count(key)) return nullptr;
  auto source = st.sources.find(name);
  if (source == st.sources.end()) {
    st.failed[key] = true;
    Logger::Log(LogType::Warning, "unknown font: " + name);
    return nullptr;
  }
  if (!st.ttfReady) {
    // Not recorded as a failure of the font, so the next request tries to start the library again.
    if (TTF_Init() != 0) {
      Logger::Log(LogType::Error, std::string("cannot start the font library: ") + TTF_GetError());
      return nullptr;
    }
    st.ttfReady = true;
  }
  const auto fileKey = std::make_pair(source->second.path, source->second.faceIndex);
  // Expired once the last face using the file is gone; the file is then opened again.
  std::shared_ptr<FontFile> file = st.files[fileKey].lock();
  if (!file) {
    TTF_Font* font = TTF_OpenFontIndex(source->second.path.c_str(), pixelSize, source->second.faceIndex);
    if (!font) {
      st.failed[key] = true;
      Logger::Log(LogType::Error, "cannot open font " + source->second.path + ": " + TTF_GetError());
      return nullptr;
    }
    file = std::make_shared<FontFile>(font);
    st.files[fileKey] = file;
  }
  auto face = std::make_shared<FontFace>(std::move(file), pixelSize);
  st.faces.emplace(key, face);
  return face;
}

void FontLibrary::Register(const std::string& name, const std::string& path, int faceIndex) {
  FontState& st = State();
  st.sources[name] = {path, faceIndex};
  // Faces opened from the old file stay with their holders; new requests use the new file.
  for (auto it = st.faces.begin(); it != st.faces.end();) it = it->first.first == name ? st.faces.erase(it) : ++it;
  // Forgetting the failures lets a name that could not be opened before be tried with its new
  // file.
  for (auto it = st.failed.begin(); it != st.failed.end();) it = it->first.first == name ? st.failed.erase(it) : ++it;
}

// Says only that the name has a source, not that its file can be opened.
bool FontLibrary::IsKnown(const std::string& name) { return State().sources.count(name) != 0; }

int64_t FontLibrary::RasterizedGlyphCount() { return State().rasterized; }

}  // namespace engine
