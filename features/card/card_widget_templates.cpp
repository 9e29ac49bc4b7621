/*
 * Builds the card widgets in code as trees of UI objects and registers one builder per name, so
 * that they load like prefabs. Each builder places the root, adds the view component to it, then
 * makes the child parts and keeps in the view's fields those it must drive later. Both card sizes
 * share BuildCardParts, and pips, marks, digits and default pictures are painted into textures
 * pixel by pixel. Siblings draw in the order they are made, so moving a call changes which part
 * covers which.
 */
#include "features/card/card_widget_templates.h"

#include <array>
#include <string>
#include <vector>

#include "app/ui/gauge_frame.h"
#include "app/ui/kit/canvas/number_box.h"
#include "app/ui/kit/canvas/sprites_component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_stat_info_view.h"
#include "features/card/card_view.h"

namespace gn {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;
using N = CardWidgetTemplateNames;

// 3 x 5 dots per glyph, rows top to bottom, bit 2 the left column.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{{7, 5, 5, 5, 7},
                                                              {2, 6, 2, 2, 7},
                                                              {7, 1, 7, 4, 7},
                                                              {7, 1, 7, 1, 7},
                                                              {5, 5, 7, 1, 1},
                                                              {7, 4, 7, 1, 7},
                                                              {7, 4, 7, 5, 7},
                                                              {7, 1, 1, 1, 1},
                                                              {7, 5, 7, 5, 7},
                                                              {7, 5, 7, 1, 7}}};
// The marks' letters: E(quipped), M(aterial), N(ew), L(ocked).
constexpr std::array<std::array<uint8_t, 5>, 4> kMarkLetters = {
    {{7, 4, 6, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {4, 4, 4, 4, 7}}};

// Grade colours C, B, A, S, R.
const std::array<Color32, 5> kGradeColors = {Color32{150, 150, 150, 255}, Color32{70, 150, 230, 255},
                                             Color32{230, 70, 90, 255}, Color32{240, 190, 40, 255},
                                             Color32{200, 90, 240, 255}};
// Paired by index with kMarkLetters: MarkSprites loops over this array and reads the letter at the
// same index, so a fifth colour needs a fifth letter.
const std::array<Color32, 4> kMarkColors = {Color32{40, 160, 80, 255}, Color32{220, 120, 30, 255},
                                            Color32{220, 40, 60, 255}, Color32{90, 90, 110, 255}};

// Paints a glyph as scale x scale blocks, with x0 and y0 its top left corner measured from the top
// of the picture. Clear dots leave the pixels under them as they were, so a glyph can go over a
// filled background.
void DrawGlyph(std::vector<Color32>& px, int width, int height, int x0, int y0, const std::array<uint8_t, 5>& glyph,
               int scale, Color32 color) {
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) {
      // 4 >> col gives 4, 2, 1 for the columns from left to right. A row value of 6 is binary 110
      // and so sets the left and middle dots.
      if (!(glyph[static_cast<size_t>(row)] & (4 >> col))) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          const int x = x0 + col * scale + dx;
          // Textures run bottom to top: the glyph's first row is the top.
          const int y = height - 1 - (y0 + row * scale + dy);
          // Dots outside the picture are dropped. In a picture 22 high with y0 = 1, the first dot
          // row starts at y = 22 - 1 - 1 = 20, one below the top line.
          if (x >= 0 && x < width && y >= 0 && y < height) px[static_cast<size_t>(y * width + x)] = color;
        }
    }
}

// The default picture: a grey card with a darker inner panel.
std::shared_ptr<engine::Texture> PhotoDefault(int w, int h) {
  std::vector<Color32> px(static_cast<size_t>(w * h), Color32{90, 92, 104, 255});
  for (int y = h / 6; y < h - h / 6; ++y)
    for (int x = w / 6; x < w - w / 6; ++x) px[static_cast<size_t>(y * w + x)] = Color32{60, 62, 72, 255};
  return std::make_shared<engine::Texture>(w, h, px);
}

