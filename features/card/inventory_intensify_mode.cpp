// The inventory's intensify state: the cards that can feed the target, the
// materials chosen by hand or by the recommend button, the chance and the
// price shown before the try, the intensify panel, and what the scene does
// with the outcome of a try.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/ui/loading_indicator.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "features/card/card_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/card_view_data.h"
#include "features/card/intensify_assist.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_view.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

constexpr int32_t kHeaderText = 50503001, kRecommendText = 50504001, kTryText = 50504002;
constexpr int32_t kRHeader = 50503004, kMaxHeader = 50503003, kPerfectText = 50503005, kPlainHeader = 50503002;
// Indexed by the band number that ProbabilityPercent works out, 0 for the lowest average chance up
// to 3 for the highest, so the four codes must stay in rising order.
constexpr int32_t kBandTexts[] = {50703001, 50703002, 50703003, 50703004};

// Slot objects carry their position in the list as their name. A name that is no number throws,
// and OnMaterial catches it, so such a tap changes nothing.
int32_t IndexOfName(const engine::GameObject& go) {
  int32_t value = 0;
  if (!Ext::String::StringExtension::TryParseInt32(go.name(), value))
    throw std::invalid_argument("not an index: " + go.name());
  return value;
}

}  // namespace

// ---- entering and the list

void InventoryScene::OnIntensify() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // The state's group switch starts off every time.
  SetIsSortIntensify(false);
  // This runs ahead of SetStateIntensify because the quote made there reads both rate members. A
  // rate of 1.0 stands for no event.
  if (selectedCardItem) InventoryControl::CheckIntensifyEvent(selectedCardItem->Card().get(), probabilityRate, priceRate);
  ClearMaterialCardItem();
  SetStateIntensify(true, true);
}

// Judges one card against the target and passes it to AddCardItem if it may be used. An equipped
// or locked card and the target itself are refused whatever the target is. Below its maximum level
// the target takes any other card, material cards included.
void InventoryScene::ExtractWithMaterialCard(bool isGroup, const CardPtr& card) {
  const CardPtr& target = selectedCardItem;
  if (!target || !card || card->IsEquip() || card->IsLock() || card->ObjectID() == target->ObjectID()) return;
  // The R test comes first so that an R card is measured against its own maximum and never reaches
  // the same-artist rule. At that maximum it takes nothing at all.
  if (target->IsRCard()) {
    if (target->Level() >= InventoryControl::MaxRCardLevel()) return;
  } else if (target->Level() >= InventoryControl::MaxCardLevel()) {
    // An upgrade takes only a card of the same artist, grade bonus and level.
    if (card->ArtistCode() != target->ArtistCode() || card->CardGradeBonusValue() != target->CardGradeBonusValue() ||
        card->Level() != target->Level())
      return;
  }
  AddCardItem(isGroup, card);
}

// ---- choosing

void InventoryScene::RegistMaterialCardItem(const CardPtr& card) {
  // The mark on the card and its place in the list change together here and in
  // UnregistMaterialCardItem. No check for a repeated card is made, so the caller must not
  // register one twice.
  if (!card) return;
  card->isMaterial = true;
  materialCardItemList.push_back(card);
}

void InventoryScene::UnregistMaterialCardItem(const CardPtr& card) {
  if (!card) return;
  // The mark is cleared before the erase because the argument may be a reference to the list's own
  // element, as in OnMaterial. After the erase it would no longer name this card.
  card->isMaterial = false;
  materialCardItemList.erase(std::remove(materialCardItemList.begin(), materialCardItemList.end(), card),
                             materialCardItemList.end());
}

void InventoryScene::OnMaterial(engine::GameObject* go) {
  if (!go) return;
  try {
    const int32_t index = IndexOfName(*go);
    // The panel shows more slots than there may be chosen cards, so a tap on an empty slot ends
    // here, before the sound.
    if (index < 0 || static_cast<size_t>(index) >= materialCardItemList.size()) return;
    SoundFx::Play(AssetControl::SOUND_UNEQUIP);
    UnregistMaterialCardItem(materialCardItemList[static_cast<size_t>(index)]);
    SetStateIntensify(false, true);
  } catch (const std::exception&) {
  }
}

