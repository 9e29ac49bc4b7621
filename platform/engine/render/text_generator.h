#pragma once
// Text layout into quads. A text is laid out in a rectangle of the given
// extents around its pivot (local units, y up): alignment in nine positions,
// line spacing, wrapping to the width, overflow or truncation, and the rich-text
// tags "<color=#RRGGBB>", "<color=#RRGGBBAA>", "<color=name>", "<size=N>" with
// their closing "</color>" and "</size>" (and "<b>", "<i>", which are accepted
// and drawn plain). A tag that cannot be read is shown as text.
// Glyphs come from the font faces' atlases: one sub-mesh per atlas page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

struct TextSettings {
  std::string font = "Fonts/NotoSansCJKjp-Regular";
  int fontSize = 14;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  Color color = Color::white();
  Vector2 extents{100, 30};   // width and height of the rectangle
  Vector2 pivot{0.5f, 0.5f};  // the local origin's place in the rectangle
  float scaleFactor = 1.0f;   // pixels per local unit: glyphs are drawn at fontSize × scaleFactor
  bool operator==(const TextSettings&) const = default;
};

class TextGenerator {
 public:
  // Lays the text out into mesh (cleared first). textures receives the atlas
  // page of each sub-mesh. False when the font is unknown (mesh left empty).
  bool Populate(std::string_view text, const TextSettings& settings, Mesh& mesh,
                std::vector<std::shared_ptr<Texture>>& textures);
  // The width of the widest line without wrapping, and the height of the lines
  // wrapped to the settings' width (when wrapping), both in local units.
  float GetPreferredWidth(std::string_view text, const TextSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextSettings& settings);
  // Lines of the last layout.
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // What the last Populate laid out against what it kept: the lines the text
  // broke into and those a truncating rectangle kept whole, and the widest
  // and the total height of all of them (local units). The screen check reads
  // it to tell a text that does not fit its box.
  struct LayoutStats {
    int lines = 0;
    int keptLines = 0;
    float widest = 0;
    float height = 0;
    float lineHeight = 0;  // of the first line
  };
  const LayoutStats& layoutStats() const { return stats_; }

 private:
  struct Char {
    char32_t code;
    FontFace* face;
    Color32 color;
    float advance;  // local units
    bool breakBefore;
    bool space;
    bool newline;
  };
  struct Line {
    int begin, end;  // chars [begin, end)
    float width;
    float ascent;
    float height;
  };
  bool Parse(std::string_view text, const TextSettings& settings);
  void BreakLines(float maxWidth, float lineSpacing, float scale);

  std::vector<Char> chars_;
  std::vector<Line> lines_;
  LayoutStats stats_;
  std::vector<FontFace*> facesBySize_;
  FontFace* baseFace_ = nullptr;
  std::vector<std::shared_ptr<FontFace>> held_;
  std::string lastFont_;
};

// A text kept as a mesh: rebuilt only when the text or its settings change.
class TextMesh {
 public:
  // True when the mesh was rebuilt.
  bool Update(std::string_view text, const TextSettings& settings);
  const Mesh& mesh() const { return mesh_; }
  Mesh& mesh() { return mesh_; }
  // The atlas page of each sub-mesh.
  const std::vector<std::shared_ptr<Texture>>& textures() const { return textures_; }
  int rebuildCount() const { return rebuilds_; }
  const TextGenerator::LayoutStats& layoutStats() const { return generator_.layoutStats(); }

 private:
  TextGenerator generator_;
  Mesh mesh_;
  std::vector<std::shared_ptr<Texture>> textures_;
  std::string text_;
  TextSettings settings_;
  bool built_ = false;
  int rebuilds_ = 0;
};

// The text with every '<' followed by a zero-width space, so that no part of
// it reads as a tag: outside text (nicknames, messages) shows as it is.
std::string EscapeRichText(std::string_view text);

// Parses a colour of a rich-text tag: "#RRGGBB", "#RRGGBBAA" or a name
// (black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray, lightblue,
// lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow).
bool ParseTagColor(std::string_view value, Color32& out);

}  // namespace engine