// The default frame: a thin light border with a clear centre.
std::shared_ptr<engine::Texture> FrameDefault(int w, int h) {
  std::vector<Color32> px(static_cast<size_t>(w * h), Color32{0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) px[static_cast<size_t>(y * w + x)] = Color32{200, 200, 210, 255};
  return std::make_shared<engine::Texture>(w, h, px);
}

// The 20 level pictures: per grade C to S, 1 to 5 pips in the grade colour.
std::vector<std::shared_ptr<engine::Sprite>> StarSprites(int pip) {
  // Room for five pips and their gaps. With pip = 14 the step is 14 + 14 / 5 = 16, so the picture
  // is 84 wide and the fifth pip paints x 65 to 76.
  const int w = pip * 6, h = pip;
  std::vector<std::shared_ptr<engine::Sprite>> out;
  // Grades 0 to 3 only; R has no pips here. The sprite for a grade and level sits at grade * 5 +
  // level - 1, so grade 3 at level 4 is entry 18.
  for (int grade = 0; grade < 4; ++grade)
    for (int level = 1; level <= 5; ++level) {
      std::vector<Color32> px(static_cast<size_t>(w * h), Color32{0, 0, 0, 0});
      for (int i = 0; i < level; ++i)
        for (int y = 1; y < h - 1; ++y)
          for (int x = i * (pip + pip / 5) + 1; x < i * (pip + pip / 5) + pip - 1 && x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = kGradeColors[static_cast<size_t>(grade)];
      auto texture = std::make_shared<engine::Texture>(w, h, px);
      out.push_back(engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}));
    }
  return out;
}

std::vector<std::shared_ptr<engine::Sprite>> MarkSprites() {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  for (size_t i = 0; i < kMarkColors.size(); ++i) {
    const int w = 22, h = 22;
    std::vector<Color32> px(static_cast<size_t>(w * h), kMarkColors[i]);
    // The letter is 3 * 4 = 12 wide and 5 * 4 = 20 high, so the offsets 5 and 1 centre it in the
    // 22 x 22 square. Another scale needs new offsets.
    DrawGlyph(px, w, h, 5, 1, kMarkLetters[i], 4, Color32{255, 255, 255, 255});
    auto texture = std::make_shared<engine::Texture>(w, h, px);
    out.push_back(engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}));
  }
  return out;
}

// Makes a clip with a single curve. The path picks the object the curve drives, relative to the
// one that holds the Animation: empty means that object itself, a name means the child so called.
std::shared_ptr<engine::AnimationClip> Clip(std::string name, float length, engine::WrapMode wrap,
                                            engine::AnimatedProperty property, std::vector<engine::Keyframe> keys,
                                            std::string path = "") {
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  clip->SetWrapMode(wrap);
  clip->AddCurve({std::move(path), property, std::move(keys), false});
  return clip;
}

// With automatic play off, activating the object does not start its clip; it has to be played
// explicitly.
engine::Animation* AddAnimation(GameObject& object) {
  auto* anim = object.AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  return anim;
}

// Starts disabled and without a texture, so that no blank rectangle shows before there is a
// picture. It takes no raycasts, so touches pass through to what lies under it.
engine::RawImage* Picture(GameObject& parent, std::string name, const Place& place) {
  engine::RawImage* image = ui::MakeRawImage(parent, std::move(name), place, nullptr);
  image->SetRaycastTarget(false);
  image->SetEnabled(false);
  return image;
}

