/*
 * Builds in code the objects of the card book: the scene root with its header blocks, group list
 * and buttons, and the three popups for all cards, one group's detail and the choice of a
 * sub-group. Small helpers draw the plain pictures and make the shared parts (badge, card slot,
 * group cell, scroll list), and the larger builders place them and store the pointers in the view
 * components. Rows, cells and slots are made once, inactive, as prefabs for the lists to copy.
 * RegisterCardBookTemplates must run before the scene or a popup is opened by name; it only stores
 * the builders, which run later.
 */
#include "features/card_book/card_book_templates.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/shell/scene_type.h"
#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/animation.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/card_book_popups.h"
#include "features/card_book/card_book_scene.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/card_book/card_book_view.h"

namespace gn {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Grade colours C, B, A, S, R and NON.
const std::array<Color32, 6> kGradeColors = {Color32{150, 150, 150, 255}, Color32{70, 150, 230, 255},
                                             Color32{230, 70, 90, 255},   Color32{240, 190, 40, 255},
                                             Color32{200, 90, 240, 255},  Color32{70, 72, 84, 255}};

// The rectangle spans the whole texture, so the sprite has exactly the picture's size in pixels.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture>& t) {
  return engine::Sprite::Create(t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
}

// A filled disc of the grade's colour: the badge's grade picture.
std::shared_ptr<engine::Sprite> Disc(int size, Color32 color) {
  // Starts fully transparent; only pixels inside the circle are coloured, so the corners stay
  // clear.
  std::vector<Color32> px(static_cast<size_t>(size * size), Color32{0, 0, 0, 0});
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measures from the pixel's centre. For size 100, r is 50: pixel (50, 0) gives 0.25 +
      // 2450.25 = 2450.5, within 2500, and is coloured; pixel (0, 0) gives 4900.5 and stays clear.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      if (dx * dx + dy * dy <= r * r) px[static_cast<size_t>(y * size + x)] = color;
    }
  return WholeSprite(std::make_shared<engine::Texture>(size, size, px));
}

// A ring whose colour runs from the grade's colour to white along the turn:
// the gauge, read back for its caps, so its pixels stay readable.
std::shared_ptr<engine::Sprite> Ring(int size, Color32 color) {
  std::vector<Color32> px(static_cast<size_t>(size * size), Color32{0, 0, 0, 0});
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Keeps a band 14 pixels wide at the rim. At size 150 that is a distance of 61 to 75 from
      // the centre.
      if (d > r || d < r - 14) continue;
      // With dx as the first argument the angle is measured from the +y axis, and the shift by pi
      // turns it into a share from 0 to 1. It is 0.25 on the -x side, 0.5 towards +y, 0.75 on the
      // +x side, and jumps from 1 back to 0 towards -y.
      const float share = (std::atan2(dx, dy) + 3.14159265f) / (2 * 3.14159265f);
      // Goes at most 60% of the way to white. A channel of 150 becomes 181 at half a turn (150 +
      // 105 x 0.5 x 0.6, cut down) and 213 at the end.
      auto mix = [share](uint8_t a) { return static_cast<uint8_t>(a + (255 - a) * share * 0.6f); };
      px[static_cast<size_t>(y * size + x)] = Color32{mix(color.r), mix(color.g), mix(color.b), 255};
    }
  return WholeSprite(std::make_shared<engine::Texture>(size, size, px));
}

std::shared_ptr<engine::Sprite> Plain(int w, int h, Color32 color) {
  std::vector<Color32> px(static_cast<size_t>(w * h), color);
  return WholeSprite(std::make_shared<engine::Texture>(w, h, px));
}

// Appends the pictures in the order of kGradeColors, so a grade's number is its index. That holds
// only for a list that was empty before.
void FillSprites(SpritesComponent& list, bool ring, int size) {
  for (const Color32& c : kGradeColors) list.sprites.emplace_back(ring ? Ring(size, c) : Disc(size, c));
}

NumberBox* MakeLevel(GameObject& parent, const Place& place) {
  return MakeDigitNumberBox(parent, "Level", place, 3, Color32{255, 255, 255, 255});
}

