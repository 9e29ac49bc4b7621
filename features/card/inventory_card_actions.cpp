// The inventory scene's card actions outside the intensify state: the main
// state (one card or one empty slot of an artist selected), the equip state
// (the card about to come in beside the slot's card), equipping, locking,
// selling one card or a bundle, the artist information, auto-equip, the
// card-pack store and the group help.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "engine/ui/selectable.h"
#include "features/account/player/user_control.h"
#include "features/card/card_info_popup.h"
#include "features/card/card_sell_popup.h"
#include "features/card/card_view_data.h"
#include "features/card/intensify_event_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_view.h"
#include "features/card/theme_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

constexpr int32_t kThemeHeaderText = 50303001, kEquipText = 50304001, kEquipCancelText = 50304002;
constexpr int32_t kMaxLevelText = 50404006, kRatingupText = 50404005, kUpgradeText = 50404004,
                  kPowerupText = 50404003, kExchangeText = 21700004, kInfoText = 21700007,
                  kMainEquipText = 50404001, kMainUnequipText = 50404002;
// Read by position in NoticeOf: icon, title, message, OK text. The arrays below are read by
// position too, so their order matters as much as their values.
constexpr int32_t kSlotNoticeTexts[] = {50404007, 50404008, 50404009, 50404010};
constexpr int32_t kSellTexts[] = {50601001, 50602001, 50603001, 50604001, 50604002};
constexpr int32_t kBundleHeaders[] = {50603003, 50603004, 50603005, 50603006};
constexpr int32_t kBundleGrades[] = {50603007, 50603008, 50603009};
constexpr int32_t kBundleLimited[] = {50603010, 50603011};
constexpr int32_t kBundleLevels[] = {50603012, 50603013};
constexpr int32_t kInfoTexts[] = {50403010, 50403011, 50403012, 50403013, 50403014, 50403015, 50403016};
constexpr int32_t kLockedPopup = 22, kAutoEquipPopup = 52, kBundlePopup = 57, kBundleConfirmPopup = 58,
                  kBundleDonePopup = 59, kBundleNonePopup = 60;
constexpr int16_t kCardHelpPage = 3;
// Upper limit on the ids sent in one bundle sale; further matches are not included in the ids or
// the price.
constexpr size_t kBundleMax = 100;
// The theme type of the ordinary (unlimited) themes.
constexpr int16_t kNormalThemeType = 1000;

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// The index a list cell or slot is named by; throws for a name that is not
// a number, as a tap handler's parse would.
int32_t IndexOfName(const engine::GameObject& go) {
  int32_t value = 0;
  // The tap handlers call this inside a try block, so a bad name ends the tap there and nothing is
  // selected.
  if (!Ext::String::StringExtension::TryParseInt32(go.name(), value))
    throw std::invalid_argument("not an index: " + go.name());
  return value;
}

engine::GameObject* PayloadObject(const std::any& payload) {
  // The pointer form of any_cast gives null on another type instead of throwing. The payload must
  // hold exactly an engine::GameObject pointer.
  if (const auto* go = std::any_cast<engine::GameObject*>(&payload)) return *go;
  return nullptr;
}

// The group name and the artist name of a large-card panel.
template <class P>
void FillNames(P& p, const ArtistControl::Data* artist) {
  // Without an artist both names keep their defaults; without a group record the artist name is
  // still filled.
  if (!artist) return;
  if (const GroupControl::Data* group = GroupControl::Find(artist->GroupCode())) p.groupName = group->Name();
  p.artistName = artist->Name();
}

std::string ThemeName(const InventoryControl::CardItem& card) {
  const ThemeControl::Data* theme = ThemeControl::Find(card.ThemeCode());
  return theme ? theme->Name() : std::string();
}

