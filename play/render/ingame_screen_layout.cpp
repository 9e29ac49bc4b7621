/*
 * Turns an atlas picture and its text index into a UIAtlas, then builds the object tree of the
 * play screen in code and binds its parts to the IngameRenderer that Build returns. Constants and
 * tables at the top feed a small Builder, which makes sprites, numbers, gauges and clips. The fan
 * settings are computed early because lanes, notes area, bar and particles take their positions
 * from them. The note and line batches are addressed by index, so the order of the sprite name
 * lists is a contract with the indices set in Build. Validate checks such links before the tree is
 * activated, and a failed check throws IngameLayoutError.
 */
#include "play/render/ingame_screen_layout.h"

#include <charconv>
#include <sstream>

#include "app/sprite_ui/controls/ui_sprite_color.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "app/sprite_ui/sprites/ui_dynamic_sprite.h"
#include "app/sprite_ui/sprites/ui_poly_sprite.h"
#include "engine/render/material.h"
#include "engine/render/texture_resources.h"
#include "engine/scene/resources.h"
#include "foundation/format.h"
#include "play/render/fever_image_position.h"
#include "play/render/ingame_background.h"
#include "play/render/perspective2d_particle.h"
#include "play/view/ingame_theme_bonus.h"

namespace gn {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using UICache = IngameRendererHud::UICache;

constexpr const char* kAtlasPath = "Ingame/play_atlas";
// The index holds pixel rectangles within the picture above, so the two resources have to change
// together; MakeAtlas refuses a rectangle that leaves the picture.
constexpr const char* kAtlasIndexPath = "Ingame/play_atlas_index";

// ---- the values of the layout ----

// The screen in design units (1136 x 640, origin at the centre) has three
// columns: the card panel and the life gauge on the left, the lane fan in the
// middle, the fever text, rave bonus, mission and collect count on the right.
// Nothing of one column reaches into another.
//
// The lane fan: 14 lines from the vanishing point down to the judgement line;
// its 13 lanes at the bottom (x within +-400) are where the play's lane
// colliders lie.
constexpr float kFanTop = 300;
// The fan is 300 - (-250) = 550 units high. The judgement line, target bar and track glows are
// placed from this value as well, so they follow when it changes.
constexpr float kFanBottom = -250;
constexpr float kFanDegree = 52;
constexpr float kFanAcceleration = 1.6f;
// The side rails: the left and the right line of a two-line fan, whose lines
// meet the judgement line at w / 2 = 550 / tan(33 deg) / 2 = +-423, just
// outside the lanes.
constexpr float kSideDegree = 33;
// The side panels along the screen's edges.
constexpr float kSidePanelX = 554;
// Centred at x = 554 and 24 wide, a panel covers 542 to 566, just inside the half screen width of
// 568.
constexpr Vector2 kSidePanelSize{24, 560};
// The left column: the card panel's centre, and how far the rear and the
// spare card peek out above and right of the front card.
constexpr Vector2 kCardPanel{-490, -140};
// The rear card is moved by this once and the spare card by twice as much, {20, 28}, so that each
// stays visible behind the one before.
constexpr Vector2 kCardPeek{10, 14};
// The right column's centre line.
constexpr float kRightColumn = 440;
// The lane highlight's fade-out clip, in clip seconds: the renderer plays it
// at speed 10, so a released lane fades from opaque to clear in 0.2 s.
constexpr float kTouchTrackOutLength = 2;
// A note at the judgement line spans its lane (61 units) and a little more.
constexpr Vector3 kNoteScaleMaximum{64, 30, 1};
// Narrower than a lane, so the 54 units of a long note stay inside the 61 units of its lane.
constexpr Vector3 kLongNoteScaleMaximum{54, 26, 1};

// Depths: which widget draws over which.
enum Depth : int32_t {
  // Higher values draw in front. Code below also uses offsets from these values, so the gaps
  // matter: the side effect sits at kSide + 1 = -5, still behind the lane edges at -4.
  kBackground = -20,
  kFeverBackdrop = -12,
  kFeverDark = -10,
  kSide = -6,
  kLaneEdge = -4,
  kTouchTrack = -3,
  kGuide = -2,
  kJudgementLine = 0,
  kNotes = 10,
  kParticles = 12,
  kTargetBar = 14,
  kBurst = 16,
  kJudgeText = 20,
  // The HUD spreads from kHud - 2 (bottom bar, 28) to kHud + 16 (card bonus digits, 46). A new
  // play field layer has to stay below 28 to remain behind it.
  kHud = 30,
};

// One look per fever state: lane colour, darkness, text, gauge sprite and
// the sprite bases of notes and lines (normal looks, then fever looks).
struct LookRow {
  Color beam;
  float bgAlpha;
  // Sprite name for the shared fever text object. Validate looks it up in the atlas of that
  // object's sprite, so a misspelt name stops the build.
  const char* text;
  const char* gauge;
  Color backdrop;
  bool fever;
};
// The row index is the index into FeverFxs. Rows 0 and 1 use the normal notes and lines; rows 2 to
// 5 use the fever ones and are also those that get a rave caption and a particle field. Darkness
// rises from 0 to 0.65 along the rows.
const LookRow kLooks[IngameRendererHud::kFeverLookCount] = {
    {{0.5f, 0.7f, 1, 1}, 0.0f, "Ingametext_en", "gauge_life", {0.1f, 0.2f, 0.4f, 1}, false},
    {{0.3f, 0.9f, 1, 1}, 0.2f, "Ingametext_en", "gauge_fever_1", {0.1f, 0.3f, 0.5f, 1}, false},
    {{1, 0.3f, 0.9f, 1}, 0.35f, "rave_text_2", "gauge_fever_2", {0.5f, 0.1f, 0.4f, 1}, true},
    {{1, 0.6f, 0.2f, 1}, 0.45f, "rave_text_3", "gauge_fever_3", {0.5f, 0.3f, 0.1f, 1}, true},
    {{1, 1, 0.3f, 1}, 0.55f, "rave_text_4", "gauge_fever_4", {0.5f, 0.5f, 0.1f, 1}, true},
    {{1, 0.3f, 0.3f, 1}, 0.65f, "rave_text_5", "gauge_fever_5", {0.6f, 0.1f, 0.1f, 1}, true},
};

// Tier palettes, tiers -1 (no card) to 4 (royal).
const IngameRendererHud::Palette kTierColors = {Color(0.33f, 0.33f, 0.36f, 1), Color(0.55f, 0.35f, 0.2f, 1),
                                                Color(0.6f, 0.62f, 0.66f, 1),  Color(0.85f, 0.65f, 0.15f, 1),
                                                Color(0.6f, 0.3f, 0.8f, 1),    Color(0.9f, 0.25f, 0.35f, 1)};
// Like the other palettes, entry i belongs to tier i - 1: entry 0 is for no card and entry 5 for
// tier 4. The five palettes must keep the same order.
const IngameRendererHud::Palette kTierColorsEff = {Color(0.5f, 0.5f, 0.55f, 1), Color(0.8f, 0.55f, 0.35f, 1),
                                                   Color(0.8f, 0.82f, 0.88f, 1), Color(1, 0.85f, 0.35f, 1),
                                                   Color(0.8f, 0.5f, 1, 1),      Color(1, 0.5f, 0.6f, 1)};
const IngameRendererHud::Palette kTierColorsDark = {Color(0.12f, 0.12f, 0.14f, 1), Color(0.2f, 0.12f, 0.07f, 1),
                                                    Color(0.2f, 0.21f, 0.23f, 1),  Color(0.3f, 0.22f, 0.05f, 1),
                                                    Color(0.2f, 0.1f, 0.28f, 1),   Color(0.3f, 0.08f, 0.12f, 1)};
const IngameRendererHud::Palette kTierColorsFont = {Color(0.9f, 0.9f, 0.9f, 1), Color(1, 0.8f, 0.6f, 1),
                                                    Color(0.95f, 0.95f, 1, 1),  Color(1, 0.95f, 0.6f, 1),
                                                    Color(0.95f, 0.8f, 1, 1),   Color(1, 0.8f, 0.85f, 1)};
const IngameRendererHud::Palette kTierColorsGlow = {Color(0.6f, 0.6f, 0.65f, 1), Color(1, 0.6f, 0.3f, 1),
                                                    Color(0.85f, 0.9f, 1, 1),    Color(1, 0.9f, 0.3f, 1),
                                                    Color(0.85f, 0.5f, 1, 1),    Color(1, 0.4f, 0.55f, 1)};

// In palette order, one name per tier starting at tier -1. Build copies them into
// SideBallSprNames, and Validate then checks their number and that the atlas has each one.
const char* const kSideBallNames[IngameRendererHud::kPaletteSize] = {
    "Main_side light_EM", "Main_side light_C", "Main_side light_B",
    "Main_side light_A",  "Main_side light_S", "Main_side light_R"};
// The position here is the index into the renderer's Judges. Build relies on it: index 0 is the
// miss and gets no combo, index 3 gets the additional super combo number.
const char* const kJudgeSprites[4] = {"judge_Miss", "judge_Good", "judge_Perfect", "judge_SuperPerfect"};

// Gives one name per animation frame, with a two-digit frame number: stem "n_tap" and frame 3 make
// "n_tap_03". The index file has to spell the names the same way.
std::vector<std::string> FrameNames(const char* stem) {
  std::vector<std::string> names;
  for (int f = 0; f < IngameScreenLayout::kFramesPerNote; ++f)
    names.push_back(Format("{0}_{1:D2}", stem, f));
  return names;
}

// ---- builders of the screen's objects ----

class Builder {
 public:
  // Keeps the pointer without a null check; Build tests the atlas before it makes a Builder.
  explicit Builder(UIAtlas* atlas) : atlas_(atlas) {}

