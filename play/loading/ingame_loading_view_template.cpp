// The loading screen's template, built in code: a dark backdrop, the song
// header at the top, the world-record and own-record panels side by side, the
// mission box below them, the calibration and hidden-game layouts over the
// same area, and the progress gauge along the bottom edge.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "play/loading/ingame_loading_record_view.h"
#include "play/loading/ingame_loading_view.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

const Color kBackdrop(0.05f, 0.06f, 0.1f, 1);
const Color kPanel(0.1f, 0.12f, 0.2f, 0.9f);
const Color kHeader(0.16f, 0.2f, 0.32f, 1);
const Color kAccent(0.95f, 0.75f, 0.25f, 1);
const Color kNova(0.55f, 0.3f, 0.85f, 1);
// In bytes this is 56, 64, 89 (0.22 * 255 = 56.1, and so on), the same colour RecordPanel gives
// the face's default texture, so change both together.
const Color kPictureSlot(0.22f, 0.25f, 0.35f, 1);

// Makes a label with an empty text. It is no raycast target, so it takes no pointer input from
// what lies around it.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = alignment}, "");
  t->SetRaycastTarget(false);
  return t;
}

// Makes a plain coloured box and returns its object rather than the image, so that callers can
// hang children or components on it.
GameObject* Panel(GameObject& parent, std::string name, const Place& place, Color color = kPanel) {
  engine::Image* image = ui::MakeImage(parent, std::move(name), place, ui::Look::Of(color));
  image->SetRaycastTarget(false);
  return image->gameObject();
}

// The image is a child of its slot and fills it. Only the image is returned, so hiding its object
// leaves the slot visible.
engine::RawImage* Picture(GameObject& parent, std::string name, const Place& place) {
  // A slot behind the picture shows while it loads.
  GameObject* slot = Panel(parent, name + "Slot", place, kPictureSlot);
  engine::RawImage* image = ui::MakeRawImage(*slot, std::move(name), Place::Fill(), nullptr);
  image->SetRaycastTarget(false);
  return image;
}

// Builds one song header and fills the references of its LoadingMusicTop. Both layouts share it;
// the band colour tints the left stripe and the difficulty plate, and withEmblem makes room for
// the group's picture.
LoadingMusicTop* MusicTop(GameObject& parent, std::string name, bool withEmblem, Color band) {
  GameObject* box = ui::MakeChild(parent, std::move(name), Place::Anchored({0.5f, 1}, {1000, 150}, {0, -20}));
  auto* top = box->AddComponent<LoadingMusicTop>();
  engine::Image* topBox = ui::MakeImage(*box, "TopBox", Place::Fill(), ui::Look::Of(kPanel));
  topBox->SetRaycastTarget(false);
  top->topBox = topBox;
  Panel(*box, "Band", Place::Anchored({0, 0.5f}, {8, 150}, {4, 0}), band);
  top->album = Picture(*box, "Album", Place::Anchored({0, 0.5f}, {124, 124}, {30, 0}));
  // Offset and width of the two text lines always add up to 740: with an emblem 300 + 440, without
  // one 230 + 510. A change to one must keep the other in step, or long names reach towards the
  // difficulty plate.
  const float textLeft = withEmblem ? 300 : 230;
  top->musicName = Label(*box, "MusicName", Place::Anchored({0, 0.5f}, {740 - textLeft, 60}, {textLeft, 26}), 36);
  top->groupName = Label(*box, "GroupName", Place::Anchored({0, 0.5f}, {740 - textLeft, 36}, {textLeft, -26}), 24,
                         engine::TextAnchor::MiddleLeft, Color(0.75f, 0.8f, 0.9f, 1));
  GameObject* plate = Panel(*box, "DifficultPlate", Place::Anchored({1, 0.5f}, {150, 48}, {-95, 0}), band);
  top->difficult = Label(*plate, "Difficult", Place::Fill(), 26, engine::TextAnchor::MiddleCenter);
  // Without an emblem the reference stays null, which is the case SetEmblem checks for before it
  // does anything.
  if (withEmblem) top->emblem = Picture(*box, "Emblem", Place::Anchored({0, 0.5f}, {64, 64}, {170, 0}));
  top->arenaBase = Label(*box, "ArenaBase", Place::Anchored({1, 1}, {150, 24}, {-95, -16}), 16,
                         engine::TextAnchor::MiddleCenter, kAccent);
  // Starts hidden, with an empty text, so it has to be both filled and switched on to appear.
  top->arenaBase->gameObject()->SetActive(false);
  return top;
}

