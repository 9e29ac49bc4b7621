/*
 * Builds the music list's object trees in code, each from a builder function registered under a
 * template name. A builder adds the view component to the root first, then creates the children
 * and stores references to them in the view's fields. The templates depend on each other: items
 * clone the album tiles, the cell refers to the folding and item templates, and the slot view
 * refers to the cell. RegisterSelectMusicListTemplates must therefore run before
 * MakeSelectMusicSlotView, which loads the cell template. Texts and pictures that vary start out
 * empty, and the repeated colours become sprite lists that are looked up by index.
 */
#include "features/select_music/views/select_music_templates.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/views/album_item_view.h"
#include "features/select_music/views/select_music_slot_cell_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "engine/ui/recycling_scroll_list.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;
using N = SelectMusicTemplateNames;

// The order matters: these colours become sprite lists on the album tile, the folding part and the
// item's challenge counter, so reordering them changes what an index shows in all three places.
const Color kStarColors[3] = {Color(0.4f, 0.85f, 0.4f, 1), Color(0.35f, 0.6f, 1, 1), Color(1, 0.4f, 0.45f, 1)};
// The bonus tags' and day circles' colours, deep enough for their white
// texts (3:1 and more).
const Color kTagColors[7] = {Color(0.33f, 0.33f, 0.36f, 1), Color(0.29f, 0.39f, 0.46f, 1), Color(0.26f, 0.46f, 0.39f, 1),
                             Color(0.33f, 0.49f, 0.26f, 1), Color(0.52f, 0.46f, 0.2f, 1), Color(0.62f, 0.36f, 0.16f, 1),
                             Color(0.65f, 0.23f, 0.23f, 1)};

// Makes a new 64 by 64 texture on each call. The three shades are painted back to front, each loop
// overwriting part of the one before, so the loops cannot be swapped.
std::shared_ptr<engine::Texture> LockTexture() {
  // A grey padlock-like block: a frame with a darker middle.
  std::vector<engine::Color32> px(64 * 64, {70, 72, 80, 255});
  // Pixels are stored row by row, so (x, y) is at y * 64 + x; the corner (12, 16) is element 1036.
  // The block covers x 12 to 51 and y 16 to 55, which is 40 by 40.
  for (int y = 16; y < 56; ++y)
    for (int x = 12; x < 52; ++x) px[static_cast<size_t>(y * 64 + x)] = {150, 152, 160, 255};
  // The dark middle is 8 wide and 14 high, and lies wholly inside the lighter block.
  for (int y = 30; y < 44; ++y)
    for (int x = 28; x < 36; ++x) px[static_cast<size_t>(y * 64 + x)] = {50, 52, 60, 255};
  return std::make_shared<engine::Texture>(64, 64, px);
}

// Makes an empty text for a view to fill in later. The label ignores touches so that it cannot
// block a button lying under it. The returned pointer is kept in a view's field, while the object
// itself belongs to the parent's tree.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = align}, "");
  text->SetRaycastTarget(false);
  text->SetSupportRichText(true);
  // A line taller than its short label still shows (Truncate would drop it).
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return text;
}

// Makes a clip with a single curve that runs once and does not loop. The last key's time should
// equal the length, as in "select", whose length is 0.2 and whose keys are at 0 and 0.2.
std::shared_ptr<engine::AnimationClip> MoveClip(std::string name, float length, engine::AnimatedProperty property,
                                                std::vector<engine::Keyframe> keys) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name), length);
  clip->SetWrapMode(engine::WrapMode::Once);
  clip->AddCurve({"", property, std::move(keys), false});
  return clip;
}

// The sort animation's clip of a part: it drops in from above.
void AddSortingClip(GameObject& part) {
  // This animation sits on the part's root. The item's "select" animation sits on its Contents
  // child instead, so the drop and the stretch are separate components and do not replace one
  // another.
  auto* anim = part.AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  // The keys are local positions, not offsets from where the part stands: it starts at y 300 and
  // ends at y 0. A part that rests at another height would be left at 0 after the sort.
  anim->AddClip(MoveClip(N::kSortingClip, 0.3f, engine::AnimatedProperty::LocalPositionY,
                         {{0, 300}, {0.3f, 0}}),
                N::kSortingClip);
}

