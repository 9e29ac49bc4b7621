/*
 * Builds and runs the gift popup, which walks through three steps in one window: input,
 * confirmation and result. BuildStoreSend lays out the item picture and price beside three
 * overlapping step bases; OnBuild fills them from the parameters and starts at the input. The
 * Refresh methods each set state_, show one base and adjust the buttons, and OnClickOverride reads
 * state_ to decide what a tap does. The popup itself looks up and sends nothing: it calls back
 * through its parameters, and StoreSendAssist moves it on by calling the Refresh methods.
 */
#include "features/store/popup_store/store_send_popup.h"

#include "features/store/screen/store_items.h"

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/text_generator.h"
#include "engine/scene/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

void Write(engine::Text* t, std::string_view text) {
  if (t) t->SetText(text);
}

void SetShown(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  t->SetRaycastTarget(false);
  return t;
}

void BuildStoreSend(GameObject& root) {
  auto* pop = root.AddComponent<StoreSendPopup>();
  BuildPopupFrame(root, *pop, true, 0);
  // The frame has to be built first: contentsBase is dereferenced here without a check.
  GameObject& contents = *pop->contentsBase.get();
  const Color dim(0.75f, 0.8f, 0.9f, 1), accent(0.95f, 0.55f, 0.2f, 1), box(0.2f, 0.22f, 0.32f, 1);

  // The item beside every step: its picture and diamond price.
  GameObject* item = ui::MakeImage(contents, "Item", Place::Center({120, 150}, {-240, 10}), ui::Look::Of(box))
                         ->gameObject();
  pop->itemImage = ui::MakeRawImage(*item, "Picture", Place::Center({100, 100}, {0, 18}), nullptr);
  pop->premiumCardPack = ui::MakeRawImage(*item, "PremiumCardPack", Place::Center({40, 40}, {38, 56}), nullptr);
  pop->price = Label(*item, "Price", Place::Center({116, 36}, {0, -54}), 22, accent);
  pop->priceIcon = ui::MakeImage(*pop->price->gameObject(), "Currency", Place::Center({24, 24}), ui::Look::Of(Color::white()));
  pop->priceIcon->SetRaycastTarget(false);

  // Input: the two fields with their headers, and the guide.
  GameObject* input = ui::MakeChild(contents, "InputBase", Place::Center({440, 190}, {70, 10}));
  // The three step bases share one place, 440 by 190 at (70, 10), because one of them is shown at
  // a time.
  pop->inputBase = input;
  const ui::TextStyle field{.size = 22, .color = Color(0.1f, 0.1f, 0.15f, 1)};
  pop->headerNickname =
      Label(*input, "HeaderNickname", Place::Center({120, 42}, {-150, 62}), 20, dim, engine::TextAnchor::MiddleLeft);
  pop->headerMessage =
      Label(*input, "HeaderMessage", Place::Center({120, 42}, {-150, 12}), 20, dim, engine::TextAnchor::MiddleLeft);
  for (int i = 0; i < 2; ++i) {
    // i = 0 gives y 62 and i = 1 gives y 12, level with the two headers. The push order makes 0
    // the nickname and 1 the message, the indexes StoreSendAssist uses.
    auto parts = ui::MakeInputField(*input, i == 0 ? "InputNickname" : "InputMessage",
                                    Place::Center({300, 42}, {70, 62.0f - 50.0f * static_cast<float>(i)}),
                                    ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1)), field, "");
    // What is typed shows as typed: markup in it is not applied.
    parts.text->SetSupportRichText(false);
    pop->input.push_back(parts.field);
  }
  pop->guide = Label(*input, "Guide", Place::Center({430, 56}, {0, -48}), 17, dim);

  // Confirmation: the receiver and the message.
  GameObject* confirm = ui::MakeChild(contents, "ConfirmBase", Place::Center({440, 190}, {70, 10}));
  pop->confirmBase = confirm;
  pop->profile = ui::MakeRawImage(*confirm, "Profile", Place::Center({80, 80}, {-170, 40}), nullptr);
  pop->profile->SetColor(Color(0.45f, 0.5f, 0.62f, 1));
  pop->nickname =
      Label(*confirm, "Nickname", Place::Center({300, 44}, {60, 52}), 26, Color::white(), engine::TextAnchor::MiddleLeft);
  GameObject* message = ui::MakeImage(*confirm, "MessageBase", Place::Center({420, 70}, {0, -40}), ui::Look::Of(box))
                            ->gameObject();
  pop->confirmMessageBase = message;
  pop->confirmMessage = Label(*message, "Message", Place::Fill(10, 4, 10, 4), 20, dim);

  // Result: the sent line and the message.
  GameObject* result = ui::MakeChild(contents, "ResultBase", Place::Center({440, 190}, {70, 10}));
  pop->resultBase = result;
  pop->resultDetailed = Label(*result, "Detailed", Place::Center({430, 100}, {0, 36}), 22);
  pop->resultMessage = Label(*result, "Message", Place::Center({430, 60}, {0, -50}), 20, dim);
}

}  // namespace