// The card, stats and theme parameters of a large-card panel, with the
// deltas against the other card.
template <class P>
void FillCard(P& p, const InventoryControl::CardPtr& card, const ArtistControl::Data* artist,
              const InventoryControl::CardPtr& otherCard) {
  // Header, names and the view data calls come before the card check, so an empty slot still gets
  // a labelled panel. The deltas are this card minus the other: a score of 500 against 420 gives
  // 80, and against no card the full 500.
  p.themeHeader = Text(kThemeHeaderText);
  CardViewData::GetLargeCardViewData(card.get(), artist, p.cardParams);
  CardViewData::GetCardStatInfoViewData(card.get(), p.statParams);
  CardViewData::GetCardThemeInfoViewData(card.get(), p.themeParams);
  FillNames(p, artist);
  if (!card) return;
  p.deltaScore = card->Score() - (otherCard ? otherCard->Score() : 0);
  p.deltaEnergy = card->Energy() - (otherCard ? otherCard->Energy() : 0);
  p.themeName = ThemeName(*card);
}

// Taking the array by reference to exactly four elements makes a list of another length a compile
// error.
std::shared_ptr<Popup::Params> NoticeOf(const int32_t (&codes)[4]) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(codes[0]);
  p->title = Text(codes[1]);
  p->message = Text(codes[2]);
  p->btnOkText = Text(codes[3]);
  return p;
}

}  // namespace

// ---- the states

void InventoryScene::SetStateMain(bool isReload) {
  // Redraws everything that depends on the selection, so callers set selectedCardItem and
  // selectedArtistCode before calling it. A null card with an artist code means an empty slot and
  // shows the none panel instead of the main one.
  SetState(STATE::Main);
  InventoryView* view = sceneView.get();
  if (view) view->ShowMainLayout();
  // No other card is passed, so the deltas equal the card's own score and energy.
  if (view && view->SelectView())
    view->SelectView()->Refresh(GetSelectViewData(selectedCardItem, selectedArtistCode, nullptr, true));
  if (selectedCardItem) {
    // The running intensify event's factors (1.0 and 1.0 without one).
    InventoryControl::CheckIntensifyEvent(selectedCardItem->Card().get(), probabilityRate, priceRate);
    if (view && view->MainView()) {
      view->MainView()->gameObject()->SetActive(true);
      if (view->NoneView()) view->NoneView()->gameObject()->SetActive(false);
      view->MainView()->Refresh(GetMainViewData(selectedCardItem, probabilityRate != 1.0));
    }
  } else {
    // Puts the factors back to neutral, so those found for an earlier card do not carry over to an
    // empty slot.
    probabilityRate = 1.0;
    priceRate = 1.0;
    if (view && view->NoneView()) {
      view->NoneView()->gameObject()->SetActive(true);
      if (view->MainView()) view->MainView()->gameObject()->SetActive(false);
    }
  }
  // Comes after the selection is settled, since ExtractWithArtist filters by the selected artist
  // and leaves the selected card out.
  UpdateDisplayCardList(IsSortGroup(), EXTRACT_TYPE::Artist, isReload);
}

// Two cards are in play: selectedCardItem is the slot's card and may be null, equippedCardItem is
// the one about to come in. Each panel gets the other's card for comparison, so the deltas mirror
// each other: with 420 in the slot and 500 coming in, they read -80 and 80.
void InventoryScene::SetStateEquip() {
  SetState(STATE::Equip);
  InventoryView* view = sceneView.get();
  if (!view) return;
  view->ShowEquipLayout();
  if (view->SelectView())
    view->SelectView()->Refresh(GetSelectViewData(selectedCardItem, selectedArtistCode, equippedCardItem, false));
  if (view->EquipView())
    view->EquipView()->Refresh(GetEquipViewData(equippedCardItem, selectedArtistCode, selectedCardItem));
}

// ---- the panels' parameters

InvenCardSelectView::Params InventoryScene::GetSelectViewData(const CardPtr& card, int16_t artistCode,
                                                              const CardPtr& otherCard, bool isSell) const {
  InvenCardSelectView::Params p;
  FillCard(p, card, ArtistControl::Find(artistCode), otherCard);
  // With no card the equip, lock and sell flags keep their defaults, even when isSell was passed
  // as true.
  if (!card) return p;
  p.isEquip = card->IsEquip();
  p.isLock = card->IsLock();
  p.isSell = isSell;
  return p;
}