// The tap target of a cell's favourite mark: a faint place over the mark.
engine::Button* HeartButton(GameObject& parent) {
  // The place is 40 by 40 against the mark's 30 by 30, so a tap that narrowly misses the mark
  // still counts. Callers add it after the mark and the burst, which puts it on top of them.
  GameObject* place = ui::MakeChild(parent, "FavoriteButton", Place::Anchored({1, 1}, {40, 40}, {-10, -10}));
  auto* button = place->AddComponent<engine::Button>();
  button->SetTargetGraphic(ui::AddImage(*place, ui::Look::Of(Color(1, 1, 1, 0.15f))));
  return button;
}

// The heart burst of a favourite switch: a picture hidden at rest, shown
// only while a clip plays (the mark itself is the cell's favourite object).
// Clip "favorite_on" grows it as the mark is set, "favorite_off" shrinks it
// as the mark goes.
engine::Animation* Heart(GameObject& parent, const Place& place) {
  // The animation goes on the holder and the picture on a child. The clips switch the child on and
  // off, and an animation on the object being switched off would stop along with it.
  GameObject* holder = ui::MakeChild(parent, "HeartBurst", place);
  engine::Image* heart = ui::MakeImage(*holder, "Heart", Place::Fill(), ui::Look::Of(Color(1, 0.4f, 0.6f, 1)));
  heart->SetRaycastTarget(false);
  heart->gameObject()->SetActive(false);
  auto* anim = holder->AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  auto burst = [](const char* name, float from, float to) {
    constexpr float kLength = 0.3f;
    auto clip = std::make_shared<engine::AnimationClip>(name, kLength);
    clip->SetWrapMode(engine::WrapMode::Once);
    // The curve finds the picture by the child name "Heart", so the two names must stay the same.
    // The key at 0.297 holds the picture on until just before the end, and the key at 0.3 hides it
    // again, back to its state at rest.
    clip->AddCurve({"Heart", engine::AnimatedProperty::Active, {{0, 1}, {kLength * 0.99f, 1}, {kLength, 0}}, false});
    // Both axes get the same keys, so the heart keeps its proportions while it changes size.
    for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY})
      clip->AddCurve({"Heart", axis, {{0, from}, {kLength, to}}, false});
    return clip;
  };
  anim->AddClip(burst("favorite_on", 0.5f, 1.6f), "favorite_on");
  anim->AddClip(burst("favorite_off", 1.0f, 0.3f), "favorite_off");
  return anim;
}

// Cover, fill, line and names, common to both tiles.
void BuildTile(GameObject& root, AlbumTileBase& tile) {
  // Fills the fields that both tile views inherit from AlbumTileBase. Call it before adding a
  // tile's own parts: later siblings are drawn over earlier ones, so stars, score and tag end up
  // above the box.
  ui::SetPlace(root, Place::Center({180, 250}));
  tile.box = ui::MakeChild(root, "Box", Place::Fill());
  tile.fill = ui::MakeImage(*tile.box, "Fill", Place::Fill(), ui::Look::Of(Color(0.2f, 0.2f, 0.25f, 1)));
  tile.line = ui::MakeImage(*tile.box, "Line", Place::Anchored({0.5f, 0}, {180, 2}, {0, 70}),
                            ui::Look::Of(Color(1, 1, 1, 0.5f)));
  tile.album = ui::MakeRawImage(*tile.box, "Album", Place::Anchored({0.5f, 1}, {160, 160}, {0, -10}), nullptr);
  // The picture has no texture yet and would show as a blank block, so it starts disabled. Code
  // that gives it a texture must enable it as well.
  tile.album->SetEnabled(false);
  tile.musicName = Label(*tile.box, "MusicName", Place::Anchored({0.5f, 0}, {170, 30}, {0, 38}), 20);
  tile.groupName = Label(*tile.box, "GroupName", Place::Anchored({0.5f, 0}, {170, 24}, {0, 10}), 16);
}