// The texture targets, the step and the profile path are not copied, so a copy makes targets for
// its own images in OnBuild instead of sharing the source's.
StoreSendPopup::StoreSendPopup(const StoreSendPopup& other)
    : engine::ComponentOf<StoreSendPopup, InputPopup>(other),
      headerNickname(other.headerNickname),
      headerMessage(other.headerMessage),
      guide(other.guide),
      price(other.price),
      nickname(other.nickname),
      confirmMessage(other.confirmMessage),
      resultDetailed(other.resultDetailed),
      resultMessage(other.resultMessage),
      confirmBase(other.confirmBase),
      confirmMessageBase(other.confirmMessageBase),
      resultBase(other.resultBase),
      profile(other.profile),
      itemImage(other.itemImage),
      premiumCardPack(other.premiumCardPack),
      priceIcon(other.priceIcon) {}

void StoreSendPopup::OnBuild() {
  InputPopup::OnBuild();
  const Params* p = SendParams();
  if (!p) return;
  Write(headerNickname.get(), p->headerNickname);
  Write(headerMessage.get(), p->headerMessage);
  Write(guide.get(), p->guide);
  if (itemImage && p->productPath) {
    // Made once and kept, so a repeated build loads into the same target.
    if (!itemTarget_) itemTarget_ = std::make_shared<RawImageTextureTarget>(itemImage.get());
    URLsControl::SetCdnTexture(itemTarget_, p->productPath.get(), nullptr, {}, false, true, {});
  }
  Write(price.get(), Ext::String::StringExtension::ToCommaSeparatedStringI(p->price, 3));
  // A gift is paid with diamonds.
  StoreItem::PlaceCurrencyIcon(priceIcon.get(), price.get(), StoreItem::Currency::Diamond);
  // The small second picture belongs to card packs; for the other kinds it is switched off, which
  // also hides one left by an earlier build.
  const bool card = p->itemType == TYPE::CardPack;
  if (premiumCardPack) {
    premiumCardPack->gameObject()->SetActive(card);
    if (card && p->iconPath) {
      if (!iconTarget_) iconTarget_ = std::make_shared<RawImageTextureTarget>(premiumCardPack.get());
      URLsControl::SetCdnTexture(iconTarget_, p->iconPath.get(), nullptr, {}, false, true, {});
    }
  }
  RefreshInput();
}

