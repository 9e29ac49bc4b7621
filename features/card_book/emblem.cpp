/*
 * Fills the emblem and artist widgets, whose parts may each be absent, so setters check a
 * reference before using it. A picture comes either from the CDN, through a texture target the
 * widget makes once and keeps, or from the default texture set directly on the image. The position
 * word is placed in two steps: the setter raises `movePosition_`, and a later `Update` does the
 * move from the measured name width. Destroying a widget clears its picture before the target is
 * dropped.
 */
#include "features/card_book/emblem.h"

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"

namespace gn {

// Fractions of a rectangle, x from left to right and y from bottom to top: RightTop gives (1, 1),
// Bottom (0.5, 0).
engine::Vector2 Emblem::PointOf(DIRECTION direction) {
  switch (direction) {
    case DIRECTION::LeftTop: return {0, 1};
    case DIRECTION::Left: return {0, 0.5f};
    case DIRECTION::LeftBottom: return {0, 0};
    case DIRECTION::Bottom: return {0.5f, 0};
    case DIRECTION::RightBottom: return {1, 0};
    case DIRECTION::Right: return {1, 0.5f};
    case DIRECTION::RightTop: return {1, 1};
    case DIRECTION::Top: return {0.5f, 1};
    case DIRECTION::Center:
    // A value outside the enum is placed like Center.
    default: return {0.5f, 0.5f};
  }
}

void Emblem::UpdateEmblem(const WWWFile::DownloadPath* path, DIRECTION where) {
  if (emblem) {
    if (path) {
      if (!target_) target_ = std::make_shared<RawImageTextureTarget>(emblem.get());
      URLsControl::SetCdnTexture(target_, const_cast<WWWFile::DownloadPath*>(path), emblemTexture, {}, true, true, {});
    } else {
      // The texture goes in first: `SetNativeEmblem` takes the size from the image's texture and
      // returns early when there is none.
      emblem->SetTexture(emblemTexture);
      emblem->SetEnabled(true);
      SetNativeEmblem();
    }
  }
  SetPivotAndAnchors(where);
}

void Emblem::SetNativeEmblem() {
  if (!emblem || !emblem->texture()) return;
  const auto& t = emblem->texture();
  emblem->rectTransform()->SetSizeDelta({static_cast<float>(t->width()), static_cast<float>(t->height())});
}

void Emblem::SetPivotAndAnchors(DIRECTION where) {
  // Kept before the null check, so `direction` holds the last request even when there is no image
  // to place.
  direction = where;
  if (!emblem) return;
  const engine::Vector2 point = PointOf(where);
  engine::RectTransform* rt = emblem->rectTransform();
  rt->SetPivot(point);
  rt->SetAnchorMin(point);
  rt->SetAnchorMax(point);
}

void Emblem::OnDestroy() {
  if (emblem) emblem->SetTexture(nullptr);
  target_.reset();
  View::OnDestroy();
}

const char* EachArtist::PositionName(PositionType type) {
  switch (type) {
    case PositionType::Vocal: return "Vocal";
    case PositionType::Dance: return "Dance";
    case PositionType::Rhythm: return "Rhythm";
  }
  return "";
}

void EachArtist::UpdateArtistName(const std::string& name) {
  if (artistName) artistName->SetText(name);
}

void EachArtist::UpdateArtistName(const std::string& name, std::optional<PositionType> positionType) {
  UpdateArtistName(name);
  if (positionType && artistName && posName) {
    posName->SetText(PositionName(*positionType));
    movePosition_ = true;
    return;
  }
  // Drops a move still pending from an earlier call, so an emptied word is not shifted.
  movePosition_ = false;
  if (posName) posName->SetText("");
}

void EachArtist::UpdateArtistName(const WWWFile::DownloadPath* path) {
  if (!nameImage || !path) return;
  if (!nameTarget_) nameTarget_ = std::make_shared<RawImageTextureTarget>(nameImage.get());
  URLsControl::SetCdnTexture(nameTarget_, const_cast<WWWFile::DownloadPath*>(path), nullptr, {}, true, true, {});
}

void EachArtist::UpdateGroupDate(const std::string& date) {
  if (groupDate) groupDate->SetText(date);
}

void EachArtist::UpdateTicketCount(const std::string& count) {
  if (ticketCount) ticketCount->SetText(count);
}

// The name's width is known once the name has been laid out: the position
// moves one frame after the name changed.
void EachArtist::Update() {
  if (!movePosition_) return;
  // Cleared before the null check, so each request is tried once and not again every frame.
  movePosition_ = false;
  if (!artistName || !posName) return;
  engine::RectTransform* name = artistName->rectTransform();
  engine::RectTransform* pos = posName->rectTransform();
  // Only x changes: a name at x -40 and 60 wide puts the word at -40 + 60 + 8 = 28, while y keeps
  // its layout value.
  pos->SetAnchoredPosition({name->anchoredPosition().x + artistName->preferredWidth() + 8, pos->anchoredPosition().y});
}

void EachArtist::OnDestroy() {
  if (nameImage) nameImage->SetTexture(nullptr);
  nameTarget_.reset();
  View::OnDestroy();
}

}  // namespace gn
