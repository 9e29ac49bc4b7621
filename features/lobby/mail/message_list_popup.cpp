/*
 * Shows the mail list popup and its rows, and passes presses on to handlers supplied with the
 * popup's parameters. OnBuild sets the texts, makes the popup the scroll list's data source and
 * fills it; the list then asks the popup for its rows, which are pooled and refilled through
 * SetData. A press travels from the row through the callback stored in its parameters to the
 * popup, which picks the handler by button type. The row of a limited mail also runs a countdown
 * coroutine, which has to be stopped before the row shows another mail.
 */
#include "features/lobby/mail/message_list_popup.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "foundation/cancellable_signal.h"
#include "foundation/format.h"

namespace gn {

using Ext::Async::CancellableSignal;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
  if (object) object->SetActive(value);
}
// Switches the whole game object that carries the component, not just the component.
void SetActive(engine::Component* c, bool value) {
  if (c) c->gameObject()->SetActive(value);
}

// Calls `f` on the component when the button on `object` is pressed; the
// listener belongs to this copy of the template.
template <class T, class F>
void Wire(engine::GameObject* object, T* owner, F f) {
  if (!object) return;
  auto* button = object->GetComponent<engine::Button>();
  if (!button) return;
  // The listener holds a reference that it checks on each press, so a press after the owner is
  // gone does nothing.
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, f] {
    if (T* o = self.get()) (o->*f)();
  });
}

}  // namespace

// ---- one row ----

void MessageItem::Awake() {
  Wire(btnDetail ? btnDetail->gameObject() : nullptr, this, &MessageItem::OnClickedDetail);
  Wire(objReceipt.get(), this, &MessageItem::OnClickedReceipt);
  Wire(objDelete.get(), this, &MessageItem::OnClickedDelete);
}

// Must set or reset whatever an earlier mail may have left on the row, since rows are reused. A
// limited mail still running gets a countdown, a limited one already expired gets the end state at
// once, and an unlimited one shows neither time text.
void MessageItem::SetData(const Params& p) {
  objectId_ = p.objectId;
  if (imageType && p.type >= 0 && static_cast<size_t>(p.type) < typeSprites.size())
    imageType->SetSprite(typeSprites[static_cast<size_t>(p.type)]);
  if (title) title->SetText(p.subject);
  if (sender) sender->SetText(p.sender);
  if (expiredTime) expiredTime->SetText(p.expiredText);
  SetActive(objReceipt, false);
  SetActive(objDelete, false);
  SetActive(p.isReceipt ? objReceipt : objDelete, true);
  // Undoes DisabledMessage, which may have run for the expired mail this row showed before.
  if (btnDetail) btnDetail->SetInteractable(true);

  // A reused row stops the countdown of the mail it showed before.
  CancellableSignal::Cancel(signal_);
  if (countdown_) StopCoroutine(countdown_);
  countdown_ = {};
  // Keys built by ShowRemaining are not negative, so -1 matches none and the first frame of a new
  // countdown always writes its text.
  shownKey_ = -1;

  if (p.isLimited) {
    const DateTime now = p.timeFunc ? (*p.timeFunc)() : DateTime::DateNone;
    if (now < p.expiredTime) {
      engine::Ref<engine::GameObject> self(gameObject());
      // The game object is tested first, so isDestroy_ is read only while the row still exists.
      signal_ = CancellableSignal::Create([self, this] { return !self || isDestroy_; }, "MessageItem");
      clickedCallback_ = p.clickedCallback;
      countdown_ = StartCoroutine(RemainingTimeTask(signal_, p));
      return;
    }
    // The same end state that RemainingTimeTask reaches, without starting a coroutine.
    DisabledMessage();
    SetActive(remainingTime.get(), false);
    SetActive(expiredTime.get(), true);
  } else {
    SetActive(remainingTime.get(), false);
    SetActive(expiredTime.get(), false);
  }
  clickedCallback_ = p.clickedCallback;
}

void MessageItem::OnClickedDetail() {
  if (clickedCallback_) clickedCallback_(objectId_, BUTTON_TYPE::Detail);
}
void MessageItem::OnClickedReceipt() {
  if (clickedCallback_) clickedCallback_(objectId_, BUTTON_TYPE::Receipt);
}
void MessageItem::OnClickedDelete() {
  if (clickedCallback_) clickedCallback_(objectId_, BUTTON_TYPE::Delete);
}

void MessageItem::DisabledMessage() {
  if (btnDetail) btnDetail->SetInteractable(false);
  SetActive(objReceipt, false);
  SetActive(objDelete, false);
}

// Returns a reference, so a row without the text component needs a string that outlives the call.
const std::string& MessageItem::RemainingText() const {
  static const std::string kEmpty;
  return remainingTime ? remainingTime->text() : kEmpty;
}