InvenCardEquipView::Params InventoryScene::GetEquipViewData(const CardPtr& card, int16_t artistCode,
                                                            const CardPtr& otherCard) const {
  InvenCardEquipView::Params p;
  FillCard(p, card, ArtistControl::Find(artistCode), otherCard);
  p.btnEquipText = Text(kEquipText);
  p.btnCancelText = Text(kEquipCancelText);
  return p;
}

InvenCardMainView::Params InventoryScene::GetMainViewData(const CardPtr& card, bool isEvent) const {
  InvenCardMainView::Params p;
  p.maxLevelText = Text(kMaxLevelText);
  p.ratingupText = Text(kRatingupText);
  p.upgradeText = Text(kUpgradeText);
  p.powerupText = Text(kPowerupText);
  if (InventoryView* view = sceneView.get()) {
    // Sprite 0 belongs to power-up and sprite 1 to rating-up. The size checks let a shorter list
    // leave a sprite unset instead of reading past its end.
    const auto& sprites = view->BtnBoxSprites();
    if (sprites.size() > 1) p.ratingupSprite = sprites[1];
    if (!sprites.empty()) p.powerupSprite = sprites[0];
  }
  p.exchangeText = Text(kExchangeText);
  p.infoText = Text(kInfoText);
  p.equipText = Text(kMainEquipText);
  p.unequipText = Text(kMainUnequipText);
  p.exchangeCount = UserControl::ThemeChanger();
  p.isEvent = isEvent;
  if (card) {
    p.isRCard = card->IsRCard();
    p.isMaxLevel = card->IsMaxLevel();
    p.isEquip = card->IsEquip();
  }
  return p;
}

// ---- the card list of the main state

void InventoryScene::ExtractWithArtist(bool isGroup, const CardPtr& card) {
  // A negative artist code means that no artist is chosen, and then nothing is added.
  if (selectedArtistCode < 0 || !card) return;
  if (card->ArtistCode() != selectedArtistCode) return;
  // Cards are told apart by ObjectID, so another copy of the same kind stays in the list while the
  // selected card leaves it.
  if (selectedCardItem && selectedCardItem->ObjectID() == card->ObjectID()) return;
  AddCardItem(isGroup, card);
}

// ---- taps

void InventoryScene::OnCardItem(engine::GameObject* go) {
  if (!go) return;
  try {
    // The cell's name is its position in displayCardList, so names and list order must agree for a
    // tap to reach the right card.
    const int32_t index = IndexOfName(*go);
    if (index < 0 || static_cast<size_t>(index) >= displayCardList.size()) throw std::out_of_range("card index");
    // A copy of the pointer, not a reference into the list, because the state changes below update
    // the displayed list while the card is still in use.
    const CardPtr card = displayCardList[static_cast<size_t>(index)];
    if (!card) return;
    switch (CurrentState()) {
      case STATE::Default: {
        SoundFx::Play(AssetControl::SOUND_CARDSELECT);
        // Material cards belong to no slot, so the tap gives its sound and the state stays as it
        // is.
        if (card->IsMaterialCard()) return;
        // Moves the group selection to the tapped card's group. When that group is not found the
        // selection stays, but the card is opened all the same.
        if (InventoryControl::GroupPtr group = InventoryControl::FindToGroupItem(card->GroupCode()))
          InventoryControl::SetSelectedGroupCode(group->GroupCode());
        selectedArtistCode = card->ArtistCode();
        selectedCardItem = card;
        isEnterImmediately = false;
        SetStateMain(true);
        break;
      }
      case STATE::Main:
        SoundFx::Play(AssetControl::SOUND_CARDSELECT);
        // With an empty slot or an equipped card selected, the tapped card is a candidate for the
        // slot and the comparison opens. With an unequipped card selected, the tap just moves the
        // selection.
        if (!selectedCardItem || selectedCardItem->IsEquip()) {
          equippedCardItem = card;
          SetStateEquip();
        } else {
          selectedCardItem = card;
          SetStateMain(true);
        }
        break;
      case STATE::Intensify:
        // A second tap on a chosen material takes it out again. This is tested before the limits
        // below, so removal works even when the material list is full.
        if (card->isMaterial) {
          SoundFx::Play(AssetControl::SOUND_UNEQUIP);
          UnregistMaterialCardItem(card);
          SetStateIntensify(false, false);
          break;
        }
        if (static_cast<int32_t>(materialCardItemList.size()) >= InventoryControl::MaxMaterial()) break;
        // A card at maximum level takes one material only: the first tap is accepted, and further
        // ones are dropped without a sound until it is removed.
        if (selectedCardItem && selectedCardItem->IsMaxLevel() && !materialCardItemList.empty()) break;
        SoundFx::Play(AssetControl::SOUND_EQUIP);
        RegistMaterialCardItem(card);
        SetStateIntensify(false, false);
        break;
      default: break;
    }
  } catch (const std::exception&) {
    // A stale or foreign cell: the tap is dropped.
  }
}