void BuildAlbumItem(GameObject& root) {
  // The view is added first because BuildTile writes straight into its fields.
  auto* tile = root.AddComponent<AlbumItemView>();
  BuildTile(root, *tile);
  // The stars hang on the root and not in the box, so hiding or moving the box leaves them alone.
  tile->starBase = ui::MakeChild(root, "StarBase", Place::Anchored({0.5f, 1}, {120, 24}, {0, -140}));
  for (int i = 0; i < 3; ++i) {
    // The offsets are -30, 0 and 30 for i = 0, 1 and 2, which centres the row. Each star is 22
    // wide, so neighbours are 8 apart. The images are white so that a sprite's own colour shows
    // without a tint.
    engine::Image* star =
        ui::MakeImage(*tile->starBase, "Star" + std::to_string(i), Place::Center({22, 22}, {(i - 1) * 30.0f, 0}),
                      ui::Look::Of(Color::white()));
    star->SetRaycastTarget(false);
    tile->stars.emplace_back(star);
  }
  for (const Color& c : kStarColors) tile->starSprites.push_back(SelectMusicFlatSprite(c));
}

// Fills the tag fields of either the Nova tile or the lock tile. The fields are passed one by one
// by reference, so the same code can write into both views.
void BuildTag(GameObject& parent, engine::Ref<GameObject>& tagObject, engine::Ref<engine::Image>& tagImage,
              std::vector<std::shared_ptr<engine::Sprite>>& tagSprites, engine::Ref<engine::Text>& addScore,
              engine::Ref<engine::Animation>& tagAnimation) {
  tagObject = ui::MakeChild(parent, "Tag", Place::Anchored({1, 1}, {80, 34}, {0, 0}));
  tagImage = ui::MakeImage(*tagObject, "TagImage", Place::Fill(), ui::Look::Of(Color::white()));
  // Gives seven sprites, and sprite i has colour i of kTagColors. An index from 0 to 6 is valid.
  for (const Color& c : kTagColors) tagSprites.push_back(SelectMusicFlatSprite(c));
  addScore = Label(*tagObject, "AddScore", Place::Fill(), 20);
  tagAnimation = tagObject->AddComponent<engine::Animation>();
  tagAnimation->SetPlayAutomatically(false);
  // The tag opens from 0.8 of its height to full height in half a second; its width does not
  // change.
  tagAnimation->AddClip(MoveClip("tag", 0.5f, engine::AnimatedProperty::LocalScaleY, {{0, 0.8f}, {0.5f, 1}}), "tag");
}

void BuildAlbumNovaItem(GameObject& root) {
  auto* tile = root.AddComponent<AlbumNovaItemView>();
  BuildTile(root, *tile);
  // The score on a shade of its own, readable on any album picture.
  ui::MakeImage(root, "ScoreShade", Place::Anchored({0.5f, 1}, {160, 26}, {0, -140}), ui::Look::Of(Color(0, 0, 0, 0.6f)))
      ->SetRaycastTarget(false);
  // The score has exactly the shade's place and is made after it, so it is drawn on top. Move the
  // two together.
  tile->score = Label(root, "Score", Place::Anchored({0.5f, 1}, {160, 26}, {0, -140}), 20);
  // This place hangs below the tile. BuildNovaItem moves the button for today's tile only, so the
  // other Nova tile keeps it here.
  tile->changeMusic =
      ui::MakeButton(root, "ChangeMusic", Place::Anchored({0.5f, 0}, {120, 36}, {0, -40}),
                     ui::Look::Of(Color(0.3f, 0.5f, 0.9f, 1)), {.size = 18}, "CHANGE")
          .button;
  BuildTag(root, tile->tagObject, tile->tagImage, tile->tagSprites, tile->addScore, tile->tagAnimation);
}

