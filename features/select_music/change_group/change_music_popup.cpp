/*
 * Runs the paid song change from click to result and builds the popup it happens in. OnBuild
 * resets the state and fills the first tile and the price; a click compares the diamonds with that
 * price and either leads to the store or sends the request, whose answer lands in OnChanged. An
 * accepted answer swaps the change button for OK, charges the cost, then shows and previews the
 * new song. Calls to the game go through the Neighbours functions, so a test can replace them.
 * Tiles, price label and charge all follow the params last given to ChangeMusicSlot.
 */
#include "features/select_music/change_group/change_music_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/nova/nova_album_tile.h"
#include "features/select_music/scene/music_preview_assist.h"
#include "features/select_music/views/select_music_templates.h"
#include "features/store/store_assist.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// An answer with another code makes OnChanged return before it charges or marks the change as
// made.
constexpr int32_t kCodeOk = 1000;

// Takes a reference to an object or to a component, in which case the component's object is
// switched. An empty reference is ignored, and an object already in the wanted state is left
// alone.
template <class T>
void SetActive(const engine::Ref<T>& part, bool on) {
  if (!part) return;
  engine::GameObject* go = nullptr;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    go = part.get();
  else
    go = part->gameObject();
  if (go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

// Click and answer handling call these entries without checking them, so whoever replaces them
// must fill them all; only rules may stay empty, which makes the price 0.
ChangeMusicPopup::Neighbours ChangeMusicPopup::Neighbours::Game() {
  Neighbours n;
  n.diamond = [] { return UserControl::Diamond(); };
  n.rules = [] { return NovaPlayRules::FromCommon(); };
  n.openDiamondShortage = [](Done cb) { ViewControl::OpenDiamondShortagePopup([cb] { cb(); }); };
  n.trackLackDiamond = [] { TrackingControl::TrackEvent("04_flow", "shopDiamond", "lackDiamond", {}, "quantity", 1); };
  n.openStore = [](int32_t tab, Done cb) { StoreAssist::Open(tab, [cb] { cb(); }); };
  n.playSound = [](std::string_view sound) { SoundFx::Play(std::string(sound)); };
  n.indicator = [](bool active) {
    if (active)
      LoadingIndicator::Active();
    else
      LoadingIndicator::Complete();
  };
  n.changeMusic = [](Changed cb) { GlintnovaLeagueControl::ChangeMusic(std::move(cb)); };
  n.trackUseDiamond = [](int32_t cost) {
    TrackingControl::TrackEvent("01_economy", "05_useDiamond", "normal", {}, "quantity", cost, "gnl_change_music",
                                cost);
  };
  n.decreaseDiamond = [](int32_t cost) { UserControl::DecreaseDiamond(cost); };
  return n;
}

void ChangeMusicPopup::OnBuild() {
  Popup::OnBuild();
  // Params of another type give null here. The popup then opens without a tile or price, and
  // clicks do nothing because itemParams stays empty.
  auto* p = dynamic_cast<Params*>(GetParam());
  // A borrowed pointer: the opener must keep the player alive for as long as an answer can still
  // arrive.
  preview = p ? p->preview : nullptr;
  // Cleared so that nothing from an earlier opening survives. A leftover changedMusic would block
  // the click, and a leftover prevParams would send the first song to the after tile.
  prevParams.reset();
  lastParams.reset();
  itemParams.reset();
  changedMusic.reset();
  if (btnOk.gameObject) btnOk.gameObject->SetActive(false);
  SetActive(btnChange, true);
  // Unlike the state above, changeBound_ is not reset, because the listener stays on the button.
  // Adding it again on a second build would run the click handler twice.
  if (btnChange && !changeBound_) {
    changeBound_ = true;
    engine::Ref<ChangeMusicPopup> self(this);
    btnChange->onClick().AddListener([self] {
      if (self) self->OnClickMusicChange();
    });
  }
  ChangeMusicSlot(p && p->itemParams ? &*p->itemParams : nullptr);
}

int32_t ChangeMusicPopup::Cost(int32_t changeCount) const {
  return n.rules ? n.rules().ChangePrice(changeCount) : 0;
}

// The first call fills the before tile, the second the after tile, and later ones shift. For songs
// A, B, C the tiles read A and "?", then A and B, then B and C. Without a before tile or params
// nothing changes, the price included.
void ChangeMusicPopup::ChangeMusicSlot(const AlbumNovaItemView::Params* params) {
  if (!prevAlbumItem || !params) return;
  if (!prevParams) {
    prevParams = *params;
    prevAlbumItem->Refresh(*prevParams);
    SetActive(lastAlbumItem, false);
    SetActive(randomImage, true);
  } else {
    if (lastParams) {
      // The old after song moves to the before tile first; lastParams is overwritten just below.
      prevParams = lastParams;
      prevAlbumItem->Refresh(*prevParams);
    } else {
      SetActive(lastAlbumItem, true);
      SetActive(randomImage, false);
    }
    lastParams = *params;
    if (lastAlbumItem) lastAlbumItem->Refresh(*lastParams);
  }
  if (priceText)
    priceText->SetText(Ext::String::StringExtension::ToCommaSeparatedStringI(Cost(params->changeCount), 3));
  // Click and answer handling take the price from this copy, so the amount charged matches the
  // label: both come from the same changeCount.
  itemParams = *params;
}

void ChangeMusicPopup::OnClickMusicChange() {
  if (!itemParams || changedMusic) return;
  const int32_t cost = Cost(itemParams->changeCount);
  // An exact balance is enough: at a price of 100, 100 diamonds go on to the request and 99 lead
  // to the store.
  if (n.diamond() < cost) {
    // Hidden rather than closed, so the popup and its itemParams are still there when the store
    // closes and Show brings them back.
    Hide();
    engine::Ref<ChangeMusicPopup> self(this);
    n.openDiamondShortage([self] {
      if (!self) return;
      self->n.trackLackDiamond();
      self->n.openStore(kStoreTabDiamond, [self] {
        // Returning from the store does not retry the change. The player clicks again, and the
        // balance is read anew.
        if (self) self->Show();
      });
    });
    return;
  }
  n.playSound(AssetControl::SOUND_SELECT);
  n.indicator(true);
  // The change button stays inert until the answer: one request at a time.
  if (btnChange) btnChange->SetInteractable(false);
  // The answer comes later, when the popup may be gone; the reference is tested before use.
  engine::Ref<ChangeMusicPopup> self(this);
  n.changeMusic([self](int32_t code, std::optional<GlintnovaChangeMusic> answer) {
    if (self) self->OnChanged(code, answer);
  });
}

void ChangeMusicPopup::OnChanged(int32_t code, const std::optional<GlintnovaChangeMusic>& answer) {
  // Undone before the code is looked at, so that a refused answer also ends the indicator and
  // leaves the button ready for another try.
  n.indicator(false);
  if (btnChange) btnChange->SetInteractable(true);
  if (code != kCodeOk || !answer || !itemParams) return;
  // Read before ChangeMusicSlot replaces itemParams. After one change the price is that for count
  // 1; read later, it would be the price for the new count.
  const int32_t cost = Cost(itemParams->changeCount);
  if (btnOk.gameObject) btnOk.gameObject->SetActive(true);
  SetActive(btnChange, false);
  // From here on clicks are ignored, even if the song turns out to be unknown below.
  changedMusic = answer;
  if (appearAnimation) {
    appearAnimation->gameObject()->SetActive(true);
    appearAnimation->Rewind();
    appearAnimation->Play();
  }
  n.trackUseDiamond(cost);
  n.decreaseDiamond(cost);
  const MusicControl::Data* song = MusicControl::GetData(static_cast<int16_t>(answer->music));
  // The charge has already been made and OK is showing. Only the after tile, the new price and the
  // preview are skipped, so the "?" picture stays.
  if (!song) {
    Ext::DebugX::LogWarning("ChangeMusicPopup: the new song " + std::to_string(answer->music) + " is not known");
    return;
  }
  AlbumNovaItemView::Params tile;
  // The answer counts days from 1 and the tile data from 0, so day 3 is passed as 2.
  NovaAlbumTileData(answer->day - 1, song, answer->score, answer->changeCount, tile);
  ChangeMusicSlot(&tile);
  if (preview) preview->PlayPreview(song);
}

// ---- the template

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// Labels ignore raycasts so that a click on the price reaches the button under it.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
  t->SetRaycastTarget(false);
  t->SetSupportRichText(true);
  return t;
}

// Copies the album tile of the song list, so that template must be registered before this popup is
// built. The result is null if the copy has no AlbumNovaItemView.
AlbumNovaItemView* Tile(GameObject& parent, const char* name, engine::Vector2 at) {
  GameObject* made = engine::Object::Instantiate(engine::Resources::Load(SelectMusicTemplateNames::kAlbumNovaItem),
                                                 parent.transform());
  made->SetName(name);
  made->transform()->SetLocalScale({0.8f, 0.8f, 1});
  if (auto* rt = dynamic_cast<engine::RectTransform*>(made->transform())) rt->SetAnchoredPosition(at);
  auto* tile = made->GetComponent<AlbumNovaItemView>();
  // The tile's own change button belongs to the list's cells.
  if (tile && tile->changeMusic) tile->changeMusic->gameObject()->SetActive(false);
  return tile;
}

void BuildChangeMusic(GameObject& root) {
  auto* pop = root.AddComponent<ChangeMusicPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& frame = *pop->contentsBase.get();
  ui::RectOf(frame)->SetSizeDelta({640, 480});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, 205});
  ui::RectOf(*pop->messageBase)->SetAnchoredPosition({0, 135});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({290, 210});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({0, -190});

  GameObject* tiles = ui::MakeChild(frame, "Tiles", Place::Center({600, 260}, {0, -20}));
  pop->prevAlbumItem = Tile(*tiles, "PrevAlbumItem", {-150, 0});
  // The after tile grows in on the change inside its own "Appear" object.
  GameObject* appearBase = ui::MakeChild(*tiles, "Appear", Place::Center({150, 200}, {150, 0}));
  // The animation scales the "Appear" parent, not the tile, so the tile's own 0.8 scale is kept:
  // on screen it grows from 0.2 * 0.8 = 0.16 to 0.8.
  pop->lastAlbumItem = Tile(*appearBase, "LastAlbumItem", {0, 0});
  Label(*tiles, "Arrow", Place::Center({60, 70}, {0, 0}), 44)->SetText(">");
  // Same place and size as "Appear", since ChangeMusicSlot shows one in place of the other.
  GameObject* random = ui::MakeChild(*tiles, "RandomImage", Place::Center({150, 200}, {150, 0}));
  ui::AddImage(*random, ui::Look::Of(Color(0.25f, 0.22f, 0.4f, 1)));
  Label(*random, "Mark", Place::Fill(), 80)->SetText("?");
  pop->randomImage = random;

  auto* appear = appearBase->AddComponent<engine::Animation>();
  // OnChanged starts the clip; playing on activation would spend it before there is a song to
  // show.
  appear->SetPlayAutomatically(false);
  auto clip = std::make_shared<engine::AnimationClip>("change_music_appear", 0.3f);
  clip->SetWrapMode(engine::WrapMode::Once);
  // Both curves end at 0.3, the length of the clip, so the object finishes at full scale.
  clip->AddCurve({"", engine::AnimatedProperty::LocalScaleX, {{0, 0.2f}, {0.3f, 1}}, false});
  clip->AddCurve({"", engine::AnimatedProperty::LocalScaleY, {{0, 0.2f}, {0.3f, 1}}, false});
  appear->AddClip(clip, "change_music_appear");
  pop->appearAnimation = appear;

  // Shares its position with OK, so only one of the two may be active; OnBuild and OnChanged
  // switch them as a pair.
  auto change = ui::MakeButton(frame, "BtnChange", Place::Center({220, 60}, {0, -190}),
                               ui::Look::Of(Color(0.85f, 0.35f, 0.55f, 1)), {.size = 26}, "");
  ui::MakeImage(*change.button->gameObject(), "Diamond", Place::Center({30, 30}, {-50, 0}),
                ui::Look::Of(Color(0.4f, 0.8f, 1, 1)));
  pop->priceText = Label(*change.button->gameObject(), "Price", Place::Center({120, 40}, {20, 0}), 26);
  pop->btnChange = change.button;
}

}  // namespace

void RegisterChangeMusicTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(ChangeMusicPopup::kResource),
                                      &BuildChangeMusic);
}

}  // namespace gn
