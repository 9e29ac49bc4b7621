#pragma once
// The cut of a width-limited label: a text that needs more width than its
// rect on one line is cut after the last character that fits and ends in
// "..". Bold and italic tags and closing size and colour tags are dropped, and
// the first size tag and the first colour tag are put back around the cut
// text so that it keeps its size and colour. Characters are code points: a
// cut never splits one.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace gn::Ext::Quarn3D::UI {

class TextExt {
 public:
  static constexpr std::string_view STR_LIMIT_WIDTH_CHAR = "..";
  // The font's integer advance of one code point at the label's font size.
  using Advance = std::function<int(char32_t)>;

  TextExt() { SB.reserve(1024); }

  bool showLimit() const { return showLimit_; }
  void SetShowLimit(bool on) { showLimit_ = on; }

  // What the label reads and draws.
  const std::string& text() const { return showLimit_ && !editText.empty() ? editText : stored_; }
  void SetText(std::string value) { stored_ = std::move(value); }
  const std::string& storedText() const { return stored_; }

  // The geometry rebuild's cut: `width` is the rect's, `preferredWidth` what
  // the whole text needs.
  void UpdateGeometry(float width, float preferredWidth, bool richText, const Advance& advance);

  // The stored text without its formatting tags; remembers the first size
  // and colour tags in addText. Empty (addText untouched) when !withoutTag.
  std::string GetLines(bool withoutTag);
  // Wraps the builder's content in the remembered tags, the first outermost.
  std::string& AddTextSetting(std::string& strBuilder) const;

  std::string editText;
  std::string SB;
  std::array<std::string, 2> addText;

 private:
  bool showLimit_ = false;
  std::string stored_;
};

}  // namespace gn::Ext::Quarn3D::UI