// Makes the tile with a day text on a coloured circle. It does not use BuildTile, so its size of
// 180 by 250 is written out here and has to follow the other tiles by hand.
void BuildAlbumLock(GameObject& root) {
  ui::SetPlace(root, Place::Center({180, 250}));
  auto* lock = root.AddComponent<AlbumLockView>();
  ui::MakeImage(root, "Fill", Place::Fill(), ui::Look::Of(Color(0.15f, 0.15f, 0.2f, 1)))->SetRaycastTarget(false);
  lock->circleImage = ui::MakeImage(root, "Circle", Place::Center({120, 120}, {0, 20}), ui::Look::Of(Color::white()));
  // The circle uses the same colour list as the tag, so the same index gives both the same colour.
  for (const Color& c : kTagColors) lock->circleSprites.push_back(SelectMusicFlatSprite(c));
  lock->dayText = Label(root, "Day", Place::Center({160, 40}, {0, 20}), 30);
  BuildTag(root, lock->tagObject, lock->tagImage, lock->tagSprites, lock->addScore, lock->tagAnimation);
  // This animation belongs to the root, while BuildTag puts another on the tag object, so the
  // tile's pulse and the tag's opening can run at the same time.
  lock->lightAnimation = root.AddComponent<engine::Animation>();
  lock->lightAnimation->SetPlayAutomatically(false);
  // Both names get the same pulse, from width 1 to 1.05 at 0.3 and back to 1 at 0.6. At its widest
  // the 180 tile measures 189.
  for (const char* name : {"add_score1", "add_score2"})
    lock->lightAnimation->AddClip(
        MoveClip(name, 0.6f, engine::AnimatedProperty::LocalScaleX, {{0, 1}, {0.3f, 1.05f}, {0.6f, 1}}), name);
}

// Clones a registered template under the parent and names the clone. Changes made to the result,
// such as the scale of today's tile, do not reach the template or other clones. The path must
// already be registered, as the loaded object is used without a check.
GameObject* Instance(const char* path, GameObject& parent, const char* name) {
  GameObject* made = engine::Object::Instantiate(engine::Resources::Load(path), parent.transform());
  made->SetName(name);
  return made;
}

// Builds both the open and the closed folding part; the flag changes nothing but the plate's
// colour. Both carry the same view type, which is what BuildCell asks for on either template.
void BuildFolding(GameObject& root, bool open) {
  // The part is 190 by 270 in a cell of 200 by 290. Cells stand side by side without spacing, so
  // these 10 units are the visible gap between neighbours.
  ui::SetPlace(root, Place::Center({kSelectMusicCellWidth - 10, kSelectMusicCellHeight - 20}));
  auto* view = root.AddComponent<SelectMusicFoldingView>();
  AddSortingClip(root);
  ui::MakeImage(root, "Plate", Place::Fill(),
                ui::Look::Of(open ? Color(0.25f, 0.3f, 0.45f, 1) : Color(0.2f, 0.22f, 0.3f, 1)))
      ->SetRaycastTarget(false);
  view->lockTexture = LockTexture();
  view->emblem = ui::MakeRawImage(root, "Emblem", Place::Anchored({0.5f, 1}, {120, 120}, {0, -20}), nullptr);
  view->star = ui::MakeImage(root, "Star", Place::Anchored({0, 0}, {24, 24}, {20, 110}), ui::Look::Of(Color::white()));
  for (const Color& c : kStarColors) view->starSprites.push_back(SelectMusicFlatSprite(c));
  view->starCount = Label(root, "StarCount", Place::Anchored({0, 0}, {120, 24}, {100, 110}), 18);
  // The group's card name ("ムーンライトボーイズ カード", fourteen characters) on one line.
  view->groupName = Label(root, "GroupName", Place::Anchored({0.5f, 0}, {184, 28}, {0, 76}), 13);
  view->playListHeader = Label(root, "PlayListHeader", Place::Anchored({0, 0}, {110, 22}, {60, 46}), 16);
  view->playListCount = Label(root, "PlayListCount", Place::Anchored({1, 0}, {60, 22}, {-10, 46}), 16);
  view->playCount = Label(root, "PlayCount", Place::Anchored({0.5f, 0}, {180, 22}, {0, 16}), 16);
  // The mark is an empty holder with its picture as a child, so switching the holder switches the
  // whole mark.
  GameObject* mark = ui::MakeChild(root, "Favorite", Place::Anchored({1, 1}, {30, 30}, {-6, -6}));
  ui::MakeImage(*mark, "On", Place::Fill(), ui::Look::Of(Color(1, 0.4f, 0.6f, 1)))->SetRaycastTarget(false);
  view->favoriteObjs.emplace_back(mark);
  view->animHeart = Heart(root, Place::Anchored({1, 1}, {30, 30}, {-6, -6}));
  // Unlike in BuildItem, the burst's holder starts inactive too. It has to be activated before one
  // of its clips can play.
  view->animHeart->gameObject()->SetActive(false);
  view->favoriteButton = HeartButton(root);
}

