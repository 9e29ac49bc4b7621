/*
 * Runs one theme exchange for a card, from the first checks to handing the card back. Open either
 * stops at a notice or leads, through a confirmation for some themes, to the exchange popup, whose
 * button calls Exchange. A successful exchange replaces targetCardItem, and Complete passes
 * whatever card is held there to the caller. Popups and replies can outlive this object, so their
 * callbacks share the alive_ flag and test it before touching any member.
 */
#include "features/card/theme_exchange_assist.h"

#include <utility>

#include "app/ui/kit/two_d_system.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/locale_popup_control.h"
#include "engine/render/camera.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/card_view_data.h"
#include "features/card/theme_control.h"
#include "features/card/theme_exchange_popup.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

// The notice of a popup record: its icon, title, message 0 and button 0 as OK.
std::shared_ptr<Popup::Params> NoticeParams(int32_t record) {
  // An unknown record leaves the default parameters, and the notice still opens.
  auto p = std::make_shared<Popup::Params>();
  if (const auto* data = LocalePopupControl::Find(record)) {
    p->icon = data->Icon();
    p->title = data->Title();
    p->message = data->GetMessage(0);
    p->btnOkText = data->GetButton(0);
  }
  return p;
}

void SetCameraOrthographic(bool orthographic) {
  if (engine::Camera* camera = _2DSystem::Camera().get()) camera->SetOrthographic(orthographic);
}

// The other cards of the card's artist in the catalogue, with another theme.
template <class F>
bool AnyOtherTheme(const InventoryControl::CardItem& cardItem, F accept) {
  // A card without a catalogue entry has no artist to compare, so the answer is false.
  const auto& self = cardItem.Card();
  if (!self) return false;
  for (const auto& entry : CardControl::List())
    if (entry && entry->ArtistCode() == self->ArtistCode() && entry->ThemeCode() != self->ThemeCode() && accept(*entry))
      return true;
  return false;
}

}  // namespace

ThemeExchangeAssist::ThemeExchangeAssist() : alive_(std::make_shared<bool>(true)) {}

// The flag is cleared first, so late callbacks do nothing. Close then answers a caller that is
// still waiting.
ThemeExchangeAssist::~ThemeExchangeAssist() {
  *alive_ = false;
  Close();
}

bool ThemeExchangeAssist::IsValidTheme(const InventoryControl::CardItem& cardItem) {
  return AnyOtherTheme(cardItem, [](const CardControl::Data&) { return true; });
}

bool ThemeExchangeAssist::IsExchangedTheme(const InventoryControl::CardItem& cardItem) {
  return AnyOtherTheme(cardItem, [](const CardControl::Data& entry) {
    // A missing percentage counts like 0: the theme exists but cannot be drawn.
    return entry.ThemePercentage().has_value() && *entry.ThemePercentage() > 0;
  });
}

bool ThemeExchangeAssist::IsGroupMember(const InventoryControl::CardItem& cardItem) {
  return cardItem.GroupCode() != kNoGroupCode;
}

void ThemeExchangeAssist::Complete() {
  // The callback is taken out before it runs. A second Complete is then a no-op, and a callback
  // that calls Open again does not lose the new one it sets.
  if (auto done = std::exchange(completeCallback, nullptr)) done(targetCardItem);
}

void ThemeExchangeAssist::Close() { Complete(); }

void ThemeExchangeAssist::Notice(int32_t record, std::function<void()> then) {
  // The lambda holds its own copy of the flag, which stays readable after this object is gone. The
  // check here also covers the steps passed as then, which capture only this.
  std::shared_ptr<bool> alive = alive_;
  Popup* pop = ViewControl::OpenPopup(ViewControl::kNotice1Btn, NoticeParams(record),
                                      [alive, then = std::move(then)](Popup*, Popup::Result&) {
                                        if (*alive && then) then();
                                      });
  (void)pop;
}

void ThemeExchangeAssist::OpenStore() {
  std::shared_ptr<bool> alive = alive_;
  StoreAssist::Open(static_cast<int32_t>(StorePopup::TYPE::Special), [this, alive] {
    if (*alive) Complete();
  });
}

