/*
 * Fills a fixed row of slots from a set of parallel text lists. OnBuild takes either the popup's
 * own parameters or the general ones, which FromFacade first turns into the own kind, and then
 * writes the slots by index. Icons arrive through targets kept in targets_, and DropIcons clears
 * them both before a new fill and when the popup goes. The builder at the end makes the object
 * tree and is registered under the popup's resource path.
 */
#include "features/store/popup_store/membership_popup.h"

#include <algorithm>
#include <charconv>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "data/extra_resource_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"

namespace gn {

std::shared_ptr<MembershipPopup::Params> MembershipPopup::FromFacade(const Popup::Params& p) {
  auto out = std::make_shared<Params>();
  static_cast<Popup::Params&>(*out) = p;
  out->extraData.reset();
  // The pointer form of any_cast gives null for another type instead of throwing, so unknown extra
  // data yields empty names and OnBuild then hides the slots.
  const auto* lists = std::any_cast<std::vector<std::vector<std::string>>>(&p.extraData);
  if (!lists || lists->size() < 2) return out;
  out->names = (*lists)[0];
  out->remainDays = (*lists)[1];
  const std::vector<std::string> none;
  const auto& icons = lists->size() > 2 ? (*lists)[2] : none;
  for (size_t i = 0; i < out->names.size(); ++i) {
    int16_t code = 0;
    const std::string& text = i < icons.size() ? icons[i] : std::string();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be a positive number that fits 16 bits: "123" passes, while "12x" (text
    // left over), "40000" (out of range) and "0" do not.
    const bool number = !text.empty() && ec == std::errc() && end == text.data() + text.size() && code > 0;
    // A null path is pushed for a bad code so that iconPath stays in step with names.
    out->iconPath.push_back(number ? ExtraResourceControl::FindPath(code) : nullptr);
  }
  return out;
}

void MembershipPopup::OnBuild() {
  Popup::OnBuild();
  // The days are the slots' lines, not the frame's message.
  ClearMessages();
  const Params* p = dynamic_cast<Params*>(GetParam());
  // Owns the converted parameters until the function returns, since p is just a raw pointer into
  // them.
  std::shared_ptr<Params> converted;
  if (!p && GetParam() && GetParam()->extraData.has_value()) {
    converted = FromFacade(*GetParam());
    p = converted.get();
  }
  if (!p) return;
  DropIcons();
  const size_t n = std::min(membership.size(), p->names.size());
  for (size_t i = 0; i < n; ++i) {
    if (membership[i]) membership[i]->SetActive(true);
    if (i < textName.size() && textName[i]) textName[i]->SetText(p->names[i]);
    if (i < textRemainDays.size() && textRemainDays[i])
      textRemainDays[i]->SetText(i < p->remainDays.size() ? p->remainDays[i] : std::string());
    if (i < imageIcon.size() && imageIcon[i] && i < p->iconPath.size() && p->iconPath[i]) {
      auto target = std::make_shared<RawImageTextureTarget>(imageIcon[i].get());
      targets_.push_back(target);
      URLsControl::SetCdnTexture(target, p->iconPath[i].get(), nullptr, {}, false, true, nullptr);
    }
  }
  // With three slots and one name this hides slots 1 and 2; with more names than slots it does not
  // run.
  for (size_t i = p->names.size(); i < membership.size(); ++i)
    if (membership[i]) membership[i]->SetActive(false);
}

void MembershipPopup::DropIcons() {
  // No icon shows until its picture has loaded.
  for (auto& image : imageIcon)
    if (image) {
      image->SetTexture(nullptr);
      image->SetEnabled(false);
    }
  targets_.clear();
}

void MembershipPopup::OnDestroy() {
  DropIcons();
  imageIcon.clear();
  Popup::OnDestroy();
}

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// The notice frame with three slots down its message area: the icon on the
// left, the name and the remaining days beside it.
void BuildMembership(GameObject& root) {
  auto* pop = root.AddComponent<MembershipPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& contents = *pop->contentsBase.get();
  pop->messageBase->SetActive(false);
  GameObject* list = ui::MakeChild(contents, "Slots", Place::Center({560, 180}, {0, 0}));
  // Slots are 56 high and step down by 60, at 0, -60 and -120, so the three take 176 of the list's
  // 180.
  for (int i = 0; i < MembershipPopup::kSlotCount; ++i) {
    GameObject* slot = ui::MakeChild(*list, "Membership" + std::to_string(i),
                                     Place::Anchored({0.5f, 1}, {560, 56}, {0, -60.0f * static_cast<float>(i)}));
    ui::AddImage(*slot, ui::Look::Of(Color(1, 1, 1, 0.06f)));
    pop->imageIcon.emplace_back(ui::MakeRawImage(*slot, "Icon", Place::Anchored({0, 0.5f}, {48, 48}, {6, 0}), nullptr));
    pop->textName.emplace_back(ui::MakeText(*slot, "Name", Place::Anchored({0, 0.5f}, {330, 40}, {64, 0}),
                                            {.size = 22, .alignment = engine::TextAnchor::MiddleLeft}, ""));
    pop->textRemainDays.emplace_back(
        ui::MakeText(*slot, "RemainDays", Place::Anchored({1, 0.5f}, {150, 40}, {-10, 0}),
                     {.size = 20, .color = Color(0.75f, 0.8f, 0.9f, 1), .alignment = engine::TextAnchor::MiddleRight}, ""));
    // The four vectors grow together in this loop, so one index means the same slot in all of
    // them.
    pop->membership.emplace_back(slot);
  }
}

}  // namespace

void RegisterMembershipTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(MembershipPopup::kResource),
                                      &BuildMembership);
}

}  // namespace gn
