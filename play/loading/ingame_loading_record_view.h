#pragma once
// One record panel of the play's loading screen: the world record's holder or
// the player's own record, with header, emblem, profile picture, nickname,
// score (or the no-record text) and leader card.

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "data/cdn/www_file.h"
#include "features/card/card_view.h"

namespace gn {

class Profile;
class NickName;

class IngameLoadingRecordView : public engine::ComponentOf<IngameLoadingRecordView, View>, public IWaitable {
 public:
  struct Params {
    bool isWorldRecord = false;
    std::string header;
    std::shared_ptr<WWWFile::DownloadPath> emblemPath;
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
    int16_t specialUserCode = 0;
    std::string nickname;
    int32_t score = 0;
    std::string noRecord;
    CardSmallView::Params cardParams;
  };

  void Refresh(const Params& p);
  // Done when gone or hidden, or once the emblem, the profile picture and the
  // card picture asked for have arrived.
  bool IsDone() const override;

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(header, score, noRecord, emblem, profile, nickname, card); }

  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> score;
  engine::Ref<engine::Text> noRecord;
  engine::Ref<engine::RawImage> emblem;
  engine::Ref<Profile> profile;
  engine::Ref<NickName> nickname;
  // The leader card's picture.
  engine::Ref<engine::RawImage> card;

 private:
  // The loaders hold their targets weakly: the panel keeps them while it lives.
  std::shared_ptr<RawImageTextureTarget> emblemTarget_;
  std::shared_ptr<RawImageTextureTarget> cardTarget_;
  std::shared_ptr<WWWFile::DownloadPath> emblemPath_;
  std::shared_ptr<WWWFile::DownloadPath> cardPath_;
};

}  // namespace gn
