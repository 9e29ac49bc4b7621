#pragma once
// One recycled cell of the music list and its four parts: a folder header in
// its open and closed look, a song, and a day of the nova league week. The
// cell copies its part templates once, shows exactly one part per redraw and
// lends its one parameter record, cleared, to the scene that fills it. Cells
// keep no game state and never look at installed files while they draw.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/flow_title.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/render/texture.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/selectable.h"
#include "foundation/broadcast_keys.h"
#include "foundation/date_time.h"
#include "features/select_music/views/album_item_view.h"

namespace gn {

class SelectMusicFoldingView : public engine::ComponentOf<SelectMusicFoldingView, View> {
 public:
  enum class EVENT : int32_t { FavoriteON = 0, FavoriteOFF = 1 };
  using Callback = std::function<void(EVENT, int16_t groupCode)>;
  struct Param {
    std::shared_ptr<WWWFile::DownloadPath> emblemPath;
    int32_t difficult = 0;
    std::string starCount;
    std::string groupName;
    std::string playListHeader;
    int32_t playListCount = 0;
    int16_t groupCode = 0;
    bool isFavorite = false;
    int32_t playCount = 0;
    Callback callbackEvent;
    // Clears what the view always rewrites; the rest stays.
    void Dispose();
  };

  void Refresh(const Param& p);
  void UpdateFavorite();
  void OnFavorite();
  bool IsFavorite() const { return isFavorite_; }

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(emblem, star, starCount, groupName, playListHeader, playListCount, playCount, favoriteObjs, animHeart,
      favoriteButton);
  }

  std::shared_ptr<engine::Texture> lockTexture;
  engine::Ref<engine::RawImage> emblem;
  std::vector<std::shared_ptr<engine::Sprite>> starSprites;
  engine::Ref<engine::Image> star;
  engine::Ref<engine::Text> starCount;
  engine::Ref<engine::Text> groupName;
  engine::Ref<engine::Text> playListHeader;
  engine::Ref<engine::Text> playListCount;
  engine::Ref<engine::Text> playCount;
  std::vector<engine::Ref<engine::GameObject>> favoriteObjs;
  engine::Ref<engine::Animation> animHeart;
  engine::Ref<engine::Button> favoriteButton;

 private:
  Callback callbackEvent_;
  bool isFavorite_ = false;
  int16_t groupCode_ = -1;
  std::shared_ptr<RawImageTextureTarget> emblemTarget_;
  // The emblem's size as the template made it, read at the first redraw: the
  // lock picture of the locked folder changes it, an emblem puts it back.
  std::optional<engine::Vector2> emblemSize_;
};

class SelectMusicItemView : public engine::ComponentOf<SelectMusicItemView, View> {
 public:
  enum class EVENT : int32_t { GiveUpChallenge = 0, FavoriteON = 1, FavoriteOFF = 2, Anniversary = 3 };
  using Callback = std::function<void(EVENT, int16_t musicCode)>;
  static constexpr const char* kTouchedKey = "com.vintrebask.selectmusic.touched";

  struct Params {
    int16_t musicCode = 0;
    std::function<bool(int16_t)> isSelectedFunc;
    float albumInfoViewTime = 0;
    bool isMission = false;
    bool isChallenge = false;
    bool isLocked = false;
    std::string musicNameHeader, albumNameHeader, trackNumberHeader, releaseDateHeader, musicTypeHeader;
    std::string missionText;
    std::string albumNameText;
    int16_t trackNumber = 0;
    DateTime releaseData;
    std::vector<std::string> musicType;
    std::string challengeText;
    int32_t challengeCount = 0;
    bool isAnniversary = false;
    std::shared_ptr<WWWFile::DownloadPath> albumPath;
    AlbumItemView::Params itemParams;
    Callback callbackEvent;
    bool isFavorite = false;
    int32_t playCount = 0;
    void Dispose();
  };

  // The album information panel with its five labels and titles.
  struct AlbumInfoObject {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> backgroundObject;
    engine::Ref<engine::Text> musicNameHeader, albumNameHeader, trackNumberHeader, releaseDateHeader, musicTypeHeader;
    engine::Ref<FlowTitle> musicNameText, albumNameText, trackNumberText, releaseDateText, musicTypeText;
    // Clip 0: the panel on the left; 1: on the right.
    engine::Ref<engine::Animation> anim;
    std::vector<std::string> clips;
    void SetView(bool isEnable, bool isLeft);
    void Visit(engine::RefVisitor& v) {
      v(root, backgroundObject, musicNameHeader, albumNameHeader, trackNumberHeader, releaseDateHeader, musicTypeHeader,
        musicNameText, albumNameText, trackNumberText, releaseDateText, musicTypeText, anim);
    }
  };

