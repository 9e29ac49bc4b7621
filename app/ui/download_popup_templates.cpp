/*
 * Builds the three download popups in code and registers each builder under its resource path. A
 * builder adds its popup component to the root, has Frame create the common parts and store them
 * in the component's fields, then places its own parts on the panel Frame returns. The component
 * has to exist before Frame runs, since Frame writes into it. Texts start empty, apart from the X
 * button's mark.
 */
#include "app/ui/download_popup_templates.h"

#include <string>
#include <vector>

#include "app/ui/download_confirm_popup.h"
#include "app/ui/gauge_popup.h"
#include "app/ui/popup_templates.h"
#include "data/tip_view.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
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

const Color kFrame(0.13f, 0.15f, 0.22f, 1);
const Color kOk(0.2f, 0.55f, 0.95f, 1);
const Color kCancel(0.45f, 0.48f, 0.55f, 1);
const Color kDim(0.75f, 0.8f, 0.9f, 1);

// A plain white sprite: the gauge fills a share of it.
std::shared_ptr<engine::Sprite> WhiteSprite() {
  return engine::Sprite::Create(engine::Texture::Filled(4, 4, {255, 255, 255, 255}), engine::Rect(0, 0, 4, 4));
}

engine::Text* Line(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // Labels do not take pointer hits, so they cannot catch a press meant for something else.
  text->SetRaycastTarget(false);
  return text;
}

ButtonCache Button(GameObject& parent, std::string name, const Place& place, Color color) {
  return ButtonCache(MakePopupButton(parent, std::move(name), place, ui::Look::Of(color)));
}

TipView* Tip(GameObject& parent, const Place& place) {
  GameObject* base = ui::MakeChild(parent, "Tip", place);
  auto* tip = base->AddComponent<TipView>();
  // The object that carries the TipView is also its message base, so both share one place on the
  // panel.
  tip->messageBase = base;
  tip->message = Line(*base, "Message", Place::Fill(), 20, kDim);
  return tip;
}

// The frame every download popup shares: backdrop, a 720 × 420 panel with
// icon, title, one message line, cancel and OK; answers the panel.
GameObject& Frame(GameObject& root, Popup& pop) {
  ui::SetPlace(root, Place::Fill());
  pop.popupBase = &root;
  pop.blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
  GameObject* contents = ui::MakeImage(root, "Contents", Place::Center({720, 420}), ui::Look::Of(kFrame))->gameObject();
  pop.contentsBase = contents;
  GameObject* iconBase = ui::MakeChild(*contents, "IconBase", Place::Center({0, 0}, {0, 160}));
  pop.icon = ui::MakeImage(*iconBase, "Icon", Place::Center({48, 48}, {-24, 0}), ui::Look::Of(Color::white()));
  pop.iconBase = iconBase;
  // The icon starts hidden. It shares the title's height of 160, so showing it puts it in the
  // title's row.
  iconBase->SetActive(false);
  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({640, 56}, {0, 160}));
  pop.title = Line(*titleBase, "Title", Place::Fill(), 34);
  pop.titleBase = titleBase;
  GameObject* messageBase = ui::MakeChild(*contents, "MessageBase", Place::Center({640, 60}, {0, 90}));
  // messageText is a list; this frame supplies a single entry.
  pop.messageText.push_back(Line(*messageBase, "Message0", Place::Fill(), 26));
  pop.messageBase = messageBase;
  // With centres at -130 and 130 and a width of 220, cancel spans -240 to -20 and OK 20 to 240,
  // leaving a gap of 40.
  pop.btnCancel = Button(*contents, "BtnCancel", Place::Center({220, 72}, {-130, -150}), kCancel);
  pop.btnOk = Button(*contents, "BtnOk", Place::Center({220, 72}, {130, -150}), kOk);
  // Sits in the top right corner: 330 + 26 = 356 and 180 + 26 = 206, each 4 short of the panel's
  // half size of 360 by 210.
  pop.btnX = Button(*contents, "BtnX", Place::Center({52, 52}, {330, 180}), Color(0.8f, 0.3f, 0.3f, 1));
  // The mark has to be set before the next line drops the reference to the label.
  pop.btnX.label->SetText("X");
  pop.btnX.label = nullptr;  // the X keeps its mark; its visibility follows useBtnX
  return *contents;
}

void BuildGauge(GameObject& root) {
  auto* pop = root.AddComponent<GaugePopup>();
  GameObject& contents = Frame(root, *pop);
  GameObject* gaugeBase =
      ui::MakeImage(contents, "GaugeBase", Place::Center({600, 28}, {0, 10}), ui::Look::Of(Color(0, 0, 0, 0.5f)))
          ->gameObject();
  engine::Image* gauge = ui::MakeImage(*gaugeBase, "Gauge", Place::Fill(2, 2, 2, 2),
                                       {WhiteSprite(), Color(0.3f, 0.8f, 0.5f, 1), engine::ImageType::Filled});
  gauge->SetFillMethod(engine::FillMethod::Horizontal);
  // Starts empty; the fill amount is the share of the bar shown.
  gauge->SetFillAmount(0);
  pop->gaugeBase = gaugeBase;
  pop->gauge = gauge;
  pop->tipView = Tip(contents, Place::Center({640, 40}, {0, -60}));
}

// Needs nothing beyond the shared frame, so the plain Popup component is enough.
void BuildGaugeFailed(GameObject& root) {
  auto* pop = root.AddComponent<Popup>();
  Frame(root, *pop);
}

void BuildDownloadConfirm(GameObject& root) {
  auto* pop = root.AddComponent<DownloadConfirmPopup>();
  GameObject& contents = Frame(root, *pop);
  // Made without a texture; DownloadConfirmPopup::OnBuild requests the picture. The album spans x
  // -310 to -190 and the text lines -140 to 300, so they do not overlap.
  pop->albumImage = ui::MakeRawImage(contents, "Album", Place::Center({120, 120}, {-250, -10}), nullptr);
  pop->groupText = Line(contents, "Group", Place::Center({440, 36}, {80, 30}), 22, kDim);
  pop->musicNameText = Line(contents, "MusicName", Place::Center({440, 44}, {80, -10}), 28);
  pop->sizeText = Line(contents, "Size", Place::Center({440, 36}, {80, -50}), 22, kDim);
  pop->tipView = Tip(contents, Place::Center({640, 40}, {0, -95}));
}

}  // namespace

void RegisterDownloadPopupTemplates() {
  // Copied into a std::string so that the template names can be appended with +.
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + "System/Popup_Gauge", BuildGauge);
  engine::Resources::RegisterTemplate(base + "System/Popup_Gauge_Failed", BuildGaugeFailed);
  engine::Resources::RegisterTemplate(base + "Custom/Popup_Download_Confirm", BuildDownloadConfirm);
}

}  // namespace gn
