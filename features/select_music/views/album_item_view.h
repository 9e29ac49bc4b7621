#pragma once
// The album tiles of a song: the ordinary tile with the stars of the best
// result (AlbumItemView), the nova league tile with the league score and the
// day's bonus tag (AlbumNovaItemView), and the tile of a league day not open
// yet (AlbumLockView). Each keeps one parameter record and lends it, cleared,
// for every redraw. A tile shows its cover through the CDN texture loader
// and lets the texture go when it is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/select_music/catalogue/music_control.h"

namespace gn {

// The cover, fill and names both album tiles show.
class AlbumTileBase : public engine::ComponentOf<AlbumTileBase, View>, public IWaitable {
 public:
  struct Params {
    std::shared_ptr<WWWFile::DownloadPath> albumPath;
    engine::Color bgColor{0, 0, 0, 0};
    engine::Color fontColor{0, 0, 0, 0};
    std::string musicName;
    std::string groupName;
    // Cleared in place: the texts keep their storage for the next fill.
    void Clear() {
      albumPath.reset();
      bgColor = fontColor = engine::Color{0, 0, 0, 0};
      musicName.clear();
      groupName.clear();
    }
  };

  // The cover's opacity; 1 without a cover image, where setting does nothing.
  float AlbumAlpha() const;
  void SetAlbumAlpha(float alpha);
  // Done when gone, inactive or showing its cover.
  bool IsDone() const override;

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(box, fill, line, album, musicName, groupName); }

  engine::Ref<engine::GameObject> box;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Image> line;
  engine::Ref<engine::RawImage> album;
  engine::Ref<engine::Text> musicName;
  engine::Ref<engine::Text> groupName;

 protected:
  void RefreshAlbum(const Params& p);

 private:
  // The loader holds its target weakly: the tile keeps it while it lives.
  std::shared_ptr<RawImageTextureTarget> albumTarget_;
};

class AlbumItemView : public engine::ComponentOf<AlbumItemView, AlbumTileBase> {
 public:
  struct Params : AlbumTileBase::Params {
    int32_t starCount = 0;
    int32_t difficult = 0;
    bool isCleared = false;
    void Dispose() {
      Clear();
      starCount = difficult = 0;
      isCleared = false;
    }
  };

  // The shared record, cleared.
  Params& GetParam();
  void Refresh(const Params& p, bool isHideStars = false);
  void UpdateStar(int32_t starCount, int32_t difficult);
  void HideStars();
  engine::GameObject* StarBase() const { return starBase.get(); }

  void VisitRefs(engine::RefVisitor& v) override {
    AlbumTileBase::VisitRefs(v);
    v(starBase, stars);
  }

  engine::Ref<engine::GameObject> starBase;
  std::vector<engine::Ref<engine::Image>> stars;
  // One star picture per difficulty (EASY, NORMAL, HARD).
  std::vector<std::shared_ptr<engine::Sprite>> starSprites;

 private:
  Params param_;
};

class AlbumNovaItemView : public engine::ComponentOf<AlbumNovaItemView, AlbumTileBase> {
 public:
  struct Params : AlbumTileBase::Params {
    int64_t score = 0;
    int32_t difficult = 0;
    bool isCleared = false;
    int32_t index = 0;
    int32_t addScore = 0;
    int32_t changeCount = 0;
    void Dispose() {
      Clear();
      score = 0;
      difficult = index = addScore = changeCount = 0;
      isCleared = false;
    }
  };

  Params& GetParam();
  // The flag is accepted for the tiles' common call; this tile has no stars.
  void Refresh(const Params& p, bool isHideStars = false);

  void VisitRefs(engine::RefVisitor& v) override {
    AlbumTileBase::VisitRefs(v);
    v(score, changeMusic, tagObject, tagImage, addScore, tagAnimation);
  }

  engine::Ref<engine::Text> score;
  engine::Ref<engine::Button> changeMusic;
  engine::Ref<engine::GameObject> tagObject;
  engine::Ref<engine::Image> tagImage;
  // One tag picture per day slot (0 to 6).
  std::vector<std::shared_ptr<engine::Sprite>> tagSprites;
  engine::Ref<engine::Text> addScore;
  engine::Ref<engine::Animation> tagAnimation;

 private:
  Params param_;
};

class AlbumLockView : public engine::ComponentOf<AlbumLockView, View> {
 public:
  struct Params {
    int32_t day = 0;
    int32_t addScore = 0;
  };

  // The shared record as it was left (not cleared).
  Params& GetParam() { return param_; }
  // A day outside 1 to 7 changes nothing.
  void Refresh(const Params& p);

  void VisitRefs(engine::RefVisitor& v) override {
    v(circleImage, dayText, tagObject, tagImage, addScore, lightAnimation, tagAnimation);
  }

  engine::Ref<engine::Image> circleImage;
  std::vector<std::shared_ptr<engine::Sprite>> circleSprites;
  engine::Ref<engine::Text> dayText;
  engine::Ref<engine::GameObject> tagObject;
  engine::Ref<engine::Image> tagImage;
  std::vector<std::shared_ptr<engine::Sprite>> tagSprites;
  engine::Ref<engine::Text> addScore;
  engine::Ref<engine::Animation> lightAnimation;
  engine::Ref<engine::Animation> tagAnimation;

 private:
  Params param_;
};

// The bonus tag's text: "+5<size=14><b> %</b></size>".
std::string AlbumBonusText(int32_t addScore);

// The ordinary tile's record of a song: cover, colours, names, and the stars
// and clear at the selected difficulty from the player's records.
AlbumItemView::Params& GetAlbumItemViewData(const MusicControl::Data& song, AlbumItemView::Params& shared);

}  // namespace gn