// Builds one record panel and wires its parts into the IngameLoadingRecordView on the same object.
// World and own record differ just in name, place and the accent of the header's stripe; the score
// keeps kAccent in both.
IngameLoadingRecordView* RecordPanel(GameObject& parent, std::string name, const Place& place, Color accent) {
  GameObject* box = Panel(parent, std::move(name), place);
  auto* view = box->AddComponent<IngameLoadingRecordView>();
  GameObject* bar = Panel(*box, "HeaderBar", Place::Anchored({0.5f, 1}, {480, 40}, {0, -10}), kHeader);
  Panel(*bar, "Accent", Place::Anchored({0, 0.5f}, {6, 40}, {3, 0}), accent);
  view->header = Label(*bar, "Header", Place::Fill(20, 10), 22);
  view->emblem = Picture(*box, "Emblem", Place::Anchored({0, 1}, {56, 56}, {16, -60}));

  // The profile component sits on a child box, and its face picture fills that box.
  GameObject* face = ui::MakeChild(*box, "Profile", Place::Anchored({0, 0}, {96, 96}, {84, 24}));
  auto* profile = face->AddComponent<Profile>();
  profile->face = Picture(*face, "Face", Place::Fill());
  // Without a picture of its own (or before it arrives) the face shows the
  // slot's colour, not a white square.
  profile->faceTexture = engine::Texture::Filled(4, 4, engine::Color32(56, 64, 89, 255));
  view->profile = profile;

  // The nickname has two variants laid over the same area, and the special one starts hidden.
  GameObject* nameBox = ui::MakeChild(*box, "NickName", Place::Anchored({0, 0}, {200, 36}, {196, 110}));
  auto* nickname = nameBox->AddComponent<NickName>();
  GameObject* normal = ui::MakeChild(*nameBox, "Normal", Place::Fill());
  GameObject* special = ui::MakeChild(*nameBox, "Special", Place::Fill());
  special->SetActive(false);
  nickname->normal = normal;
  nickname->special = special;
  // The order matters to anyone indexing the list: entry 0 is the normal variant's text, entry 1
  // the special variant's.
  nickname->nickname.emplace_back(Label(*normal, "Text", Place::Fill(), 24));
  nickname->nickname.emplace_back(Label(*special, "Text", Place::Fill(), 24));
  view->nickname = nickname;

  // Score and the no-record text share an anchor and nearly the same offset (56 and 60 up), so
  // they overlap and should not both carry text at once.
  view->score = Label(*box, "Score", Place::Anchored({0, 0}, {200, 50}, {196, 56}), 32,
                      engine::TextAnchor::MiddleLeft, kAccent);
  view->noRecord = Label(*box, "NoRecord", Place::Anchored({0, 0}, {200, 40}, {196, 60}), 24,
                         engine::TextAnchor::MiddleLeft, Color(0.6f, 0.65f, 0.75f, 1));
  view->card = Picture(*box, "Card", Place::Anchored({1, 0}, {84, 84}, {-16, 24}));
  return view;
}

// An empty container that starts hidden. The caller adds the texts, which stay unseen until the
// line itself is switched on.
GameObject* MissionLine(GameObject& parent, std::string name, const Place& place) {
  GameObject* line = ui::MakeChild(parent, std::move(name), place);
  line->SetActive(false);
  return line;
}

