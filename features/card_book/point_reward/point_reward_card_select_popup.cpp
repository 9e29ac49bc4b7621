/*
 * Lets the player pick one card from the offered themes and claims it. OnBuild wires the buttons
 * and makes a cell for each theme that has usable cards; tapping a card stores selectCardCode and
 * leads from the list to the large card, and detail leads on to the portrait. Taking the card goes
 * through MessageControl while a mail message is active, otherwise through StoreControl.
 * getCardState records that the store has answered a take, and OnClose reads it to decide whether
 * a claim without a card is still due.
 */
#include "features/card_book/point_reward/point_reward_card_select_popup.h"

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "features/card/card_control.h"
#include "features/card/card_item.h"
#include "features/card/card_view_data.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/point_reward_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/reward/provide_control.h"
#include "features/store/store_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

constexpr int32_t kInventoryFull = -7010;
constexpr int32_t kTakeText = 30124001;

void Play(const std::string& sound) {
  if (Popup::PlaySound && !sound.empty()) Popup::PlaySound(sound);
}

std::optional<int16_t> ThemeCode(const std::string& text) {
  int16_t code = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  // The whole text must be a number that fits int16_t: "123" gives 123, while "12a", "40000" and
  // an empty text give nullopt.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return code;
}

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void PointRewardCardSelectPopup::OnBuild() {
  Popup::OnBuild();
  // Reset on each build: a getCardState left true would make OnClose skip the claim without a
  // card.
  getCardState = false;
  selectCardCode = 0;
  engine::Ref<PointRewardCardSelectPopup> self(this);
  if (cardSelectView) {
    using EV = PointRewardCardSeletView::EVENT;
    // Removing first keeps one handler per event when OnBuild runs again; with two handlers, a
    // single tap on take would send two claims.
    cardSelectView->RemoveEvent(EV::CANCEL);
    cardSelectView->RemoveEvent(EV::USE);
    cardSelectView->RemoveEvent(EV::DETAIL);
    cardSelectView->BindEvent(EV::CANCEL, [self] {
      if (self) self->OnClickBack();
    });
    cardSelectView->BindEvent(EV::USE, [self] {
      if (self) self->OnClickCardSelectUse();
    });
    cardSelectView->BindEvent(EV::DETAIL, [self] {
      if (self) self->OnClickCardDetail();
    });
  }
  // The buttons' listeners: an instantiated popup's controls start without
  // the ones added to its template.
  auto listen = [](engine::Button* button, std::function<void()> f) {
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(f));
  };
  // btnLater is just the label. Its button sits on the parent object, so the listener goes there.
  if (btnLater && btnLater->gameObject()->transform()->parent())
    listen(btnLater->gameObject()->transform()->parent()->gameObject()->GetComponent<engine::Button>(), [self] {
      if (self) self->OnClickCancel();
    });
  listen(btnBack.get(), [self] {
    if (self) self->OnClickBack();
  });
  if (cardPortaitView) listen(cardPortaitView->GetComponent<engine::Button>(), [self] {
      if (self) self->OnClickCardDetatilOK();
    });
  if (cardSelectView) {
    // These buttons reach the popup by way of the view's events: a tap on btnUse calls OnClikcUse,
    // which raises USE, and the handler bound above calls OnClickCardSelectUse.
    engine::Ref<PointRewardCardSeletView> view = cardSelectView;
    listen(cardSelectView->btnUse.get(), [view] {
      if (view) view->OnClikcUse();
    });
    listen(cardSelectView->btnDetail.get(), [view] {
      if (view) view->OnClikcDetail();
    });
    listen(cardSelectView->btnCancel.get(), [view] {
      if (view) view->OnClikcCancel();
    });
  }
  // The cast gives null when the params are absent or of another type; the title and the later
  // button are then left blank.
  auto* p = dynamic_cast<Params*>(GetParam());
  if (portraitTitle) portraitTitle->SetText(p ? p->title : "");
  if (btnLater) btnLater->SetText(p ? p->laterButton : "");
  if (btnUseText) btnUseText->SetText(ViewControl::Text(kTakeText));

  DestroyCells();
  cardCollectParams.clear();
  const int32_t index = PointRewardControl::CurrentState().themeIndex;
  const auto& info = PointRewardControl::CurrentInfo();
  if (index >= 0 && static_cast<size_t>(index) < info.themes.size() && static_cast<size_t>(index) < info.grades.size() &&
      itemPrefab && detailParent) {
    // The template itself stays hidden in the list; each copy is switched on separately below.
    itemPrefab->SetActive(false);
    const int32_t grade = info.grades[static_cast<size_t>(index)];
    float y = 0;
    const auto& themes = info.themes[static_cast<size_t>(index)];
    for (size_t t = 0; t < themes.size(); ++t) {
      const auto themeCode = ThemeCode(themes[t]);
      const auto cards = themeCode ? CardControl::FindThemeToCardList(*themeCode) : std::nullopt;
      if (!cards || cards->empty()) {
        Ext::DebugX::LogWarning("PointRewardCardSelectPopup: theme " + themes[t] + " has no cards; no cell");
        continue;
      }
      PointRewardDetailCellview::Params cell;
      std::vector<CardPointRewardView::Params> params;
      for (const auto& card : *cards) {
        if (!card) continue;
        const CardBookControl::CardItem item(card);
        auto data = PointRewardAssist::GetCollectionCardViewData(&item);
        if (!data) continue;
        params.push_back(*data);
        // Filled in step with params, so the same position in cardCode and cardParam means the
        // same card. Cards without view data are left out of both.
        cell.cardCode.push_back(card->Code());
      }
      if (params.empty()) continue;
      const auto& first = cards->front();
      if (const ArtistControl::Data* artist = first->Artist()) cell.artistName = artist->GroupName().value_or("");
      if (const auto& theme = first->Theme()) cell.themePath = theme->LargeNameImagePath();
      // Copied, because params is moved into cardCollectParams below.
      cell.cardParam = params;
      cell.cardGrade = grade;
      cell.clickAction = [self](int16_t code, int32_t g) {
        if (self) self->OnClickCardSelect(code, g);
      };
      cardCollectParams.push_back(std::move(params));
      engine::GameObject* go = engine::Object::Instantiate(itemPrefab.get(), detailParent->transform());
      // Named by the theme's position in the offer, not by the cell's: if theme 1 of three has no
      // cards, the cells are "0" and "2".
      go->SetName(std::to_string(t));
      go->transform()->SetLocalScale({1, 1, 1});
      go->SetActive(true);
      auto* view = go->GetComponent<PointRewardDetailCellview>();
      if (!view) continue;
      view->SetParam(std::move(cell));
      view->Refresh();
      if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) rt->SetAnchoredPosition({0, -y});
      // Cells stack downwards, and a skipped theme leaves no gap. With three cells 100 high and a
      // spacing of 10, they sit at 0, -110 and -220, and y ends at 330, which becomes the content
      // height, last spacing included.
      y += view->MinHeight() + cellSpacing;
      detailComList.emplace_back(view);
    }
    if (auto* rt = dynamic_cast<engine::RectTransform*>(detailParent->transform()))
      rt->SetSizeDelta({rt->sizeDelta().x, y});
  }
  SetMode(MODE::List);
  ShowButtons(true);
}