// Turned off for automatic play, so an animation does not start when its object is shown; the view
// has to start it.
engine::Animation* Anim(GameObject& object) {
  auto* anim = object.AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  return anim;
}

// Starts with an empty text, which the view or the cell fills in later.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  return ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = align}, "");
}

ButtonCache Button(GameObject& parent, std::string name, const Place& place, Color color, int label = 22) {
  return ButtonCache(MakePopupButton(parent, std::move(name), place, ui::Look::Of(color), label));
}

// Does nothing when the cache holds no button. The listener keeps a plain pointer to the button's
// own object, which is fine because the listener lives on that button. Each call adds a listener,
// so wiring a button twice would run both.
void OnTap(ButtonCache& b, std::function<void(GameObject*)> f) {
  if (engine::Button* button = b.Button()) {
    GameObject* go = button->gameObject();
    button->onClick().AddListener([f = std::move(f), go] { f(go); });
  }
}

// The grade badge of a cell, of the best block and of the information popup.
CardBookStatusView* BuildStatus(GameObject& parent, const Place& place) {
  // Built at 150 x 150 and left unscaled; callers shrink the whole badge through its transform, so
  // the offsets inside stay in these units.
  GameObject* root = ui::MakeChild(parent, "Status", place);
  auto* view = root->AddComponent<CardBookStatusView>();
  const int size = 150;
  // The ring pictures sit on the root and the disc pictures on the GradeBase child, one component
  // each, so either list is indexed by grade on its own.
  auto* gaugeSprites = root->AddComponent<SpritesComponent>();
  FillSprites(*gaugeSprites, true, size);
  view->gaugeSprites = gaugeSprites;
  view->gauge = ui::MakeImage(*root, "Gauge", Place::Center({size, size}), ui::Look::Of(Color::white()));
  // Only a filled image can be drawn in part; with the radial method the fill amount becomes an
  // arc of the ring.
  view->gauge->SetType(engine::ImageType::Filled);
  view->gauge->SetFillMethod(engine::FillMethod::Radial360);
  view->gauge->SetFillClockwise(true);
  // The start cap is 14 wide like the ring's band, and the 7 is half of that, which puts its
  // centre on the middle of the band when kRadius is the outer radius. The end cap below is left
  // at the centre, since its place depends on the fill.
  view->tailStart = ui::MakeImage(*root, "TailStart", Place::Center({14, 14}, {0, CardBookStatusView::kRadius - 7}),
                                  ui::Look::Of(Color::white()));
  view->tailEnd = ui::MakeImage(*root, "TailEnd", Place::Center({14, 14}), ui::Look::Of(Color::white()));
  GameObject* gradeObject = ui::MakeChild(*root, "GradeBase", Place::Center({100, 100}));
  auto* gradeSprites = gradeObject->AddComponent<SpritesComponent>();
  FillSprites(*gradeSprites, false, 100);
  view->gradeSprites = gradeSprites;
  view->grade = ui::MakeImage(*gradeObject, "Grade", Place::Center({100, 100}), ui::Look::Of(Color::white()));
  view->maxLevel = ui::MakeImage(*root, "MaxLevel", Place::Center({60, 24}, {0, 18}),
                                 ui::Look::Simple(Plain(60, 24, Color32{255, 215, 80, 255})));
  view->level = MakeLevel(*root, Place::Center({60, 30}));
  GameObject* effect = ui::MakeImage(*root, "Effect", Place::Center({120, 120}),
                                     ui::Look::Of(Color(1, 1, 1, 0.15f)))->gameObject();
  // The effect is kept as an object and not as an image, for it is switched as a whole; the list
  // holds just this one.
  view->effectList.emplace_back(effect);
  return view;
}