// Replaces the present choice with a picked one. The listed cards are split into material cards
// and others, each part is sorted, and the parts are taken one after the other until the allowed
// number is reached.
void InventoryScene::OnRecommend() {
  SoundFx::Play(AssetControl::SOUND_EQUIP);
  if (displayCardList.empty() || !selectedCardItem) return;
  std::vector<CardPtr> m, o;
  for (const CardPtr& card : displayCardList) (card->IsMaterialCard() ? m : o).push_back(card);
  // The sorts are stable, so cards that compare as equal keep their order from the displayed list.
  std::stable_sort(o.begin(), o.end(),
                   [](const CardPtr& a, const CardPtr& b) { return InventoryControl::CompareWithLowGrade(*a, *b) < 0; });
  std::stable_sort(m.begin(), m.end(),
                   [](const CardPtr& a, const CardPtr& b) { return InventoryControl::CompareWithHighGrade(*a, *b) < 0; });
  // A target at its maximum level takes one card. Otherwise the limit is the smaller of the
  // candidates and the slots. The slot count is raised to at least 0 before the cast, since a
  // negative number would become a huge size_t.
  const size_t n = selectedCardItem->IsMaxLevel()
                       ? 1
                       : std::min(m.size() + o.size(), static_cast<size_t>(std::max(InventoryControl::MaxMaterial(), 0)));
  // Cleared before picking because the loop below compares the size of this same list with n.
  ClearMaterialCardItem();
  const std::vector<CardPtr>& first = IsSortMaterial() ? m : o;
  const std::vector<CardPtr>& second = IsSortMaterial() ? o : m;
  for (const auto* list : {&first, &second})
    for (const CardPtr& card : *list) {
      // The break leaves the inner loop only. Once n is reached, the second list stops at its
      // first card in the same way.
      if (materialCardItemList.size() >= n) break;
      RegistMaterialCardItem(card);
    }
  SetStateIntensify(false, true);
}

// ---- chance and price

InventoryScene::IntensifyQuote InventoryScene::Quote(const CardPtr& target, const std::vector<CardPtr>& materials,
                                                     double probabilityRate, double priceRate) {
  // Without a target the default quote goes back. With one, chance is a sum over the materials,
  // not an average; ProbabilityPercent divides it by the count later.
  IntensifyQuote q;
  if (!target) return q;
  // A rate above 1 is read as a percentage, so 150 gives r = 1.5. The plain 1.0 stays as it is
  // and, used as an exponent, changes nothing.
  const float r = probabilityRate > 1 ? static_cast<float>(probabilityRate * 0.01) : static_cast<float>(probabilityRate);
  // The price rate is the part taken off: 20 gives f = 0.2, which leaves 80 percent of the price.
  const float f = priceRate == 1.0 ? 0.0f : static_cast<float>(priceRate * 0.01);
  q.allMaterial = true;
  const size_t count = std::min(materials.size(), static_cast<size_t>(std::max(InventoryControl::MaxMaterial(), 0)));
  for (size_t i = 0; i < count; ++i) {
    const CardPtr& material = materials[i];
    if (!material) continue;
    float rate = 0;
    int32_t price = 0;
    if (material->IsMaterialCard()) {
      rate = material->Card() ? static_cast<float>(material->Card()->IntensifyPercentage().value_or(0)) : 0.0f;
      // A material card adds its own percentage cut to a whole number. It gets no event rise and
      // costs nothing, since price stays 0.
      q.chance += static_cast<float>(static_cast<int32_t>(rate));
    } else {
      q.allMaterial = false;
      // A pair without an entry in the table keeps rate and price at 0, so the card counts as a
      // material but adds nothing to either sum.
      if (const CardIntensifyControl::Item* item =
              CardIntensifyControl::Find(target->IntensifyCode(), material->IntensifyCode())) {
        rate = static_cast<float>(item->Rate);
        price = item->Price;
      }
      // The event rate is an exponent on the chance of failing. With rate 37.5 and r = 1.5, 0.625
      // to the power 1.5 is about 0.4941, so rise is about 5058.9. The next line cuts that to 5058
      // and adds 50.58.
      const float rise = (1.0f - std::pow(1.0f - rate / 100.0f, r)) * 10000.0f;
      q.chance += static_cast<float>(static_cast<int32_t>(rise)) / 100.0f;
    }
    // Each price is cut to an integer before it is added, so the total can be lower than the
    // discount applied to the sum. IntensifyCost also cuts card by card.
    q.price += static_cast<int32_t>(static_cast<float>(price) - f * static_cast<float>(price));
  }
  // Needed because the loop never runs for an empty choice and would leave the flag true.
  if (count == 0) q.allMaterial = false;
  return q;
}