// The parts every card shows, over a picture of `size`.
void BuildCardParts(GameObject& root, CardView& card, engine::Vector2 size, float starPip) {
  SetDefaultCardPictures(card, size);
  card.photo = Picture(root, "Photo", Place::Center(size));
  card.tier = Picture(root, "Tier", Place::Center(size));
  // starPip sets the pip size in the sprites and also the 6 : 1 rect of StarLevel, the proportions
  // StarSprites uses; a different rect would stretch the pips. It is cut to an int here, so pass
  // whole numbers.
  card.starSprites = StarSprites(static_cast<int>(starPip));
  card.starLevel = ui::MakeImage(root, "StarLevel",
                                 Place::Anchored({0.5f, 0}, {starPip * 6, starPip}, {0, starPip * 0.6f}),
                                 ui::Look::Of(Color::white()));
  card.starLevel->SetRaycastTarget(false);
  card.starLevel->gameObject()->SetActive(false);
  // Sits at the same spot as StarLevel. Both start hidden, so that a card can show pips or a
  // number without one drawing over the other.
  card.numberLevel = MakeDigitNumberBox(root, "NumberLevel", Place::Anchored({0.5f, 0}, {60, 24}, {0, starPip * 0.6f}), 4,
                                        Color32{255, 240, 160, 255});
  card.numberLevel->gameObject()->SetActive(false);

  // The R sparkle: a soft white glow that pulses over the picture.
  engine::Image* sparkle = ui::MakeImage(root, "Effect", Place::Center(size), ui::Look::Of(Color(1, 1, 1, 0)));
  sparkle->SetRaycastTarget(false);
  card.effect = AddAnimation(*sparkle->gameObject());
  card.effect->AddClip(Clip("sparkle", 1.2f, engine::WrapMode::Loop, engine::AnimatedProperty::ColorA,
                            {{0, 0}, {0.6f, 0.25f}, {1.2f, 0}}),
                       "sparkle");
  sparkle->gameObject()->SetActive(false);

  // The reflection: a light band sweeping across.
  GameObject* shine = ui::MakeChild(root, "Reflection", Place::Center(size));
  // The band starts a full card width left of centre. Being a fifth of the card wide, it lies
  // wholly outside there: its right edge is at -0.9 of the width, the card's left edge at -0.5.
  engine::Image* band = ui::MakeImage(*shine, "Band", Place::Center({size.x / 5, size.y}, {-size.x, 0}),
                                      ui::Look::Of(Color(1, 1, 1, 0.25f)));
  band->SetRaycastTarget(false);
  card.reflection = AddAnimation(*shine);
  // The Animation is on the parent, and the path makes it move Band. The band crosses in the first
  // second, then two equal keys hold it beyond the right edge for another second, which makes the
  // pause between sweeps.
  card.reflection->AddClip(Clip("reflection", 2.0f, engine::WrapMode::Loop, engine::AnimatedProperty::AnchoredPositionX,
                                {{0, -size.x}, {1.0f, size.x}, {2.0f, size.x}}, "Band"),
                           "reflection");
  shine->SetActive(false);
}

void BuildSmall(GameObject& root) {
  ui::SetPlace(root, Place::Center(CardSmallView::BasicSize));
  auto* card = root.AddComponent<CardSmallView>();
  BuildCardParts(root, *card, CardSmallView::BasicSize, 14);
  card->ImageEfftect = Picture(root, "ImageEffect", Place::Center(CardSmallView::BasicSize));
  card->materialAdd = std::make_shared<engine::Material>("UI/Additive");
  card->materialAddStencil = std::make_shared<engine::Material>("UI/Additive Stencil");
  card->materialGray = std::make_shared<engine::Material>("UI/Gray");
  card->materialGrayStencil = std::make_shared<engine::Material>("UI/Gray Stencil");
  card->markSprites = MarkSprites();
  // The rect has the 22 x 22 size of the mark sprites, set 3 units in from the top right corner.
  // Made last, the mark lies over the card's other parts.
  card->mark = ui::MakeImage(root, "Mark", Place::Anchored({1, 1}, {22, 22}, {-3, -3}), ui::Look::Of(Color::white()));
  card->mark->SetRaycastTarget(false);
  card->mark->gameObject()->SetActive(false);
}