// One card slot: the photo, its frame, the level, the mark and the button.
// A slot made at `scale` draws its face that much smaller inside a root of
// the scaled size: the rows make their slots at unit scale, so the size is
// the template's own.
GameObject* BuildSlot(GameObject& parent, float scale = 1) {
  // The root has the size the rows see: 92 x 130 at scale 1, and 64.4 x 91 at the 0.7 of the
  // all-cards rows.
  GameObject* root = ui::MakeChild(parent, "Slot", Place::Anchored({0.5f, 1}, {92 * scale, 130 * scale}));
  GameObject* face = root;
  if (scale != 1) {
    // The pictures keep their full-size measures on a scaled child. Scaling the face and not the
    // root matters because the rows set their copies to unit scale, which would undo a scale on
    // the root.
    face = ui::MakeChild(*root, "Face", Place::Center({92, 130}));
    face->transform()->SetLocalScale({scale, scale, 1});
  }
  auto* slot = root->AddComponent<CardCollectionView>();
  // Gives the slot its fallback pictures, among them the default frame a missing card is drawn in.
  SetDefaultCardPictures(*slot, {92, 130});
  slot->photo = ui::MakeRawImage(*face, "Photo", Place::Center({92, 130}), nullptr);
  slot->tier = ui::MakeRawImage(*face, "Tier", Place::Center({92, 130}), nullptr);
  // Starts with alpha 0, so the layer shows nothing until the slot gives it a picture and a
  // colour.
  slot->ImageEfftect = ui::MakeRawImage(*face, "Effect", Place::Center({92, 130}), nullptr, Color(1, 1, 1, 0));
  slot->materialAdd = std::make_shared<engine::Material>("UI/Additive");
  slot->materialAddStencil = std::make_shared<engine::Material>("UI/Additive Stencil");
  slot->materialGray = std::make_shared<engine::Material>("UI/Gray");
  slot->materialGrayStencil = std::make_shared<engine::Material>("UI/Gray Stencil");
  slot->mark = ui::MakeImage(*face, "Mark", Place::Anchored({1, 1}, {22, 22}, {-4, -4}), ui::Look::Of(Color::white()));
  for (Color32 c : {Color32{40, 160, 80, 255}, Color32{220, 120, 30, 255}, Color32{220, 40, 60, 255}})
    slot->markSprites.push_back(Plain(22, 22, c));
  slot->mark->gameObject()->SetActive(false);
  // An invisible button on the root, not on the face, so it fills the size the row sees. It is
  // added last and therefore lies over the pictures and takes the taps.
  auto parts = ui::MakeButton(*root, "Button", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0)), {}, "");
  slot->button = ButtonCache(parts.button->gameObject());
  // The slot is a prefab: the rows copy it and turn the copies on.
  root->SetActive(false);
  return root;
}