// Changes x alone and keeps the y of the layout. x is kOkBesideCancelX while Cancel is shown and 0
// once OK stands alone.
void StoreSendPopup::SetOk(const std::string& text, float x) {
  SetBtnOkString(text);
  if (GameObject* ok = btnOk.gameObject.get())
    if (auto* rt = dynamic_cast<engine::RectTransform*>(ok->transform()))
      rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

// Leaves the input fields as they are, so coming back from the confirmation or a notice keeps what
// was typed.
void StoreSendPopup::RefreshInput() {
  state_ = STATE::Input;
  SetShown(inputBase.get(), true);
  SetShown(confirmBase.get(), false);
  SetShown(resultBase.get(), false);
  const Params* p = SendParams();
  SetOk(p ? p->btnOkTextInput : std::string(), kOkBesideCancelX);
  SetBtnCancelVisible(true);
  SetBtnCancelString(p ? p->btnCancelTextInput : std::string());
}

void StoreSendPopup::RefreshConfirm(const std::string& profilePath, const std::string& name,
                                    const std::string& message) {
  state_ = STATE::Confirm;
  SetShown(inputBase.get(), false);
  SetShown(confirmBase.get(), true);
  SetShown(resultBase.get(), false);
  // The game has no loader for profile pictures by path yet: the frame stays
  // empty and the path is kept for it.
  profilePath_ = profilePath;
  if (profile) profile->SetTexture(nullptr);
  // Names and messages are typed by players, so markup in them is escaped and shows as plain text.
  Write(nickname.get(), engine::EscapeRichText(name));
  SetShown(confirmMessageBase.get(), !message.empty());
  // With no message the box is hidden and its old text may stay: it is rewritten before the box is
  // shown again.
  if (!message.empty()) Write(confirmMessage.get(), engine::EscapeRichText(message));
  const Params* p = SendParams();
  SetOk(p ? p->btnOkTextConfirm : std::string(), kOkBesideCancelX);
  SetBtnCancelVisible(true);
  SetBtnCancelString(p ? p->btnCancelTextConfirm : std::string());
}

// The detailed line is written as given, so the caller escapes the names in it. The message is
// escaped here and must arrive raw, or it would be escaped twice.
void StoreSendPopup::RefreshResult(const std::string& detailed, const std::string& message) {
  state_ = STATE::Result;
  SetShown(inputBase.get(), false);
  SetShown(confirmBase.get(), false);
  SetShown(resultBase.get(), true);
  Write(resultDetailed.get(), detailed);
  Write(resultMessage.get(), engine::EscapeRichText(message));
  const Params* p = SendParams();
  SetOk(p ? p->btnOkTextResult : std::string(), 0);
  SetBtnCancelVisible(false);
}

// The return value says whether the popup may close. The input step leaves that to InputPopup, the
// confirmation stays open on both OK and Cancel, and the result closes on any tap.
bool StoreSendPopup::OnClickOverride(engine::GameObject* tapped) {
  // The close button, and the back key through it, close in every step.
  if (tapped && tapped == btnX.gameObject.get()) return true;
  switch (state_) {
    case STATE::Input:
      return InputPopup::OnClickOverride(tapped);
    case STATE::Confirm: {
      // The answer is read before ClearResult wipes it; clearing keeps this step's OK or Cancel
      // from lingering while the popup stays open.
      const bool ok = IsOK();
      ClearResult();
      if (!ok) {
        RefreshInput();
        return false;
      }
      // Returning false below leaves the popup alive: StoreSendAssist hides it while sending, then
      // shows it again with the result or closes it after a notice.
      if (const Params* p = SendParams(); p && p->onSendClicked) p->onSendClicked(this);
      return false;
    }
    case STATE::Result:
      return true;
  }
  // Reached for a state_ value outside the three steps; the popup then closes.
  return true;
}

void StoreSendPopup::OnDestroy() {
  if (itemImage) itemImage->SetTexture(nullptr);
  if (premiumCardPack) premiumCardPack->SetTexture(nullptr);
  itemTarget_.reset();
  iconTarget_.reset();
  InputPopup::OnDestroy();
}

// Has to run before StoreSendAssist opens the popup, since the template is found by this path and
// name.
void RegisterStoreSendTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + StoreSendPopup::kName, &BuildStoreSend);
}

}  // namespace gn