void InventoryScene::OnGroupCard(engine::GameObject* go) {
  if (!go || !InventoryControl::IsOpened()) return;
  try {
    // The name gives the slot number within the deck, which indexes both the artist list and the
    // card list further down.
    const int32_t k = IndexOfName(*go);
    SoundFx::Play(AssetControl::SOUND_CARDSELECT);
    const auto& list = InventoryControl::DisplayGroupList();
    const int32_t index = SelectedDisplayIndex();
    // The cast turns a negative index into a huge one, so this one test covers both ends of the
    // list.
    if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return;
    InventoryControl::GroupPtr entry = list[static_cast<size_t>(index)];
    // A group with sub-groups stands for the chosen one. With no valid choice the first is used,
    // and with an empty sub-group list the parent entry itself remains.
    if (entry->IsSubGroup()) {
      const int16_t code = InventoryControl::GetSubGroupCode(entry->GroupCode());
      InventoryControl::GroupPtr sub = code > 0 ? entry->FindSubGroupItem(code) : nullptr;
      if (!sub && !entry->SubGroupList->empty()) sub = entry->SubGroupList->front();
      if (sub) entry = sub;
    }
    const GroupControl::Data* group = entry->Group();
    // The artist list decides whether a slot exists; the card list may be shorter, which just
    // means that the slot is empty.
    if (!group || k < 0 || static_cast<size_t>(k) >= group->ArtistList().size()) return;
    selectedArtistCode = group->ArtistList()[static_cast<size_t>(k)];
    // A null card is a valid result: the artist is still selected, and SetStateMain shows the none
    // panel.
    selectedCardItem =
        static_cast<size_t>(k) < entry->CardItemList.size() ? entry->CardItemList[static_cast<size_t>(k)] : nullptr;
    isEnterImmediately = false;
    SetStateMain(true);
  } catch (const std::exception&) {
  }
}

void InventoryScene::OnChange() {
  if (!selectedCardItem) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  if (selectedCardItem->IsEquip()) {
    LoadingIndicator::Active();
    // The reply can arrive after the scene is gone. The shared flag outlives the scene and is read
    // before anything reached through this; the loading indicator is completed either way.
    std::shared_ptr<bool> alive = alive_;
    InventoryControl::Unequip(selectedCardItem, [this, alive](int32_t) {
      LoadingIndicator::Complete();
      if (*alive) SetStateMain(true);
    });
    return;
  }
  // The roles swap for the comparison: the unequipped card being viewed becomes the incoming one,
  // and the equipped card found in the list becomes the slot's card.
  equippedCardItem = selectedCardItem;
  // Cleared before the search, so that finding no equipped card leaves null, meaning an empty
  // slot.
  selectedCardItem.reset();
  for (const CardPtr& card : displayCardList)
    if (card && card->IsEquip()) {
      selectedCardItem = card;
      break;
    }
  SetStateEquip();
}

