#pragma once
// The small widgets put on a group or an artist: `Emblem` (a group's emblem
// picture, placed by one of nine points) and `EachArtist` (an artist's name,
// position, debut date, ticket count and name picture).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {

class Emblem : public engine::ComponentOf<Emblem, View> {
 public:
  // The point used as the picture's pivot and both anchors.
  enum class DIRECTION : int32_t {
    Center = 0, LeftTop = 1, Left = 2, LeftBottom = 3, Bottom = 4, RightBottom = 5, Right = 6, RightTop = 7, Top = 8
  };
  static engine::Vector2 PointOf(DIRECTION direction);

  Emblem() = default;
  Emblem(const Emblem& other) : engine::ComponentOf<Emblem, View>(other), emblem(other.emblem),
                                emblemTexture(other.emblemTexture), direction(other.direction) {}

  // With a path the CDN picture (the default one when it cannot be loaded),
  // sized to it; without one the default picture at its own size.
  void UpdateEmblem(const WWWFile::DownloadPath* path, DIRECTION where = DIRECTION::Center);
  void SetNativeEmblem();
  void SetPivotAndAnchors(DIRECTION where);

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(emblem); }

  engine::Ref<engine::RawImage> emblem;
  std::shared_ptr<engine::Texture> emblemTexture;
  DIRECTION direction = DIRECTION::Center;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
};

class EachArtist : public engine::ComponentOf<EachArtist, View> {
 public:
  enum class PositionType : int32_t { Vocal = 0, Dance = 1, Rhythm = 2 };
  static const char* PositionName(PositionType type);

  EachArtist() = default;
  EachArtist(const EachArtist& other)
      : engine::ComponentOf<EachArtist, View>(other), artistName(other.artistName), posName(other.posName),
        groupDate(other.groupDate), ticketCount(other.ticketCount), nameImage(other.nameImage) {}

  void UpdateArtistName(const std::string& name);
  // The position's word beside the name, moved one frame later to the
  // name's x + its width + 8; without a position the word is emptied.
  void UpdateArtistName(const std::string& name, std::optional<PositionType> positionType);
  // The name picture from the CDN, sized to it.
  void UpdateArtistName(const WWWFile::DownloadPath* path);
  void UpdateGroupDate(const std::string& date);
  void UpdateTicketCount(const std::string& ticketCount);

  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(artistName, posName, groupDate, ticketCount, nameImage); }

  engine::Ref<engine::Text> artistName, posName, groupDate, ticketCount;
  engine::Ref<engine::RawImage> nameImage;

 private:
  bool movePosition_ = false;
  std::shared_ptr<RawImageTextureTarget> nameTarget_;
};

}  // namespace gn
