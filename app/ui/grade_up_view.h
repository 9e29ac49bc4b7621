#pragma once
// One row of the card book's grade-up announcement: a group's emblem and the
// grade it rose to.

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

namespace gn {

// One row of the grade-up announcement: a group's emblem and its grade.
class GradeUpView : public engine::ComponentOf<GradeUpView, View> {
 public:
  GradeUpView() = default;
  // A copy (a row made from the template) loads its own emblem.
  GradeUpView(const GradeUpView& other);

  // Loads the emblem picture into the emblem image, shows the grade's name
  // and plays the row's animation when it has one.
  void Set(std::string emblemPath, int32_t grade);
  static std::string GradeName(int32_t grade);

  const std::string& EmblemPath() const { return emblemPath_; }
  int32_t Grade() const { return grade_; }

  void VisitRefs(engine::RefVisitor& v) override { v(emblem, gradeLabel, animation); }
  engine::Ref<engine::RawImage> emblem;
  engine::Ref<engine::Text> gradeLabel;
  engine::Ref<engine::Animation> animation;

 private:
  std::string emblemPath_;
  int32_t grade_ = -1;
  // The loader holds its target weakly and reads the path while it loads.
  std::shared_ptr<WWWFile::DownloadPath> emblemDownload_;
  std::shared_ptr<RawImageTextureTarget> emblemTarget_;
};

}  // namespace gn