// Builds a song's part in two branches. Contents holds the tile with its marks, and the
// information panel hangs on the root beside it, so the panel is not stretched when "select"
// scales Contents.
void BuildItem(GameObject& root) {
  ui::SetPlace(root, Place::Center({kSelectMusicCellWidth - 10, kSelectMusicCellHeight - 20}));
  auto* view = root.AddComponent<SelectMusicItemView>();
  AddSortingClip(root);
  GameObject* contents = ui::MakeChild(root, "Contents", Place::Fill());
  view->contentsBaseTransform = contents->transform();
  view->anim = contents->AddComponent<engine::Animation>();
  view->anim->SetPlayAutomatically(false);
  // Only the width grows, to 1.08 times. Contents is 190 wide, so it reaches 205.2 and slightly
  // overlaps the 200 wide cell's edges.
  view->anim->AddClip(MoveClip("select", 0.2f, engine::AnimatedProperty::LocalScaleX, {{0, 1}, {0.2f, 1.08f}}),
                      "select");
  view->album = Instance(N::kAlbumItem, *contents, "Album")->GetComponent<AlbumItemView>();
  // The lock has the tile's size and is made after it, so it covers the album tile whenever it is
  // active.
  view->lockBase = ui::MakeChild(*contents, "Lock", Place::Center({180, 250}));
  // The grey tint halves the brightness of any picture set here. The lock mark uses the same
  // offset of 35, which keeps it in the middle of this picture.
  view->lockAlbum = ui::MakeRawImage(*view->lockBase, "LockAlbum", Place::Center({160, 160}, {0, 35}), nullptr,
                                     Color(0.5f, 0.5f, 0.5f, 1));
  ui::MakeRawImage(*view->lockBase, "LockMark", Place::Center({64, 64}, {0, 35}), LockTexture());
  view->missionBase = ui::MakeChild(*contents, "Mission", Place::Anchored({0.5f, 0}, {180, 30}, {0, -20}));
  view->mission = Label(*view->missionBase, "MissionText", Place::Fill(), 16);
  view->challengeBase = ui::MakeChild(*contents, "Challenge", Place::Anchored({0.5f, 0}, {180, 40}, {0, -30}));
  view->challenge = Label(*view->challengeBase, "ChallengeText", Place::Anchored({0, 0.5f}, {100, 20}, {50, 8}), 14);
  view->challengeScoreText =
      Label(*view->challengeBase, "ChallengeScore", Place::Anchored({0, 0.5f}, {100, 20}, {50, -10}), 14);
  // The coloured block and the count share one place, and the count is made second so that the
  // number lies on the colour.
  view->challengeCountImage = ui::MakeImage(*view->challengeBase, "ChallengeCountImage",
                                            Place::Anchored({1, 0.5f}, {30, 30}, {-40, 0}), ui::Look::Of(Color::white()));
  for (const Color& c : kStarColors) view->challengeCountSprites.push_back(SelectMusicFlatSprite(c));
  view->challengeCount = Label(*view->challengeBase, "ChallengeCount", Place::Anchored({1, 0.5f}, {30, 30}, {-40, 0}), 16);
  // Dark on the bright star colours, which a white count does not read on.
  view->challengeCount->SetColor(Color(0.1f, 0.1f, 0.12f, 1));
  view->challengeX = ui::MakeButton(*view->challengeBase, "GiveUp", Place::Anchored({1, 0.5f}, {30, 30}, {-4, 0}),
                                    ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), {.size = 16}, "X")
                         .button;
  view->challengeX->onClick().AddListener([view] { view->OnGiveUpChallenge(); });
  view->reflectionTransform = ui::MakeChild(*contents, "Reflection", Place::Fill())->transform();

  // A reference, not a copy: the assignments below must land in the view's own structure.
  auto& info = view->albumInfoObj;
  info.root = ui::MakeChild(root, "AlbumInfo", Place::Anchored({0, 1}, {320, 200}, {-330, 0}));
  // The information beside the chosen song lies over its neighbour's cell:
  // it takes no touches, so the neighbour stays a touch away.
  engine::Image* infoBackground = ui::MakeImage(*info.root, "Background", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.75f)));
  infoBackground->SetRaycastTarget(false);
  info.backgroundObject = infoBackground->gameObject();
  const char* rows[5] = {"MusicName", "AlbumName", "TrackNumber", "ReleaseDate", "MusicType"};
  // The three arrays run in parallel, so entry i of each must mean the same row. They hold the
  // addresses of the view's fields, which lets the loop fill them; a new row needs an entry in all
  // three and a higher loop limit.
  engine::Ref<engine::Text>* headers[5] = {&info.musicNameHeader, &info.albumNameHeader, &info.trackNumberHeader,
                                           &info.releaseDateHeader, &info.musicTypeHeader};
  engine::Ref<FlowTitle>* titles[5] = {&info.musicNameText, &info.albumNameText, &info.trackNumberText,
                                       &info.releaseDateText, &info.musicTypeText};
  for (int i = 0; i < 5; ++i) {
    // Rows go down in steps of 36: y is -20, -56, -92, -128 and -164. Each row is 30 high, which
    // leaves 6 between them.
    const float y = -20.0f - 36.0f * static_cast<float>(i);
    *headers[i] = Label(*info.root, std::string(rows[i]) + "Header", Place::Anchored({0, 1}, {100, 30}, {56, y}), 16,
                        engine::TextAnchor::MiddleLeft);
    GameObject* title = ui::MakeChild(*info.root, std::string(rows[i]) + "Text", Place::Anchored({0, 1}, {200, 30}, {214, y}));
    // Both labels fill the same place and are set before the component goes to MakeMarquee. The
    // width of 200 passed there repeats the title's own width, so change the two together.
    auto* flow = title->AddComponent<FlowTitle>();
    flow->firstText = Label(*title, "First", Place::Fill(), 16, engine::TextAnchor::MiddleLeft);
    flow->secondText = Label(*title, "Second", Place::Fill(), 16, engine::TextAnchor::MiddleLeft);
    // A text that fits its 200 stays put; only a longer one runs as a marquee.
    MakeMarquee(*flow, 200);
    *titles[i] = flow;
  }
  info.anim = info.root->AddComponent<engine::Animation>();
  info.anim->SetPlayAutomatically(false);
  // The clip slides the panel 30 units and ends at -330, the place where it was built. A change to
  // the built position needs the same change in the last key, or the panel will jump.
  info.anim->AddClip(MoveClip("info_left", 0.2f, engine::AnimatedProperty::AnchoredPositionX, {{0, -300}, {0.2f, -330}}),
                     "info_left");
  // Both keys are 200, so this clip puts the panel on the other side and holds it there without a
  // slide.
  info.anim->AddClip(MoveClip("info_right", 0.2f, engine::AnimatedProperty::AnchoredPositionX, {{0, 200}, {0.2f, 200}}),
                     "info_right");
  // The order fixes the index: 0 is left and 1 is right. The names must match those the clips were
  // added under.
  info.clips = {"info_left", "info_right"};
  // The panel starts hidden, and its animation is on the same object, so activate it before
  // playing a clip.
  info.root->SetActive(false);

  engine::Image* anniversaryMark = ui::MakeImage(*contents, "Anniversary", Place::Anchored({0, 1}, {36, 36}, {6, -6}),
                                                ui::Look::Of(Color(1, 0.8f, 0.2f, 1)));
  view->anniversary = anniversaryMark->gameObject();
  // A tap on the mark explains the day's bonus (wired on each item as it wakes).
  view->anniversary->AddComponent<engine::Button>()->SetTargetGraphic(anniversaryMark);
  view->anniversaryAnim = ui::MakeChild(*view->anniversary, "Sparkle", Place::Fill());
  view->favoriteObj = ui::MakeImage(*contents, "Favorite", Place::Anchored({1, 1}, {30, 30}, {-6, -6}),
                                    ui::Look::Of(Color(1, 0.4f, 0.6f, 1)))
                          ->gameObject();
  view->favoriteOnObj = ui::MakeChild(*contents, "FavoriteBurst", Place::Anchored({1, 1}, {40, 40}, {-2, -2}));
  view->animHeart = Heart(*contents, Place::Anchored({1, 1}, {30, 30}, {-6, -6}));
  view->favoriteButton = HeartButton(*contents);
  // The play count below the tile, on a shade of its own (not on the moving video).
  ui::MakeImage(*contents, "PlayedCountShade", Place::Anchored({0.5f, 0}, {180, 20}, {0, -6}),
                ui::Look::Of(Color(0, 0, 0, 0.6f)))
      ->SetRaycastTarget(false);
  // Same place as the shade and made after it, so the number stays in front.
  view->playedCountText = Label(*contents, "PlayedCount", Place::Anchored({0.5f, 0}, {180, 20}, {0, -6}), 14);
}

