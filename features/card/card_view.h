#pragma once
// The card widgets every screen draws a card with: `CardView` (photo, grade
// frame, level stars or number, R sparkle, reflection), `CardLargeView` (adds
// the group emblem, theme and artist names, the theme type's background and
// its frame animation, the reveal's selection effect) and `CardSmallView`
// (the list cell with its status mark and dimmed look). Each widget lends one
// parameter object of its own, cleared, and redraws only on `Refresh`. The
// pictures come through the CDN loader by the catalogues' own download paths;
// a picture that fails to load leaves the default texture or the part hidden.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"

#include "app/ui/kit/canvas/number_box.h"
#include "engine/render/material.h"

namespace gn {

class CardView : public engine::ComponentOf<CardView, View> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  struct Params {
    PathPtr photoPath;
    PathPtr tierPath;
    int32_t tier = 0;
    bool isRCard = false;
    bool useReflection = false;
    int32_t maxLevel = 0;
    int32_t level = 0;
    bool isMaterialCard = false;
    virtual ~Params() = default;
    void Dispose();
  };

  CardView() = default;
  CardView(const CardView& other);

  // The widget's own parameters, cleared.
  Params& GetParam();
  // Keeps `p` (copied into the widget's own object unless it is that object)
  // and redraws; none draws the default picture only.
  void Refresh(const Params* p);
  const Params& paramBuffer() const { return OwnParamsConst(); }
  bool IsMaterialCard() const { return OwnParamsConst().isMaterialCard; }

  // Hides every part the redraw may show and clears the reflection.
  void Hide() override;
  void ShowReflection();
  void HideReflection();
  bool UseReflection() const { return useReflection_; }

  bool PhotoVisible() const;
  void SetPhotoVisible(bool on);
  bool TierVisible() const;
  void SetTierVisible(bool on);
  bool StarLevelVisible() const;
  void SetStarLevelVisible(bool on);
  bool NumberLevelVisible() const;
  void SetNumberLevelVisible(bool on);
  bool EffectVisible() const;
  void SetEffectVisible(bool on);
  bool ReflectionVisible() const;

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(photo, tier, starLevel, numberLevel, effect, reflection); }

  // Set up with the widget.
  std::shared_ptr<engine::Texture> photoTexture;
  engine::Ref<engine::RawImage> photo;
  std::shared_ptr<engine::Texture> tierTexture;
  engine::Ref<engine::RawImage> tier;
  // C to S, levels 1 to 5: grade x 5 + level - 1.
  std::vector<std::shared_ptr<engine::Sprite>> starSprites;
  engine::Ref<engine::Image> starLevel;
  engine::Ref<Ext::Quarn3D::UI::NumberBox> numberLevel;
  engine::Ref<engine::Animation> effect;
  engine::Ref<engine::Animation> reflection;

 protected:
  // The redraw after the parameters are kept; `p` is none without any.
  virtual void OnRefresh(const Params* p);
  // Loads a picture into an image through its own target; the image is shown
  // when the load succeeds (or shows the fallback).
  static void Load(const engine::Ref<engine::RawImage>& image, std::shared_ptr<RawImageTextureTarget>& target,
                   const PathPtr& path, std::shared_ptr<engine::Texture> fallback, bool autoSize);
  static void SetPictureSize(const engine::Ref<engine::RawImage>& image, engine::Vector2 size);
  static void ClearPicture(const engine::Ref<engine::RawImage>& image, std::shared_ptr<RawImageTextureTarget>& target);
  // The widget's own parameter object: the large and small cards hand theirs.
  virtual Params& OwnParams() { return param_; }
  virtual const Params& OwnParamsConst() const { return param_; }
  virtual void CopyIn(const Params& p) { param_ = p; }

  std::shared_ptr<RawImageTextureTarget> photoTarget_, tierTarget_;

 private:
  // The level parts a redraw shows: the star sprite (-1 for none), the level
  // number and the R sparkle.
  struct LevelParts {
    int32_t star = -1;
    bool number = false;
    bool effect = false;
  };
  LevelParts LevelPartsOf(const Params* p, bool lowQuality) const;

  Params param_;
  bool useReflection_ = false;
  // What Hide leaves on while a redraw runs; nothing otherwise.
  LevelParts keep_;
};

class CardLargeView : public engine::ComponentOf<CardLargeView, CardView> {
 public:
  static constexpr engine::Vector2 BasicSize{226, 318};
  static constexpr engine::Vector2 MaterialSize{270, 360};
  static constexpr const char* kEffectA = "card_select_effect_A";
  static constexpr const char* kEffectS = "card_select_effect_S";
  static constexpr const char* kEffectR = "card_select_effect_R";
  static constexpr const char* kParticle = "particle";

