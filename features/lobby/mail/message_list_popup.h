#pragma once
// The mail box's list: "Custom/Popup_Message_List" with a recycling list of
// mail rows, the take-all button (or the notice text when nothing can be
// taken), the empty text, the scroll arrows and the two ad buttons; and one
// row of it, `MessageItem`, with its type icon, texts, countdown and buttons.
// The views hold no mail data of their own: the rows come in the parameters
// and every button calls a handler given there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "engine/tasks/task.h"
#include "engine/ui/recycling_scroll_list.h"
#include "foundation/cancellable_signal.h"
#include "foundation/date_time.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class MessageListPopup;

class MessageItem : public engine::ComponentOf<MessageItem, engine::RecyclingCellView> {
 public:
  enum class BUTTON_TYPE : int32_t { Detail = 0, Receipt = 1, Delete = 2 };
  using ClickedCallback = std::function<void(int64_t objectId, BUTTON_TYPE type)>;

  struct Params {
    int64_t objectId = 0;
    int32_t type = 0;
    std::string daysText, hoursText, minutesText, secondsText;
    std::string expiredText;
    std::string subject;
    std::string sender;
    bool isReceipt = false;
    bool isLimited = false;
    DateTime expiredTime = DateTime::DateNone;
    // The current server time; one function shared by every row.
    std::shared_ptr<std::function<DateTime()>> timeFunc;
    ClickedCallback clickedCallback;
  };

  void SetData(const Params& p);
  void OnClickedDetail();
  void OnClickedReceipt();
  void OnClickedDelete();
  void DisabledMessage();
  int64_t ObjectId() const { return objectId_; }
  // The text the countdown shows now (empty before its first step).
  const std::string& RemainingText() const;

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(btnDetail, imageType, title, sender, remainingTime, expiredTime, objReceipt, objDelete);
  }

  engine::Ref<engine::Button> btnDetail;
  engine::Ref<engine::Image> imageType;
  std::vector<std::shared_ptr<engine::Sprite>> typeSprites;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> sender;
  engine::Ref<engine::Text> remainingTime;
  engine::Ref<engine::Text> expiredTime;
  engine::Ref<engine::GameObject> objReceipt;
  engine::Ref<engine::GameObject> objDelete;

 private:
  engine::Task RemainingTimeTask(std::shared_ptr<Ext::Async::CancellableSignal> signal, Params p);
  // Formats the countdown only when one of its shown components changed.
  void ShowRemaining(const Params& p, TimeSpan left);

  ClickedCallback clickedCallback_;
  int64_t objectId_ = 0;
  bool isDestroy_ = false;
  std::shared_ptr<Ext::Async::CancellableSignal> signal_;
  engine::TaskHandle countdown_;
  int64_t shownKey_ = -1;  // the components of the text shown, packed
};

class MessageListPopup : public engine::ComponentOf<MessageListPopup, Popup>, public engine::RecyclingListDataSource {
 public:
  static constexpr const char* kName = "Custom/Popup_Message_List";
  using ItemHandler = std::function<void(int64_t id, MessageListPopup* popup)>;
  using PopupHandler = std::function<void(MessageListPopup* popup)>;

  struct Params : Popup::Params {
    bool isReceipt = false;
    std::string emptyText;
    std::string noticeText;
    std::string receiptText;
    std::vector<MessageItem::Params> itemParamsArray;
    ItemHandler onClickedItemDeleteHandler;
    ItemHandler onClickedItemDetailHandler;
    ItemHandler onClickedItemReceiptHandler;
    PopupHandler onClickedAllReceiptHandler;
    PopupHandler onClickedAdCallback;
    PopupHandler onClickedAdOfferwallCallback;
  };

  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  void SetData(const Params& p);
  void RefreshAdButton(bool showAd, bool showOfferwall);
  void UpdateArrow();
  void OnClickedAllReceipt();
  void OnClickAd();
  void OnClickAdOfferwall();
  void OnClickedItem(int64_t objectId, MessageItem::BUTTON_TYPE type);

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  const std::vector<MessageItem::Params>& Rows() const { return dataList; }
  float ScrollSize() const { return scrollSize; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(objUpArrow, objDownArrow, textEmpty, textNotice, objReceiptBtn, textReceipt, rectTransReceiptBtnBase, scroller,
      rowTemplate, btnAd, btnAdOfferwall);
  }

  engine::Ref<engine::GameObject> objUpArrow;
  engine::Ref<engine::GameObject> objDownArrow;
  engine::Ref<engine::Text> textEmpty;
  engine::Ref<engine::Text> textNotice;
  engine::Ref<engine::GameObject> objReceiptBtn;
  engine::Ref<engine::Text> textReceipt;
  engine::Ref<engine::RectTransform> rectTransReceiptBtnBase;
  float itemHeight = 110;
  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<MessageItem> rowTemplate;
  engine::Ref<engine::GameObject> btnAd;
  engine::Ref<engine::GameObject> btnAdOfferwall;

 private:
  const Params* Handlers() const;
  void Refill(const std::vector<MessageItem::Params>& rows);

  std::vector<MessageItem::Params> dataList;
  float scrollSize = 0;
  int64_t scrollListener_ = 0;
  bool listening_ = false;
};

// Registers "Custom/Popup_Message_List" and "Custom/Popup_Message_Contents"
// (which also serves "Custom/Popup_Refund").
void RegisterMailTemplates();

}  // namespace gn