  // Places the object relative to its parent with z = 0. A caller that needs another depth from
  // the camera has to set the position again, as Build does for the background panel.
  GameObject* Object(const std::string& name, GameObject* parent, Vector2 pos = {}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition({pos.x, pos.y, 0});
    return go;
  }
  // A sprite of the atlas at its pixel size, or at `size` when given.
  UISprite* Sprite(const std::string& name, GameObject* parent, const char* sprite, Vector2 pos, int32_t depth,
                   Vector2 size = {}) {
    GameObject* go = Object(name, parent, pos);
    auto* s = go->AddComponent<UISprite>();
    s->SetAtlas(atlas_);
    s->SetSpriteName(sprite);
    // The x of the size alone decides. With {1000, 600} the scale becomes the size in units; with
    // the default {0, 0} the sprite takes its own pixel size, which is why the atlas and the
    // sprite name are set first.
    if (size.x > 0) {
      go->transform()->SetLocalScale({size.x, size.y, 1});
    } else {
      s->MakePixelPerfect();
    }
    s->SetDepth(depth);
    return s;
  }
  // Draws a sprite stretched over four free corners. The object stays unscaled at its parent's
  // origin, so the corners are in the parent's coordinates and points of the fan can be passed in
  // unchanged.
  UIPolySprite* Poly(const std::string& name, GameObject* parent, const char* sprite, Vector2 lt, Vector2 lb,
                     Vector2 rt, Vector2 rb, int32_t depth) {
    GameObject* go = Object(name, parent);
    auto* p = go->AddComponent<UIPolySprite>();
    p->SetAtlas(atlas_);
    p->SetSpriteName(sprite);
    p->SetDepth(depth);
    p->LT = lt;
    p->LB = lb;
    p->RT = rt;
    p->RB = rb;
    // Comes after the atlas and the sprite name, since the texture coordinates depend on which
    // sprite is shown.
    p->SetUV();
    return p;
  }
  // A number of `digits` digit sprites, the least significant rightmost.
  UINumber* Number(const std::string& name, GameObject* parent, Vector2 pos, int digits, int32_t depth,
                   float digitWidth = 22) {
    GameObject* go = Object(name, parent, pos);
    for (int place = 0; place < digits; ++place) {
      // Place 0 is the units digit at x = 0 and each higher place lies one width further left: at
      // width 22, place 3 is at -66. A digit is drawn 2 units narrower than its step, which leaves
      // a gap between neighbours.
      UISprite* d = Sprite(std::to_string(place), go, "num_0", {-digitWidth * static_cast<float>(place), 0}, depth,
                           {digitWidth - 2, digitWidth * 1.3f});
      (void)d;
    }
    auto* n = go->AddComponent<UINumber>();
    // Joined with a digit this gives the sprite name, so the atlas needs "num_0" and its fellows;
    // the digits above start out as "num_0".
    n->NumberSpriteNamePrefix = "num_";
    n->Pivot = UINumber::PivotType::Center;
    return n;
  }
  // A group at `pos` whose backing sprite is its child "Base". A sprite's
  // scale is its size, so numbers and effects laid on a backing go beside the
  // sprite, under the unscaled group.
  GameObject* Backed(const std::string& name, GameObject* parent, const char* sprite, Vector2 pos, int32_t depth,
                     UISprite** base = nullptr) {
    GameObject* go = Object(name, parent, pos);
    UISprite* s = Sprite("Base", go, sprite, {0, 0}, depth);
    // Hands the backing sprite to callers that must reach it, since the returned group has no
    // sprite component itself. CardBonus needs it to colour the backing.
    if (base) *base = s;
    return go;
  }
  // An animation with one clip of `length` seconds per name, the first the default.
  engine::Animation* Clips(GameObject* go, std::initializer_list<const char*> names, float length) {
    // The clips carry just a name and a length. A caller that wants a curve or a wrap mode adds it
    // through the returned animation, as the lane highlight and the siren do.
    auto* anim = go->AddComponent<engine::Animation>();
    for (const char* n : names) anim->AddClip(std::make_shared<engine::AnimationClip>(n, length));
    anim->SetPlayAutomatically(false);
    return anim;
  }
  UIFrameAnimationGauge* Gauge(const std::string& name, GameObject* parent, const char* sprite, Vector2 pos,
                               int32_t depth, UIGaugeNormalizedAction** action) {
    // The group holds the gauge logic and its child "Fill" the picture, so scaling the picture to
    // its size leaves the group unscaled.
    GameObject* go = Object(name, parent, pos);
    auto* fill = Object("Fill", go)->AddComponent<UIDynamicSprite>();
    fill->SetAtlas(atlas_);
    fill->SetSpriteName(sprite);
    fill->SetIsAdvanced(true);
    // With the pivot at the left, `pos` is the gauge's left end rather than its middle. Gauges
    // placed at x = -540 therefore reach to the right from there.
    fill->SetPivot(UIWidget::Pivot::Left);
    fill->MakePixelPerfect();
    fill->ResetUV();
    fill->SetDepth(depth);
    auto* gauge = go->AddComponent<UIFrameAnimationGauge>();
    gauge->Sprite = fill;
    gauge->FramePrefex = sprite;
    gauge->FrameNames = {""};
    if (action) {
      *action = go->AddComponent<UIGaugeNormalizedAction>();
      (*action)->ActionSecTimeFullLengthAdd = 0.5f;
      (*action)->ActionSecTimeFullLengthErase = 0.5f;
    }
    return gauge;
  }