// Works on the pair set up for the equip state. The slot's card may be null, but without an
// incoming card there is nothing to do.
void InventoryScene::OnEquip() {
  if (!equippedCardItem) return;
  SoundFx::Play(AssetControl::SOUND_EQUIP);
  LoadingIndicator::Active();
  // The callback captures nothing from the scene, so it needs no alive check. A full card slot
  // gets a notice; other results just end the loading indicator here.
  InventoryControl::Equip(isEnterImmediately, selectedCardItem, equippedCardItem, [](int32_t result) {
    LoadingIndicator::Complete();
    // The one-button notice of every other notice's folder.
    if (result == ResponseCode::EXCEED_CARD_SLOT) ViewControl::OpenNoticePopup(NoticeOf(kSlotNoticeTexts));
  });
}

void InventoryScene::OnLock(engine::Toggle* toggle) {
  if (!selectedCardItem || !toggle) return;
  const bool lock = toggle->isOn();
  // Stops a toggle change that already matches the card from sending a request, which includes the
  // change made when a refused lock is rolled back below.
  if (lock == selectedCardItem->IsLock()) return;
  SoundFx::Play(lock ? AssetControl::SOUND_DECIDE : AssetControl::SOUND_CANCEL);
  std::shared_ptr<bool> alive = alive_;
  // The request may outlast the toggle, so it is held as a Ref and looked up again in the reply.
  engine::Ref<engine::Toggle> held(toggle);
  // Keeps the card the request was made for; the selection may have moved on when the reply comes.
  const CardPtr card = selectedCardItem;
  InventoryControl::LockCard(
      [this, alive, held, card](int32_t result) {
        if (result == ResponseCode::OK) {
          // The flag is read first because sceneView is a member and must not be touched once the
          // scene is gone.
          if (*alive && sceneView) {
            ClearMaterialCardItem();
            SetStateMain(true);
          }
          return;
        }
        // A refused lock puts the toggle back to the card's own state (its
        // change is then ignored: it equals the card's lock).
        if (engine::Toggle* t = held.get(); t && t->isOn() != card->IsLock()) t->SetIsOn(card->IsLock());
      },
      card, lock);
}

// ---- selling

void InventoryScene::OnSellCard() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  if (!selectedCardItem) return;
  if (selectedCardItem->IsLock()) {
    ViewControl::OpenLocalePopup(kLockedPopup);
    return;
  }
  // The large images are loaded before the popup opens, and the loading indicator covers the wait.
  InventoryControl::PathList paths;
  selectedCardItem->ExtractLargeImagePath(paths);
  LoadingIndicator::Active();
  // The callbacks below share this card, so a later change of selection cannot change which card
  // is sold. They do not use the scene, so no alive flag is needed.
  const CardPtr card = selectedCardItem;
  MusicDownload::PreloadTextureList(std::move(paths), [card] {
    LoadingIndicator::Complete();
    auto p = std::make_shared<CardSellPopup::Params>();
    p->icon = Text(kSellTexts[0]);
    p->title = Text(kSellTexts[1]);
    p->message = Text(kSellTexts[2]);
    p->btnOkText = Text(kSellTexts[3]);
    p->btnCancelText = Text(kSellTexts[4]);
    CardViewData::GetLargeCardViewData(card.get(), nullptr, p->cardParam);
    p->price = card->SellPrice();
    ViewControl::OpenPopup(CardSellPopup::kResource, p, [card](Popup*, Popup::Result& result) {
      // Closing without OK sells nothing; the sale is sent only from this confirmed path.
      if (!result.isOk) return;
      LoadingIndicator::Active();
      // The sale's broadcast takes the scene back to its default state.
      InventoryControl::Sell(card, [](int32_t) { LoadingIndicator::Complete(); });
    });
  });
}