// A group cell; the list's cells take taps, the picker's items take them
// on the item itself.
CardBookGroupCellView* MakeGroupCell(GameObject& parent, std::string name, bool withButton) {
  GameObject* cell = ui::MakeChild(parent, std::move(name), Place::Anchored({0, 1}, {620, 146}));
  auto* view = cell->AddComponent<CardBookGroupCellView>();
  // The back takes taps only together with a button. In the picker it must let them through, or it
  // would cover the item that reacts to them.
  ui::MakeImage(*cell, "Back", Place::Fill(4, 4, 4, 4), ui::Look::Of(Color(0.16f, 0.18f, 0.26f, 0.95f)))
      ->SetRaycastTarget(withButton);
  if (withButton) {
    auto button = ui::MakeButton(*cell, "Button", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0)), {}, "");
    // Without a button this cache stays empty, which is how the picker's cells are left.
    view->button = ButtonCache(button.button->gameObject());
  }
  view->status = BuildStatus(*cell, Place::Anchored({0, 0.5f}, {150, 150}, {0, 0}));
  // Draws the 150-wide badge at 127.5, so it fits the cell's height of 146 and ends before the
  // emblem at 150.
  view->status->transform()->SetLocalScale({0.85f, 0.85f, 1});
  // The emblem shows at its picture's own size (128 x 128 in the sample),
  // anchored at its top left; the group's name begins to the right of it.
  view->emblem = ui::MakeChild(*cell, "Emblem", Place::Anchored({0, 1}, {128, 128}, {150, -9}))->AddComponent<Emblem>();
  view->emblem->emblem = ui::MakeRawImage(*view->emblem->gameObject(), "Image", Place::Center({128, 128}), nullptr);
  // The frame, the new mark and the line lie over the cell's button: they
  // draw only and let taps through to it.
  auto* majorFrame = ui::MakeImage(*cell, "MajorFrame", Place::Fill(8, 8, 8, 8),
                                   ui::Look::Of(Color(0.9f, 0.8f, 0.4f, 0.15f)));
  majorFrame->SetRaycastTarget(false);
  view->majorFrame = majorFrame->gameObject();
  view->majorEmblem = ui::MakeChild(*cell, "MajorEmblem", Place::Anchored({0, 0.5f}, {120, 120}, {20, 0}))
                          ->AddComponent<Emblem>();
  view->majorEmblem->emblem = ui::MakeRawImage(*view->majorEmblem->gameObject(), "Image", Place::Center({120, 120}), nullptr);
  view->groupName = Label(*cell, "GroupName", Place::Anchored({0, 0.5f}, {315, 40}, {290, -30}), 22,
                          engine::TextAnchor::MiddleLeft);
  // With the pivot at the left middle, the offset of 290 is where the name starts: 12 clear of the
  // emblem, which ends at 150 + 128 = 278. It ends at 605 of the cell's 620, so a wider emblem or
  // name needs both numbers changed.
  view->groupName->rectTransform()->SetPivot({0, 0.5f});
  view->newMark = ui::MakeImage(*cell, "NewMark", Place::Anchored({1, 1}, {56, 26}, {-40, -24}),
                                ui::Look::Of(Color(0.9f, 0.2f, 0.3f, 1)));
  view->newMark->SetRaycastTarget(false);
  Label(*view->newMark->gameObject(), "Text", Place::Fill(), 18)->SetText("NEW");
  view->reflection = Anim(*ui::MakeChild(*cell, "Reflection", Place::Fill()));
  auto* line = ui::MakeImage(*cell, "Line", Place::Anchored({0.5f, 0}, {600, 4}, {0, 6}),
                             ui::Look::Of(Color(1, 0.85f, 0.3f, 1)));
  line->SetRaycastTarget(false);
  // The animation sits on the line's own object, so hiding that object removes the completed shine
  // along with its motion.
  view->line = Anim(*line->gameObject());
  view->anim = Anim(*cell);
  return view;
}

// The prefab hangs below the group view and not inside the scroller, so it is not taken for one of
// the list's own cells. It stays inactive; the list shows copies.
void BuildGroupCell(GameObject& parent, CardBookGroupView& list) {
  CardBookGroupCellView* view = MakeGroupCell(parent, "Cell", true);
  view->gameObject()->SetActive(false);
  list.cellViewPrefab = view;
}


// The content gets no layout, because a recycling list sets the positions of its cells itself. The
// cell prefab is not set here: each owner of a list provides its own.
engine::RecyclingScrollList* MakeList(GameObject& parent, std::string name, const Place& place) {
  auto parts = ui::MakeScrollView(parent, std::move(name), place, true, ui::ContentLayout::None,
                                  ui::Look::Of(Color(0, 0, 0, 0.01f)));
  return parts.scroll->gameObject()->AddComponent<engine::RecyclingScrollList>();
}

// Adapts the builder to the form the scene manager calls; the scene handed in is not needed, as
// the root is created by name.
void BuildScene(engine::Scene) { BuildCardBookSceneRoot(); }

}  // namespace