 private:
  // Not owned; the Builder is a short-lived helper on the stack.
  UIAtlas* atlas_;
};

// The fever looks' particle fields: streaks flying from below and beside
// the lanes toward their vanishing point, one field per fever look.
constexpr int32_t kParticleLooks = 4;  // looks 2 to 5
// Limit for one field. The batch capacity and the size of the shared particle sorter both derive
// from it.
constexpr int32_t kParticleCountMax = 30;
// With six looks and four fields this is 6 - 4 = 2, so field k belongs to FeverFxs[k + 2]. The
// colours below are listed from look 2 on.
constexpr int32_t kParticleFirstLook = IngameRendererHud::kFeverLookCount - kParticleLooks;
const Color kParticleColours[kParticleLooks] = {
    {1, 0.5f, 0.95f, 0.9f}, {1, 0.75f, 0.4f, 0.9f}, {1, 1, 0.5f, 0.9f}, {1, 0.5f, 0.5f, 0.9f}};

// Makes one shared ring of start directions and then a batch and a particle component for each
// fever look, which it stores in FeverFxs. `centre` is the fan's vanishing point, so the fan has
// to be computed before the call.
void BuildParticleFields(IngameRenderer& r, GameObject* field, UIAtlas* atlas, Vector2 centre) {
  auto* circle = GameObject::Create("ParticleCircle", field->transform())->AddComponent<Perspective2dSphereSettings>();
  circle->Center = centre;
  circle->Radius = 700;
  // The three sectors join up to cover 200 to 340 degrees without a gap. DegreeIndexes further
  // down refers to them by position, so a sector added here is unused until it is listed there.
  for (const Vector2 sector : {Vector2{200, 250}, Vector2{250, 290}, Vector2{290, 340}}) {
    Perspective2dSphereSettings::DegreeInfo& d = circle->Degrees.emplace_back();
    d.DegreeStart = sector.x;
    d.DegreeEnd = sector.y;
  }
  // The ring is finished before the particle components that refer to it are reset.
  circle->Reset();
  for (int32_t k = 0; k < kParticleLooks; ++k) {
    GameObject* go = GameObject::Create(Format("Particle{0}", kParticleFirstLook + k), field->transform());
    auto* batch = go->AddComponent<UIBatchPolySprite>();
    batch->Atlas = atlas;
    batch->QuadCapacity = 1;
    batch->UVCapacity = 1;
    // SpriteIndexes of the polygons point into this list: 0 is the star, 1 the plain white sprite.
    batch->SpriteNames = {"coolbomb_star", "white"};
    auto* particle = go->AddComponent<Perspective2dParticle>();
    particle->Perspective2dSetting = circle;
    particle->PolySprite = batch;
    Perspective2dParticle::PolyInfo streak;
    streak.SpriteIndexes = {0};
    streak.SizeMin = {40, 10};
    streak.SizeMax = {90, 18};
    streak.ColorMin = streak.ColorMax = kParticleColours[k];
    // Both end colours have alpha 0, so a streak fades in from clear and fades out to clear
    // instead of popping.
    streak.ColorIn = Color(1, 1, 1, 0);
    streak.ColorInTime01 = 0.1f;
    streak.ColorOut = Color(1, 1, 1, 0);
    streak.ColorOutTime01 = 0.7f;
    // Copied once the streak's fades are set, so the core fades in step with it. Only the sprite,
    // the sizes and the colour are replaced, giving a thinner white centre.
    Perspective2dParticle::PolyInfo core = streak;
    core.SpriteIndexes = {1};
    core.SizeMin = {20, 2};
    core.SizeMax = {40, 4};
    core.ColorMin = core.ColorMax = Color(1, 1, 1, 0.8f);
    particle->Polygons = {streak, core};
    // Two kinds of particle, given as indices into Polygons: the first is the streak alone, the
    // second the streak with its core.
    particle->Particles = {{{0}}, {{0, 1}}};
    particle->DegreeIndexes = {0, 1, 2};
    particle->DistanceMin = 500;
    particle->DistanceMax = 800;
    particle->Z_AxisMin = 0.6f;
    particle->Z_AxisMax = 1;
    particle->CountMax = kParticleCountMax;
    particle->TimeSecMin = 1.5f;
    particle->TimeSecMax = 3;
    particle->AccelMin = 1;
    particle->AccelMax = 1.4f;
    particle->IsZ_Sorting = true;
    // Room for every particle of the largest kind.
    batch->SpriteMaxCount = kParticleCountMax * particle->ParticleUnitCapacity;
    // Batch and particle are reset once their fields are filled, the batch first because the
    // particle writes into it.
    batch->Reset();
    particle->Reset();
    r.FeverFxs[static_cast<size_t>(kParticleFirstLook + k)].Particle = particle;
  }
}

// The message is an ordinary argument and so is built even when the check passes. It must not
// dereference anything that `ok` is there to test.
void Require(bool ok, const std::string& message) {
  if (!ok) throw IngameLayoutError("play screen layout: " + message);
}

}  // namespace

// ---------------------------------------------------------------- atlas