void InventoryScene::OnSellCardBundle() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const auto* record = LocalePopupControl::Find(kBundlePopup);
  // Without the popup's record there are no texts to show, so nothing opens.
  if (!record) return;
  auto p = std::make_shared<CardSellBundlePopup::Params>();
  p->icon = record->Icon();
  p->title = record->Title();
  // In this record button 1 is OK and button 0 is cancel.
  p->btnOkText = record->GetButton(1);
  p->btnCancelText = record->GetButton(0);
  p->gradeSelect = Text(kBundleHeaders[0]);
  p->gradeSub = Text(kBundleHeaders[1]);
  p->limitedTheme = Text(kBundleHeaders[2]);
  p->cardLevel = Text(kBundleHeaders[3]);
  for (int32_t code : kBundleGrades) p->grade.push_back(Text(code));
  for (int32_t code : kBundleLimited) p->limited.push_back(Text(code));
  for (int32_t code : kBundleLevels) p->level.push_back(Text(code));
  std::shared_ptr<bool> alive = alive_;
  ViewControl::OpenPopup(CardSellBundlePopup::kResource, p, [this, alive](Popup* popup, Popup::Result& result) {
    auto* bundle = dynamic_cast<CardSellBundlePopup*>(popup);
    // The cast gives null for another popup type, and the alive flag is read before the member
    // call below.
    if (!result.isOk || !bundle || !*alive) return;
    // The popup's choices become limits: the grade index is used directly as the highest grade,
    // limited index 1 lets limited themes in, and level index 0 means level 1 only, while another
    // index means up to 99.
    SellCardBundle(bundle->gradeIndex, bundle->limitedIndex == 1, bundle->levelIndex != 0 ? 99 : 1);
  });
}

// Picks sellable cards from the displayed list, in its order, leaving out equipped, locked and
// material ones. With grade 1, no limited themes and level 1, a level 1 card of grade 0 or 1 with
// an ordinary theme passes, and one at level 2 does not.
std::vector<InventoryScene::CardPtr> InventoryScene::BundleCandidates(int32_t maxGrade, bool limitedTheme,
                                                                      int32_t maxLevel) const {
  std::vector<CardPtr> out;
  for (const CardPtr& card : displayCardList) {
    if (!card || card->IsEquip() || card->isMaterial || card->IsLock()) continue;
    if (static_cast<int32_t>(card->Grade()) > maxGrade || card->Level() > maxLevel) continue;
    // Passing true widens the choice and does not restrict it to limited themes: ordinary ones are
    // still included.
    if (!limitedTheme) {
      // A card without a theme (a material card) counts as limited.
      const ThemeControl::Data* theme = ThemeControl::Find(card->ThemeCode());
      if (!theme || theme->ThemeTypeCode() != kNormalThemeType) continue;
    }
    out.push_back(card);
  }
  return out;
}

void InventoryScene::SellCardBundle(int32_t maxGrade, bool limitedTheme, int32_t maxLevel) {
  std::vector<CardPtr> cards = BundleCandidates(maxGrade, limitedTheme, maxLevel);
  if (cards.empty()) {
    ViewControl::OpenLocalePopup(kBundleNonePopup);
    return;
  }
  std::vector<int64_t> ids;
  int32_t totalPrice = 0;
  // Ids and price stop at the same card, so the count and the sum in the message agree. With 130
  // matches, both cover the first 100 in list order. The sum stays within 32 bits while the
  // average price is below about 21 million.
  for (size_t i = 0; i < cards.size() && i < kBundleMax; ++i) {
    ids.push_back(cards[i]->ObjectID());
    totalPrice += cards[i]->SellPrice();
  }
  // The record's text is master data: filled through the composite
  // formatter, never used as a printf pattern.
  const std::string message = Format(LocaleControl::GetString(kBundleConfirmPopup, LocaleType::Message, 0),
                                     static_cast<int32_t>(ids.size()), totalPrice);
  std::shared_ptr<bool> alive = alive_;
  ViewControl::OpenLocalePopup(
      kBundleConfirmPopup, message,
      [this, alive, cards = std::move(cards), ids = std::move(ids), totalPrice](bool ok) mutable {
        if (ok && *alive) SendSellBundle(std::move(cards), std::move(ids), totalPrice);
      });
}

