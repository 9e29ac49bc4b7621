/*
 * Fills the popup of one mail, sizes its scrolling body and passes taps on to the handlers in its
 * parameters. OnAwake hooks up the buttons once, while OnBuild clears what an earlier use left
 * behind, sets the text and picture, and asks for a resize. The resize runs as a coroutine at the
 * end of the frame, and a picture that arrives later from the CDN starts it again. Parameters that
 * are not of the mail kind give a plain notice without a take button.
 */
#include "features/lobby/mail/message_contents_popup.h"

#include <utility>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

namespace {

// Both overloads give null for a missing part and for a transform of another kind, so callers need
// only one test.
engine::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::RectTransform*>(c->gameObject()->transform()) : nullptr;
}
engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}
// Looks at the part's own flag, so a picture still counts in the measuring while a parent is
// hidden.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

int32_t MessageContentsPopup::GiftSpriteIndex(GiftType type, int32_t quantity) {
  // Other kinds pass through unchanged and their quantity is ignored. For packs only exact matches
  // count, so a pack of 20 gets 2.
  if (type != GiftType::CardPackPremium) return static_cast<int32_t>(type);
  if (quantity == 30) return 4;
  if (quantity == 10) return 3;
  return 2;
}

void MessageContentsPopup::OnAwake() {
  // Taken before ReceiptComplete can turn them grey, as OnBuild restores these colours.
  if (imageReceiptIcon) receiptIconColor_ = imageReceiptIcon->color();
  if (textReceipt) receiptTextColor_ = textReceipt->color();
  // The listeners hold a Ref and test it, so a click that comes after the component is gone does
  // nothing.
  engine::Ref<MessageContentsPopup> self(this);
  if (objReceiptBtn)
    if (auto* b = objReceiptBtn->GetComponent<engine::Button>())
      b->onClick().AddListener([self] {
        if (self) self->OnClickedReceipt();
      });
  if (pictureParent)
    if (engine::Transform* t = pictureParent->transform()->Find("BtnImage"))
      if (auto* b = t->GetComponent<engine::Button>())
        b->onClick().AddListener([self] {
          if (self) self->OnClickedImage();
        });
}

void MessageContentsPopup::OnBuild() {
  Popup::OnBuild();
  // The body below shows the message; the base's message lines stay hidden.
  SetMessageVisible(false);
  SetImageVisible(false);
  // Both frames start hidden: the picture returns only after a successful load, the gift only when
  // it has a sprite.
  if (pictureParent) pictureParent->SetActive(false);
  if (imageGiftParent) imageGiftParent->SetActive(false);
  shownGift_ = -1;
  const Popup::Params* base = GetParam();
  if (body && base) {
    // A mail has one body; the refund notice comes as lines.
    std::string text = base->message;
    // Message "A" with lines "B" and "C" becomes three lines. Without a message the text starts at
    // the first line that isn't empty, with no blank line above it.
    for (const std::string& line : base->messageList) text += (text.empty() ? "" : "\n") + line;
    body->SetText(text);
  }
  // A picture needs both an address and a file path, and it wins over the gift. If its load fails
  // later, the gift picture does not step in.
  if (const Params* p = MailParams()) {
    if (p->imageDownloadPath && !p->imageDownloadPath->UnsafeAccess_Url().empty() &&
        p->imageDownloadPath->UnsafeAccess_FilePath() && !p->imageDownloadPath->UnsafeAccess_FilePath()->empty())
      UpdateImage(*p->imageDownloadPath);
    else if (p->isGift)
      UpdateImageGift(p->giftType, p->quantity);
    if (textReceipt && !p->receiptText.empty()) textReceipt->SetText(p->receiptText);
    // ReceiptComplete may have hidden the area for an earlier mail, so it is turned on again here.
    if (objReceiptBtnArea) objReceiptBtnArea->SetActive(true);
    if (objReceiptBtn) objReceiptBtn->SetActive(p->isReceipt);
    // A reused popup loses the grey of an earlier take.
    if (imageReceiptIcon) imageReceiptIcon->SetColor(receiptIconColor_);
    if (textReceipt) textReceipt->SetColor(receiptTextColor_);
  } else if (objReceiptBtn) {
    objReceiptBtn->SetActive(false);
  }
  if (base) SetBtnOkVisible(base->btnOkVisible);
  StartResize();
}

void MessageContentsPopup::OnClose() {
  // Stops a pending resize so that it does not work on a closed popup.
  if (resize_) StopCoroutine(resize_);
  resize_ = {};
  Popup::OnClose();
}

void MessageContentsPopup::Show() {
  // Unlike the base popup's, this show keeps the result the popup will report.
  if (engine::GameObject* c = contentsBase.get()) QuarnExtension::ShowTransform(c->transform());
}

void MessageContentsPopup::Hide() { Popup::Hide(); }