// Builds the whole object tree under the given root and stores each part in the view's references.
// Only the normal layout is left active, in keeping with ShowOnly's rule of one layout at a time.
void BuildScreen(GameObject& root) {
  auto* view = root.AddComponent<IngameLoadingView>();
  GameObject* canvasObject = GameObject::Create("Canvas", root.transform());
  ui::MakeCanvasRoot(*canvasObject, 0);
  // The canvas lives on a child object, not on the view's own, so it is entered in the view's list
  // here.
  view->canvases.emplace_back(canvasObject->GetComponent<engine::Canvas>());
  GameObject& c = *canvasObject;
  Panel(c, "Backdrop", Place::Fill(), kBackdrop);

  // The normal layout: header, the two record panels, the mission box.
  GameObject* normal = ui::MakeChild(c, "NormalBase", Place::Fill());
  view->normalBase = normal;
  view->normalMusicTop = MusicTop(*normal, "MusicTop", false, Color(0.3f, 0.5f, 0.9f, 1));
  // Fully transparent: this image only serves as the frame that places the two record panels.
  engine::Image* middle = ui::MakeImage(*normal, "MiddleBox", Place::Anchored({0.5f, 0.5f}, {1040, 220}, {0, 10}),
                                        ui::Look::Of(Color(0, 0, 0, 0)));
  middle->SetRaycastTarget(false);
  view->middleBox = middle;
  // The two panels are 500 wide each in a box of 1040, which leaves 40 for the margins and the
  // gap. They are anchored to opposite sides, so widening one eats into that space.
  view->workdRecord = RecordPanel(*middle->gameObject(), "WorldRecord",
                                  Place::Anchored({0, 0.5f}, {500, 210}, {10, 0}), kAccent);
  view->myRecord = RecordPanel(*middle->gameObject(), "MyRecord", Place::Anchored({1, 0.5f}, {500, 210}, {-10, 0}),
                               Color(0.3f, 0.75f, 0.5f, 1));

  GameObject* bottom = Panel(*normal, "BottomBox", Place::Anchored({0.5f, 0}, {1040, 120}, {0, 100}));
  view->bottomBox = bottom;
  // The mission box starts hidden, and so do the lines inside it. Showing a mission takes both the
  // box and the matching line.
  bottom->SetActive(false);
  view->clearHeader = Label(*bottom, "ClearHeader", Place::Anchored({0, 1}, {500, 36}, {24, -10}), 22,
                            engine::TextAnchor::MiddleLeft, kAccent);
  GameObject* clearMission = MissionLine(*bottom, "ClearMissionBase", Place::Anchored({0, 0}, {680, 50}, {24, 20}));
  view->clearMissionBase = clearMission;
  view->clearMission = Label(*clearMission, "ClearMission", Place::Fill(), 24);
  // Has the same place and size as the mission line above, so only one of the two should be shown
  // at a time.
  GameObject* clearChallenge =
      MissionLine(*bottom, "ClearChallengeBase", Place::Anchored({0, 0}, {680, 50}, {24, 20}));
  view->clearChallengeBase = clearChallenge;
  view->clearChallenge = Label(*clearChallenge, "ClearChallenge", Place::Anchored({0, 0.5f}, {220, 50}, {0, 0}), 30);
  // The offset of 230 is the first label's width of 220 plus a gap of 10; 230 + 440 = 670 stays
  // within the line's 680.
  view->clearChallengeFooter =
      Label(*clearChallenge, "ClearChallengeFooter", Place::Anchored({0, 0.5f}, {440, 50}, {230, 0}), 24);
  GameObject* rewardMission =
      MissionLine(*bottom, "RewardMissionBase", Place::Anchored({1, 0.5f}, {300, 80}, {-24, 0}));
  view->rewardMissionBase = rewardMission;
  Panel(*rewardMission, "Plate", Place::Fill(), kHeader);
  view->rewardMissionHeader = Label(*rewardMission, "RewardMissionHeader", Place::Fill(16, 16), 22,
                                    engine::TextAnchor::MiddleCenter);
  // Shares its place with the mission's reward, so these two are alternatives as well.
  GameObject* rewardChallenge =
      MissionLine(*bottom, "RewardChallengeBase", Place::Anchored({1, 0.5f}, {300, 80}, {-24, 0}));
  view->rewardChallengeBase = rewardChallenge;
  Panel(*rewardChallenge, "Plate", Place::Fill(), kHeader);
  view->rewardChallengeHeader = Label(*rewardChallenge, "RewardChallengeHeader", Place::Fill(16, 16), 22,
                                      engine::TextAnchor::MiddleCenter);

  // The nova league's layout: its header with the group's emblem.
  GameObject* vintre = ui::MakeChild(c, "VintreBase", Place::Fill());
  view->vintreBase = vintre;
  // This layout consists of the header alone; the record panels and the mission box belong to the
  // normal root and vanish with it.
  view->vintreMusicTop = MusicTop(*vintre, "MusicTop", true, kNova);
  vintre->SetActive(false);

  // The calibration layout: a beat marker, with the tutorial's or the
  // settings' variant below it.
  GameObject* sync = ui::MakeChild(c, "SyncBase", Place::Fill());
  view->syncBase = sync;
  // Marker and beat share one centre, so the 80-wide beat leaves a border of 60 of the marker on
  // each side.
  Panel(*sync, "Marker", Place::Center({200, 200}, {0, 60}), kHeader);
  Panel(*sync, "Beat", Place::Center({80, 80}, {0, 60}), kAccent);
  // Both variants occupy the same bar and are active under the inactive root. ShowSyncLayout
  // leaves exactly one of them on.
  view->syncTutorial = Panel(*sync, "SyncTutorial", Place::Center({420, 12}, {0, -90}), Color(0.3f, 0.75f, 0.5f, 1));
  view->syncCheckYour = Panel(*sync, "SyncCheckYour", Place::Center({420, 12}, {0, -90}), Color(0.3f, 0.5f, 0.9f, 1));
  sync->SetActive(false);

  // The hidden game's layout: its loading picture over the screen.
  GameObject* hiddenBase = ui::MakeChild(c, "HiddenBase", Place::Fill());
  view->hiddenBase = hiddenBase;
  // Made without a slot or a texture; ShowHiddenLayout loads the picture, and the view's OnDestroy
  // takes it off again.
  view->hidden = ui::MakeRawImage(*hiddenBase, "Hidden", Place::Fill(), nullptr);
  view->hidden->SetRaycastTarget(false);
  hiddenBase->SetActive(false);

  // The gauge along the bottom edge, over its track.
  GameObject* track = Panel(c, "GaugeTrack", Place::Anchored({0.5f, 0}, {1040, 14}, {0, 26}), Color(0.15f, 0.17f, 0.25f, 1));
  // The track hangs on the canvas and not on a layout root, so the gauge survives a change of
  // layout. The Filled type makes the fill amount count: 0.25 covers 260 of the track's 1040.
  engine::Image* gauge = ui::MakeImage(*track, "LoadingGauge", Place::Fill(), {nullptr, kAccent, engine::ImageType::Filled});
  gauge->SetRaycastTarget(false);
  gauge->SetFillMethod(engine::FillMethod::Horizontal);
  gauge->SetFillAmount(0);
  view->loadingGauge = gauge;
}

}  // namespace

// Passes the builder itself, which makes the tree under whatever root it is given.
void RegisterIngameLoadingTemplate() { engine::Resources::RegisterTemplate(IngameLoadingView::kTemplate, &BuildScreen); }

}  // namespace gn