// Works from back to front: halo, selection effect, the two backgrounds, the shared parts, then
// emblem and names. Backgrounds made after BuildCardParts would cover the photo.
void BuildLarge(GameObject& root) {
  const engine::Vector2 size = CardLargeView::BasicSize;
  ui::SetPlace(root, Place::Center(size));
  auto* card = root.AddComponent<CardLargeView>();

  // The halo and selection effect sit behind the card.
  engine::Image* halo = ui::MakeImage(root, "Halo", Place::Center({size.x + 40, size.y + 40}),
                                      ui::Look::Of(Color(1, 1, 0.8f, 0.35f)));
  halo->SetRaycastTarget(false);
  card->halo = AddAnimation(*halo->gameObject());
  // PingPong plays the clip forwards and then backwards, so one rising ramp from 0.15 to 0.45
  // gives a two second pulse.
  card->halo->AddClip(Clip("halo", 1.0f, engine::WrapMode::PingPong, engine::AnimatedProperty::ColorA,
                           {{0, 0.15f}, {1.0f, 0.45f}}),
                      "halo");
  halo->gameObject()->SetActive(false);
  engine::Image* effect = ui::MakeImage(root, "SelectEffect", Place::Center({size.x + 24, size.y + 24}),
                                        ui::Look::Of(Color(1, 1, 1, 0.6f)));
  effect->SetRaycastTarget(false);
  card->selectEffect = AddAnimation(*effect->gameObject());
  // Indexes 2, 3 and 4 of kGradeColors are A, S and R, so each clip gets its own grade's colour.
  // The constants also serve as clip names, by which the three are told apart.
  const std::array<std::pair<const char*, Color32>, 3> effects = {
      {{CardLargeView::kEffectA, kGradeColors[2]}, {CardLargeView::kEffectS, kGradeColors[3]},
       {CardLargeView::kEffectR, kGradeColors[4]}}};
  for (const auto& [name, c] : effects) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1.0f);
    clip->SetWrapMode(engine::WrapMode::Loop);
    // Two equal keys hold a colour channel still for the whole second; only alpha moves, from 0.9
    // to 0.4 and back. With the colour in the clip and not in the image, one image serves all
    // three grades. A red of 230 becomes 230 / 255 = 0.90.
    clip->AddCurve({"", engine::AnimatedProperty::ColorR, {{0, c.r / 255.0f}, {1, c.r / 255.0f}}, false});
    clip->AddCurve({"", engine::AnimatedProperty::ColorG, {{0, c.g / 255.0f}, {1, c.g / 255.0f}}, false});
    clip->AddCurve({"", engine::AnimatedProperty::ColorB, {{0, c.b / 255.0f}, {1, c.b / 255.0f}}, false});
    clip->AddCurve({"", engine::AnimatedProperty::ColorA, {{0, 0.9f}, {0.5f, 0.4f}, {1, 0.9f}}, false});
    card->selectEffect->AddClip(clip, name);
  }
  // A child of the effect, so it can show only while the effect is active; it also has its own
  // switch and starts off.
  engine::Image* particle = ui::MakeImage(*effect->gameObject(), CardLargeView::kParticle,
                                          Place::Anchored({0.5f, 1}, {size.x, 30}, {0, 20}),
                                          ui::Look::Of(Color(1, 0.9f, 1, 0.8f)));
  particle->SetRaycastTarget(false);
  particle->gameObject()->SetActive(false);
  effect->gameObject()->SetActive(false);

  card->background = Picture(root, "Background", Place::Center(size));
  card->backgroundAnim = Picture(root, "BackgroundAnim", Place::Center(size));
  BuildCardParts(root, *card, size, 24);
  card->emblem = Picture(root, "Emblem", Place::Anchored({0, 1}, {64, 64}, {8, -8}));
  card->artistName = Picture(root, "ArtistName", Place::Anchored({0.5f, 0}, {180, 30}, {0, 44}));
  card->themeName = Picture(root, "ThemeName", Place::Anchored({1, 1}, {120, 30}, {-8, -10}));
}

// One bar: background, the rise behind the bar, the bar, its tail.
CardStatGaugeView* MakeGauge(GameObject& parent, std::string name, const Place& place, Color barColor) {
  GameObject* root = ui::MakeChild(parent, std::move(name), place);
  auto* view = root->AddComponent<CardStatGaugeView>();
  auto* frame = root->AddComponent<GaugeFrame>();
  frame->background = ui::MakeImage(*root, "Back", Place::Fill(), ui::Look::Of(Color(0.15f, 0.15f, 0.2f, 1)));
  // Made before Bar, so the bar covers it and only the part of the rise that reaches beyond the
  // bar's fill is seen.
  view->riseBar = ui::MakeImage(*root, "Rise", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0.8f)));
  view->riseBar->SetType(engine::ImageType::Filled);
  view->riseBar->SetFillMethod(engine::FillMethod::Horizontal);
  view->riseBar->SetFillAmount(0);
  frame->bar = ui::MakeImage(*root, "Bar", Place::Fill(), ui::Look::Of(barColor));
  frame->bar->SetType(engine::ImageType::Filled);
  frame->bar->SetFillMethod(engine::FillMethod::Horizontal);
  engine::Image* tail = ui::MakeImage(*root, "Tail", Place::Anchored({0, 0.5f}, {6, place.size.y + 4}),
                                      ui::Look::Of(Color::white()));
  frame->tail.Assign(tail->gameObject());
  tail->gameObject()->SetActive(false);
  // The full width is taken from the place, which must therefore carry an explicit size; the stat
  // bars below pass 170.
  frame->maxWidth = frame->width = place.size.x;
  for (auto* image : {frame->background.get(), view->riseBar.get(), frame->bar.get(), tail})
    image->SetRaycastTarget(false);
  view->gaugeFrame = frame;
  return view;
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = align}, "");
  text->SetRaycastTarget(false);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return text;
}