std::string InventoryScene::ProbabilityPercent(float chance, int32_t materialCount, bool& isLow) {
  // A zero chance or count gives an average of 0, which avoids the division and falls in the
  // lowest band.
  const float a = chance > 0 && materialCount > 0 ? chance / static_cast<float>(materialCount) : 0.0f;
  const auto p1 = static_cast<float>(InventoryControl::Intensify_Percent_1());
  const auto p2 = static_cast<float>(InventoryControl::Intensify_Percent_2());
  const auto p3 = static_cast<float>(InventoryControl::Intensify_Percent_3());
  int band = 3;
  // Each threshold belongs to the band below it. With thresholds 10, 30 and 60, a chance of 120
  // over two cards averages 60 and is band 2, while 130 averages 65 and is band 3.
  if (a <= p1)
    band = 0;
  else if (a <= p2)
    band = 1;
  else if (a <= p3)
    band = 2;
  isLow = band < 2;
  return LocaleControl::GetString(kBandTexts[band]);
}

bool InventoryScene::IsPerfectPercent(float chance, int32_t materialCount) {
  if (materialCount <= 0) return false;
  const float x = chance > 1 ? chance * 0.01f : chance;
  return x / static_cast<float>(materialCount) >= 100.0f;
}

// ---- the panel

InvenMaterialView::Params InventoryScene::GetMaterialViewData(const CardPtr& card, const CardPtr& material,
                                                              int32_t index) const {
  InvenMaterialView::Params p;
  p.isEffect = false;
  // At the maximum level slot 0 alone stays usable, matching the single card an upgrade takes.
  // Without a target every slot is disabled.
  p.isEnabled = card && (index == 0 || !card->IsMaxLevel());
  if (material) {
    CardSmallView::Params small;
    CardViewData::GetSmallCardViewData(material.get(), nullptr, false, small);
    p.cardParams = std::move(small);
    if (material->Card())
      if (const ArtistControl::Data* artist = ArtistControl::Find(material->ArtistCode())) p.artistName = artist->Name();
  }
  return p;
}

InvenCardIntensifyView::Params InventoryScene::GetIntensifyViewData(const CardPtr& card,
                                                                    const std::vector<CardPtr>& materials, float chance,
                                                                    int32_t price, bool isEvent,
                                                                    bool isPerfectPercentage) const {
  InvenCardIntensifyView::Params p;
  p.header = LocaleControl::GetString(kHeaderText);
  p.recommendText = LocaleControl::GetString(kRecommendText);
  p.tryText = LocaleControl::GetString(kTryText);
  if (InventoryView* view = sceneView.get()) {
    const auto& sprites = view->BtnBoxSprites();
    if (sprites.size() > 1) p.ratingupSprite = sprites[1];
    if (!sprites.empty()) p.powerupSprite = sprites[0];
  }
  p.price = price;
  p.isEvent = isEvent;
  // One entry is made for each possible slot, with a null material where nothing is chosen. This
  // stands before the return for a missing card, so the panel gets its slots even then.
  for (int32_t i = 0; i < InventoryControl::MaxMaterial(); ++i)
    p.materialParams.push_back(GetMaterialViewData(
        card, static_cast<size_t>(i) < materials.size() ? materials[static_cast<size_t>(i)] : nullptr, i));
  if (!card) return p;
  p.isRCard = card->IsRCard();
  p.isMaxLevel = card->IsMaxLevel();
  const auto count = static_cast<int32_t>(materials.size());
  // An upgrade shows the fixed text whatever chance is passed in. An R card at its maximum does
  // not come this way and keeps its own header and band.
  if (!p.isRCard && p.isMaxLevel) {
    p.probabilityHeader = LocaleControl::GetString(kMaxHeader);
    p.probability = LocaleControl::GetString(kPerfectText);
    p.isLow = false;
    return p;
  }
  p.probabilityHeader = LocaleControl::GetString(p.isRCard ? kRHeader : kPlainHeader);
  p.probability = ProbabilityPercent(chance, count, p.isLow);
  if (isPerfectPercentage && IsPerfectPercent(chance, count)) p.probability = LocaleControl::GetString(kPerfectText);
  return p;
}