void ThemeExchangeAssist::Open(const CardPtr& cardItem, CompleteCallback callback) {
  // A run still pending ends first, with its own card.
  Complete();
  targetCardItem = cardItem;
  completeCallback = std::move(callback);
  // With no card the caller is answered at once, with a null card.
  if (!targetCardItem) return Complete();
  // The first failing check picks the notice. This one goes on to the store, and the run completes
  // from the store's callback.
  if (UserControl::ThemeChanger() < 1) return Notice(kNoChanger, [this] { OpenStore(); });
  // Tested before IsExchangedTheme, which is also false when there is no other theme. In the
  // reverse order such a card would get the kNoDrawableTheme notice.
  if (!IsValidTheme(*targetCardItem)) return Notice(kNoOtherTheme, [this] { Complete(); });
  if (!IsExchangedTheme(*targetCardItem)) return Notice(kNoDrawableTheme, [this] { Complete(); });
  if (!IsGroupMember(*targetCardItem)) return Notice(kNoGroup, [this] { Complete(); });
  const ThemeControl::Data* theme = ThemeControl::Find(targetCardItem->ThemeCode());
  // An unknown theme or a theme type of 0 goes straight to the exchange popup without a
  // confirmation.
  if (theme && theme->ThemeTypeCode() != 0) {
    std::shared_ptr<bool> alive = alive_;
    ViewControl::OpenLocalePopup(kConfirm, [this, alive](bool ok) {
      if (!*alive) return;
      // A confirmation closed any other way completes with the unchanged card
      // rather than leaving the caller waiting.
      if (ok)
        OpenExchangePopup();
      else
        Complete();
    });
    return;
  }
  OpenExchangePopup();
}

void ThemeExchangeAssist::OpenExchangePopup() {
  auto p = std::make_shared<ThemeExchangePopup::Params>();
  if (const auto* data = LocalePopupControl::Find(kPopupExchange)) {
    p->icon = data->Icon();
    p->title = data->Title();
    p->message = data->GetMessage(0);
    p->btnCancelText = data->GetButton(0);
    p->btnOkText = data->GetButton(1);
    p->btnExchangeText = data->GetButton(2);
  }
  // Reads the card as it is now, before any exchange.
  CardViewData::GetLargeCardViewData(targetCardItem.get(), nullptr, p->cardParam);
  std::shared_ptr<bool> alive = alive_;
  ViewControl::OpenPopup(
      ThemeExchangePopup::kResource, p,
      [this, alive](Popup*, Popup::Result& result) {
        if (!*alive) return;
        // Cancelling returns the card held at that moment, which is the new one if an exchange
        // already succeeded. With OK the run ends only when the grade-up popup calls back.
        if (!result.isOk) return Complete();
        ViewControl::OpenCardBookGradeupPopup(
            [this, alive] {
              if (*alive) Complete();
            },
            true);
      },
      [this, alive](Popup* loaded) {
        auto* popup = dynamic_cast<ThemeExchangePopup*>(loaded);
        // The flag is tested here too, because this object may be gone by the time the popup has
        // loaded.
        if (!*alive || !popup) return;
        engine::Ref<ThemeExchangePopup> held(popup);
        // A reused popup still holds the binding of its last run.
        popup->RemoveEvent(ThemeExchangePopup::EVENT::Exchange);
        popup->BindEvent(ThemeExchangePopup::EVENT::Exchange, [this, alive, held] {
          if (*alive && held) Exchange(held.get());
        });
      });
}

void ThemeExchangeAssist::Exchange(ThemeExchangePopup* popup) {
  SoundFx::Play("easy.a.bytes");
  LoadingIndicator::Active();
  std::shared_ptr<bool> alive = alive_;
  engine::Ref<ThemeExchangePopup> held(popup);
  InventoryControl::ThemeExchange(targetCardItem, [this, alive, held](int32_t result, const CardPtr& card) {
    // Comes before the flag test: the indicator is not part of this object and would stay active
    // if the early return skipped it.
    LoadingIndicator::Complete();
    if (!*alive) return;
    // Open checked both conditions, but the popup can exchange more than once, so a later request
    // can still run out of themes or changers.
    if (result == ResponseCode::NO_MORE_THEME) return Notice(kNoOtherTheme, [this] { Complete(); });
    if (result == ResponseCode::NOT_ENOUGH_THEME_CHANGER) return Notice(kNoChanger, [this] { OpenStore(); });
    if (result != ResponseCode::OK || !card) return;
    // Set before the popup is looked at, so the new card reaches the caller even if there is no
    // popup left to show it. The next exchange also starts from it.
    targetCardItem = card;
    ThemeExchangePopup* shown = held.get();
    if (!shown) return;
    // Switched only once a popup is sure to be there, since the callback given to RefreshCard is
    // what switches the camera back.
    SetCameraOrthographic(false);
    SoundFx::Play("change_theme.a.bytes");
    CardLargeView::Params param;
    CardViewData::GetLargeCardViewData(card.get(), nullptr, param);
    shown->RefreshCard(param, [] { SetCameraOrthographic(true); });
  });
}

}  // namespace gn