  struct Params : CardView::Params {
    PathPtr emblemPath, themePath, artistPath, backgroundPath;
    std::vector<PathPtr> backgroundAnimPathList;
    double backgroundAnimTime = 0;
    engine::Vector2 emblemPosition, namePosition, themePosition;
    void Dispose();
  };

  CardLargeView() = default;
  CardLargeView(const CardLargeView& other);

  Params& GetParam();
  void Refresh(const Params* p) { CardView::Refresh(p); }
  const Params& paramBuffer() const { return large_; }

  void Hide() override;
  // The reveal's selection effect by tier; the halo shows in every case.
  void ShowSelectEffect();
  void HideSelectEffect();

  bool EmblemVisible() const;
  void SetEmblemVisible(bool on);
  bool ThemeNameVisible() const;
  void SetThemeNameVisible(bool on);
  bool ArtistNameVisible() const;
  void SetArtistNameVisible(bool on);
  bool BackgroundVisible() const;
  void SetBackgroundVisible(bool on);
  bool BackgroundAnimVisible() const;
  void SetBackgroundAnimVisible(bool on);

  bool IsBackgroundAnim() const { return isBackgroundAnim_; }
  int32_t AnimCurrentIndex() const { return animCurrentIndex_; }
  // One step of the background animation by an unscaled time step.
  void StepBackground(double deltaTime);

  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    CardView::VisitRefs(v);
    v(selectEffect, halo, emblem, themeName, artistName, background, backgroundAnim);
  }

  // Set up with the widget: the effect holds the three named clips and a
  // child named "particle".
  engine::Ref<engine::Animation> selectEffect;
  engine::Ref<engine::Animation> halo;
  engine::Ref<engine::RawImage> emblem, themeName, artistName, background, backgroundAnim;

 protected:
  void OnRefresh(const CardView::Params* p) override;
  CardView::Params& OwnParams() override { return large_; }
  const CardView::Params& OwnParamsConst() const override { return large_; }
  void CopyIn(const CardView::Params& p) override;

 private:
  engine::GameObject* Particle() const;

  Params large_;
  engine::Vector2 defaultEmblemPosition_{}, defaultNamePosition_{}, defaultThemePosition_{};
  bool isBackgroundAnim_ = false;
  int32_t animPrevIndex_ = 0, animCurrentIndex_ = 0;
  double animCurrentTime_ = 0;
  std::shared_ptr<RawImageTextureTarget> emblemTarget_, themeTarget_, artistTarget_, backgroundTarget_, animTarget_;
  // Each background frame's picture once it has arrived, so that later turns
  // of the animation only swap pictures (no load, no allocation). The frame
  // last asked of the loader and the picture shown before it tell when it
  // has arrived.
  std::vector<std::shared_ptr<engine::Texture>> animTextures_;
  int32_t animRequested_ = -1;
  std::shared_ptr<engine::Texture> animBefore_;
  void ShowBackgroundFrame(int32_t index);
};

class CardSmallView : public engine::ComponentOf<CardSmallView, CardView> {
 public:
  static constexpr engine::Vector2 BasicSize{92, 130};
  static constexpr engine::Vector2 MaterialSize{116, 156};
  enum MARK : int32_t { Equip = 0, Material = 1, New = 2, Lock = 3 };

  struct Params : CardView::Params {
    bool isEquip = false, isMaterial = false, isNew = false, isLock = false;
    bool isStencil = true, isGray = true;
    void Dispose();
  };

  CardSmallView() = default;
  CardSmallView(const CardSmallView& other);

  Params& GetParam();
  void Refresh(const Params* p) { CardView::Refresh(p); }
  // Refresh and then the status mark; nothing without parameters.
  void RefreshWithMark(const Params* p);
  const Params& paramBuffer() const { return small_; }
  // The mark the parameters call for, by priority; -1 for none.
  static int32_t MarkOf(const Params& p);

  bool MarkVisible() const;
  void SetMarkVisible(bool on);

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    CardView::VisitRefs(v);
    v(mark, ImageEfftect);
  }

  // Set up with the widget.
  std::vector<std::shared_ptr<engine::Sprite>> markSprites;
  engine::Ref<engine::Image> mark;
  engine::Ref<engine::RawImage> ImageEfftect;
  std::shared_ptr<engine::Material> materialAdd, materialAddStencil, materialGray, materialGrayStencil;

 protected:
  void OnRefresh(const CardView::Params* p) override;
  CardView::Params& OwnParams() override { return small_; }
  const CardView::Params& OwnParamsConst() const override { return small_; }
  void CopyIn(const CardView::Params& p) override;

 private:
  Params small_;
};

}  // namespace gn