void InventoryScene::SetStateIntensify(bool isReload, bool isUpdate) {
  SetState(STATE::Intensify);
  const IntensifyQuote q = Quote(selectedCardItem, materialCardItemList, probabilityRate, priceRate);
  // OnIntensifyTry sends the stored price with the request. Any change to the target, the
  // materials or the rates must therefore pass through this method, or the try would carry an old
  // price.
  intensifyChance = q.chance;
  intensifyPrice = q.price;
  InventoryView* view = sceneView.get();
  if (view) {
    view->ShowIntensifyLayout();
    if (view->SelectView())
      view->SelectView()->Refresh(GetSelectViewData(selectedCardItem, selectedArtistCode, nullptr, false));
    if (view->IntensifyView())
      view->IntensifyView()->Refresh(GetIntensifyViewData(selectedCardItem, materialCardItemList, q.chance, q.price,
                                                          probabilityRate != 1.0,
                                                          q.allMaterial && !materialCardItemList.empty()));
  }
  if (isUpdate) {
    UpdateDisplayCardList(IsSortIntensify(), EXTRACT_TYPE::Material, isReload);
  } else {
    extractType = EXTRACT_TYPE::Material;
    if (view && view->CardView()) view->CardView()->Refresh(false);
  }
}

// ---- the try

void InventoryScene::OnIntensifyTry() {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  if (!selectedCardItem) return;
  // Taken before the try because an accepted answer writes a new record into the card, after which
  // its level no longer tells whether this was an upgrade.
  const bool wasMaxLevel = selectedCardItem->IsMaxLevel();
  IntensifyAssist::Request request;
  request.target = selectedCardItem;
  request.materials = materialCardItemList;
  request.isEvent = probabilityRate != 1.0;
  request.price = intensifyPrice;
  request.probabilityRate = probabilityRate;
  request.priceRate = priceRate;
  if (InventoryView* view = sceneView.get()) {
    const auto& sprites = view->BtnBoxSprites();
    if (sprites.size() > 1) request.ratingupSprite = sprites[1];
    if (!sprites.empty()) request.powerupSprite = sprites[0];
  }
  LoadingIndicator::Active();
  // The callback holds its own share of the flag and tests it before touching the scene. Reading
  // the member through this would fail if the scene were already gone.
  std::shared_ptr<bool> alive = alive_;
  IntensifyAssist::Open(std::move(request), [this, alive, wasMaxLevel](IntensifyAssist::RESULT result) {
    if (*alive) OnIntensifyComplete(static_cast<int32_t>(result), wasMaxLevel);
  });
}

void InventoryScene::OnIntensifyComplete(int32_t result, bool wasMaxLevel) {
  using R = IntensifyAssist::RESULT;
  switch (static_cast<R>(result)) {
    case R::None: break;
    // The materials are dropped before the state is set, so the new quote does not count them.
    // After an upgrade the scene goes back to the main state, otherwise it stays for another try.
    case R::Refresh:
      ClearMaterialCardItem();
      if (wasMaxLevel)
        SetStateMain(true);
      else
        SetStateIntensify(true, true);
      break;
    case R::MaxLevel:
      ClearMaterialCardItem();
      SetStateMain(true);
      break;
    // The rates are read again first, then the choice is emptied and the panel is quoted anew with
    // them.
    case R::MissMatchPrice:
      if (selectedCardItem)
        InventoryControl::CheckIntensifyEvent(selectedCardItem->Card().get(), probabilityRate, priceRate);
      ClearMaterialCardItem();
      SetStateIntensify(true, true);
      break;
    case R::NotEnough:
      TrackingControl::TrackEvent("04_flow", "shopRhythmPoint", "lackRhythmPoint", {}, "quantity", 1);
      StoreAssist::Open(static_cast<int32_t>(StorePopup::TYPE::RhythmPoint), {}, {}, PaymentCategory::MAX);
      break;
  }
}

}  // namespace gn
