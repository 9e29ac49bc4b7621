/*
 * Set shows a grade by requesting the emblem texture, writing the grade's name and playing the
 * animation, and skips the parts that are not assigned.
 */
#include "app/ui/grade_up_view.h"

#include <utility>

#include "data/cdn/urls_control.h"
#include "engine/ui/animation.h"
#include "engine/ui/text.h"

namespace gn {

std::string GradeUpView::GradeName(int32_t grade) {
  switch (grade) {
    case 0: return "C";
    case 1: return "B";
    case 2: return "A";
    case 3: return "S";
    case 4: return "R";
    case 5: return "NON";
    default: return "EMPTY";
  }
}

// Copies the part references but not the path, grade or download, so a copy shares no running
// request with its source.
GradeUpView::GradeUpView(const GradeUpView& other)
    : engine::ComponentOf<GradeUpView, View>(other),
      emblem(other.emblem),
      gradeLabel(other.gradeLabel),
      animation(other.animation) {}

void GradeUpView::Set(std::string emblemPath, int32_t grade) {
  emblemPath_ = std::move(emblemPath);
  grade_ = grade;
  // With no path or no image the previous emblem and its download are left as they are.
  if (engine::RawImage* image = emblem.get(); image && !emblemPath_.empty()) {
    emblemDownload_ = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, emblemPath_);
    emblemTarget_ = std::make_shared<RawImageTextureTarget>(image);
    // The download is passed as a plain pointer, so the member is what keeps it alive after Set
    // returns.
    URLsControl::SetCdnTexture(emblemTarget_, emblemDownload_.get(), nullptr, nullptr, false, true, nullptr);
  }
  if (engine::Text* label = gradeLabel.get()) label->SetText(GradeName(grade));
  if (engine::Animation* anim = animation.get()) anim->Play();
}

}  // namespace gn