void BuildStatInfo(GameObject& root) {
  ui::SetPlace(root, Place::Center({300, 70}));
  auto* view = root.AddComponent<CardStatInfoView>();
  // The last four members refer to the view's own fields, so assigning through a const Row still
  // writes into the view.
  struct Row {
    const char* name;
    float y;
    Color color;
    engine::Ref<engine::Image>& icon;
    engine::Ref<CardStatGaugeView>& gauge;
    engine::Ref<engine::Text>& value;
    engine::Ref<engine::Text>& rise;
  };
  // Both rows share one layout and differ in name, height and colour. Along x the icon takes 0 to
  // 22 and the gauge 30 to 200, and the value starts at 206, so widening one part means moving
  // those after it.
  for (const Row& row : {Row{"Score", 17, Color(1, 0.45f, 0.55f, 1), view->scoreIcon, view->scoreGauge, view->score,
                             view->scoreRise},
                         Row{"Energy", -17, Color(0.4f, 0.75f, 1, 1), view->energyIcon, view->energyGauge,
                             view->energy, view->energyRise}}) {
    const std::string n = row.name;
    row.icon = ui::MakeImage(root, n + "Icon", Place::Anchored({0, 0.5f}, {22, 22}, {0, row.y}), ui::Look::Of(row.color));
    row.icon->SetRaycastTarget(false);
    row.gauge = MakeGauge(root, n + "Gauge", Place::Anchored({0, 0.5f}, {170, 12}, {30, row.y}), row.color);
    row.value = Label(root, n, Place::Anchored({0, 0.5f}, {60, 26}, {206, row.y}), 20);
    row.rise = Label(root, n + "Rise", Place::Anchored({0, 0.5f}, {40, 26}, {262, row.y}), 16);
    row.rise->SetColor(Color(0.5f, 1, 0.5f, 1));
  }
}

void BuildThemeInfo(GameObject& root) {
  ui::SetPlace(root, Place::Center({300, 80}));
  auto* view = root.AddComponent<CardThemeInfoView>();
  view->empty = Label(root, "Empty", Place::Fill(), 20, engine::TextAnchor::MiddleCenter);
  view->empty->gameObject()->SetActive(false);
  view->line = ui::MakeImage(root, "Line", Place::Anchored({0.5f, 1}, {300, 2}), ui::Look::Of(Color(1, 1, 1, 0.4f)))
                   ->gameObject();
  view->slotBase = ui::MakeChild(root, "Slots", Place::Fill(0, 0, 4, 0));
  for (int i = 0; i < 3; ++i) {
    // Slots 94 wide sit 100 apart, at x = -100, 0 and 100, so 6 stays free between them and the
    // row takes 294 of the root's 300.
    GameObject* slot = ui::MakeChild(*view->slotBase, std::to_string(i), Place::Center({94, 70}, {(i - 1) * 100.0f, 0}));
    CardThemeInfoView::Slot s;
    s.unselected = ui::MakeImage(*slot, "Off", Place::Fill(), ui::Look::Of(Color(0.2f, 0.2f, 0.26f, 1)))->gameObject();
    // Covers Off completely, so switching this one object changes the slot's look. The two texts
    // are made later and stay on top in both states.
    s.selected = ui::MakeImage(*slot, "On", Place::Fill(), ui::Look::Of(Color(0.75f, 0.42f, 0.1f, 1)))->gameObject();
    s.selected->SetActive(false);
    s.cardTexts.emplace_back(Label(*slot, "Cards", Place::Anchored({0.5f, 1}, {90, 30}, {0, -4}), 22,
                                   engine::TextAnchor::MiddleCenter));
    s.raveTexts.emplace_back(Label(*slot, "Rave", Place::Anchored({0.5f, 0}, {90, 26}, {0, 6}), 18,
                                   engine::TextAnchor::MiddleCenter));
    view->slotList.push_back(std::move(s));
  }
}

}  // namespace