void MessageItem::OnDestroy() {
  isDestroy_ = true;
  RecyclingCellView::OnDestroy();
}

// Shows the largest unit that fits plus the next smaller one, except that days stand alone: 90
// minutes gives 1 hour 30 minutes, and 45 seconds gives 0 minutes 45 seconds.
void MessageItem::ShowRemaining(const Params& p, TimeSpan left) {
  int32_t a = 0, b = 0, kind = 0;
  if (left.Days() >= 1) {
    kind = 0;
    a = left.Days();
  } else if (left.Hours() >= 1) {
    kind = 1;
    a = left.Hours();
    b = left.Minutes();
  } else {
    kind = 2;
    a = left.Minutes();
    b = left.Seconds();
  }
  // Packs the unit choice and both numbers into one value: the kind from bit 56, a from bit 16, b
  // below. 1 hour 30 minutes is kind 1, a 1, b 30. This runs every frame, and an equal key skips
  // formatting a text that would not change.
  const int64_t key = (static_cast<int64_t>(kind) << 56) | (static_cast<int64_t>(a) << 16) | b;
  if (key == shownKey_ || !remainingTime) return;
  shownKey_ = key;
  switch (kind) {
    case 0: remainingTime->SetText(Format("{0}{1}", a, p.daysText)); break;
    case 1: remainingTime->SetText(Format("{0}{1} {2}{3}", a, p.hoursText, b, p.minutesText)); break;
    default: remainingTime->SetText(Format("{0}{1} {2}{3}", a, p.minutesText, b, p.secondsText)); break;
  }
}

// Both arguments are taken by value because the coroutine outlives the SetData call that started
// it. Its own copy of the signal also lets it see its cancellation after signal_ has been replaced
// for the next mail.
engine::Task MessageItem::RemainingTimeTask(std::shared_ptr<CancellableSignal> signal, Params p) {
  SetActive(remainingTime.get(), true);
  SetActive(expiredTime.get(), false);
  bool reached = false;
  while (true) {
    // Checked first after every wait, before any member of the row is touched.
    if (CancellableSignal::IsCanceled(signal)) co_return;
    // Expiry takes two passes: the one that reaches it still draws zero time, and the next swaps
    // in the expired text and turns the buttons off.
    if (reached) {
      DisabledMessage();
      SetActive(remainingTime.get(), false);
      SetActive(expiredTime.get(), true);
      co_return;
    }
    // Without a clock, now equals the expiry, so the countdown ends instead of running on forever.
    const DateTime now = p.timeFunc ? (*p.timeFunc)() : p.expiredTime;
    reached = !(now < p.expiredTime);
    ShowRemaining(p, reached ? TimeSpan() : p.expiredTime - now);
    co_await engine::EndOfFrame{};
  }
}

// ---- the list ----

const MessageListPopup::Params* MessageListPopup::Handlers() const { return dynamic_cast<const Params*>(GetParam()); }

void MessageListPopup::OnAwake() {
  Wire(objReceiptBtn.get(), this, &MessageListPopup::OnClickedAllReceipt);
  Wire(btnAd.get(), this, &MessageListPopup::OnClickAd);
  Wire(btnAdOfferwall.get(), this, &MessageListPopup::OnClickAdOfferwall);
}

void MessageListPopup::OnBuild() {
  Popup::OnBuild();
  if (objUpArrow && objDownArrow) {
    objUpArrow->SetActive(false);
    objDownArrow->SetActive(false);
  }
  const Params* p = Handlers();
  if (!p) return;
  if (textEmpty) textEmpty->SetText(p->emptyText);
  if (textNotice) textNotice->SetText(p->noticeText);
  if (textReceipt) textReceipt->SetText(p->receiptText);
  if (rectTransReceiptBtnBase)
    rectTransReceiptBtnBase->SetAnchoredPosition({0, rectTransReceiptBtnBase->anchoredPosition().y});
  if (scroller) {
    // Has to come before SetData below, whose reload asks the data source for the rows.
    scroller->SetDataSource(this);
    if (engine::ScrollRect* area = scroller->scrollRect()) {
      // The popup can be built again without a close between; removing the old listener keeps one
      // scroll from updating the arrows twice.
      if (listening_) area->onValueChanged().RemoveListener(scrollListener_);
      engine::Ref<MessageListPopup> self(this);
      scrollListener_ = area->onValueChanged().AddListener([self](engine::Vector2) {
        if (self) self->UpdateArrow();
      });
      listening_ = true;
    }
  }
  SetData(*p);
}

void MessageListPopup::OnClose() {
  if (listening_ && scroller)
    if (engine::ScrollRect* area = scroller->scrollRect()) area->onValueChanged().RemoveListener(scrollListener_);
  listening_ = false;
  Popup::OnClose();
}

