/*
 * Turns a parameter object into the visible state of a card widget. A caller fills the object lent
 * by GetParam and passes it to Refresh, which keeps the values and calls the virtual OnRefresh;
 * the base redraw hides the old parts, loads the pictures and sets the level parts, and the large
 * and small cards then add theirs from their own copy. On the large card Update also steps the
 * background frames. Copying a widget takes over the parts set up with it, not its parameters,
 * loader targets or animation state.
 */
#include "features/card/card_view.h"

#include <cmath>
#include <utility>

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "features/settings/setting.h"

namespace gn {
namespace {

using Ext::Quarn3D::UI::NumberBox;

template <class C>
bool IsOn(const engine::Ref<C>& part) {
  return part && part->gameObject()->activeSelf();
}
template <class C>
void SetActive(const engine::Ref<C>& part, bool on) {
  if (part && part->gameObject()->activeSelf() != on) part->gameObject()->SetActive(on);
}
// A picture is shown while its graphic is on: the loader switches it off
// while it loads and on when the picture (or its fallback) arrives.
bool Shown(const engine::Ref<engine::RawImage>& image) {
  return image && image->gameObject()->activeSelf() && image->enabled();
}
// Switching off disables just the graphic and leaves the object active; switching on needs both,
// as Shown tests both.
void SetShown(const engine::Ref<engine::RawImage>& image, bool on) {
  if (!image) return;
  if (on && !image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
  image->SetEnabled(on);
}

engine::Vector2 AnchoredPosition(const engine::Ref<engine::RawImage>& image) {
  engine::RectTransform* rt = image ? image->rectTransform() : nullptr;
  return rt ? rt->anchoredPosition() : engine::Vector2{};
}
void SetAnchoredPosition(const engine::Ref<engine::RawImage>& image, engine::Vector2 at) {
  if (engine::RectTransform* rt = image ? image->rectTransform() : nullptr) rt->SetAnchoredPosition(at);
}

}  // namespace

// ---- parameters

void CardView::Params::Dispose() {
  photoPath.reset();
  tierPath.reset();
  tier = 0;
  isRCard = useReflection = isMaterialCard = false;
  maxLevel = level = 0;
}

void CardLargeView::Params::Dispose() {
  // Dispose is not virtual: each derived version hides this one and calls it first, and a call
  // through a base reference clears just the shared fields.
  CardView::Params::Dispose();
  emblemPath.reset();
  themePath.reset();
  artistPath.reset();
  backgroundPath.reset();
  backgroundAnimPathList.clear();  // keeps its storage for the next fill
  backgroundAnimTime = 0;
  emblemPosition = namePosition = themePosition = engine::Vector2{};
}

void CardSmallView::Params::Dispose() {
  CardView::Params::Dispose();
  isEquip = isMaterial = isNew = isLock = false;
  // Cleared means dimmed and stencilled here: a caller wanting a bright card must set isGray to
  // false after GetParam.
  isStencil = isGray = true;
}

// ---- the base card

CardView::CardView(const CardView& other)
    : engine::ComponentOf<CardView, View>(other),
      photoTexture(other.photoTexture),
      photo(other.photo),
      tierTexture(other.tierTexture),
      tier(other.tier),
      starSprites(other.starSprites),
      starLevel(other.starLevel),
      numberLevel(other.numberLevel),
      effect(other.effect),
      reflection(other.reflection) {}

CardView::Params& CardView::GetParam() {
  Params& own = OwnParams();
  own.Dispose();
  return own;
}

void CardView::Refresh(const Params* p) {
  // After the copy the redraw reads the widget's own object, so the caller may drop `p` once
  // Refresh returns. With null the shared fields are cleared too, and IsMaterialCard then reads
  // false.
  if (p && p != &OwnParamsConst()) CopyIn(*p);
  if (!p) OwnParams().Dispose();
  OnRefresh(p ? &OwnParamsConst() : nullptr);
}

void CardView::Hide() {
  SetShown(photo, false);
  SetShown(tier, false);
  // keep_ is at its defaults outside a redraw, so all three level parts go off here; during one it
  // spares those about to be shown again.
  if (keep_.star < 0) SetActive(starLevel, false);
  if (!keep_.number) SetActive(numberLevel, false);
  if (!keep_.effect) SetActive(effect, false);
  useReflection_ = false;
  HideReflection();
}

CardView::LevelParts CardView::LevelPartsOf(const Params* p, bool lowQuality) const {
  LevelParts parts;
  if (!p || !p->photoPath || p->isMaterialCard) return parts;
  if (p->level > 0) {
    if (p->isRCard) {
      parts.number = static_cast<bool>(numberLevel);
    } else if (starLevel) {
      // With maxLevel 5, tier 2 at level 3 gives 3 + 2 x 5 - 1 = 12, the thirteenth sprite. An
      // index outside the list leaves the card without stars.
      const int32_t index = p->level + p->tier * p->maxLevel - 1;
      if (index >= 0 && static_cast<size_t>(index) < starSprites.size()) parts.star = index;
    }
  }
  parts.effect = p->isRCard && !lowQuality && effect;
  return parts;
}

void CardView::ShowReflection() {
  // Does nothing until a redraw has allowed the reflection; OnRefresh sets the flag but leaves the
  // start to the caller.
  if (!useReflection_ || !reflection) return;
  SetActive(reflection, true);
  reflection->Play();
}

void CardView::HideReflection() {
  if (!reflection) return;
  reflection->Stop();
  SetActive(reflection, false);
}

bool CardView::PhotoVisible() const { return Shown(photo); }
void CardView::SetPhotoVisible(bool on) { SetShown(photo, on); }
bool CardView::TierVisible() const { return Shown(tier); }
void CardView::SetTierVisible(bool on) { SetShown(tier, on); }
bool CardView::StarLevelVisible() const { return IsOn(starLevel); }
void CardView::SetStarLevelVisible(bool on) { SetActive(starLevel, on); }
bool CardView::NumberLevelVisible() const { return IsOn(numberLevel); }
void CardView::SetNumberLevelVisible(bool on) { SetActive(numberLevel, on); }
bool CardView::EffectVisible() const { return IsOn(effect); }
void CardView::SetEffectVisible(bool on) {
  SetActive(effect, on);
  if (on && effect) effect->Play();
}
bool CardView::ReflectionVisible() const { return IsOn(reflection); }

void CardView::Load(const engine::Ref<engine::RawImage>& image, std::shared_ptr<RawImageTextureTarget>& target,
                    const PathPtr& path, std::shared_ptr<engine::Texture> fallback, bool autoSize) {
  if (!image) return;
  // Made at the first load and reused by later ones for this image, until ClearPicture drops it.
  if (!target) target = std::make_shared<RawImageTextureTarget>(image.get());
  if (!image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
  URLsControl::SetCdnTexture(target, path.get(), std::move(fallback), {}, autoSize, true, {});
}

void CardView::SetPictureSize(const engine::Ref<engine::RawImage>& image, engine::Vector2 size) {
  if (engine::RectTransform* rt = image ? image->rectTransform() : nullptr) rt->SetSizeDelta(size);
}

void CardView::ClearPicture(const engine::Ref<engine::RawImage>& image,
                            std::shared_ptr<RawImageTextureTarget>& target) {
  if (image) image->SetTexture(nullptr);
  target.reset();
}

void CardView::OnRefresh(const Params* p) {
  // The level number, stars and sparkle this redraw shows stay on through
  // Hide: switching them off and on again would rerun their activation for
  // nothing on every redraw.
  const bool low = Setting::IsLowQuality();
  keep_ = LevelPartsOf(p, low);
  Hide();
  const LevelParts parts = keep_;
  // Reset at once, so that a Hide called outside a redraw again switches off all the level parts;
  // the rest of this method works from the copy.
  keep_ = LevelParts{};
  if (!p || !p->photoPath) {
    if (photo) {
      photo->SetTexture(photoTexture);
      SetShown(photo, true);
    }
    return;
  }
  Load(photo, photoTarget_, p->photoPath, photoTexture, false);
  if (p->tierPath) {
    Load(tier, tierTarget_, p->tierPath, nullptr, true);
  } else if (tier) {
    tier->SetTexture(tierTexture);
    // This branch bypasses the loader, so the frame is sized to its default texture by hand; with
    // no texture the old size stays.
    if (tierTexture) tier->rectTransform()->SetSizeDelta({static_cast<float>(tierTexture->width()),
                                                          static_cast<float>(tierTexture->height())});
    SetShown(tier, true);
  }
  // LevelPartsOf reports a number only when numberLevel is set, and a star only with starLevel set
  // and an index in range, so neither is tested again here.
  if (parts.number) {
    SetActive(numberLevel, true);
    numberLevel->Value(static_cast<uint32_t>(p->level));
  }
  if (parts.star >= 0) {
    starLevel->SetSprite(starSprites[static_cast<size_t>(parts.star)]);
    SetActive(starLevel, true);
  }
  if (parts.effect) SetEffectVisible(true);
  useReflection_ = p->useReflection && !low && !p->isMaterialCard;
  // A material card shows no frame.
  if (p->isMaterialCard) SetShown(tier, false);
}

void CardView::OnDestroy() {
  ClearPicture(photo, photoTarget_);
  ClearPicture(tier, tierTarget_);
  View::OnDestroy();
}

// ---- the large card

CardLargeView::CardLargeView(const CardLargeView& other)
    : engine::ComponentOf<CardLargeView, CardView>(other),
      selectEffect(other.selectEffect),
      halo(other.halo),
      emblem(other.emblem),
      themeName(other.themeName),
      artistName(other.artistName),
      background(other.background),
      backgroundAnim(other.backgroundAnim) {}

CardLargeView::Params& CardLargeView::GetParam() {
  large_.Dispose();
  return large_;
}

void CardLargeView::CopyIn(const CardView::Params& p) {
  if (const auto* large = dynamic_cast<const Params*>(&p)) {
    large_ = *large;
    return;
  }
  // Plain card parameters carry no large fields, so those are cleared first; otherwise the emblem
  // or background of the former card would remain.
  large_.Dispose();
  static_cast<CardView::Params&>(large_) = p;
}

void CardLargeView::Hide() {
  CardView::Hide();
  SetShown(emblem, false);
  SetShown(themeName, false);
  SetShown(artistName, false);
  SetShown(background, false);
  SetShown(backgroundAnim, false);
  // Stops StepBackground and drops the frames of the former card. The base redraw calls this
  // virtual Hide, so each refresh starts the animation anew.
  isBackgroundAnim_ = false;
  animTextures_.clear();
  animRequested_ = -1;
  animBefore_.reset();
}

void CardLargeView::OnRefresh(const CardView::Params* base) {
  // Has to come first: it runs Hide, which would switch off and reset what is set up below.
  CardView::OnRefresh(base);
  if (!base || !base->photoPath) return;
  const Params& p = large_;
  Load(emblem, emblemTarget_, p.emblemPath, nullptr, true);
  Load(themeName, themeTarget_, p.themePath, nullptr, true);
  Load(artistName, artistTarget_, p.artistPath, nullptr, true);
  Load(background, backgroundTarget_, p.backgroundPath, nullptr, true);
  if (!p.backgroundAnimPathList.empty() && backgroundAnim) {
    animPrevIndex_ = animCurrentIndex_ = 0;
    animCurrentTime_ = 0;
    isBackgroundAnim_ = true;
    animTextures_.assign(p.backgroundAnimPathList.size(), nullptr);
    animRequested_ = 0;
    // Taken before the load, which may replace the texture: a later texture that differs from this
    // one tells ShowBackgroundFrame that frame 0 has arrived.
    animBefore_ = backgroundAnim->texture();
    // Frame 0 at once, so that a reused cell never shows the frame it showed
    // before until the first step.
    Load(backgroundAnim, animTarget_, p.backgroundAnimPathList[0], nullptr, true);
  }
  struct Placed {
    const engine::Ref<engine::RawImage>& image;
    engine::Vector2& defaultAt;
    engine::Vector2 offset;
  };
  for (const Placed& part : {Placed{emblem, defaultEmblemPosition_, p.emblemPosition},
                             Placed{artistName, defaultNamePosition_, p.namePosition},
                             Placed{themeName, defaultThemePosition_, p.themePosition}}) {
    if (!part.image) continue;
    if (part.defaultAt.x == 0 && part.defaultAt.y == 0) part.defaultAt = AnchoredPosition(part.image);
    // The offset goes on the stored default, not on the current position: a default of (10, 20)
    // with offset (5, 0) gives (15, 20) at each redraw.
    SetAnchoredPosition(part.image, {part.defaultAt.x + part.offset.x, part.defaultAt.y + part.offset.y});
  }
  if (p.isMaterialCard) {
    SetStarLevelVisible(false);
    SetShown(emblem, false);
    SetShown(themeName, false);
    SetShown(artistName, false);
  }
  // Not reached without a photo path, so the default picture keeps the size the photo had before.
  SetPictureSize(photo, p.isMaterialCard ? MaterialSize : BasicSize);
}

void CardLargeView::StepBackground(double deltaTime) {
  if (!isBackgroundAnim_) return;
  const int32_t count = static_cast<int32_t>(large_.backgroundAnimPathList.size());
  // Guards the division below, and also holds the animation still after GetParam has emptied the
  // list and before the next fill.
  if (count == 0 || large_.backgroundAnimTime <= 0) return;
  // A time of 2 over 4 frames gives 0.5 per frame. A step of 1.2 moves on one frame and carries
  // 0.7 over, so the next call moves on again: a long step is caught up one frame per call.
  const double interval = large_.backgroundAnimTime / count;
  animCurrentTime_ += deltaTime;
  if (animCurrentTime_ < interval) return;
  ++animCurrentIndex_;
  animCurrentTime_ -= interval;
  animCurrentIndex_ %= count;
  // With a single frame the index wraps back to 0 at once, so nothing is swapped or loaded.
  if (animCurrentIndex_ == animPrevIndex_) return;
  animPrevIndex_ = animCurrentIndex_;
  ShowBackgroundFrame(animCurrentIndex_);
}

void CardLargeView::ShowBackgroundFrame(int32_t index) {
  if (!backgroundAnim) return;
  const size_t count = animTextures_.size();
  // Keep the picture of the frame asked for last, once it has arrived.
  const auto& shown = backgroundAnim->texture();
  // Say frame 0 was asked for while picture A was shown. If the next step finds B, B goes into
  // slot 0, frame 1 is asked for and B becomes animBefore_. If A is still there, slot 0 stays
  // empty and frame 0 is asked for again on the next turn.
  if (animRequested_ >= 0 && static_cast<size_t>(animRequested_) < count && shown && shown != animBefore_)
    animTextures_[static_cast<size_t>(animRequested_)] = shown;
  // Cleared before a stored frame is shown, or the next step would file that frame's picture under
  // the slot asked for earlier.
  animRequested_ = -1;
  const size_t at = static_cast<size_t>(index);
  if (at < count && animTextures_[at]) {
    backgroundAnim->SetTexture(animTextures_[at]);
    return;
  }
  if (!animTarget_) animTarget_ = std::make_shared<RawImageTextureTarget>(backgroundAnim.get());
  animRequested_ = index;
  animBefore_ = shown;
  URLsControl::SetCdnTexture(animTarget_, large_.backgroundAnimPathList[at].get(), nullptr, {}, true, false, {});
}

void CardLargeView::Update() { StepBackground(engine::Time::unscaledDeltaTime()); }

engine::GameObject* CardLargeView::Particle() const {
  if (!selectEffect) return nullptr;
  engine::Transform* child = selectEffect->transform()->Find(kParticle);
  return child ? child->gameObject() : nullptr;
}

void CardLargeView::ShowSelectEffect() {
  // Needs a Refresh before it, as the clip follows the tier kept in the parameters. The particle
  // goes off first because an earlier tier 4 card may have left it on. Without selectEffect the
  // halo does not start either.
  if (!selectEffect) return;
  engine::GameObject* effectObject = selectEffect->gameObject();
  effectObject->SetActive(true);
  engine::GameObject* particle = Particle();
  if (particle) particle->SetActive(false);
  switch (OwnParamsConst().tier) {
    case 2: selectEffect->Play(kEffectA); break;
    case 3: selectEffect->Play(kEffectS); break;
    case 4:
      selectEffect->Play(kEffectR);
      if (particle) particle->SetActive(true);
      break;
    default:
      selectEffect->Stop();
      effectObject->SetActive(false);
      break;
  }
  if (halo) {
    halo->gameObject()->SetActive(true);
    halo->Play();
  }
}

void CardLargeView::HideSelectEffect() {
  if (!selectEffect) return;
  if (engine::GameObject* particle = Particle()) particle->SetActive(false);
  selectEffect->Stop();
  selectEffect->gameObject()->SetActive(false);
}

bool CardLargeView::EmblemVisible() const { return Shown(emblem); }
void CardLargeView::SetEmblemVisible(bool on) { SetShown(emblem, on); }
bool CardLargeView::ThemeNameVisible() const { return Shown(themeName); }
void CardLargeView::SetThemeNameVisible(bool on) { SetShown(themeName, on); }
bool CardLargeView::ArtistNameVisible() const { return Shown(artistName); }
void CardLargeView::SetArtistNameVisible(bool on) { SetShown(artistName, on); }
bool CardLargeView::BackgroundVisible() const { return Shown(background); }
void CardLargeView::SetBackgroundVisible(bool on) { SetShown(background, on); }
bool CardLargeView::BackgroundAnimVisible() const { return Shown(backgroundAnim); }
void CardLargeView::SetBackgroundAnimVisible(bool on) { SetShown(backgroundAnim, on); }

void CardLargeView::OnDestroy() {
  ClearPicture(emblem, emblemTarget_);
  ClearPicture(themeName, themeTarget_);
  ClearPicture(artistName, artistTarget_);
  ClearPicture(background, backgroundTarget_);
  ClearPicture(backgroundAnim, animTarget_);
  animTextures_.clear();
  animBefore_.reset();
  CardView::OnDestroy();
}

// ---- the small card

CardSmallView::CardSmallView(const CardSmallView& other)
    : engine::ComponentOf<CardSmallView, CardView>(other),
      markSprites(other.markSprites),
      mark(other.mark),
      ImageEfftect(other.ImageEfftect),
      materialAdd(other.materialAdd),
      materialAddStencil(other.materialAddStencil),
      materialGray(other.materialGray),
      materialGrayStencil(other.materialGrayStencil) {}

CardSmallView::Params& CardSmallView::GetParam() {
  small_.Dispose();
  return small_;
}

void CardSmallView::CopyIn(const CardView::Params& p) {
  if (const auto* small = dynamic_cast<const Params*>(&p)) {
    small_ = *small;
    return;
  }
  // Dispose leaves isGray and isStencil true, so a small card refreshed with plain card parameters
  // is drawn dimmed.
  small_.Dispose();
  static_cast<CardView::Params&>(small_) = p;
}

void CardSmallView::OnRefresh(const CardView::Params* base) {
  CardView::OnRefresh(base);
  // Only null stops here: a card without a photo path still gets the dimming and size below on its
  // default picture.
  if (!base) return;
  const Params& p = small_;
  if (photo) {
    photo->SetMaterial(p.isGray ? (p.isStencil ? materialGrayStencil : materialGray) : nullptr);
    photo->SetColor(p.isGray ? engine::Color(1, 1, 1, 0.5f) : engine::Color::white());
  }
  if (ImageEfftect) ImageEfftect->SetMaterial(p.isStencil ? materialAddStencil : materialAdd);
  SetPictureSize(photo, p.isMaterialCard ? MaterialSize : BasicSize);
}

int32_t CardSmallView::MarkOf(const Params& p) {
  // The first flag that matches wins, and the order of the tests, not of the enum, ranks them:
  // isLock and isMaterial both set give Lock, 3. The result doubles as the index into markSprites.
  if (p.isEquip) return Equip;
  if (p.isLock) return Lock;
  if (p.isMaterial) return Material;
  if (p.isNew) return New;
  return -1;
}

void CardSmallView::RefreshWithMark(const Params* p) {
  if (!p) return;
  Refresh(p);
  // The mark is switched only when it changes: a redraw keeping it on never
  // reruns its activation.
  const int32_t which = MarkOf(small_);
  // A mark without a sprite is hidden. Hide does not touch the mark, so a plain Refresh leaves the
  // one from the last call.
  if (which < 0 || !mark || static_cast<size_t>(which) >= markSprites.size()) {
    SetActive(mark, false);
    return;
  }
  mark->SetSprite(markSprites[static_cast<size_t>(which)]);
  SetActive(mark, true);
}

bool CardSmallView::MarkVisible() const { return IsOn(mark); }
void CardSmallView::SetMarkVisible(bool on) { SetActive(mark, on); }

void CardSmallView::OnDestroy() {
  // This image has no loader target in this class, so its texture is let go directly, before the
  // base clears the photo and frame.
  if (ImageEfftect) ImageEfftect->SetTexture(nullptr);
  CardView::OnDestroy();
}

}  // namespace gn
