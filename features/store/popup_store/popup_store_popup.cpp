/*
 * Builds the offer popup and its warning in code and fills an opened offer from its parameters.
 * The builders are registered under resource names, create the objects and set the references that
 * the popup and its item view use later. When the popup is built, the price, picture and box label
 * are copied from the parameters into those objects. Clicks go back out through callbacks in the
 * same parameters, so what a button leads to is decided by whoever opened the popup.
 */
#include "features/store/popup_store/popup_store_popup.h"

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Accepts a null text, so callers need not check optional labels, and leaves a text that already
// has the value untouched.
void Write(engine::Text* text, const std::string& value) {
  if (text && text->text() != value) text->SetText(value);
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // Keeps the label out of pointer hits, so it cannot take a click meant for something beneath it.
  t->SetRaycastTarget(false);
  return t;
}

void BuildPopupStore(GameObject& root) {
  auto* pop = root.AddComponent<PopupStorePopup>();
  // Must come first: the contents, message base and message text used below are read from the
  // popup after this call.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  // The message sits right of the offer's picture.
  if (GameObject* base = pop->messageBase.get()) ui::SetPlace(*base, Place::Center({330, 160}, {120, 0}));
  if (!pop->messageText.empty()) ui::SetPlace(*pop->messageText[0]->gameObject(), Place::Fill());
  // 200 wide and centred at -190, this covers -290 to -90 across; the message, 330 wide at 120,
  // covers -45 to 285, so the two do not overlap.
  GameObject* go = ui::MakeImage(contents, "Item", Place::Center({200, 180}, {-190, 0}),
                                 ui::Look::Of(Color(0.2f, 0.22f, 0.32f, 1)))
                       ->gameObject();
  auto* item = go->AddComponent<PopupStoreItem>();
  item->image = ui::MakeRawImage(*go, "Picture", Place::Anchored({0.5f, 1}, {180, 120}, {0, -70}), nullptr);
  item->priceSymbol = Label(*go, "PriceSymbol", Place::Anchored({0.5f, 0}, {60, 40}, {-62, 26}), 20,
                            Color(0.75f, 0.8f, 0.9f, 1));
  item->price = Label(*go, "Price", Place::Anchored({0.5f, 0}, {120, 40}, {30, 26}), 26, Color(0.95f, 0.55f, 0.2f, 1));
  item->btnDetail = MakePopupButton(*go, "BtnDetail", Place::Anchored({1, 1}, {40, 40}, {-24, -24}),
                                    ui::Look::Of(Color(0.3f, 0.45f, 0.8f, 1)), 22, "?");
  pop->item = item;
  GameObject* box = MakePopupButton(contents, "TodayCheckBox", Place::Center({200, 40}, {-190, -150}),
                                    ui::Look::Of(Color(0.25f, 0.27f, 0.36f, 1)), 18);
  pop->todayCheckBox = box;
  pop->todayCheckBoxText = box->transform()->Find("Base/Text")
                               ? box->transform()->Find("Base/Text")->gameObject()->GetComponent<engine::Text>()
                               : nullptr;
  // Starts hidden; OnBuild shows it only when the parameters carry a label.
  box->SetActive(false);
}

void BuildWarning(GameObject& root) { BuildPopupFrame(root, *root.AddComponent<Popup>(), true, 2); }

}  // namespace

// ---- the offer's view

void PopupStoreItem::Awake() {
  // The listener holds a reference, not a bare pointer, and does nothing if the item is gone when
  // the click comes.
  engine::Ref<PopupStoreItem> self(this);
  auto* button = btnDetail ? btnDetail->GetComponent<engine::Button>() : nullptr;
  if (button)
    button->onClick().AddListener([self] {
      if (auto* i = self.get()) i->OnClick(i->btnDetail.get());
    });
}

void PopupStoreItem::Refresh(const Param& p) {
  // Without a path the picture already shown stays. The target is made once and reused by later
  // refreshes.
  if (image && p.productPath) {
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(image.get());
    URLsControl::SetCdnTexture(target_, p.productPath.get(), nullptr, {}, false, true, {});
  }
  Write(price.get(), p.price);
  if (priceSymbol) Write(priceSymbol.get(), p.priceSymbol);
}

void PopupStoreItem::OnClick(engine::GameObject* go) { DoEvent(EVENT::Detail, go); }

// Each call wipes what an earlier caller wrote, and all callers get the same object, so fill it
// and use it before calling again.
PopupStoreItem::Param& PopupStoreItem::GetParam() {
  if (!paramBuffer_) paramBuffer_ = std::make_unique<Param>();
  *paramBuffer_ = Param{};
  return *paramBuffer_;
}

void PopupStoreItem::Dispose() {
  // Keeps the buffer for reuse but lets go of the picture path it shares.
  if (paramBuffer_) *paramBuffer_ = Param{};
}

void PopupStoreItem::OnDestroy() {
  // The texture is taken off the image before the target is released, and the base class cleans up
  // last.
  if (image) image->SetTexture(nullptr);
  target_.reset();
  View::OnDestroy();
}

// ---- the popup

void PopupStorePopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // Parameters of another type leave the popup as the base class built it.
  if (!p) return;
  if (todayCheckBox) todayCheckBox->SetActive(!p->todayCheckBoxLabel.empty());
  Write(todayCheckBoxText.get(), p->todayCheckBoxLabel);
  if (!item) return;
  item->Refresh(p->itemParam);
  // Bound once even if the popup is built again, so one click does not run the callback twice. The
  // handler reads the parameters at click time and therefore follows the current ones.
  if (!item->IsBound(PopupStoreItem::EVENT::Detail)) {
    engine::Ref<PopupStorePopup> self(this);
    item->BindEvent(PopupStoreItem::EVENT::Detail, [self] {
      auto* pop = self.get();
      const auto* params = pop ? dynamic_cast<const Params*>(pop->GetParam()) : nullptr;
      if (params && params->detailClickedCallback) params->detailClickedCallback(pop);
    });
  }
}

// Runs at most one callback and returns false so that the click does not close the popup. With no
// buy callback set, OK does nothing visible; any other button runs the warning callback, which may
// close the offer later.
bool PopupStorePopup::OnClickOverride(engine::GameObject*) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // Read before the result is cleared, since clearing it would lose which button was pressed.
  const bool ok = IsOK();
  ClearResult();
  if (p && ok && p->buyClickedCallback) p->buyClickedCallback(this);
  if (p && !ok && p->warningConfirmCallback) p->warningConfirmCallback(this);
  return false;
}

// Closes the offer directly, without going through the warning.
void PopupStorePopup::OnTodayCloseToggle() { Close(); }

// The names must match those given when opening a popup, so both sides use the same constants;
// here the base path is put in front.
void RegisterPopupStoreTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + PopupStorePopup::kName, &BuildPopupStore);
  engine::Resources::RegisterTemplate(base + PopupStorePopup::kWarningName, &BuildWarning);
}

}  // namespace gn