void BuildCardBookSceneRoot() {
  // Named after the scene, the same name it is registered under, so that the root can be found by
  // it.
  GameObject* root = GameObject::Create(std::string(SceneNameOf(SCENE_TYPE::CardBook)));
  GameObject* canvasObject = GameObject::Create("Canvas", root->transform());
  ui::MakeCanvasRoot(*canvasObject);
  GameObject& c = *canvasObject;
  // The view sits on the root above the canvas, so it outlives none of the parts it points to:
  // they all go with the root.
  auto* view = root->AddComponent<CardBookView>();
  view->anim = Anim(*root);
  view->header = Label(c, "Header", Place::Anchored({0, 1}, {420, 56}, {30, -106}), 34);
  // Lies over almost the same spot as the header. Another player's book shows this block and hides
  // the header, so the two do not have to make room for each other.
  GameObject* others = ui::MakeChild(c, "OthersBase", Place::Anchored({0, 1}, {460, 90}, {20, -100}));
  view->othersBase = others;
  GameObject* face = ui::MakeChild(*others, "Profile", Place::Anchored({0, 0.5f}, {80, 80}, {45, 0}));
  auto* profile = face->AddComponent<Profile>();
  profile->face = ui::MakeRawImage(*face, "Face", Place::Fill(), nullptr);
  // The face used for a player without a profile picture; an image without a texture would be
  // drawn as a white box.
  profile->faceTexture = Profile::MakeEmptyFace();
  view->othersProfile = profile;
  // Two lines' room: a long nickname wraps beside the face.
  view->othersNickname = Label(*others, "Nickname", Place::Anchored({0, 0.5f}, {360, 86}, {280, 0}), 24,
                               engine::TextAnchor::MiddleLeft);
  GameObject* best = ui::MakeChild(c, "BestBase", Place::Anchored({0, 1}, {420, 130}, {30, -170}));
  view->bestBase = best;
  view->bestStatus = BuildStatus(*best, Place::Anchored({0, 0.5f}, {150, 150}, {0, 0}));
  // 150 x 0.8 = 120, which fits the block's height of 130.
  view->bestStatus->transform()->SetLocalScale({0.8f, 0.8f, 1});
  // Each text's box holds a whole line of its size at every screen size: a
  // line taller than its box is not drawn.
  view->bestHeader = Label(*best, "BestHeader", Place::Anchored({0, 0.5f}, {260, 40}, {140, 25}), 22,
                           engine::TextAnchor::MiddleLeft);
  view->bestGroupName = Label(*best, "BestGroupName", Place::Anchored({0, 0.5f}, {280, 46}, {140, -22}), 26,
                              engine::TextAnchor::MiddleLeft);
  // Invisible and as large as the block. It comes after the badge and the texts, so it lies above
  // them and a tap anywhere on the block reaches it.
  auto bestButton = ui::MakeButton(*best, "BtnBest", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0)), {}, "");
  GameObject* collection = ui::MakeChild(c, "CollectionBase", Place::Anchored({0, 1}, {420, 90}, {30, -310}));
  view->collectionBase = collection;
  view->collectionHeader = Label(*collection, "CollectionHeader", Place::Center({400, 36}, {0, 22}), 22);
  view->collectionCount = Label(*collection, "CollectionCount", Place::Center({400, 50}, {0, -20}), 30);
  view->btnAllCard = Button(c, "BtnAllCard", Place::Anchored({0, 0}, {200, 64}, {30, 100}), Color(0.2f, 0.5f, 0.9f, 1));
  view->btnInventory = Button(c, "BtnInventory", Place::Anchored({0, 0}, {200, 64}, {250, 100}),
                              Color(0.3f, 0.6f, 0.4f, 1));
  view->btnBack = Button(c, "BtnBack", Place::Anchored({0, 0}, {100, 56}, {30, 20}), Color(0.4f, 0.4f, 0.5f, 1));
  view->btnBack.SetText("<");
  // The help button stands whole beside the group list, above the buttons.
  auto help = ui::MakeButton(c, "BtnHelp", Place::Anchored({0, 0}, {64, 64}, {386, 176}),
                             ui::Look::Of(Color(0.5f, 0.5f, 0.6f, 1)), {.size = 30}, "?");
  view->helpButton = help.button->gameObject();
  // Shares the height of 470 and the offset of -70 with the group list below, so the two have to
  // be moved or resized together.
  view->shadow = ui::MakeImage(c, "Shadow", Place::Anchored({1, 0.5f}, {8, 470}, {-670, -70}),
                               ui::Look::Of(Color(0, 0, 0, 0.3f)))->gameObject();
  GameObject* groupObject = ui::MakeChild(c, "GroupView", Place::Anchored({1, 0.5f}, {640, 470}, {-20, -70}));
  auto* groupView = groupObject->AddComponent<CardBookGroupView>();
  groupView->scroller = MakeList(*groupObject, "Scroller", Place::Fill());
  groupView->space = 150;
  // Needs the group view to exist already, since it stores the cell prefab in it.
  BuildGroupCell(*groupObject, *groupView);
  view->groupView = groupView;

  // The listeners hold the view as a plain pointer. View and buttons belong to the same root and
  // are destroyed together, so a tap cannot arrive after the view is gone.
  OnTap(view->btnInventory, [view](GameObject* go) { view->OnInventory(go); });
  OnTap(view->btnAllCard, [view](GameObject* go) { view->OnClickAllCard(go); });
  OnTap(view->btnBack, [view](GameObject* go) { view->OnBack(go); });
  // This button and the help button are not kept in a ButtonCache, so their listeners are added
  // directly and carry the button's object themselves.
  bestButton.button->onClick().AddListener([view, go = bestButton.button->gameObject()] { view->OnBestGroup(go); });
  help.button->onClick().AddListener([view, go = help.button->gameObject()] { view->OnClickHelp(go); });
  // Placed below the root so that the camera goes away with the scene.
  engine::GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
}