std::shared_ptr<engine::Texture> CardDigitTexture(int scale, Color32 color) {
  // Each digit takes a cell 4 dots wide, 3 for the glyph and 1 left clear to keep it apart from
  // the next digit. With scale 4 the texture is 160 x 20.
  const int w = 10 * 4 * scale, h = 5 * scale;
  std::vector<Color32> px(static_cast<size_t>(w * h), Color32{0, 0, 0, 0});
  for (size_t d = 0; d < kDigits.size(); ++d)
    DrawGlyph(px, w, h, static_cast<int>(d) * 4 * scale, 0, kDigits[d], scale, color);
  return std::make_shared<engine::Texture>(w, h, px);
}

Ext::Quarn3D::UI::NumberBox* MakeDigitNumberBox(GameObject& parent, std::string name, const Place& place, int scale,
                                               Color32 color) {
  using Ext::Quarn3D::UI::NumberBox;
  using Ext::Quarn3D::UI::SpritesComponent;
  GameObject* root = ui::MakeChild(parent, std::move(name), place);
  auto* box = root->AddComponent<NumberBox>();
  auto* list = root->AddComponent<SpritesComponent>();
  auto texture = CardDigitTexture(scale, color);
  const float w = 3.0f * scale, h = 5.0f * scale;
  // The cuts must match the cells of CardDigitTexture: at scale 4 a digit is 12 x 20 and the cells
  // are 16 apart, so the 7 is cut from x = 112. The list index equals the digit.
  for (int d = 0; d < 10; ++d)
    list->sprites.emplace_back(engine::Sprite::Create(texture, {d * (w + scale), 0, w, h}));
  box->sprites = list;
  box->align = NumberBox::ALIGN::Center;
  GameObject* base = ui::MakeChild(*root, "AlignBase", Place::Center({0, h}));
  box->alignBase = ui::RectOf(*base);
  box->spacing = 2;
  // Element 0 is the rightmost place and each next one lies w + 2 further left, the same 2 as
  // box->spacing: 0, -14 and -28 at scale 4. All start inactive, so a new box shows no digits.
  for (int i = 0; i < 3; ++i) {
    engine::Image* digit = ui::MakeImage(*base, "Digit" + std::to_string(i), Place::Center({w, h}, {-(w + 2) * i, 0}),
                                         ui::Look::Of(Color::white()));
    digit->SetRaycastTarget(false);
    digit->gameObject()->SetActive(false);
    box->elems.emplace_back(digit->gameObject());
  }
  return box;
}

// The photo is made at half size, enough for its two flat areas; the frame keeps the full size so
// that its border stays 3 units wide. A size of 226 x 318 gives a 113 x 159 photo.
void SetDefaultCardPictures(CardView& card, engine::Vector2 size) {
  card.photoTexture = PhotoDefault(static_cast<int>(size.x) / 2, static_cast<int>(size.y) / 2);
  card.tierTexture = FrameDefault(static_cast<int>(size.x), static_cast<int>(size.y));
}

// Must run before one of these names is loaded. The builders put the view on the root object, so
// GetComponent on the loaded object finds it.
void RegisterCardWidgetTemplates() {
  using engine::Resources;
  Resources::RegisterTemplate(N::kCardSmall, &BuildSmall);
  Resources::RegisterTemplate(N::kCardLarge, &BuildLarge);
  Resources::RegisterTemplate(N::kCardStatInfo, &BuildStatInfo);
  Resources::RegisterTemplate(N::kCardThemeInfo, &BuildThemeInfo);
}

}  // namespace gn