void InventoryScene::SendSellBundle(std::vector<CardPtr> cards, std::vector<int64_t> ids, int32_t totalPrice) {
  LoadingIndicator::Active();
  // Carries the price by value for the closing message and uses nothing of the scene. Any result
  // but OK ends without a popup from here.
  InventoryControl::SellBundle(cards, ids, totalPrice, [totalPrice](int32_t result) {
    LoadingIndicator::Complete();
    if (result != ResponseCode::OK) return;
    ViewControl::OpenLocalePopup(
        kBundleDonePopup, Format(LocaleControl::GetString(kBundleDonePopup, LocaleType::Message, 0), totalPrice), {});
  });
}

// ---- the other buttons

void InventoryScene::OnInfo() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  auto p = std::make_shared<CardInfoPopup::Params>();
  p->icon = Text(kInfoTexts[0]);
  p->title = Text(kInfoTexts[1]);
  p->btnOkText = Text(kInfoTexts[2]);
  p->artistHeader = Text(kInfoTexts[3]);
  p->birthdayHeader = Text(kInfoTexts[4]);
  p->debutDayHeader = Text(kInfoTexts[5]);
  p->debutWorkHeader = Text(kInfoTexts[6]);
  // The popup opens with headers only when no card is selected or the artist has no record.
  if (selectedCardItem)
    if (const ArtistControl::Data* artist = ArtistControl::Find(selectedCardItem->ArtistCode())) {
      p->artist = artist->Name();
      p->birthday = artist->Birthday();
      // The debut entries are text codes and go through the locale lookup, while the name and
      // birthday come from the record's own methods.
      p->debutDay = LocaleControl::GetString(artist->model->debut);
      p->debutWork = LocaleControl::GetString(artist->model->debutAlbum);
    }
  ViewControl::OpenPopup(CardInfoPopup::kResource, p);
}

void InventoryScene::OnAutoEquip() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  std::shared_ptr<bool> alive = alive_;
  ViewControl::OpenLocalePopup(kAutoEquipPopup, [this, alive](bool ok) {
    if (!ok || !*alive) return;
    // The equip broadcasts redraw the scene.
    InventoryControl::AutoEquipCard(GetCardListByGroup(), [] {});
  });
}

void InventoryScene::OnStore() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  TrackingControl::TrackEvent("04_flow", "shopCard", "cardInventory", {}, "quantity", 1);
  StoreAssist::Open(static_cast<int32_t>(StorePopup::TYPE::CardPack), {}, {}, PaymentCategory::MAX);
}

void InventoryScene::OnHelp() {
  SoundFx::Play(AssetControl::SOUND_CARDSELECT);
  ViewControl::OpenHelpPopup(kCardHelpPage);
}

void InventoryScene::OnExchangeTheme() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // A locked card is refused with the same popup as in a sale.
  if (selectedCardItem && selectedCardItem->IsLock()) {
    ViewControl::OpenLocalePopup(kLockedPopup);
    return;
  }
  // Created on first use and kept by the scene for later exchanges.
  if (!themeExchange) themeExchange = std::make_unique<ThemeExchangeAssist>();
  std::shared_ptr<bool> alive = alive_;
  themeExchange->Open(selectedCardItem, [this, alive](const CardPtr& card) {
    if (!*alive) return;
    // The new card must be in place before the group and list are refreshed, because both the main
    // panel and the list filter work from the selection.
    selectedCardItem = card;
    if (InventoryControl::IsOpened()) InventoryControl::OpenGroup();
    // The list of the artist's other cards changes with the selection (the
    // new card leaves it), so it is given its new count: a redraw alone
    // would leave a cell past its end showing the card it held before.
    SetStateMain(true);
  });
}

// ---- the bindings