// Builds the Nova part with two clones of the same tile, one for today and one for the other days,
// and a lock tile. All three lie in Contents at the same centre.
void BuildNovaItem(GameObject& root) {
  ui::SetPlace(root, Place::Center({kSelectMusicCellWidth - 10, kSelectMusicCellHeight - 20}));
  auto* view = root.AddComponent<SelectMusicNovaItemView>();
  AddSortingClip(root);
  GameObject* contents = ui::MakeChild(root, "Contents", Place::Fill());
  view->contentsBaseTransform = contents->transform();
  view->albumToday = Instance(N::kAlbumNovaItem, *contents, "AlbumToday")->GetComponent<AlbumNovaItemView>();
  // Today's tile is larger than the other days'; its change button lies on the
  // picture's free top-left corner, since below the tile it would reach under
  // the row beneath the list.
  view->albumToday->transform()->SetLocalScale({1.2f, 1.2f, 1});
  // The place is given in the tile's own units, before its scale of 1.2, so the 96 by 30 button
  // appears as 115.2 by 36.
  if (view->albumToday->changeMusic)
    ui::SetPlace(*view->albumToday->changeMusic->gameObject(), Place::Anchored({0, 1}, {96, 30}, {52, -28}));
  view->album = Instance(N::kAlbumNovaItem, *contents, "Album")->GetComponent<AlbumNovaItemView>();
  // This is the same button object as in today's tile, not a second one, so a listener added
  // through either field acts on both.
  view->changeMusic = view->albumToday->changeMusic;
  view->lockView = Instance(N::kAlbumLock, *contents, "Lock")->GetComponent<AlbumLockView>();
  view->reflectionTransform = ui::MakeChild(*contents, "Reflection", Place::Fill())->transform();
}