void PointRewardCardSelectPopup::SetMode(MODE mode) {
  // Change the mode only through here, so that mode_, which OnClickBack steps by, agrees with the
  // one panel that is shown.
  mode_ = mode;
  SetOn(cardListObj, mode == MODE::List);
  SetOn(cardSelectObj, mode == MODE::Select);
  SetOn(cardPortaitView, mode == MODE::Portrait);
}

void PointRewardCardSelectPopup::ShowButtons(bool on) {
  for (const auto& go : hideButtonObj) SetOn(go, on);
  SetTitleVisible(on);
}

void PointRewardCardSelectPopup::DestroyCells() {
  // A cell may already be gone, so each reference is tested. Clearing the list afterwards lets
  // OnBuild and OnClose both call this.
  for (auto& cell : detailComList)
    if (cell) engine::Object::Destroy(cell->gameObject());
  detailComList.clear();
}

void PointRewardCardSelectPopup::OnClickCardSelect(int16_t code, int32_t grade) {
  Play(SelectSound);
  SetMode(MODE::Select);
  selectCardCode = code;
  const auto entry = CardControl::FindShared(code);
  if (!entry || !cardSelectView) return;
  const InventoryControl::CardItem card(entry, static_cast<CardGrade>(grade), 1);
  // GetParam returns the view's own params, just cleared. Filling them draws nothing until Refresh
  // passes them to both large widgets, so the portrait is ready before detail is tapped.
  auto& p = cardSelectView->GetParam();
  CardViewData::GetLargeCardViewData(&card, entry->Artist(), p.cardLargeView);
  cardSelectView->Refresh();
}

void PointRewardCardSelectPopup::OnClickCardDetail() {
  Play(SelectSound);
  SetMode(MODE::Portrait);
  // The portrait hides the title and the hideButtonObj objects; OnClickCardDetatilOK and
  // OnClickBack bring them back.
  ShowButtons(false);
}