void InventoryScene::BindCardActions() {
  InventoryView* view = sceneView.get();
  if (!view) return;
  view->BindEvent(InventoryView::EVENT::Store, [this] { OnStore(); });
  view->BindEvent(InventoryView::EVENT::SellBundle, [this] { OnSellCardBundle(); });
  if (InvenGroupView* group = view->GroupView()) {
    using E = InvenGroupView::EVENT;
    // A payload without an object becomes null, which the handler ignores.
    group->BindEvent(E::Item, [this](int32_t, const std::any& payload) { OnGroupCard(PayloadObject(payload)); });
    group->BindEvent(E::AutoEquip, [this] { OnAutoEquip(); });
    group->BindEvent(E::Help, [this] { OnHelp(); });
  }
  if (InvenCardView* cards = view->CardView())
    cards->BindEvent(InvenCardView::EVENT::Item,
                     [this](int32_t, const std::any& payload) { OnCardItem(PayloadObject(payload)); });
  if (InvenCardSelectView* select = view->SelectView()) {
    select->BindEvent(InvenCardSelectView::EVENT::Sell, [this] { OnSellCard(); });
    select->BindEvent(InvenCardSelectView::EVENT::Lock, [this](int32_t, const std::any& payload) {
      // The event carries the object pressed, not the toggle itself. If it has no toggle
      // component, OnLock receives null and returns.
      if (engine::GameObject* go = PayloadObject(payload)) OnLock(go->GetComponent<engine::Toggle>());
    });
  }
  if (InvenCardMainView* main = view->MainView()) {
    using E = InvenCardMainView::EVENT;
    main->BindEvent(E::Info, [this] { OnInfo(); });
    main->BindEvent(E::Change, [this] { OnChange(); });
    main->BindEvent(E::ExchangeTheme, [this] { OnExchangeTheme(); });
    main->BindEvent(E::Intensify, [this] { OnIntensify(); });
  }
  if (InvenCardIntensifyView* intensify = view->IntensifyView()) {
    using E = InvenCardIntensifyView::EVENT;
    intensify->BindEvent(E::Material,
                         [this](int32_t, const std::any& payload) { OnMaterial(PayloadObject(payload)); });
    intensify->BindEvent(E::Recommend, [this] { OnRecommend(); });
    intensify->BindEvent(E::Try, [this] { OnIntensifyTry(); });
  }
  if (InvenCardEquipView* equip = view->EquipView()) {
    equip->BindEvent(InvenCardEquipView::EVENT::Equip, [this] { OnEquip(); });
    // Cancelling the comparison goes through the same handler as going back, so both leave the
    // equip state alike.
    equip->BindEvent(InvenCardEquipView::EVENT::Cancel, [this] { OnBack(); });
  }
}

// Removes the handlers of the select, main, intensify and equip panels.
void InventoryScene::UnbindCardActions() {
  InventoryView* view = sceneView.get();
  if (!view) return;
  if (InvenCardSelectView* select = view->SelectView()) {
    select->RemoveEvent(InvenCardSelectView::EVENT::Sell);
    select->RemoveEvent(InvenCardSelectView::EVENT::Lock);
  }
  // Counts through the event numbers from 0, so ExchangeTheme must remain the highest value; an
  // event numbered after it would keep its handler. The intensify loop relies on Try in the same
  // way.
  if (InvenCardMainView* main = view->MainView())
    for (int32_t e = 0; e <= static_cast<int32_t>(InvenCardMainView::EVENT::ExchangeTheme); ++e)
      main->RemoveEvent(static_cast<InvenCardMainView::EVENT>(e));
  if (InvenCardIntensifyView* intensify = view->IntensifyView())
    for (int32_t e = 0; e <= static_cast<int32_t>(InvenCardIntensifyView::EVENT::Try); ++e)
      intensify->RemoveEvent(static_cast<InvenCardIntensifyView::EVENT>(e));
  if (InvenCardEquipView* equip = view->EquipView()) {
    equip->RemoveEvent(InvenCardEquipView::EVENT::Equip);
    equip->RemoveEvent(InvenCardEquipView::EVENT::Cancel);
  }
}

}  // namespace gn
