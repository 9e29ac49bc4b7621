#include "features/store/catalogue/currency_sprites.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/texture.h"

namespace gn {
namespace {

constexpr int kSize = 32;
using Paint = std::function<bool(float x, float y)>;  // x, y from the centre, y up

// A picture of one colour where `shape` holds, a second colour where
// `detail` holds, transparent elsewhere.
std::shared_ptr<engine::Sprite> Draw(const std::string& name, engine::Color32 colour, const Paint& shape,
                                     engine::Color32 detailColour, const Paint& detail) {
  std::vector<engine::Color32> pixels(static_cast<size_t>(kSize * kSize), engine::Color32(0, 0, 0, 0));
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      const float x = static_cast<float>(column) + 0.5f - kSize / 2.0f;
      const float y = static_cast<float>(row) + 0.5f - kSize / 2.0f;
      auto& pixel = pixels[static_cast<size_t>(row * kSize + column)];
      if (detail && detail(x, y)) pixel = detailColour;
      else if (shape(x, y)) pixel = colour;
    }
  auto texture = std::make_shared<engine::Texture>(kSize, kSize, pixels);
  auto sprite = engine::Sprite::Create(std::move(texture), engine::Rect(0, 0, kSize, kSize));
  sprite->SetName(name);
  return sprite;
}

bool Disc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

}  // namespace

const std::vector<std::shared_ptr<engine::Sprite>>& CurrencySprites() {
  static const std::vector<std::shared_ptr<engine::Sprite>> sprites = [] {
    const engine::Color32 white(255, 255, 255, 255);
    std::vector<std::shared_ptr<engine::Sprite>> set;
    // Diamond: a cyan gem, its upper half lighter.
    set.push_back(Draw(
        "cash_diamond", engine::Color32(40, 170, 235, 255),
        [](float x, float y) { return std::fabs(x) * 1.1f + std::fabs(y) <= 14; }, engine::Color32(150, 225, 255, 255),
        [](float x, float y) { return y > 2 && std::fabs(x) * 1.1f + std::fabs(y) <= 11; }));
    // Rhythm point: a pink disc with a white note.
    set.push_back(Draw(
        "cash_rhythm_point", engine::Color32(235, 70, 150, 255), [](float x, float y) { return Disc(x, y, 0, 0, 14); },
        white,
        [](float x, float y) {
          return Disc(x, y, -3, -6, 4.5f) || (x >= 0.5f && x <= 3 && y >= -6 && y <= 8) || (x >= 0.5f && x <= 7 && y >= 5 && y <= 8);
        }));
    // Headphone: a green band over two ear cups.
    set.push_back(Draw(
        "cash_headphone", engine::Color32(60, 190, 90, 255),
        [](float x, float y) {
          const float d = std::sqrt(x * x + (y + 2) * (y + 2));
          return (y >= -2 && d >= 10 && d <= 14) || (std::fabs(x) >= 8 && std::fabs(x) <= 14 && y <= 0 && y >= -12);
        },
        engine::Color32(0, 0, 0, 0), {}));
    // Vintre coin: a gold coin with a darker ring.
    set.push_back(Draw(
        "cash_vintre_coin", engine::Color32(245, 195, 40, 255), [](float x, float y) { return Disc(x, y, 0, 0, 14); },
        engine::Color32(190, 130, 20, 255),
        [](float x, float y) { return Disc(x, y, 0, 0, 10) && !Disc(x, y, 0, 0, 8); }));
    // Arena coin: a silver coin with a darker ring.
    set.push_back(Draw(
        "cash_arena_coin", engine::Color32(200, 205, 215, 255), [](float x, float y) { return Disc(x, y, 0, 0, 14); },
        engine::Color32(120, 125, 140, 255),
        [](float x, float y) { return Disc(x, y, 0, 0, 10) && !Disc(x, y, 0, 0, 8); }));
    // Mic: a grey head on a stick.
    set.push_back(Draw(
        "cash_mic", engine::Color32(150, 150, 160, 255),
        [](float x, float y) { return Disc(x, y, 0, 6, 8) || (std::fabs(x) <= 2 && y >= -14 && y <= 0); },
        engine::Color32(0, 0, 0, 0), {}));
    return set;
  }();
  return sprites;
}

std::shared_ptr<engine::Sprite> CurrencySprite(PaymentCategoryControl::PaymentCash::TYPE type) {
  const auto index = static_cast<size_t>(type);
  const auto& set = CurrencySprites();
  return index < set.size() ? set[index] : nullptr;
}

}  // namespace gn
