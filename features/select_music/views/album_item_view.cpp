/*
 * Draws album tiles from a record that the caller borrows with GetParam, fills and passes to
 * Refresh. RefreshAlbum handles the cover, colours and names shared by the ordinary and league
 * tiles, and each Refresh then adds its own stars, or score and bonus tag. The lock tile stands
 * apart and draws only a day and its bonus. GetAlbumItemViewData fills an ordinary tile's record
 * from a song and the selected difficulty.
 */
#include "features/select_music/views/album_item_view.h"

#include <cstdlib>

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

void SetActive(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}
// For components: switches the whole object the part sits on. Holders of a Ref to a GameObject
// pass its raw pointer to the overload above.
template <class C>
void SetActive(const engine::Ref<C>& part, bool on) {
  if (part) SetActive(part->gameObject(), on);
}
void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}

// "#RRGGBB" or "#RRGGBBAA" (the "#" optional); anything else is clear black.
engine::Color ParseColor(const std::string& text) {
  std::string_view hex(text);
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return {0, 0, 0, 0};
  // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" becomes {1, 0.502, 0, 1}.
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    char digits[3] = {hex[2 * i], hex[2 * i + 1], 0};
    char* end = nullptr;
    const long v = std::strtol(digits, &end, 16);
    // A pair such as "1G" ends the parse after one digit; the whole colour is then dropped, not
    // just that channel.
    if (end != digits + 2) return {0, 0, 0, 0};
    channel[i] = static_cast<float>(v) / 255.0f;
  }
  return {channel[0], channel[1], channel[2], channel[3]};
}

// The tag of a day slot: hidden with its animation stopped below 1 %.
void ShowTag(int32_t value, int32_t slot, const engine::Ref<engine::GameObject>& tagObject,
             const engine::Ref<engine::Image>& tagImage, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
             const engine::Ref<engine::Text>& text) {
  // The text is written even when the tag is hidden. The animations are left to the callers, which
  // stop them for a value below 1.
  SetText(text, AlbumBonusText(value));
  SetActive(tagObject.get(), value >= 1);
  if (value >= 1 && tagImage && slot >= 0 && static_cast<size_t>(slot) < sprites.size())
    tagImage->SetSprite(sprites[static_cast<size_t>(slot)]);
}

void Restart(const engine::Ref<engine::Animation>& anim) {
  if (!anim) return;
  anim->Rewind();
  anim->Play();
}

}  // namespace

std::string AlbumBonusText(int32_t addScore) { return Format("+{0}<size=14><b> %</b></size>", addScore); }

// ---- the common tile

float AlbumTileBase::AlbumAlpha() const { return album ? album->color().a : 1.0f; }

void AlbumTileBase::SetAlbumAlpha(float alpha) {
  if (!album) return;
  engine::Color c = album->color();
  c.a = alpha;
  album->SetColor(c);
}

bool AlbumTileBase::IsDone() const {
  // IsAlive must come first, because gameObject() is only asked of a living tile. A hidden tile
  // counts as done, so a waiter is not held up by it.
  if (!IsAlive() || !gameObject()->activeInHierarchy()) return true;
  return album && album->enabled();
}

void AlbumTileBase::RefreshAlbum(const Params& p) {
  if (album) {
    // Made on the first draw and reused for later ones, so a redraw allocates no new target.
    if (!albumTarget_) albumTarget_ = std::make_shared<RawImageTextureTarget>(album.get());
    URLsControl::SetCdnTexture(albumTarget_, p.albumPath.get(), nullptr, {}, false, true, {});
  }
  if (fill) fill->SetColor(p.bgColor);
  SetText(musicName, p.musicName);
  SetText(groupName, p.groupName);
  if (musicName) musicName->SetColor(p.fontColor);
  if (groupName) groupName->SetColor(p.fontColor);
}

void AlbumTileBase::OnDestroy() {
  if (album) album->SetTexture(nullptr);
  albumTarget_.reset();
  View::OnDestroy();
}

// ---- the ordinary tile

AlbumItemView::Params& AlbumItemView::GetParam() {
  // The same object is emptied on each call, so a reference kept from an earlier call sees its
  // values vanish.
  param_.Dispose();
  return param_;
}

void AlbumItemView::Refresh(const Params& p, bool isHideStars) {
  RefreshAlbum(p);
  if (!starBase) return;
  SetActive(starBase.get(), !isHideStars);
  // Stars left by the song drawn before are hidden first, since an uncleared song never reaches
  // UpdateStar.
  HideStars();
  if (!isHideStars && p.isCleared) UpdateStar(p.starCount, p.difficult);
}

void AlbumItemView::UpdateStar(int32_t starCount, int32_t difficult) {
  const bool hasSprite = difficult >= 0 && static_cast<size_t>(difficult) < starSprites.size();
  for (size_t i = 0; i < stars.size(); ++i) {
    SetActive(stars[i], false);
    // A count of 2 lights indices 0 and 1; a count above the number of images lights them all.
    if (static_cast<int32_t>(i) >= starCount || !stars[i]) continue;
    if (hasSprite) stars[i]->SetSprite(starSprites[static_cast<size_t>(difficult)]);
    SetActive(stars[i], true);
  }
}

void AlbumItemView::HideStars() {
  for (const auto& star : stars) SetActive(star, false);
}

// ---- the nova league tile

AlbumNovaItemView::Params& AlbumNovaItemView::GetParam() {
  param_.Dispose();
  return param_;
}

void AlbumNovaItemView::Refresh(const Params& p, bool) {
  RefreshAlbum(p);
  SetText(score, Ext::String::StringExtension::ToCommaSeparatedStringL(p.score, 3));
  if (!tagObject) return;
  ShowTag(p.addScore, p.index, tagObject, tagImage, tagSprites, addScore);
  if (p.addScore < 1) {
    if (tagAnimation) tagAnimation->Stop();
  } else {
    Restart(tagAnimation);
  }
}

// ---- the lock tile

void AlbumLockView::Refresh(const Params& p) {
  // Keeps day - 1 within 0 to 6 for the picture lookups below.
  if (p.day < 1 || p.day > 7) return;
  SetText(dayText, Format("{0}DAY", p.day));
  if (circleImage && static_cast<size_t>(p.day - 1) < circleSprites.size())
    circleImage->SetSprite(circleSprites[static_cast<size_t>(p.day - 1)]);
  ShowTag(p.addScore, p.day - 1, tagObject, tagImage, tagSprites, addScore);
  if (p.addScore < 1) {
    if (lightAnimation) lightAnimation->Stop();
    if (tagAnimation) tagAnimation->Stop();
    return;
  }
  if (p.day < 6) return;
  // Only days 6 and 7 get here, and only with a bonus of at least 1; each has its own light clip.
  if (lightAnimation) lightAnimation->Play(p.day == 6 ? "add_score1" : "add_score2");
  Restart(tagAnimation);
}

// ---- the record of a song

AlbumItemView::Params& GetAlbumItemViewData(const MusicControl::Data& song, AlbumItemView::Params& shared) {
  shared.albumPath = song.AlbumImagePath();
  shared.bgColor = ParseColor(song.model().albumBgColor);
  shared.fontColor = ParseColor(song.model().albumFontColor);
  shared.musicName = song.MusicName();
  shared.groupName = song.DisplayGroupName();
  // Set before the two lookups below, which read it. Each field of the record is overwritten here,
  // so it need not be cleared beforehand.
  shared.difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  shared.starCount = GameControl::GetMusicStarCount(song.Code(), shared.difficult);
  shared.isCleared = GameControl::IsCleared(&song, shared.difficult);
  return shared;
}

}  // namespace gn
