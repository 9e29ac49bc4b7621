#include "features/settings/info/info_popup.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"

namespace gn {
namespace {

// The groups in the order of InfoPopup::EVENT: the object's name, the header
// and the two toggles' texts. In the sound groups toggle 1 is on.
struct ToggleRowText {
  const char* name;
  int32_t header, first, second;
};
constexpr ToggleRowText kToggleRows[] = {
    {"bgmSync", 40103005, 40103006, 40103007},      {"bluetooth", 40404102, 40404107, 40404108},
    {"simpleNotice", 40404109, 40404110, 40404111}, {"musicInfo", 40104025, 40104026, 40104027},
    {"inventory", 40104018, 40104019, 40104020},    {"graphic", 40103014, 40103015, 40103016},
    {"bgm", 40104014, 40104017, 40104016},          {"effect", 40104015, 40104017, 40104016},
};
constexpr const char* kButtonNames[] = {"BtnTouchSync", "BtnBluetoothConfig", "BtnLanguage", "BtnClearCache"};
constexpr int32_t kButtonTexts[] = {40104007, 40404112, 40104013, 21700025};

void SetText(const engine::Ref<engine::Text>& text, int32_t code) {
  if (engine::Text* t = text.get()) t->SetText(ViewControl::Text(code));
}

}  // namespace

void InfoPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (ToggleRow& row : toggleRows) v(row.group, row.header, row.toggles[0], row.toggles[1], row.labels[0], row.labels[1]);
  for (auto& b : buttons) v(b);
  for (auto& l : buttonLabels) v(l);
}

void InfoPopup::OnAwake() {
  engine::Ref<InfoPopup> self(this);
  for (int g = 0; g < kToggleGroups; ++g)
    for (auto& ref : toggleRows[static_cast<size_t>(g)].toggles) {
      engine::Toggle* toggle = ref.get();
      if (!toggle) continue;
      engine::Ref<engine::GameObject> obj(toggle->gameObject());
      toggle->onValueChanged().AddListener([self, obj, g](bool on) {
        InfoPopup* pop = self.get();
        engine::GameObject* o = obj.get();
        if (!pop || !o || !on || !pop->isInit) return;
        int32_t index = -1;
        const std::string& name = o->name();
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
        if (ec != std::errc() || end != name.data() + name.size()) return;
        pop->Raise(static_cast<EVENT>(g), index);
      });
    }
  for (int b = 0; b < kButtons; ++b)
    if (engine::Button* button = buttons[static_cast<size_t>(b)].get())
      button->onClick().AddListener([self, b] {
        if (InfoPopup* pop = self.get()) pop->Raise(static_cast<EVENT>(kToggleGroups + b), 0);
      });
}

void InfoPopup::OnBuild() {
  Popup::OnBuild();
  isInit = false;
  for (int g = 0; g < kToggleGroups; ++g) {
    ToggleRow& row = toggleRows[static_cast<size_t>(g)];
    SetText(row.header, kToggleRows[g].header);
    SetText(row.labels[0], kToggleRows[g].first);
    SetText(row.labels[1], kToggleRows[g].second);
  }
  for (int b = 0; b < kButtons; ++b) SetText(buttonLabels[static_cast<size_t>(b)], kButtonTexts[b]);
  RefreshToggles();
  isInit = true;
}

void InfoPopup::RefreshToggles() {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p || !p->selected) return;
  const bool wasInit = isInit;
  isInit = false;
  for (int g = 0; g < kToggleGroups; ++g) {
    const int32_t on = p->selected(static_cast<EVENT>(g));
    ToggleRow& row = toggleRows[static_cast<size_t>(g)];
    for (int i = 0; i < 2; ++i)
      if (engine::Toggle* t = row.toggles[static_cast<size_t>(i)].get()) t->SetIsOn(i == on);
  }
  isInit = wasInit;
}

void InfoPopup::Raise(EVENT e, int32_t index) {
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p || !IsOpened()) return;
  auto it = p->handlers.find(e);
  if (it != p->handlers.end() && it->second) it->second(this, index);
}

// ---- the template ----

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

void BuildInfo(GameObject& root) {
  auto* pop = root.AddComponent<InfoPopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject* contents = pop->contentsBase.get();
  if (auto* rt = contents->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({900, 600});
  if (auto* rt = pop->titleBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 262});
  pop->messageBase->SetActive(false);
  if (GameObject* ok = pop->btnOk.gameObject.get()) ok->SetActive(false);
  if (GameObject* x = pop->btnX.gameObject.get())
    if (auto* rt = x->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({420, 270});
  GameObject* list = ui::MakeChild(*contents, "Settings", Place::Center({860, 480}, {0, -30}));
  for (int g = 0; g < InfoPopup::kToggleGroups; ++g) {
    GameObject* row = ui::MakeChild(*list, kToggleRows[g].name, Place::Anchored({0.5f, 1}, {860, 44}, {0, -20.0f - 48 * g}));
    auto* label = ui::MakeText(*row, "Label", Place::Anchored({0, 0.5f}, {360, 44}, {190, 0}),
                               {.size = 22, .alignment = engine::TextAnchor::MiddleLeft}, "");
    label->SetRaycastTarget(false);
    auto* group = row->AddComponent<engine::ToggleGroup>();
    InfoPopup::ToggleRow& out = pop->toggleRows[static_cast<size_t>(g)];
    out.group = row;
    out.header = label;
    for (int i = 0; i < 2; ++i) {
      auto parts = ui::MakeToggle(*row, std::to_string(i), Place::Anchored({0, 0.5f}, {140, 40}, {470.0f + 150 * i, 0}),
                                  ui::Look::Of(Color(0.25f, 0.28f, 0.36f, 1)), ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)),
                                  {.size = 20}, "", group);
      out.toggles[static_cast<size_t>(i)] = parts.toggle;
      out.labels[static_cast<size_t>(i)] = parts.label;
    }
  }
  for (int b = 0; b < InfoPopup::kButtons; ++b) {
    auto parts = ui::MakeButton(*list, kButtonNames[b], Place::Anchored({0, 0}, {180, 48}, {110.0f + 200 * b, 26}),
                                ui::Look::Of(Color(0.45f, 0.48f, 0.55f, 1)), {.size = 18}, "");
    pop->buttons[static_cast<size_t>(b)] = parts.button;
    pop->buttonLabels[static_cast<size_t>(b)] = parts.label;
  }
}

}  // namespace

void RegisterInfoPopupTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + InfoPopup::kPopup, &BuildInfo);
}

}  // namespace gn
