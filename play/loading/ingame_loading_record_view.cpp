/*
 * Fills a record panel and tells a waiting caller when its pictures are there. Refresh sets the
 * texts at once and starts the picture loads; IsDone later judges the emblem and the card by their
 * images' active and enabled state, not by the loads themselves.
 */
#include "play/loading/ingame_loading_record_view.h"

#include "data/cdn/download_path.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/account/player/special_user_control.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

void ShowObject(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

// A picture is ready when it is not shown, or once it has arrived (the loader
// enables it then).
bool PictureDone(const engine::RawImage* image) {
  return !image || !image->gameObject()->activeInHierarchy() || image->enabled();
}

// Loads a CDN picture into an image, or hides the image without one.
void LoadPicture(engine::RawImage* image, std::shared_ptr<RawImageTextureTarget>& target,
                 WWWFile::DownloadPath* path) {
  if (!image) return;
  ShowObject(image->gameObject(), path != nullptr);
  // The object is now inactive, which PictureDone counts as done, so a missing picture does not
  // hold up the wait.
  if (!path) return;
  // Made once per image and reused by later refreshes.
  if (!target) target = std::make_shared<RawImageTextureTarget>(image);
  URLsControl::SetCdnTexture(target, path, nullptr, {}, false, true, {});
}

}  // namespace

void IngameLoadingRecordView::Refresh(const Params& p) {
  if (header) {
    header->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    header->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    header->SetText(p.header);
  }
  if (profile) profile->UpdateFace(p.profilePath);
  if (nickname) {
    NickNameParams name = SpecialUserControl::GetNickNameParam(p.nickname, p.specialUserCode);
    nickname->SetNickName(name);
  }
  // Exactly one of the two labels is shown. A score of 0 with a no-record text shows that text; a
  // score of 0 without one shows the number.
  const bool showScore = p.score > 0 || p.noRecord.empty();
  if (score) {
    ShowObject(score->gameObject(), showScore);
    if (showScore) score->SetText(Ext::String::StringExtension::ToCommaSeparatedStringI(p.score, 3));
  }
  if (noRecord) {
    ShowObject(noRecord->gameObject(), !showScore);
    if (!showScore) noRecord->SetText(p.noRecord);
  }
  // LoadPicture gets a raw pointer, so the member takes a share first and keeps the path alive
  // after the parameters are gone.
  emblemPath_ = p.emblemPath;
  LoadPicture(emblem.get(), emblemTarget_, emblemPath_.get());
  cardPath_ = p.cardParams.photoPath;
  LoadPicture(card.get(), cardTarget_, cardPath_.get());
}

bool IngameLoadingRecordView::IsDone() const {
  // IsAlive is asked first, so that a destroyed panel is not asked for its game object. A hidden
  // panel counts as done because nobody sees its pictures.
  if (!IsAlive() || !gameObject()->activeInHierarchy()) return true;
  if (profile && !profile->IsDone()) return false;
  return PictureDone(emblem.get()) && PictureDone(card.get());
}

void IngameLoadingRecordView::OnDestroy() {
  // The loaders hold these weakly, so after this a picture that arrives late finds no target.
  emblemTarget_.reset();
  cardTarget_.reset();
  View::OnDestroy();
}

}  // namespace gn