void BuildCell(GameObject& root) {
  // The cell takes the full 200 by 290, and it is the parts that are smaller. It is anchored to
  // the left edge at mid height.
  ui::SetPlace(root, Place::Anchored({0, 0.5f}, {kSelectMusicCellWidth, kSelectMusicCellHeight}));
  auto* cell = root.AddComponent<SelectMusicSlotCellView>();
  // The image is fully transparent and is there to be touched: it gives the button a graphic as
  // large as the cell, so the gap around a part reacts too.
  engine::Image* hit = ui::AddImage(root, ui::Look::Of(Color(0, 0, 0, 0)));
  cell->ownButton = root.AddComponent<engine::Button>();
  cell->ownButton->SetTargetGraphic(hit);
  // These four are loaded but not cloned, so the fields point at the templates and not at children
  // of the cell. Writing to them would change every part cloned afterwards.
  cell->foldingOpen = engine::Resources::Load(N::kFoldingOpen)->GetComponent<SelectMusicFoldingView>();
  cell->foldingClose = engine::Resources::Load(N::kFoldingClose)->GetComponent<SelectMusicFoldingView>();
  cell->item = engine::Resources::Load(N::kItem)->GetComponent<SelectMusicItemView>();
  cell->itemNova = engine::Resources::Load(N::kNovaItem)->GetComponent<SelectMusicNovaItemView>();
}

}  // namespace

