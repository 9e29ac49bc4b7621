#pragma once
// The league class badge: the class's trophy (one sprite per class index),
// the light behind the trophy, the class name and the group emblem beside it.
// Also the nova league's rank text. The lobby's panel and the league popups
// use them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class RawImage;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class LeagueClassView : public engine::ComponentOf<LeagueClassView, View> {
 public:
  // The emblem is drawn facing right.
  static constexpr int32_t kEmblemDirectionRight = 6;

  // Shows trophy `value` at its native size; nothing without a trophy image
  // and its sprites, or for an index outside them.
  void SetIndex(int32_t value);
  int32_t Index() const { return index_; }
  void SetUseLight(bool on);
  bool UseLight() const;
  // Loads the group emblem's picture into the emblem's box, only on an
  // active view with an emblem, and only for a new path.
  void RefreshEmblem(const std::shared_ptr<WWWFile::DownloadPath>& path);
  const std::string& EmblemPath() const { return pathEmblem_; }
  // How often the emblem was asked to load (a new path on an active view).
  int32_t EmblemLoads() const { return emblemLoads_; }
  void SetEmblemNativeSize();
  void ResetLeaguePosition(bool /*isArena*/) {}
  void SetClassName(const std::string& text);

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(trophy, emblem, light, className); }

  std::vector<std::shared_ptr<engine::Sprite>> trophySprits;
  engine::Ref<engine::Image> trophy;
  engine::Ref<engine::RawImage> emblem;
  engine::Ref<engine::GameObject> light;
  engine::Ref<engine::Text> className;

 private:
  int32_t index_ = -1;
  std::string pathEmblem_;
  int32_t emblemLoads_ = 0;
  std::shared_ptr<RawImageTextureTarget> emblemTarget_;
};

class LeagueNovaClassView : public engine::ComponentOf<LeagueNovaClassView, View> {
 public:
  void VisitRefs(engine::RefVisitor& v) override { v(ranking); }
  engine::Ref<engine::Text> ranking;
};

// The fifteen trophy sprites (a colour per tier, brighter by step) and the
// five light sprites, made once.
const std::vector<std::shared_ptr<engine::Sprite>>& LeagueTrophySprites();
const std::vector<std::shared_ptr<engine::Sprite>>& LeagueLightSprites();

}  // namespace gn