UIAtlas* IngameScreenLayout::MakeAtlas(std::shared_ptr<engine::Texture> texture, const std::string& index) {
  // Tested before the loop below reads the picture's width and height.
  Require(texture != nullptr, "no atlas picture");
  auto material = std::make_shared<engine::Material>("Unlit/Transparent Colored");
  material->SetName("play_atlas");
  material->SetMainTexture(texture);
  auto* atlas = GameObject::Create("PlayAtlas")->AddComponent<UIAtlas>();
  atlas->SetSpriteMaterial(material);
  std::istringstream lines(index);
  std::string line;
  int lineNo = 0;
  // Each line is a name, a tab and four whole numbers. "c0<TAB>0 0 85 120" gives sprite "c0" with
  // its corner at (0, 0), 85 wide and 120 high. Empty lines are skipped but still counted, so the
  // number in an error matches the text file.
  while (std::getline(lines, line)) {
    ++lineNo;
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    // Without a tab the stream stays empty, so the read fails and the check below reports the
    // line, rather than parsing the name as numbers.
    std::istringstream numbers(tab == std::string::npos ? std::string() : line.substr(tab + 1));
    int x = -1, y = -1, w = 0, h = 0;
    numbers >> x >> y >> w >> h;
    // A tab at position 0 would mean an empty name and is refused. The stream's state catches
    // missing or malformed numbers, and the sums keep the rectangle inside the picture: at width
    // 1024, x = 1000 allows w up to 24.
    Require(tab != std::string::npos && tab > 0 && numbers && x >= 0 && y >= 0 && w > 0 && h > 0 &&
                x + w <= texture->width() && y + h <= texture->height(),
            Format("atlas index line {0} is not \"name<TAB>x y w h\" inside the picture", lineNo));
    UIAtlas::Sprite s;
    s.name = line.substr(0, tab);
    s.outer = engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    // An inner rectangle equal to the outer one means that the sprite has no border.
    s.inner = s.outer;
    atlas->AddSprite(std::move(s));
  }
  return atlas;
}

std::shared_ptr<engine::Texture> IngameScreenLayout::LoadPlayAtlasPicture() {
  return engine::TextureResources::LoadTexture(kAtlasPath);
}

// Loads picture and index, and throws when either is missing. With `ownPicture` the texture is
// copied first, so a caller that changes its pixels does not change them for the other users of
// the loaded picture.
UIAtlas* IngameScreenLayout::LoadPlayAtlas(bool ownPicture) {
  auto texture = LoadPlayAtlasPicture();
  auto index = engine::Resources::LoadTextAsset(kAtlasIndexPath);
  // Has to precede both the copy of the texture and the call to text(), which dereference the two
  // pointers.
  Require(texture && index, Format("the play atlas \"{0}\" or its index is missing", kAtlasPath));
  // The loaded picture is shared by everyone who loads it.
  if (ownPicture) texture = std::make_shared<engine::Texture>(*texture);
  return MakeAtlas(std::move(texture), index->text());
}

// Built on first use and then kept, so the returned reference stays valid for callers.
const std::vector<std::string>& IngameScreenLayout::NoteSpriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    // The order fixes the note indices. With N = kFramesPerNote, the normal tap starts at 0, start
    // at N and long at 2N; the fever ones follow at 3N, 4N and 5N, and the two gems at 6N and 7N.
    // Build computes the same offsets, so a stem inserted here shifts the ones after it.
    for (const char* stem : {"n_tap", "n_start", "n_long", "f_tap", "f_start", "f_long", "gem_collect", "gem_nova"})
      for (std::string& n : FrameNames(stem)) all.push_back(std::move(n));
    return all;
  }();
  return names;
}

const std::vector<std::string>& IngameScreenLayout::LineSpriteNames() {
  // One group of kQuadsPerLine sprites for the normal looks, then one for the fever looks.
  // LongLineIndex points at the start of a group.
  static const std::vector<std::string> names = {"n_line_0", "n_line_1", "n_line_2",
                                                 "f_line_0", "f_line_1", "f_line_2"};
  return names;
}

// ---------------------------------------------------------------- checks

void IngameScreenLayout::Validate(const IngameRenderer& r) {
  // Comes first because the lines below dereference the batches and the sorter.
  Require(r.NoteBatchSprite && r.LineBatchPolySprite && r.NoteBatchSorter, "the note batches and sorter are missing");
  const auto notes = static_cast<int32_t>(r.NoteBatchSprite->SpriteNames.size());
  const auto lines = static_cast<int32_t>(r.LineBatchPolySprite->SpriteNames.size());
  // A base is the first of kFramesPerNote consecutive frames, so the last frame counts too. With N
  // frames per note and 8N sprites, a base of 7N just fits and 7N + 1 throws.
  auto noteBase = [&](const std::string& field, int32_t base) {
    Require(base >= 0 && base + kFramesPerNote <= notes,
            Format("{0} = {1}: its {2} frames lie outside the note batch's {3} sprites", field, base, kFramesPerNote,
                   notes));
  };
  for (size_t i = 0; i < r.FeverFxs.size(); ++i) {
    const IngameRendererHud::FeverFx& fx = r.FeverFxs[i];
    const std::string look = Format("FeverFxs[{0}]", i);
    noteBase(look + ".NoteIndex", fx.NoteIndex);
    noteBase(look + ".LongStartIndex", fx.LongStartIndex);
    noteBase(look + ".LongNoteIndex", fx.LongNoteIndex);
    // The quads of a line show consecutive sprites, so the whole run has to lie in the list.
    Require(fx.LongLineIndex >= 0 && fx.LongLineIndex + IngameRenderer::kQuadsPerLine <= lines,
            Format("{0}.LongLineIndex = {1}: its {2} sprites lie outside the line batch's {3}", look, fx.LongLineIndex,
                   IngameRenderer::kQuadsPerLine, lines));
  }
  for (size_t i = 0; i < r.SpecialStartIndex.size(); ++i)
    noteBase(Format("SpecialStartIndex[{0}]", i), r.SpecialStartIndex[i]);
  // May be null. The loop below tests it together with the name, so a batch without an atlas is
  // reported as a missing sprite.
  const UIAtlas* atlas = r.NoteBatchSprite->Atlas.get();
  for (const auto* names : {&r.NoteBatchSprite->SpriteNames, &r.LineBatchPolySprite->SpriteNames})
    for (const std::string& n : *names)
      Require(atlas && atlas->GetSprite(n), Format("batch sprite \"{0}\" is not in the atlas", n));
  Require(r.LineBatchPolySprite->QuadCapacity >= IngameRenderer::kQuadsPerLine,
          Format("LineBatchPolySprite.QuadCapacity = {0}: a line needs {1} quads", r.LineBatchPolySprite->QuadCapacity,
                 IngameRenderer::kQuadsPerLine));
  // The sorter gathers the quads of both batches: one for each note and kQuadsPerLine for each
  // line. Build sets the limit to exactly this sum, so raising one batch's SpriteMaxCount means
  // raising the sorter too.
  Require(r.NoteBatchSorter->RectangleMaxNum >=
              r.NoteBatchSprite->SpriteMaxCount + IngameRenderer::kQuadsPerLine * r.LineBatchPolySprite->SpriteMaxCount,
          Format("NoteBatchSorter.RectangleMaxNum = {0} holds fewer quads than the batches give",
                 r.NoteBatchSorter->RectangleMaxNum));
  // The lists below are indexed by tier and grow by emplace_back or push_back in Build, so their
  // length is checked here; the renderer's fixed arrays need no such check.
  const auto palette = static_cast<size_t>(IngameRendererHud::kPaletteSize);
  Require(r.SideBallSprNames.size() == palette,
          Format("SideBallSprNames has {0} entries, not one per tier ({1})", r.SideBallSprNames.size(), palette));
  for (const std::string& n : r.SideBallSprNames)
    Require(r.SideBallAtlas && r.SideBallAtlas->GetSprite(n), Format("SideBallSprNames \"{0}\" is not in the atlas", n));
  Require(r.JudgeCardFxs.size() == palette && r.JudgeCardFxAnim.size() == palette,
          Format("JudgeCardFxs and JudgeCardFxAnim need one entry per tier ({0})", palette));
  // Stays null when the object or its sprite component is missing. That is an error only if some
  // look names a text sprite; an empty name passes.
  const UISprite* feverText = r.FeverText.gameObject ? r.FeverText.gameObject->GetComponent<UISprite>() : nullptr;
  for (size_t i = 0; i < r.FeverFxs.size(); ++i)
    Require(r.FeverFxs[i].TextSpriteName.empty() ||
                (feverText && feverText->atlas() && feverText->atlas()->GetSprite(r.FeverFxs[i].TextSpriteName)),
            Format("FeverFxs[{0}].TextSpriteName \"{1}\" is not in the fever text's atlas", i,
                   r.FeverFxs[i].TextSpriteName));
}