namespace {

void BuildAllPopup(GameObject& root) {
  auto* pop = root.AddComponent<CardBookAllPopup>();
  // Creates the common frame and fills contentsBase, the title, the message and the two buttons;
  // everything below changes those parts, so it has to come first.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  ui::RectOf(contents)->SetSizeDelta({1000, 600});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 262});
  ui::RectOf(*pop->messageBase)->SetAnchoredPosition({0, 185});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({470, 270});
  // Hidden first and cleared afterwards, because the object is reached through the cache. From
  // then on the popup has no OK button and closes by its X.
  pop->btnOk.gameObject->SetActive(false);
  pop->btnOk = ButtonCache();
  pop->list = MakeList(contents, "List", Place::Center({960, 440}, {0, -70}));
  GameObject* row = ui::MakeChild(contents, "Row", Place::Anchored({0, 1}, {960, 198}));
  auto* cell = row->AddComponent<CardBookAllCellView>();
  cell->name = Label(*row, "Name", Place::Anchored({0, 1}, {500, 36}, {270, -20}), 24, engine::TextAnchor::MiddleLeft);
  cell->count = Label(*row, "Count", Place::Anchored({1, 1}, {200, 36}, {-120, -20}), 22);
  cell->line = ui::MakeImage(*row, "Line", Place::Anchored({0.5f, 0}, {900, 2}), ui::Look::Of(Color(1, 1, 1, 0.2f)))
                   ->gameObject();
  // The slot is made at 0.7, so 64.4 wide, which leaves 35.6 between neighbours at the step of 100
  // below.
  cell->itemPrefab = BuildSlot(*row, 0.7f)->GetComponent<CardCollectionView>();
  // First position, step and slots per line. Slot 0 stands at x -400 and slot 8 at -400 + 8 x 100
  // = 400; slot 9 starts the second line at x -400, y -95 - 137 = -232.
  cell->grid = {{-400, -50 - 45}, {100, -137}, 9};
  // The row is the list's prefab and must not show beside the copies made from it.
  row->SetActive(false);
  pop->cellViewPrefab = cell;
}

void BuildDetailPopup(GameObject& root) {
  auto* pop = root.AddComponent<CardBookDetailPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  ui::RectOf(contents)->SetSizeDelta({900, 600});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({420, 270});
  pop->btnOk.gameObject->SetActive(false);
  pop->btnOk = ButtonCache();
  // The frame's title and message are switched off, since this popup draws an emblem, a running
  // group name and its grades in their place.
  pop->titleBase->SetActive(false);
  pop->messageBase->SetActive(false);
  GameObject* emblemObject = ui::MakeChild(contents, "Emblem", Place::Center({90, 90}, {-370, 230}));
  pop->emblem = emblemObject->AddComponent<Emblem>();
  pop->emblem->emblem = ui::MakeRawImage(*emblemObject, "Image", Place::Center({90, 90}), nullptr);
  GameObject* title = ui::MakeChild(contents, "GroupName", Place::Center({360, 50}, {-120, 250}));
  auto* flow = title->AddComponent<FlowTitle>();
  // Two texts of the same box, so a name too long for 360 can run through with one following the
  // other. Both must be set before MakeMarquee, which is given the same width.
  flow->firstText = Label(*title, "First", Place::Center({360, 50}), 30);
  flow->secondText = Label(*title, "Second", Place::Center({360, 50}), 30);
  MakeMarquee(*flow, 360);
  flow->isCenterText = true;
  pop->groupName = flow;
  // The contents carry two components of this type, these discs and the gauge's bars further down.
  // Looking one up by type could return either, so each is kept by its own pointer.
  auto* gradeSprites = contents.AddComponent<SpritesComponent>();
  FillSprites(*gradeSprites, false, 64);
  pop->gradeSprites = gradeSprites;
  for (int i = 0; i < 2; ++i) {
    CardBookDetailPopup::GradeInfo& info = i == 0 ? pop->grade : pop->gradeNext;
    // The current grade stands at x 120 and the next one at 120 + 170 = 290; the arrow at 205 is
    // exactly between them.
    GameObject* base = ui::MakeChild(contents, i == 0 ? "Grade" : "GradeNext", Place::Center({64, 64}, {120 + 170.f * i, 240}));
    info.image = ui::MakeImage(*base, "Image", Place::Center({64, 64}), ui::Look::Of(Color::white()));
    info.maxLevel = ui::MakeImage(*base, "MaxLevel", Place::Center({50, 20}, {0, -26}),
                                  ui::Look::Simple(Plain(50, 20, Color32{255, 215, 80, 255})));
    info.level = MakeLevel(*base, Place::Center({60, 30}));
  }
  ui::MakeText(contents, "Arrow", Place::Center({60, 50}, {205, 240}), {.size = 30}, ">");
  auto* gaugeSprites = contents.AddComponent<SpritesComponent>();
  // Bars of 400 x 16, the size of the gauge, in the same grade order as the discs, so one grade
  // number serves both lists.
  for (const Color32& c : kGradeColors) gaugeSprites->sprites.emplace_back(Plain(400, 16, c));
  pop->gaugeSprites = gaugeSprites;
  ui::MakeImage(contents, "GaugeBack", Place::Center({400, 16}, {-100, 190}), ui::Look::Of(Color(0, 0, 0, 0.4f)));
  // Same place and size as the dark back made just before, so the unfilled part of the bar lets
  // the back show through.
  pop->gauge = ui::MakeImage(contents, "Gauge", Place::Center({400, 16}, {-100, 190}), ui::Look::Of(Color::white()));
  pop->gauge->SetType(engine::ImageType::Filled);
  pop->gauge->SetFillMethod(engine::FillMethod::Horizontal);
  // A child of the gauge, anchored to its left edge. Together with the left pivot set below, an x
  // offset on the tail is a distance along the bar, from 0 to 400.
  pop->tail = ui::MakeImage(*pop->gauge->gameObject(), "Tail", Place::Anchored({0, 0.5f}, {20, 24}),
                            ui::Look::Of(Color(1, 1, 1, 1)));
  pop->tail->rectTransform()->SetPivot({0, 0.5f});
  pop->count = Label(contents, "Count", Place::Center({200, 36}, {220, 190}), 24);
  pop->list = MakeList(contents, "List", Place::Center({860, 420}, {0, -70}));
  GameObject* row = ui::MakeChild(contents, "Row", Place::Anchored({0, 1}, {860, 174}));
  auto* cell = row->AddComponent<CardBookDetailCellView>();
  // The theme's name picture takes its own size, drawn at a third.
  cell->theme = ui::MakeRawImage(*row, "Theme", Place::Anchored({0, 1}, {180, 40}, {20, -20}), nullptr);
  cell->theme->transform()->SetLocalScale({0.35f, 0.35f, 1});
  // All the badges are made on one spot and hidden. Whatever shows more than one of them also has
  // to place them, or they would cover each other.
  for (size_t k = 0; k < CardBookDetailCellView::kBadgeCount; ++k) {
    auto parts = ui::MakeButton(*row, std::to_string(k), Place::Anchored({0, 1}, {44, 44}, {60, -90}),
                                ui::Look::Of(Color(1, 1, 1, 0)), {}, "");
    cell->badgeButton[k] = parts.button;
    cell->badge[k] = ui::MakeRawImage(*parts.button->gameObject(), "Mark", Place::Fill(), nullptr);
    parts.button->gameObject()->SetActive(false);
  }
  cell->btnReceipt = Button(*row, "BtnReceipt", Place::Anchored({1, 1}, {110, 44}, {-70, -30}),
                            Color(0.35f, 0.35f, 0.45f, 1), 18);
  cell->line = ui::MakeImage(*row, "Line", Place::Anchored({0.5f, 0}, {800, 2}), ui::Look::Of(Color(1, 1, 1, 0.2f)));
  // Full-size slots of 92 x 130, with a step of 104 x 142 below, so 12 is left between them both
  // ways. Slot 5 stands at -280 + 5 x 104 = 240, and slot 6 starts the next line at y -20 - 142 =
  // -162.
  cell->itemPrefab = BuildSlot(*row)->GetComponent<CardCollectionView>();
  // Six slots a row between the theme's badges and the take button.
  cell->grid = {{-280, -20}, {104, -142}, 6};
  row->SetActive(false);
  // Handing over the prefab here is what links the popup's list with its rows.
  pop->cellViewPrefab = cell;
}

// The sub-group picker: one tappable item per sub-group, each drawn as a
// group cell (child "CardBookGroupCellView").
void BuildSelectSubGroupPopup(GameObject& root) {
  // Reuses the popup for changing groups and only supplies other items, so picking one runs
  // through that popup's own OnClickItem.
  auto* pop = root.AddComponent<ChangeGroupPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  ui::RectOf(contents)->SetSizeDelta({760, 560});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 240});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({350, 250});
  pop->btnOk.gameObject->SetActive(false);
  pop->btnOk = ButtonCache();
  pop->messageBase->SetActive(false);
  GameObject* items = ui::MakeChild(contents, "Items", Place::Anchored({0.5f, 1}, {700, 440}, {0, -90}));
  GameObject* item = ui::MakeChild(*items, "Item", Place::Anchored({0.5f, 1}, {620, 130}));
  // Almost clear, but it gives the item's button an area to be hit, because the group cell drawn
  // over it takes no taps.
  ui::AddImage(*item, ui::Look::Of(Color(1, 1, 1, 0.01f)));
  item->AddComponent<engine::Button>();
  // The cell covers its item from the item's top-left corner, as wide as it.
  MakeGroupCell(*item, "CardBookGroupCellView", false);
  item->SetActive(false);
  // Copied once per sub-group. With one item a row and a step of -140, items of 130 leave 10
  // between them; the cell is 146 high, but its back is inset by 4 on each side, so 138 fits the
  // step.
  pop->itemTemplate = item;
  pop->itemParent = items;
  pop->itemInterval = {0, -140};
  pop->itemRowCount = 1;
}

}  // namespace

// Makes the badge available outside this file, since BuildStatus is local to it. The badge comes
// at its full 150 x 150 parts, and the caller scales it if needed.
CardBookStatusView* BuildCardBookStatus(engine::GameObject& parent, const engine::ui::Place& place) {
  return BuildStatus(parent, place);
}

// The popup names are the base path plus the name the popup is opened with, so both sides must use
// the same constants. Registering another builder under one of these names later replaces the one
// set here.
void RegisterCardBookTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + CardBookAllPopup::kName, &BuildAllPopup);
  engine::Resources::RegisterTemplate(base + CardBookDetailPopup::kName, &BuildDetailPopup);
  engine::Resources::RegisterTemplate(base + CardBookScene::kSelectSubGroupPopup, &BuildSelectSubGroupPopup);
  // Uses the same SceneNameOf value as the root object, which keeps the registered scene and its
  // root findable under one name.
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::CardBook)), &BuildScene);
}

}  // namespace gn