// Each call creates its own 4 by 4 texture and a sprite covering all of it; nothing is cached. As
// every pixel is alike, the sprite can be stretched to any size. Build such sprites once and keep
// them, as the templates do, rather than on each refresh.
std::shared_ptr<engine::Sprite> SelectMusicFlatSprite(engine::Color color) {
  return engine::Sprite::Create(engine::Texture::Filled(4, 4, color.ToColor32()), engine::Rect(0, 0, 4, 4));
}

// Creates a base object that carries the view, with the scroll view as its child. The templates
// must be registered by then, because the cell template is loaded here and used without a check.
SelectMusicSlotView* MakeSelectMusicSlotView(GameObject& parent, const Place& place) {
  GameObject* base = ui::MakeChild(parent, "SlotView", place);
  // No content layout is asked for, because the recycling list added below places the cells
  // itself.
  ui::ScrollViewParts parts =
      ui::MakeScrollView(*base, "Scroller", Place::Fill(), false, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  auto* scroller = parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
  // No spacing is needed, since the parts are narrower than their cells. The padding of 20 applies
  // at both ends of the list.
  scroller->SetSpacing(0);
  scroller->SetPadding(20, 20);
  auto* view = base->AddComponent<SelectMusicSlotView>();
  view->scroller = scroller;
  view->cellTemplate = engine::Resources::Load(N::kSlotCell)->GetComponent<SelectMusicSlotCellView>();
  // The step from one cell to the next. With 20 of padding and no spacing, the cell at index 3
  // starts at 20 + 3 * 200 = 620. If the spacing above changes, this value has to include it.
  view->space = kSelectMusicCellWidth;
  // The drag's inertia eases in over half a second.
  view->speed = 2.0f;
  view->minRate = 0.135f;
  view->maxTime = 0.5f;
  return view;
}

// Ties each name to its builder. The order runs from the inside out: tiles, then the parts that
// clone them, then the cell that refers to the parts. Keep a new template after those its builder
// loads.
void RegisterSelectMusicListTemplates() {
  using engine::Resources;
  Resources::RegisterTemplate(N::kAlbumItem, &BuildAlbumItem);
  Resources::RegisterTemplate(N::kAlbumNovaItem, &BuildAlbumNovaItem);
  Resources::RegisterTemplate(N::kAlbumLock, &BuildAlbumLock);
  // BuildFolding takes a flag that a registered builder has no room for, so two small functions
  // fix it to open or closed.
  Resources::RegisterTemplate(N::kFoldingOpen, [](GameObject& root) { BuildFolding(root, true); });
  Resources::RegisterTemplate(N::kFoldingClose, [](GameObject& root) { BuildFolding(root, false); });
  Resources::RegisterTemplate(N::kItem, &BuildItem);
  Resources::RegisterTemplate(N::kNovaItem, &BuildNovaItem);
  Resources::RegisterTemplate(N::kSlotCell, &BuildCell);
}

}  // namespace gn