// ---------------------------------------------------------------- the screen

IngameCardObject* IngameScreenLayout::BuildCard(GameObject* place, UIAtlas* atlas, int32_t depth) {
  // Turns an existing, already placed object into a card. The card uses depths from depth - 1
  // (glow) to depth + 2 (stars), a range the caller has to leave room for.
  Builder b(atlas);
  auto* card = place->AddComponent<IngameCardObject>();
  card->Parent.gameObject = place;
  // The picture over its frame: the placeholder frames are solid.
  card->Fill.gameObject = b.Sprite("Fill", place, "c0", {0, 0}, depth + 1, {85, 120})->gameObject();
  card->Tier.gameObject = b.Sprite("Tier", place, "g0", {0, 0}, depth)->gameObject();
  card->TierEmpty.gameObject = b.Sprite("TierEmpty", place, "card_empty", {0, 0}, depth)->gameObject();
  GameObject* starRow = b.Object("StarBase", place, {0, -70});
  card->StarBase.gameObject = starRow;
  // Five stars, 20 units apart, at x = -40, -20, 0, 20 and 40, so the row is centred on the card.
  for (int s = 0; s < 5; ++s)
    card->Stars.emplace_back().gameObject =
        b.Sprite(Format("Star{0}", s), starRow, "Small_C", {-40.0f + 20.0f * static_cast<float>(s), 0}, depth + 2)
            ->gameObject();
  // Lies on the star row at the same depth: a two-digit count as well as the five single stars.
  card->StarCount = b.Number("StarCount", place, {10, -70}, 2, depth + 2, 16);
  card->Glow.gameObject = b.Sprite("Glow", place, "card_glow", {0, 0}, depth - 1)->gameObject();
  return card;
}

