#pragma once
// Fonts by resource name and pixel size, drawn with SDL2_ttf. A font file's
// face is opened once and shared by all its sizes, each setting its size on
// the shared face when it measures or rasterises. Each size has its own
// glyph atlas (page textures, white with the glyph's coverage in alpha),
// whose pages grow with what is drawn: a first page of 256 pixels square,
// then 512, then 1024. A glyph is rasterised once, at its first use, and
// then only looked up, so an unchanged text is never rasterised again.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontGlyph {
  bool visible = false;  // false for blanks and glyphs the font lacks
  int page = 0;
  Rect uv;               // in the page texture, v upwards
  // The glyph's box relative to the pen on the baseline, pixels, y up.
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float advance = 0;
};

// One open font file face, shared by every size of it.
class FontFile {
 public:
  explicit FontFile(TTF_Font* font) : font_(font) {}
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // The face set to the pixel size (set only when it is at another one).
  TTF_Font* At(int pixelSize);
  TTF_Font* font() const { return font_; }

 private:
  TTF_Font* font_;
  int size_ = 0;
};

class FontFace {
 public:
  FontFace(std::shared_ptr<FontFile> file, int pixelSize);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }   // negative: below the baseline
  int lineSkip() const { return lineSkip_; }  // baseline to baseline
  // The glyph of a code point; rasterised into the atlas at its first use.
  const FontGlyph& GetGlyph(char32_t codePoint);
  bool HasGlyph(char32_t codePoint) const;
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
  // Glyphs this face has rasterised so far.
  int64_t rasterizedCount() const { return rasterized_; }

 private:
  FontGlyph Rasterize(char32_t codePoint);
  bool Place(int w, int h, int& x, int& y);

  std::shared_ptr<FontFile> file_;
  int pixelSize_;
  int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  std::unordered_map<char32_t, FontGlyph> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int pageSize_ = 0;  // the last page's
  int penX_ = 0, penY_ = 0, shelfHeight_ = 0;  // shelf packing on the last page, y from the top
  int64_t rasterized_ = 0;
};

class FontLibrary {
 public:
  // The face of a font resource at a pixel size; none for an unknown name or an
  // unreadable font file. Faces are kept for the whole run.
  static std::shared_ptr<FontFace> Get(const std::string& name, int pixelSize);
  // Maps a resource name to a font file and the face index within a collection.
  // "Fonts/NotoSansCJKjp-Regular" and "Fonts/NotoSansCJKtc-DemiLight" are known from the start.
  static void Register(const std::string& name, const std::string& path, int faceIndex);
  static bool IsKnown(const std::string& name);
  // Glyphs rasterised by every face so far.
  static int64_t RasterizedGlyphCount();
};

}  // namespace engine