void PointRewardCardSelectPopup::OnClickCardDetatilOK() {
  Play(SelectSound);
  SetMode(MODE::Select);
  ShowButtons(true);
}

void PointRewardCardSelectPopup::OnClickBack() {
  switch (mode_) {
    case MODE::List:
      ShowButtons(true);
      // No sound is played here because OnClose plays CloseSound itself.
      Close();
      return;
    case MODE::Select:
      Play(CloseSound);
      SetMode(MODE::List);
      break;
    case MODE::Portrait:
      Play(CloseSound);
      SetMode(MODE::Select);
      break;
  }
  ShowButtons(true);
}

void PointRewardCardSelectPopup::OpenChainThenClose(bool clearMessage) {
  // The popup is hidden now and closed from the chain's callback, so whoever waits for it to close
  // hears only after the rewards have been shown.
  Hide();
  LoadingIndicator::Complete();
  engine::Ref<PointRewardCardSelectPopup> self(this);
  PointRewardAssist::OpenRewardChain([self, clearMessage](bool) {
    // Close comes before the message is cleared. The mail path leaves getCardState false, so
    // OnClose relies on the message's state to see that no store claim is due; with the message
    // cleared first, it would go on to a pending store reward and claim that without a card.
    if (self) self->Close();
    if (clearMessage) PointRewardControl::SetPointRewardMessage(false, -1, false);
  });
}

void PointRewardCardSelectPopup::OnClickCardSelectUse() {
  Play(SelectSound);
  engine::Ref<PointRewardCardSelectPopup> self(this);
  const PointRewardControl::Message message = PointRewardControl::CurrentMessage();
  LoadingIndicator::Active();
  // An active message takes precedence: the store's pending reward is not looked at while one is
  // set.
  if (message.state) {
    MessageControl::TakeAttachedCard(message.messageId, selectCardCode, message.isLimited,
                                     [self](int32_t, const MessageControl::Grants& grants) {
                                       // A failed take grants nothing: the chain opens empty.
                                       ProvideControl::Clear();
                                       static const std::vector<RecentProvide> none;
                                       ProvideControl::AddRewards(ProvideControl::CreateList(grants ? *grants : none), "", -1);
                                       // If the popup is gone, OpenChainThenClose cannot run, so
                                       // the loading indicator has to be ended here.
                                       if (self) self->OpenChainThenClose(true);
                                       else LoadingIndicator::Complete();
                                     });
    return;
  }
  const PointRewardEntry* reward = PointRewardControl::FindDisplayIndex(PointRewardControl::CurrentState().index);
  if (!reward) {
    Ext::DebugX::LogWarning("PointRewardCardSelectPopup: no pending reward to claim the card with");
    LoadingIndicator::Complete();
    // The popup stays open with the card still shown, since nothing was sent.
    return;
  }
  StoreControl::GetPointRewardItem(reward->Code(), selectCardCode, [self](bool ok, int32_t code) {
    if (!self) {
      LoadingIndicator::Complete();
      return;
    }
    // Set before the result is looked at, because both the success and the inventory-full path end
    // by closing the popup, and OnClose would otherwise send a second claim without a card.
    self->getCardState = true;
    if (ok) return self->OpenChainThenClose(false);
    // On success OpenChainThenClose ends the indicator; the failure paths have to do it here.
    LoadingIndicator::Complete();
    if (code == kInventoryFull) {
      self->Hide();
      ViewControl::OpenInventoryFullPopup([self] {
        if (self) self->Close();
      });
    }
    // Any other failure leaves the choice open; closing it claims nothing more.
  });
}

void PointRewardCardSelectPopup::OnClose() {
  Popup::OnClose();
  Play(CloseSound);
  DestroyCells();
  if (getCardState) return;
  // A mail's choice closed without a card ends the point-reward state and makes no claim, so the
  // store branch below must not be reached.
  if (PointRewardControl::CurrentMessage().state) {
    PointRewardControl::ClearInfo();
    return;
  }
  // The store's pending reward is taken without a card; its answer is not shown.
  const PointRewardControl::State& pending = PointRewardControl::CurrentState();
  if (!pending.state) return;
  // The entry is looked up again at closing time; if the index no longer finds one, nothing is
  // sent.
  if (const PointRewardEntry* reward = PointRewardControl::FindDisplayIndex(pending.index))
    StoreControl::GetPointRewardItem(reward->Code(), std::nullopt, {});
}

}  // namespace gn