void MessageListPopup::SetData(const Params& p) {
  if (!p.itemParamsArray.empty()) {
    SetActive(textEmpty.get(), false);
    SetActive(scroller.get(), true);
    Refill(p.itemParamsArray);
  } else {
    SetActive(textEmpty.get(), true);
    // The stored rows go first, so the reload finds a count of zero.
    dataList.clear();
    if (scroller) {
      scroller->ReloadData(0);
      scroller->SetScrollPosition(0);
      scroller->gameObject()->SetActive(false);
    }
    scrollSize = 0;
    UpdateArrow();
  }
  SetActive(textNotice.get(), !p.isReceipt);
  SetActive(objReceiptBtn, p.isReceipt);
}

// Reads the offset before the reload, as the content may shrink. An offset of 900 against a new
// scroll size of 600 is moved to 600, the end of the list.
void MessageListPopup::Refill(const std::vector<MessageItem::Params>& rows) {
  const float offset = scroller ? scroller->ScrollPosition() : 0;
  dataList = rows;
  if (!scroller) return;
  scroller->ReloadData(0);
  scrollSize = scroller->ScrollSize();
  if (scrollSize > 0 && offset > scrollSize) scroller->SetScrollPosition(scrollSize);
  UpdateArrow();
}

void MessageListPopup::UpdateArrow() {
  if (!objUpArrow || !objDownArrow) return;
  if (scrollSize <= 0 || !scroller || !scroller->scrollRect()) {
    objUpArrow->SetActive(false);
    objDownArrow->SetActive(false);
    return;
  }
  // One row as a share of the scrollable length; the position runs from 1 at the top to 0 at the
  // bottom. With rows of 100 and a scroll size of 400, r is 0.25: the up arrow shows at 0.75 or
  // below, the down arrow at 0.25 or above, so each needs at least one whole row hidden on its
  // side.
  const float r = itemHeight / scrollSize;
  const float y = scroller->scrollRect()->verticalNormalizedPosition();
  objUpArrow->SetActive(y <= 1 - r);
  objDownArrow->SetActive(y >= r);
}

void MessageListPopup::RefreshAdButton(bool showAd, bool showOfferwall) {
  SetActive(btnAd, showAd);
  SetActive(btnAdOfferwall, showOfferwall);
}

void MessageListPopup::OnClickedAllReceipt() {
  if (const Params* p = Handlers(); p && p->onClickedAllReceiptHandler) p->onClickedAllReceiptHandler(this);
}
void MessageListPopup::OnClickAd() {
  if (const Params* p = Handlers(); p && p->onClickedAdCallback) p->onClickedAdCallback(this);
}
void MessageListPopup::OnClickAdOfferwall() {
  if (const Params* p = Handlers(); p && p->onClickedAdOfferwallCallback) p->onClickedAdOfferwallCallback(this);
}

void MessageListPopup::OnClickedItem(int64_t objectId, MessageItem::BUTTON_TYPE type) {
  const Params* p = Handlers();
  if (!p) return;
  // The handler may replace the parameters; call a copy.
  ItemHandler handler;
  switch (type) {
    case MessageItem::BUTTON_TYPE::Detail: handler = p->onClickedItemDetailHandler; break;
    case MessageItem::BUTTON_TYPE::Receipt: handler = p->onClickedItemReceiptHandler; break;
    case MessageItem::BUTTON_TYPE::Delete: handler = p->onClickedItemDeleteHandler; break;
  }
  if (handler) handler(objectId, this);
}

int MessageListPopup::GetNumberOfCells(engine::RecyclingScrollList&) { return static_cast<int>(dataList.size()); }

// All rows have one height, which UpdateArrow relies on when it measures a row's share.
float MessageListPopup::GetCellViewSize(engine::RecyclingScrollList&, int) { return itemHeight; }

engine::RecyclingCellView* MessageListPopup::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int) {
  if (!rowTemplate || dataIndex < 0 || static_cast<size_t>(dataIndex) >= dataList.size()) return nullptr;
  auto* row = dynamic_cast<MessageItem*>(list.GetCellView(rowTemplate.get()));
  if (!row) return nullptr;
  row->gameObject()->SetName(std::to_string(dataIndex));
  // A row back from the pool is still inactive, and an inactive row could
  // not start its countdown.
  row->gameObject()->SetActive(true);
  MessageItem::Params& p = dataList[static_cast<size_t>(dataIndex)];
  engine::Ref<MessageListPopup> self(this);
  // Written into the popup's own copy of the rows, not the caller's parameters. The press carries
  // the mail's id, not the row index, so it still names the right mail after the list is refilled.
  p.clickedCallback = [self](int64_t id, MessageItem::BUTTON_TYPE type) {
    if (self) self->OnClickedItem(id, type);
  };
  row->SetData(p);
  return row;
}

}  // namespace gn