IngameRenderer* IngameScreenLayout::Build(engine::Transform* parent, UIAtlas* atlas) {
  Require(atlas != nullptr, "no atlas");
  Builder b(atlas);
  GameObject* root = GameObject::Create("IngameScreen", parent);
  // A throw from a later check leaves the tree inactive, since activation is the last step of this
  // method.
  root->SetActive(false);  // set up once every field is bound
  auto* r = root->AddComponent<IngameRenderer>();
  r->MainPanel = root->AddComponent<UIPanel>();
  r->ObjectAtlas = atlas;
  r->HudAtlas = atlas;
  r->CardAtlas = atlas;
  r->CardAtlasTexture = atlas->texture();
  r->SideBallAtlas = atlas;

  // Background and fever darkness, full screen.
  // The song's background picture; shown once the play view binds one. Its
  // texture is a material of its own, and a panel draws its materials in the
  // order they first appear: so the picture has its own panel, set back from
  // the camera, whose draw call sorts behind the play screen's.
  GameObject* bgPanel = b.Object("BGPanel", root);
  // Object() put the panel at z = 0, so the position is set a second time to push it back.
  bgPanel->transform()->SetLocalPosition({0, 0, 1});
  bgPanel->AddComponent<UIPanel>();
  GameObject* bgObject = b.Object("BG", bgPanel);
  // Inactive in itself, so activating the root at the end does not show it.
  bgObject->SetActive(false);
  r->BG = bgObject->AddComponent<UITexture>();
  r->BG->SetDepth(kBackground);
  bgObject->transform()->SetLocalScale({1136, 1136, 1});
  auto* bgFit = b.Object("BGFit", root)->AddComponent<IngameBackground>();
  bgFit->background.push_back(bgObject);
  // Starts as clear black; each look carries its own darkness in BgAlpha. It lies in front of the
  // coloured backdrops (-10 against -12), so it darkens them as well.
  UISprite* dark = b.Sprite("FeverBg", root, "white", {0, 0}, kFeverDark, {1000, 600});
  dark->SetColor(Color(0, 0, 0, 0));
  r->FeverBg.gameObject = dark->gameObject();

  // The play field: what the miss shake moves.
  GameObject* field = b.Object("Field", root);
  r->MissShakeAnimTrans = field->transform();
  auto* fan = field->AddComponent<Perspective2dSettings>();
  fan->Top = kFanTop;
  fan->Bottom = kFanBottom;
  fan->Degree = kFanDegree;
  // Thirteen lanes need fourteen lines: lane k lies between lines k and k + 1.
  fan->Count = IngameRendererHud::kLaneCount + 1;
  fan->Acceleration = kFanAcceleration;
  // Works out TopPos, BottomPos and BottomCenPos from the values above. The code below reads these
  // points, so this must run after the values are set and before the first lane is built.
  fan->Reset();
  r->Perspective2dSetting = fan;
  r->NoteScaleMaximum = kNoteScaleMaximum;
  r->LongNoteScaleMaximum = kLongNoteScaleMaximum;
  auto* sideFan = b.Object("SideFan", field)->AddComponent<Perspective2dSettings>();
  sideFan->Top = kFanTop;
  sideFan->Bottom = kFanBottom;
  sideFan->Degree = kSideDegree;
  sideFan->Count = 2;
  sideFan->Reset();
  r->Side2dSetting = sideFan;

  // Both upper corners are the vanishing point, so each edge is a thin triangle that opens to 3
  // units at the judgement line.
  for (int32_t i = 0; i < fan->Count; ++i) {
    const Vector2 top = fan->TopPos, bottom = fan->BottomPos[static_cast<size_t>(i)];
    b.Poly(Format("LaneEdge{0}", i), field, "lane_edge", top, bottom + Vector2{-1.5f, 0}, top,
           bottom + Vector2{1.5f, 0}, kLaneEdge);
  }
  // The width is taken from the outermost lines, so the bar still matches the lanes if the angle
  // or the lane count changes.
  b.Sprite("JudgementLine", field, "judgement_line", {0, kFanBottom}, kJudgementLine,
           {fan->BottomPos.back().x - fan->BottomPos.front().x, 6});
  for (int32_t i = 0; i < IngameRendererHud::kLaneCount; ++i) {
    const auto k = static_cast<size_t>(i);
    const Vector2 top = fan->TopPos, left = fan->BottomPos[k], right = fan->BottomPos[k + 1];
    // A triangle from the vanishing point to the lane's two lower corners. For the last lane k + 1
    // is the last fan line, which is why the fan has one line more than there are lanes.
    UIPolySprite* track = b.Poly(Format("TouchTrack{0}", i), field, "lane_beam", top, left, top, right, kTouchTrack);
    b.Clips(track->gameObject(), {"TouchTrackOut"}, kTouchTrackOutLength);
    // Alpha runs from 1 at clip second 0 to 0 at the clip's end; halfway, at 1, it is 0.5. This is
    // the one clip here that gets its curve in this method.
    track->gameObject()->GetComponent<engine::Animation>()->clip()->AddCurve(
        {"", engine::AnimatedProperty::ColorA, {{0, 1}, {kTouchTrackOutLength, 0}}});
    r->TouchTracks[k].gameObject = track->gameObject();
    auto* colour = track->gameObject()->AddComponent<UISpriteColor>();
    colour->Color = Color(1, 1, 1, 1);
    r->TouchTrackColors[k] = colour;

    // The guide is 120 high and centred 60 above this point, so its lower edge rests on the lane's
    // end. Taking 4 off the width leaves 2 units free on each side.
    const Vector2 cen = fan->BottomCenPos[k];
    UISprite* guide = b.Sprite(Format("Guide{0}", i), field, "note_guide 01", cen + Vector2{0, 60}, kGuide,
                               {right.x - left.x - 4, 120});
    r->Guides[k].gameObject = guide->gameObject();

    // At 84 units the burst is wider than its lane of about 61 and spills over both neighbours.
    UISprite* burst = b.Sprite(Format("Coolbomb{0}", i), field, "coolbomb", cen, kBurst, {84, 84});
    b.Clips(burst->gameObject(), {"NoteCoolbomb", "NoteCoolbomb_Star"}, 0.3f);
    r->NoteCoolbombs[k].gameObject = burst->gameObject();
  }
  // Every lane has a clip object of its own with the same name and curve. The renderer gets the
  // one of lane 0 as the representative.
  r->TouchTrackOut = r->TouchTracks[0].gameObject->GetComponent<engine::Animation>()->clip();
  UISprite* bar = b.Sprite("TargetBar", field, "target_bar", {0, kFanBottom}, kTargetBar,
                           {fan->BottomPos.back().x - fan->BottomPos.front().x, 18});
  b.Clips(bar->gameObject(), {"TargetBar"}, 0.5f);
  r->TargetBarAnimObj.gameObject = bar->gameObject();

  // Notes and lines: two batches into one sorted widget; particles in another.
  GameObject* batches = b.Object("NoteBatches", field);
  r->NoteBatchSprite = batches->AddComponent<UIBatchSprite>();
  r->NoteBatchSprite->Atlas = atlas;
  r->NoteBatchSprite->SpriteMaxCount = kMaxNotesInView;
  r->NoteBatchSprite->SpriteNames = NoteSpriteNames();
  // Called once the atlas, the capacity and the names are in place; the line batch below follows
  // the same order.
  r->NoteBatchSprite->Reset();
  r->LineBatchPolySprite = batches->AddComponent<UIBatchPolySprite>();
  r->LineBatchPolySprite->Atlas = atlas;
  r->LineBatchPolySprite->SpriteMaxCount = kMaxLinesInView;
  r->LineBatchPolySprite->QuadCapacity = IngameRenderer::kQuadsPerLine;
  // One texture set per quad: each quad of a line shows its own sprite.
  r->LineBatchPolySprite->UVCapacity = IngameRenderer::kQuadsPerLine;
  r->LineBatchPolySprite->SpriteNames = LineSpriteNames();
  r->LineBatchPolySprite->Reset();
  auto* sorter = b.Object("NoteBatchSorter", field)->AddComponent<UIBatchSpriteSorter>();
  sorter->Atlas = atlas;
  sorter->IsSorting = true;
  // The same sum as in Validate, so both batches can be full at once.
  sorter->RectangleMaxNum = kMaxNotesInView + IngameRenderer::kQuadsPerLine * kMaxLinesInView;
  // Far larger than the 1136 x 640 screen, so notes near the edge are not cut off, even while the
  // field shakes.
  sorter->ClippingSize = {2000, 2000};
  sorter->SetDepth(kNotes);
  r->NoteBatchSorter = sorter;
  auto* particles = b.Object("ParticleBatchSorter", field)->AddComponent<UIBatchSpriteSorter>();
  particles->Atlas = atlas;
  particles->IsSorting = true;
  particles->ClippingSize = {2000, 2000};
  particles->SetDepth(kParticles);
  // Four fields of 30 particles give 120.
  particles->RectangleMaxNum = kParticleLooks * kParticleCountMax;
  r->ParticleBatchSorter = particles;
  // Starts of the "gem_collect" and "gem_nova" frames, which come after the three normal and three
  // fever kinds in NoteSpriteNames.
  r->SpecialStartIndex = {6 * kFramesPerNote, 7 * kFramesPerNote};

  // Judgement words and combo.
  GameObject* judges = b.Object("Judges", field, {0, 40});
  // The four words share one place and depth; the index follows kJudgeSprites.
  for (size_t j = 0; j < 4; ++j) {
    UISprite* text = b.Sprite(kJudgeSprites[j], judges, kJudgeSprites[j], {0, 0}, kJudgeText);
    b.Clips(text->gameObject(), {"Judge"}, 0.5f);
    r->Judges[j].Text.gameObject = text->gameObject();
    if (j == 0) continue;  // a miss shows no combo
    GameObject* combo = b.Object(Format("Combo{0}", j), judges, {0, -56});
    b.Clips(combo, {"Combo"}, 0.5f);
    b.Sprite("Label", combo, "combo", {0, -30}, kJudgeText);
    r->Judges[j].Combo.gameObject = combo;
    r->Judges[j].ComboNum = b.Number("ComboNum", combo, {0, 0}, 5, kJudgeText);
    if (j == 3) r->ComboSuperNum = b.Number("ComboSuperNum", combo, {0, -60}, 5, kJudgeText, 14);
  }

  // Sides and side balls.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -kSidePanelX : kSidePanelX;
    UISprite* panel = b.Sprite(Format("Side{0}", side), root, "side_panel", {x, 0}, kSide, kSidePanelSize);
    r->Sides.emplace_back().gameObject = panel->gameObject();
    // One step in front of its panel and of the same size, so it glows exactly over it.
    UISprite* eff = b.Sprite(Format("SideEff{0}", side), root, "side_eff", {x, 0}, kSide + 1, kSidePanelSize);
    b.Clips(eff->gameObject(), {"SideEff"}, 1.0f);
    r->SideEffs.emplace_back().gameObject = eff->gameObject();
    auto* effColour = eff->gameObject()->AddComponent<UISpriteColor>();
    effColour->Color = Color(1, 1, 1, 0.6f);
    r->SideEffsColor.emplace_back(effColour);
    // The ball sits under a rail object of its own. The renderer gets the rail's transform and the
    // ball's object separately, so moving along the rail does not disturb the ball's clip.
    GameObject* rail = b.Object(side == 0 ? "SideBallLeftTrans" : "SideBallRightTrans", field);
    UISprite* ball = b.Sprite(side == 0 ? "SideBallLeft" : "SideBallRight", rail, kSideBallNames[0], {0, 0}, kBurst,
                              {36, 36});
    b.Clips(ball->gameObject(), {"SideBall"}, 1.0f);
    (side == 0 ? r->SideBallLeft : r->SideBallRight).gameObject = ball->gameObject();
    (side == 0 ? r->SideBallLeftTrans : r->SideBallRightTrans) = rail->transform();
  }
  for (const char* n : kSideBallNames) r->SideBallSprNames.emplace_back(n);

  // The head-up display.
  GameObject* hud = b.Object("HudBase", root);
  r->HudBase.gameObject = hud;
  GameObject* left = b.Object("LeftHud", hud);
  GameObject* right = b.Object("RightHud", hud);
  r->LeftHud.gameObject = left;
  r->RightHud.gameObject = right;

  UIGaugeNormalizedAction* backAction = nullptr;
  // Drawn at kHud, behind the look gauges, which share its left end and take kHud + 1 to kHud + 6.
  r->LifeGaugeEraseBack = b.Gauge("LifeGaugeEraseBack", left, "gauge_back", {-540, 296}, kHud, &backAction);
  r->LifeGaugeEraseBackAction = backAction;
  for (size_t i = 0; i < r->FeverFxs.size(); ++i) {
    IngameRendererHud::FeverFx& fx = r->FeverFxs[i];
    // The table and FeverFxs run in step, so a new look needs a row in kLooks.
    const LookRow& row = kLooks[i];
    UIGaugeNormalizedAction* action = nullptr;
    fx.Gauge = b.Gauge(Format("FeverGauge{0}", i), left, row.gauge, {-540, 296}, kHud + 1 + static_cast<int32_t>(i),
                       &action);
    fx.GaugeAction = action;
    // Inside the screen: the headless backend's software rasteriser faults on
    // a textured quad covering the whole frame.
    UISprite* backdrop = b.Sprite(Format("FeverBackdrop{0}", i), root, "white", {0, 0}, kFeverBackdrop, {1000, 600});
    // Set on the sprite and again on the colour component below, so the two agree from the start.
    backdrop->SetColor(row.backdrop);
    fx.ColorBgs.gameObject = backdrop->gameObject();
    fx.ColorBgsColor = backdrop->gameObject()->AddComponent<UISpriteColor>();
    fx.ColorBgsColor->Color = row.backdrop;
    fx.PressBeamColor = row.beam;
    fx.BgAlpha = row.bgAlpha;
    fx.TextSpriteName = row.text;
    fx.TextAnimSpeed = 1;
    // Skips the three normal kinds. With N = kFramesPerNote, a fever look gets NoteIndex 3N,
    // LongStartIndex 4N and LongNoteIndex 5N; a normal look gets 0, N and 2N.
    const int32_t base = row.fever ? 3 * kFramesPerNote : 0;
    fx.NoteIndex = base;
    fx.LongStartIndex = base + kFramesPerNote;
    fx.LongNoteIndex = base + 2 * kFramesPerNote;
    fx.LongLineIndex = row.fever ? IngameRenderer::kQuadsPerLine : 0;
    if (i >= 2)
      fx.TopRaveBonusText =
          b.Sprite(Format("RaveCaption{0}", i), right, "rave_bonus", {kRightColumn, 186}, kHud, {120, 18})->gameObject();
  }
  // Needs the computed fan, since the streaks gather at its vanishing point.
  BuildParticleFields(*r, field, atlas, fan->TopPos);

  UISprite* siren = b.Sprite("GaugeSiren", left, "siren", {-230, 296}, kHud + 8);
  // The siren repeats until it is stopped. The wrap mode belongs to the clip, hence the step
  // through the animation's default clip.
  b.Clips(siren->gameObject(), {"Siren"}, 1.0f)->clip()->SetWrapMode(engine::WrapMode::Loop);
  r->GaugeSiren.gameObject = siren->gameObject();

  // Left of the pause button in the top right corner.
  UISprite* feverText = b.Sprite("FeverText", right, "Ingametext_en", {kRightColumn - 60, 290}, kHud);
  r->FeverText.gameObject = feverText->gameObject();
  r->TopRaveTextLoopAnim = b.Clips(feverText->gameObject(), {"RaveTextLoop"}, 1.0f);
  auto* feverFit = b.Object("FeverImagePosition", right)->AddComponent<FeverImagePosition>();
  feverFit->anchorTransform = feverText->gameObject()->transform();
  feverFit->parentTransform = right->transform();

  // The word SCORE on its box, and the digits to its right, clear of it
  // (eight digits of 22 units centred on their group).
  GameObject* scoreBase = b.Sprite("TopScoreBase", hud, "score_base", {-110, 296}, kHud)->gameObject();
  b.Clips(scoreBase, {"TopScoreBase"}, 0.3f);
  r->TopScoreBase.gameObject = scoreBase;
  r->TopScoreText.gameObject = b.Object("TopScoreText", hud);
  // Placed under the HUD and not under the box, whose scale is its picture size and would stretch
  // the digits. Eight digits of 22 units are 176 wide, so around x = 180 they cover 92 to 268.
  r->TopScore = b.Number("TopScore", hud, {180, 296}, 8, kHud + 1);
  GameObject* scoreBonus = b.Object("TopScoreRaveBonusBase", hud, {100, 264});
  b.Clips(scoreBonus, {"TopScoreRaveBonus"}, 1.0f);
  r->TopScoreRaveBonusBase.gameObject = scoreBonus;
  r->TopScoreRaveBonus = b.Number("TopScoreRaveBonus", scoreBonus, {60, 0}, 7, kHud + 1, 16);

  GameObject* rave = b.Backed("TopRaveBonusBase", right, "rave_bonus", {kRightColumn, 240}, kHud);
  // The clips sit on the group, so the backing, the digits and the effect object are animated as
  // one.
  engine::Animation* raveAnim = b.Clips(rave, {"TopRaveBonusAppear", "TopRaveBonusDisappear"}, 0.3f);
  r->TopRaveBonusBase.gameObject = rave;
  // Looked up by name, so the strings must match the ones passed to Clips above.
  r->TopRaveBonusAppear = raveAnim->GetState("TopRaveBonusAppear")->clip();
  r->TopRaveBonusDisappear = raveAnim->GetState("TopRaveBonusDisappear")->clip();
  r->TopRaveBonus = b.Number("TopRaveBonus", rave, {40, -28}, 6, kHud + 1, 16);
  r->TopRaveBonusEffect = b.Clips(b.Object("TopRaveBonusEffect", rave), {"TopRaveBonusEffect"}, 0.3f);

  GameObject* mission = b.Backed("TopMissionBase", right, "mission_base", {kRightColumn, 140}, kHud);
  r->TopMissionBase.gameObject = mission;
  r->TopMission = b.Number("TopMission", mission, {20, -26}, 4, kHud + 1, 16);
  GameObject* collect = b.Backed("CollectEventBase", right, "collect_base", {kRightColumn, 76}, kHud);
  r->CollectEventBase = collect;
  r->CollectEventAnimation = b.Clips(collect, {"CollectEvent"}, 0.3f);
  r->CollectEventNumber = b.Number("CollectEventNumber", collect, {20, -26}, 4, kHud + 1, 16);
  // A second animation on the digits themselves, so they can play a clip while the group plays its
  // own or rests.
  r->CollectNumAnimation = b.Clips(r->CollectEventNumber->gameObject(), {"CollectNum"}, 0.3f);

  GameObject* rehearsal = b.Object("RehearsalBase", right, {kRightColumn + 30, -90});
  r->RehearsalBase.Rebuild(rehearsal, false);
  r->RehearsalBPM = b.Number("RehearsalBPM", rehearsal, {0, 0}, 3, kHud, 14);
  r->RehearsalsPer = b.Number("RehearsalsPer", rehearsal, {0, -24}, 4, kHud, 14);
  r->RehearsalPer = b.Number("RehearsalPer", rehearsal, {0, -48}, 4, kHud, 14);
  r->RehearsalGood = b.Number("RehearsalGood", rehearsal, {0, -72}, 4, kHud, 14);
  r->RehearsalMiss = b.Number("RehearsalMiss", rehearsal, {0, -96}, 4, kHud, 14);
  GameObject* fps = b.Object("FpsBase", hud, {-500, -280});
  r->FpsBase.Rebuild(fps, false);
  for (auto* f : {&r->Fps, &r->FpsMax, &r->FpsMin, &r->FpsAve}) {
    f->High = b.Number("High", fps, {0, 0}, 3, kHud, 12);
    f->Low = b.Number("Low", fps, {40, 0}, 2, kHud, 12);
  }

  // The bottom bar and the card panel.
  UISprite* bottom = b.Sprite("BottomBar", hud, "bottom_bar", {0, -300}, kHud - 2, {1136, 40});
  r->BottomBar.gameObject = bottom->gameObject();
  UISprite* bottomEff = b.Sprite("BottomBarEff", hud, "bottom_eff", {0, -300}, kHud - 1, {1136, 12});
  r->BottomBarEff.gameObject = bottomEff->gameObject();
  r->BottomBarEffColor = bottomEff->gameObject()->AddComponent<UISpriteColor>();
  // The glows use this value and its negative, which relies on the fan being symmetric about x =
  // 0.
  const float edge = fan->BottomPos.back().x;
  r->TrackGlowL.gameObject = b.Sprite("TrackGlowL", field, "white", {-edge, kFanBottom + 20}, kLaneEdge, {6, 60})->gameObject();
  r->TrackGlowR.gameObject = b.Sprite("TrackGlowR", field, "white", {edge, kFanBottom + 20}, kLaneEdge, {6, 60})->gameObject();

  GameObject* cards = b.Object("CardBase", left, kCardPanel);
  b.Clips(cards, {"CardChange"}, 0.5f);
  r->CardBase.gameObject = cards;
  // Front, rear and spare card; the later ones peek out behind the front.
  const Vector2 cardPlaces[3] = {{0, 0}, kCardPeek, kCardPeek * 2.0f};
  // Pointers to the renderer's references, so that the loop can fill three separate fields by
  // index.
  engine::Ref<IngameCardObject>* cardRefs[3] = {&r->CardFront, &r->CardRear, &r->CardTemp};
  for (int c = 0; c < 3; ++c) {
    // Gives 40, 37 and 34. The step of 3 keeps the front card's frame at 40 in front of the rear
    // card's stars at 37 + 2 = 39.
    const int32_t depth = kHud + 10 - 3 * c;
    GameObject* place = b.Object(Format("Card{0}", c), cards, cardPlaces[c]);
    *cardRefs[c] = BuildCard(place, atlas, depth);
  }
  // Under the front card's star row.
  const Vector2 cardBottom = kCardPanel + Vector2{0, -94};
  r->CardBottomGold.gameObject = b.Sprite("CardBottomGold", left, "card_gold", cardBottom, kHud + 12)->gameObject();
  r->CardBottomPlatinum.gameObject =
      b.Sprite("CardBottomPlatinum", left, "card_platinum", cardBottom, kHud + 12)->gameObject();

  GameObject* flashBase = b.Object("JudgeCardFxBase", left, kCardPanel);
  r->JudgeCardFxBase.gameObject = flashBase;
  // One animation on the base holds the clips for all tiers, while each tier has its own flash
  // sprite below it.
  auto* flashAnim = flashBase->AddComponent<engine::Animation>();
  for (size_t t = 0; t < static_cast<size_t>(IngameRendererHud::kPaletteSize); ++t) {
    // At 44 the flash lies in front of the front card's stars and the gold and platinum marks at
    // 42.
    UISprite* flash = b.Sprite(Format("JudgeCardFx{0}", t), flashBase, "card_glow", {0, 0}, kHud + 14);
    flash->SetColor(kTierColorsGlow[t]);
    r->JudgeCardFxs.emplace_back().gameObject = flash->gameObject();
    // Clip and flash sprite are added in the same pass, so index t means the same tier in
    // JudgeCardFxs and JudgeCardFxAnim. Entry 0 is tier -1, as in the glow palette.
    auto clip = std::make_shared<engine::AnimationClip>(Format("JudgeCardFx{0}", t), 0.3f);
    flashAnim->AddClip(clip);
    r->JudgeCardFxAnim.push_back(clip);
  }
  UISprite* bonusBase = nullptr;
  // Above the peeking rear cards.
  GameObject* bonus = b.Backed("CardBonus", left, "card_bonus", kCardPanel + Vector2{0, 150}, kHud + 15, &bonusBase);
  b.Clips(bonus, {"CardBonus"}, 0.6f);
  r->CardBonus.Obj.gameObject = bonus;
  r->CardBonus.Num = b.Number("CardBonusNum", bonus, {20, -28}, 4, kHud + 16, 16);
  r->CardBonus.Color = bonus->AddComponent<UISpriteColor>();
  // The colour component sits on the group, which has no sprite, so it is pointed at the backing
  // child. The digits keep their own colour.
  r->CardBonus.Color->Widget = bonusBase;

  r->CardTierColors = kTierColors;
  r->CardTierColorsEff = kTierColorsEff;
  r->CardTierColorsDark = kTierColorsDark;
  r->CardTierColorsFont = kTierColorsFont;
  r->CardTierColorsGlow = kTierColorsGlow;

  // The deck intro, over everything of the play screen.
  IngameThemeBonus::BuildPopup(root->transform(), atlas);

  // Runs while the root is still inactive, so a wrong index or a missing sprite throws before the
  // renderer starts to work with it.
  Validate(*r);
  // Parts first shown during the play (fever looks, judgements, bombs)
  // join their panels without growing the panels' lists.
  for (UIPanel* panel : root->GetComponentsInChildren<UIPanel>(true)) panel->ReserveForWidgetsBelow();
  // Must stay last: from here on the components run and rely on the fields bound above.
  root->SetActive(true);
  return r;
}

}  // namespace gn