void MessageContentsPopup::UpdateImage(const WWWFile::DownloadPath& path) {
  if (!picture) return;
  if (!target_) target_ = std::make_shared<RawImageTextureTarget>(picture.get());
  // The loader keeps the path it is given for as long as the load runs.
  auto held = std::make_shared<WWWFile::DownloadPath>(path);
  engine::Ref<MessageContentsPopup> self(this);
  URLsControl::SetCdnTexture(
      target_, held.get(), nullptr,
      [self, held](bool ok, const WWWFile::TexturePtr& texture) {
        // On failure the frame stays hidden, as OnBuild left it.
        if (!self || !ok || !texture) return;
        if (self->pictureParent) self->pictureParent->SetActive(true);
        // The layout and ResizeTask measure the frame, so it must take the picture's size before
        // the resize starts.
        if (engine::RectTransform* frame = RectOf(self->pictureParent))
          if (engine::RectTransform* image = RectOf(self->picture.get())) frame->SetSizeDelta(image->sizeDelta());
        self->StartResize();
      },
      true, true, {});
}

void MessageContentsPopup::UpdateImageGift(GiftType type, int32_t quantity) {
  const int32_t index = GiftSpriteIndex(type, quantity);
  // Recorded even when no sprite exists for it, so ShownGiftSprite reports the chosen index, not
  // proof of a picture.
  shownGift_ = index;
  if (!imageGift || index < 0 || static_cast<size_t>(index) >= giftSprites.size()) return;
  const std::shared_ptr<engine::Sprite>& sprite = giftSprites[static_cast<size_t>(index)];
  imageGift->SetSprite(sprite);
  // Has to come before the frame copies the image's size below.
  imageGift->SetNativeSize();
  if (imageGiftParent) {
    imageGiftParent->SetActive(true);
    if (engine::RectTransform* frame = RectOf(imageGiftParent))
      if (engine::RectTransform* image = RectOf(imageGift.get())) frame->SetSizeDelta(image->sizeDelta());
  }
}

void MessageContentsPopup::ReceiptComplete() {
  if (objReceiptBtnArea) objReceiptBtnArea->SetActive(false);
  const engine::Color grey = engine::Color32(90, 90, 90, 255).ToColor();
  if (imageReceiptIcon) imageReceiptIcon->SetColor(grey);
  if (textReceipt) textReceipt->SetColor(grey);
}

void MessageContentsPopup::OnClickedReceipt() {
  const Params* p = MailParams();
  if (!p || !p->OnClickedReceiptHandler) return;
  // Copied first, because the handler may close the popup or replace its parameters while it runs.
  // OnClickedImage copies the address too for the same reason.
  auto handler = p->OnClickedReceiptHandler;
  handler(p->objectID, this);
}

void MessageContentsPopup::OnClickedImage() {
  const Params* p = MailParams();
  if (!p || !p->imageURI || !p->OnClickedImageHandler) return;
  auto handler = p->OnClickedImageHandler;
  const AbsoluteUri uri = *p->imageURI;
  handler(uri, this);
}

void MessageContentsPopup::StartResize() {
  // Only one resize is pending at a time, and none is started while the object is inactive.
  if (resize_) StopCoroutine(resize_);
  resize_ = {};
  if (gameObject()->activeInHierarchy()) resize_ = StartCoroutine(ResizeTask());
}

engine::Task MessageContentsPopup::ResizeTask() {
  // Waits until this frame's changes to text and visibility are in. The parts are checked
  // afterwards, since they may have gone meanwhile.
  co_await engine::EndOfFrame{};
  engine::RectTransform* items = itemsRectTransform.get();
  if (!items || !layoutGroup) co_return;
  if (engine::RectTransform* text = RectOf(body.get()))
    text->SetSizeDelta({text->sizeDelta().x, body->preferredHeight()});
  engine::ForceRebuildLayoutImmediate(items);
  // The body's visible height: the scroll view's viewport.
  engine::RectTransform* view = bodyScroll && bodyScroll->viewport() ? bodyScroll->viewport() : items;
  const float available = view->rect().height;
  // Each shown frame adds its height and one spacing, the gap between it and the next part.
  float needed = body ? body->preferredHeight() : 0;
  if (Shown(pictureParent))
    if (engine::RectTransform* r = RectOf(pictureParent)) needed += r->sizeDelta().y + layoutGroup->spacing;
  if (Shown(imageGiftParent))
    if (engine::RectTransform* r = RectOf(imageGiftParent)) needed += r->sizeDelta().y + layoutGroup->spacing;
  needed += layoutGroup->padding.top + layoutGroup->padding.bottom;
  // With padding 16 and spacing 12, a text of 200 and a picture of 300 need 200 + 312 + 32 = 544,
  // which scrolls in a 380 high view. The text alone needs 232 and stays fixed.
  isActiveScroll = available < needed;
  if (bodyScroll) bodyScroll->SetVertical(isActiveScroll);
  items->SetSizeDelta({items->sizeDelta().x, needed});
  // Position 1 is the top, set after the height because a new height moves the content.
  if (bodyScroll) bodyScroll->SetVerticalNormalizedPosition(1);
}

}  // namespace gn
