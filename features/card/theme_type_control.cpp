/*
 * Turns a theme type record into what the card views need: three label offsets read from JSON
 * text, and the download paths of its images. The offsets are parsed once in the constructor. The
 * paths are made at the first request and kept in mutable members, each with its own flag, so
 * later calls return the same shared objects. DownloadPaths goes through the same getters, so
 * asking for the whole list fills every cache.
 */
#include "features/card/theme_type_control.h"

#include <string>

#include "data/asset/asset_path_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

struct Position {
  float x = 0;
  float y = 0;
  GN_JSON_BIND(Position) {
    GN_JSON_FIELD(x);
    GN_JSON_FIELD(y);
  }
};

// An empty text is (0, 0); a text that is not a {"x","y"} object too, with a
// warning naming the record and the field.
engine::Vector2 ReadPosition(const std::string& text, int16_t code, const char* field) {
  if (text.empty()) return {};
  Position p;
  std::string error;
  if (!Json::TryRead(text, p, &error)) {
    Ext::DebugX::LogWarning("ThemeTypeData " + std::to_string(code) + " " + field + ": " + error);
    return {};
  }
  return {p.x, p.y};
}

// Large, small and collection suffixes of grades C, B, A, S and R; the local
// files keep exactly these names (C's large frame and B's frames have no
// leading underscore).
constexpr const char* kGradeSuffix[5][3] = {
    {"c_l", "_c_s", "_c_c"}, {"b_l", "b_s", "b_c"},       {"_a_l", "_a_s", "_a_c"},
    {"_s_l", "_s_s", "_s_c"}, {"_r_l", "_r_s", "_r_c"},
};

}  // namespace

// The base takes over the record first, so the body reads it through model and not through the
// moved-from parameter.
ThemeTypeControlData::ThemeTypeControlData(std::shared_ptr<ThemeTypeData> record) : TableData(std::move(record)) {
  emblemPosition_ = ReadPosition(model->emblemPosition, model->code, "emblemPosition");
  namePosition_ = ReadPosition(model->namePosition, model->code, "namePosition");
  themePosition_ = ReadPosition(model->themePosition, model->code, "themePosition");
}

void ThemeTypeControlData::MakeGradeTable() const {
  // The flag tells "made" apart from "nothing there": a null entry in the table is a valid result
  // and must not lead to a second attempt.
  if (gradeTableMade_) return;
  gradeTableMade_ = true;
  const std::vector<std::string>* keys[5] = {&model->gradeC, &model->gradeB, &model->gradeA, &model->gradeS,
                                             &model->gradeR};
  const std::string code = std::to_string(model->code);
  for (size_t grade = 0; grade < 5; ++grade) {
    for (size_t type = 0; type < 3; ++type) {
      // A grade array shorter than three keys leaves the missing frames off.
      if (type >= keys[grade]->size()) continue;
      // The suffix follows the same two indexes as the key: grade 1 with type 1 takes the second
      // key of gradeB and the suffix "b_s".
      gradeImagePathList_[grade][type] = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
          (*keys[grade])[type], AssetPathControl::PATH_FOLDER_IMAGE_THEME_TYPE_GRADE(), code, kGradeSuffix[grade][type]));
    }
  }
}

ThemeTypeControlData::PathPtr ThemeTypeControlData::GetGradeImagePath(int32_t grade, TYPE type) const {
  MakeGradeTable();
  const auto t = static_cast<int32_t>(type);
  // The check keeps a grade outside 0 to 4 from indexing past the table; the caller gets the same
  // null as for a missing key.
  if (grade < 0 || grade > 4 || t < 0 || t > 2) return nullptr;
  return gradeImagePathList_[static_cast<size_t>(grade)][static_cast<size_t>(t)];
}

ThemeTypeControlData::PathPtr ThemeTypeControlData::BackgroundImagePath() const {
  if (!backgroundMade_) {
    // Set before the record is looked at, so a record without a background is remembered as such
    // too.
    backgroundMade_ = true;
    if (!model->backgroundImage.empty())
      backgroundImagePath_ = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
          model->backgroundImage, AssetPathControl::PATH_FOLDER_IMAGE_THEME_TYPE_BG(), std::to_string(model->code)));
  }
  return backgroundImagePath_;
}

const std::optional<std::vector<ThemeTypeControlData::PathPtr>>& ThemeTypeControlData::BackgroundAnimImagePath()
    const {
  if (!animMade_) {
    animMade_ = true;
    const auto& keys = model->backgroundAnimation;
    if (!keys.empty()) {
      std::vector<PathPtr> frames;
      const std::string code = std::to_string(model->code);
      // Bounded by both the count and the keys: a count of 4 with 3 keys gives the frames "_0" to
      // "_2". With keys but a count of 0 the result is an empty list, not none.
      for (int32_t i = 0; i < AnimationCount() && static_cast<size_t>(i) < keys.size(); ++i)
        frames.push_back(std::make_shared<WWWFile::DownloadPath>(
            AssetPathControl::ToImagePath(keys[static_cast<size_t>(i)],
                                          AssetPathControl::PATH_FOLDER_IMAGE_THEME_TYPE_BG_ANIM(), code,
                                          "_" + std::to_string(i))));
      backgroundAnimImagePath_ = std::move(frames);
    }
  }
  return backgroundAnimImagePath_;
}

// Missing images are left out, so a position in the list does not tell which grade or size an
// entry belongs to.
std::vector<ThemeTypeControlData::PathPtr> ThemeTypeControlData::DownloadPaths() const {
  std::vector<PathPtr> paths;
  for (int32_t grade = 0; grade < 5; ++grade)
    for (TYPE type : {TYPE::Large, TYPE::Small, TYPE::Collection})
      if (PathPtr p = GetGradeImagePath(grade, type)) paths.push_back(std::move(p));
  if (PathPtr bg = BackgroundImagePath()) paths.push_back(std::move(bg));
  if (const auto& frames = BackgroundAnimImagePath()) paths.insert(paths.end(), frames->begin(), frames->end());
  return paths;
}

}  // namespace gn