  void Refresh(const Params& p);
  void ViewAlbumInfo(const Params& p, bool isSelect);
  void EnableAlbumInfo();
  void DisableAlbumInfo(const BroadcastArray& args = nullptr);
  void UpdateFavorite();
  void OnFavorite();
  void OnGiveUpChallenge();
  void OnAnniversary();
  // The album information waits to appear.
  bool IsAlbumInfoPending() const { return albumInfoDelay_ >= 0; }
  bool IsFavorite() const { return isFavorite_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(anim, contentsBaseTransform, album, lockBase, lockAlbum, missionBase, mission, challengeBase, challenge,
      challengeX, challengeCountImage, challengeScoreText, challengeCount, reflectionTransform, favoriteOnObj,
      favoriteObj, playedCountText, anniversary, anniversaryAnim, animHeart, favoriteButton);
    albumInfoObj.Visit(v);
  }

  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::Transform> contentsBaseTransform;
  engine::Ref<AlbumItemView> album;
  engine::Ref<engine::GameObject> lockBase;
  engine::Ref<engine::RawImage> lockAlbum;
  engine::Ref<engine::GameObject> missionBase;
  engine::Ref<engine::Text> mission;
  engine::Ref<engine::GameObject> challengeBase;
  engine::Ref<engine::Text> challenge;
  engine::Ref<engine::Button> challengeX;
  std::vector<std::shared_ptr<engine::Sprite>> challengeCountSprites;
  engine::Ref<engine::Image> challengeCountImage;
  engine::Ref<engine::Text> challengeScoreText;
  engine::Ref<engine::Text> challengeCount;
  engine::Ref<engine::Transform> reflectionTransform;
  AlbumInfoObject albumInfoObj;
  engine::Ref<engine::GameObject> favoriteOnObj;
  engine::Ref<engine::GameObject> favoriteObj;
  engine::Ref<engine::Text> playedCountText;
  engine::Ref<engine::GameObject> anniversary;
  engine::Ref<engine::GameObject> anniversaryAnim;
  engine::Ref<engine::Animation> animHeart;
  engine::Ref<engine::Button> favoriteButton;

 private:
  void OnTouched(const BroadcastArray& args) { DisableAlbumInfo(args); }

  Callback callbackEvent_;
  bool isFavorite_ = false;
  int16_t musicCode_ = -1;
  // Seconds left before the panel appears; -1 when none is planned.
  float albumInfoDelay_ = -1;
  bool listening_ = false;
  std::shared_ptr<RawImageTextureTarget> lockTarget_;
};

class SelectMusicNovaItemView : public engine::ComponentOf<SelectMusicNovaItemView, View> {
 public:
  struct Params {
    int32_t dayInterval = 0;
    std::shared_ptr<WWWFile::DownloadPath> albumPath;
    AlbumNovaItemView::Params itemParams;
    void Dispose() {
      dayInterval = 0;
      albumPath.reset();
      itemParams.Dispose();
    }
  };

  void Refresh(const Params& p);
  engine::Button* ChangeButton() const { return changeMusic.get(); }

  void VisitRefs(engine::RefVisitor& v) override {
    v(contentsBaseTransform, albumToday, album, lockView, reflectionTransform, changeMusic);
  }

  engine::Ref<engine::Transform> contentsBaseTransform;
  engine::Ref<AlbumNovaItemView> albumToday;
  engine::Ref<AlbumNovaItemView> album;
  engine::Ref<AlbumLockView> lockView;
  engine::Ref<engine::Transform> reflectionTransform;
  engine::Ref<engine::Button> changeMusic;
};

class SelectMusicSlotCellView : public engine::ComponentOf<SelectMusicSlotCellView, engine::RecyclingCellView> {
 public:
  enum class TYPE : int32_t { Header = 0, Music = 1, MusicNova = 2 };
  enum class EVENT : int32_t { Change = 0 };
  struct Param {
    TYPE type = TYPE::Header;
    bool isOpened = false;
    SelectMusicFoldingView::Param headerParams;
    SelectMusicItemView::Params itemParams;
    SelectMusicNovaItemView::Params itemNovaParams;
    void Dispose();
  };
  // The parameters of a data index, filled into the cell's own record
  // (GetParam); none keeps the cell as it is.
  using OnEventListener = std::function<Param*(SelectMusicSlotCellView& cell, int32_t dataIndex)>;
  using OnClickListener = std::function<void(engine::GameObject* cellObject)>;

  // The handlers are kept from the first call, when the parts are copied.
  void SetSlot(const OnEventListener& handler, const OnClickListener& onClickListener);
  void RefreshCellView() override;
  // The cell's record with every field cleared.
  Param& GetParam();
  // The shown part (none before the first redraw).
  TYPE ShownType() const { return shown_; }

  void VisitRefs(engine::RefVisitor& v) override { v(foldingOpen, foldingClose, item, itemNova, button, ownButton); }

  // The part templates until the first SetSlot, then the cell's own copies.
  engine::Ref<SelectMusicFoldingView> foldingOpen;
  engine::Ref<SelectMusicFoldingView> foldingClose;
  engine::Ref<SelectMusicItemView> item;
  engine::Ref<SelectMusicNovaItemView> itemNova;
  // The button that answers clicks now, and the cell's own.
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> ownButton;

 private:
  void UseButton(engine::Button* b);
  // Stops the parts' own clips (the sort's drop-in) and puts them home.
  void RestParts();

  Param paramBuffer_;
  bool isInstantiate_ = false;
  OnEventListener onEventListener_;
  OnClickListener onClickListener_;
  TYPE shown_ = TYPE::Header;
  // The data index last drawn; -1 before the first redraw.
  int32_t drawnIndex_ = -1;
  engine::UIEvent<>::ListenerId clickId_ = 0;
};

}  // namespace gn
