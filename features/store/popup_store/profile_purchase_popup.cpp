/*
 * Builds the three profile purchase popups in code and fills them from their parameters.
 * RegisterProfilePurchaseTemplates ties each resource name to a builder, which adds the popup
 * component, the common frame and the picture view. OnBuild later writes the texts, the picture
 * and the currency look into what the builder made. The two halves meet in the component's
 * references and in the path "Contents/Profile", so a change to one has to be made in the other.
 */
#include "features/store/popup_store/profile_purchase_popup.h"

#include <vector>

#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile.h"
#include "features/account/player/profile_view_template.h"
#include "foundation/string_extension.h"

namespace gn {

Profile* PurchaseProfileView(const Popup& popup) {
  // The path depends on the name "Profile" that WithPicture gives the view inside the frame's
  // contents; with another name the lookup yields null and the picture is skipped.
  engine::Transform* holder = popup.transform()->Find("Contents/Profile");
  return holder ? holder->gameObject()->GetComponent<Profile>() : nullptr;
}

void ProfilePurchasePopup::OnBuild() {
  Popup::OnBuild();
  // Params is this class's own nested type. The cast gives null for absent parameters as well as
  // for another popup's, and then only the common part of the popup is filled.
  const auto* p = dynamic_cast<Params*>(GetParam());
  if (!p) return;
  if (Profile* view = PurchaseProfileView(*this)) {
    view->UpdateFace(p->profilePath);
    view->UpdateProfileName(p->artistName);
  }
  if (groupText) groupText->SetText(p->groupName);
  // Grouped by three digits: 2000 is drawn as "2,000" and 500 stays "500".
  if (priceText) priceText->SetText(Ext::String::StringExtension::ToCommaSeparatedStringI(p->price, 3));
  // Any type other than 3 gets look 0, so the index stays inside the two-element array whatever
  // the row holds.
  const size_t look = p->paymentType == kPaymentRhythmPoint ? 1 : 0;
  if (cashTypeImage && cashTypeSprites[look]) cashTypeImage->SetSprite(cashTypeSprites[look]);
}

void ProfilePurchaseCompletePopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<Params*>(GetParam());
  if (!p) return;
  // These parameters carry no artist, so only the face is updated.
  if (Profile* view = PurchaseProfileView(*this)) view->UpdateFace(p->profilePath);
}

// Of its own parameters only the picture and the artist are drawn; the group name is not used
// here.
void ProfilePurchaseNonePopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<Params*>(GetParam());
  if (!p) return;
  if (Profile* view = PurchaseProfileView(*this)) {
    view->UpdateFace(p->profilePath);
    view->UpdateProfileName(p->artistName);
  }
}

namespace {

namespace ui = engine::ui;
using engine::GameObject;
using ui::Place;

// A plain square of one colour made in memory, so the currency looks need no image file.
std::shared_ptr<engine::Sprite> Coin(engine::Color32 color) {
  auto texture = std::make_shared<engine::Texture>(32, 32, std::vector<engine::Color32>(32 * 32, color));
  return engine::Sprite::Create(texture, engine::Rect(0, 0, 32, 32));
}

// The notice frame with the picture (and its name) in its contents and the
// message line below it, or beside it where the popup shows more.
GameObject& WithPicture(GameObject& root, Popup& pop, bool twoButtons, engine::Vector2 at, engine::Vector2 message,
                        float messageWidth) {
  // The frame comes first: the contents and the message line used below are made by it.
  BuildPopupFrame(root, pop, twoButtons, 1);
  engine::Transform* contents = root.transform()->Find("Contents");
  GameObject& parent = contents ? *contents->gameObject() : root;
  BuildProfileView(parent, "Profile", {110, 110}, at, true);
  if (pop.messageBase) {
    engine::RectTransform* rect = ui::RectOf(*pop.messageBase);
    rect->SetAnchoredPosition(message);
    // Only the width is replaced; the height stays as the frame set it.
    rect->SetSizeDelta({messageWidth, rect->sizeDelta().y});
  }
  return parent;
}

// The picture sits left of the centre, with the group, price and message to its right.
void BuildPurchase(GameObject& root) {
  auto* pop = root.AddComponent<ProfilePurchasePopup>();
  GameObject& contents = WithPicture(root, *pop, true, {-190, 40}, {110, -80}, 340);
  // Each text's box is a line and a half of its size high: a line that does
  // not fit is cut, not drawn.
  pop->groupText = ui::MakeText(contents, "Group", Place::Center({360, 36}, {100, 82}), {.size = 22}, "");
  GameObject* price = ui::MakeChild(contents, "Price", Place::Center({300, 48}, {100, 36}));
  // The order is the look index used in OnBuild: first diamonds, then rhythm points.
  pop->cashTypeSprites = {Coin({80, 170, 255, 255}), Coin({255, 110, 170, 255})};
  pop->cashTypeImage = ui::MakeImage(*price, "CashType", Place::Center({32, 32}, {-60, 0}),
                                     ui::Look::Simple(pop->cashTypeSprites[0]));
  // Left alignment keeps the first digit beside the coin however long the price is.
  pop->priceText = ui::MakeText(*price, "PriceText", Place::Center({180, 48}, {52, 0}),
                                {.size = 30, .alignment = engine::TextAnchor::MiddleLeft}, "");
}

void BuildComplete(GameObject& root) {
  auto* pop = root.AddComponent<ProfilePurchaseCompletePopup>();
  // One button, with the picture in the middle and a wide message line below it.
  WithPicture(root, *pop, false, {0, 36}, {0, -62}, 560);
}

void BuildNone(GameObject& root) {
  auto* pop = root.AddComponent<ProfilePurchaseNonePopup>();
  WithPicture(root, *pop, false, {0, 36}, {0, -62}, 560);
}

}  // namespace

// Has to run before one of these popups is opened. The key is the popup base path followed by
// kResource, the constant that openers pass.
void RegisterProfilePurchaseTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(ProfilePurchasePopup::kResource), &BuildPurchase);
  engine::Resources::RegisterTemplate(base + std::string(ProfilePurchaseCompletePopup::kResource), &BuildComplete);
  engine::Resources::RegisterTemplate(base + std::string(ProfilePurchaseNonePopup::kResource), &BuildNone);
}

}  // namespace gn
