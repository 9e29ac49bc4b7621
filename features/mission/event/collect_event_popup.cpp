/*
 * Runs the box popup, the opening animation and the ticket button, and builds their object trees.
 * The box popup is redrawn as a whole by OnRefresh from its parameters; Update then compares the
 * clock with the times stored there and raises events, so whoever listens must answer with a new
 * OnRefresh for the state to move on. The opening popup goes from Idle to Open once and closes
 * itself when the clip stops. The builders at the end fill the references these methods use, and
 * RegisterCollectEventTemplates has to run before the screens are created by name.
 */
#include "features/mission/event/collect_event_popup.h"

#include <string>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/mission/event/event_texts.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

using eventtext::Separated;

// Black at alpha 160 of 255 over the premium box while it cools down or is capped.
const Color kOverlayTint(0, 0, 0, 160.0f / 255.0f);
constexpr float kPriceLabelHeight = 35;

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text) text->SetText(value);
}
void SetActive(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
// Changes the height alone and keeps the width the builder gave; a null component or one without a
// RectTransform is left as it is.
void SetHeight(engine::Component* c, float h) {
  if (!c) return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(c->transform())) rt->SetSizeDelta({rt->sizeDelta().x, h});
}

// Shows a download path's picture on a raw image through the loader's memory cache.
void ShowPicture(std::shared_ptr<RawImageTextureTarget>& target, engine::RawImage* image,
                 const std::shared_ptr<WWWFile::DownloadPath>& path, bool autoSize) {
  // A missing path leaves the image with whatever it showed before.
  if (!image || !path) return;
  // Made on the first picture and reused by later refreshes, so each raw image keeps one target of
  // its own. The target is tied to the image of that first call.
  if (!target) target = std::make_shared<RawImageTextureTarget>(image);
  URLsControl::SetCdnTexture(target, path.get(), nullptr, {}, autoSize, false, {});
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, Color color = Color::white()) {
  return ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
}

}  // namespace

// ---- the box popup ----

void CollectEventPopup::OnBuild() {
  Popup::OnBuild();
  // The loop index is captured by value and becomes the event's argument, so the order of
  // openButtons must stay that of BUTTON_INDEX.
  for (size_t i = 0; i < openButtons.size(); ++i)
    if (openButtons[i]) openButtons[i]->onClick().AddListener([this, i] { OnClickedOpen(static_cast<int32_t>(i)); });
  for (size_t i = 0; i < infoButtons.size(); ++i)
    if (infoButtons[i]) infoButtons[i]->onClick().AddListener([this, i] { OnClickedInfo(static_cast<int32_t>(i)); });
  // The cast gives null when the popup was opened without Params or with another type; OnRefresh
  // then returns at once and the popup stays as built.
  OnRefresh(std::dynamic_pointer_cast<Params>(GetParamShared()));
}

// Redraws everything from the parameters. The overlays and the premium buttons are hidden first
// and only those of the new state shown again, so nothing is left over from the state before.
void CollectEventPopup::OnRefresh(const std::shared_ptr<Params>& p) {
  if (!p) return;
  endTime_ = p->endTime;
  // Update measures the change of date against this moment, so a redraw on the new date ends the
  // reset branch there.
  lastTime_ = TimeControl::CurrentTime();
  // Forgets the refresh already raised, so a redraw that brings the same cool-down end may ask
  // once more.
  refreshAskedFor_ = DateTime::DateNone;
  SetActive(coolOverlay.get(), false);
  SetActive(doneOverlay.get(), false);
  for (size_t i = 1; i < openButtons.size(); ++i) SetActive(openButtons[i].get(), false);
  SetText(ticketText, p->TicketText);
  ShowPicture(bgTarget_, bgImage.get(), p->bgPath, true);
  ShowPicture(iconTarget_, iconImage.get(), p->iconPath, false);
  SetText(totalTicket, Separated(p->totalTicket));
  SetText(normalTitle, p->normalText);
  SetText(normalOpenText, p->openText1);
  ShowPicture(normalIconTarget_, normalIcon.get(), p->iconPath, false);
  SetText(normalPrice, Separated(p->normalTicket));
  SetText(premiumTitle, p->premiumText);
  // With neither text the box is free. If both are set, remainedText wins and the box counts as
  // cooling.
  if (!p->remainedText && !p->doneText) {
    state_ = PremiumState::Free;
    SetActive(openButtons[1].get(), true);
    SetText(premiumOpenTexts[0], p->openText1);
    // The prices can be skipped here: they are children of buttons 2 and 3, which stay hidden in
    // this state.
    return;
  }
  if (p->remainedText) {
    state_ = PremiumState::Cooling;
    SetActive(coolOverlay.get(), true);
    if (coolOverlay) coolOverlay->SetColor(kOverlayTint);
    remainedString_ = *p->remainedText;
    nextTime_ = p->nextTime;
    // No countdown value is negative, so the next Update is sure to write the text, even if the
    // seconds left equal those shown before the redraw.
    shownSeconds_ = -1;
  } else {
    state_ = PremiumState::Capped;
    SetActive(doneOverlay.get(), true);
    if (doneOverlay) doneOverlay->SetColor(kOverlayTint);
    SetText(doneText, *p->doneText);
  }
  // Both paid buttons are visible while cooling and while capped, but can be pressed only while
  // cooling; the capped state shows the prices with the buttons disabled.
  for (size_t i = 2; i < openButtons.size(); ++i) {
    SetActive(openButtons[i].get(), true);
    if (openButtons[i]) openButtons[i]->SetInteractable(state_ == PremiumState::Cooling);
  }
  SetText(premiumOpenTexts[1], p->openText2);
  SetText(premiumOpenTexts[2], p->openText2);
  ShowPicture(ticketIconTarget_, ticketIcon.get(), p->iconPath, false);
  SetText(ticketPrice, Separated(p->premiumTicket));
  SetText(diamondPrice, Separated(p->premiumDiamond));
  SetHeight(ticketPrice.get(), kPriceLabelHeight);
  SetHeight(diamondPrice.get(), kPriceLabelHeight);
}

// The checks run in order of weight: the event's end, then a new date, then the cool-down. Each
// one returns, so a popup that is closing asks for nothing more and a stale date stops the
// countdown.
void CollectEventPopup::Update() {
  Popup::Update();
  if (!IsOpened() || closing_) return;
  const DateTime now = TimeControl::CurrentTime();
  // The comparison is strict: on the very tick of the end the popup is still open, and it closes
  // from the next tick on.
  if (endTime_.Ticks() - now.Ticks() < 0) {
    // Set before Close so that later frames leave at the top and do not close a second time.
    closing_ = true;
    Close();
    return;
  }
  if (now.Date() != lastTime_.Date()) {
    // One reset per new date; after a failed one the next comes with the
    // next change of date or a player's action.
    if (resetAskedFor_ != now.Date()) {
      resetAskedFor_ = now.Date();
      DoEvent(EVENT::Reset);
    }
    // Left on each frame until OnRefresh stores the new date in lastTime_; meanwhile the countdown
    // stands still and no refresh is raised.
    return;
  }
  if (state_ != PremiumState::Cooling || !coolOverlay || !coolOverlay->gameObject()->activeSelf()) return;
  const int64_t left = nextTime_.Ticks() - now.Ticks();
  if (left <= 0) {
    // The cool-down end itself is the mark, so one end raises one refresh however many frames
    // pass, and a new end from OnRefresh raises its own.
    if (refreshAskedFor_ != nextTime_) {
      refreshAskedFor_ = nextTime_;
      DoEvent(EVENT::Refresh);
    }
    return;
  }
  // Rounds up, so a single remaining tick still shows one second and 00:00:00 is never drawn. With
  // exactly 3.5 hours left this gives 12600, written as 03:30:00. The hours are not wrapped at a
  // day: 90000 seconds read 25:00:00.
  const int64_t seconds = (left + kTicksPerSecond - 1) / kTicksPerSecond;
  // Leaves before any string is built, which keeps the frames within one second free of
  // formatting.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  // Counts the texts built, which RemainFormats reports.
  ++remainFormats_;
  SetText(remainText,
          eventtext::Fill(remainedString_, Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60)));
}

void CollectEventPopup::OnClickedOpen(int32_t index) {
  // Cleared before the event is raised: if the date is still the old one, the next Update raises
  // Reset again.
  resetAskedFor_ = DateTime::DateNone;  // a player's action may ask again
  DoEvent(EVENT::Open, index);
}

void CollectEventPopup::OnClickedInfo(int32_t index) { DoEvent(EVENT::Info, index); }

void CollectEventPopup::OnDestroy() {
  // The targets were made from pointers to this popup's images, so they are let go before the base
  // class tears the popup down.
  for (auto* target : {&bgTarget_, &iconTarget_, &normalIconTarget_, &ticketIconTarget_}) target->reset();
  Popup::OnDestroy();
}

// ---- the opening ----

engine::Animation* CollectEventOpenPopup::Box() const {
  // The box of the current type, or null when its reference is empty; the callers check for that.
  return currentBoxType_ == BoxType::Premium ? premiumBox.get() : normalBox.get();
}

void CollectEventOpenPopup::OnBuild() {
  Popup::OnBuild();
  auto p = std::dynamic_pointer_cast<Param>(GetParamShared());
  // Without a Param the popup falls back to the normal box, which opens without a touch.
  currentBoxType_ = p ? p->boxType : BoxType::Normal;
  currentAnimType_ = AnimType::Idle;
  SetActive(normalBox.get(), currentBoxType_ == BoxType::Normal);
  SetActive(premiumBox.get(), currentBoxType_ == BoxType::Premium);
  if (engine::Animation* box = Box()) box->Play("Idle");
  if (touchButton) touchButton->SetInteractable(true);
  SetText(touchLabel, currentBoxType_ == BoxType::Premium && p ? p->touchText : std::string());
  // OnBuild can run again on the same object. Without this flag each run would add another set of
  // listeners, so a sound would play twice and one touch would count as two.
  if (!listening_) {
    listening_ = true;
    // Both boxes are wired whatever the current type is, since a later build may show the other
    // one and the wiring is not repeated.
    for (engine::Animation* box : {normalBox.get(), premiumBox.get()}) {
      if (!box) continue;
      box->onEvent().AddListener([](const engine::AnimationEvent& e) {
        // The number comes from the clip event that AddBoxClips puts into "Open"; the two must
        // agree on 0 and 1.
        if (e.intParameter == 0) SoundFx::Play(kSoundNormal);
        if (e.intParameter == 1) SoundFx::Play(kSoundPremium);
      });
    }
    if (touchButton) touchButton->onClick().AddListener([this] { OnTouch(); });
  }
  // Comes last, so that "Open" takes over from the "Idle" started above. A premium box stays idle
  // until OnTouch.
  if (currentBoxType_ == BoxType::Normal) PlayOpen();
}

void CollectEventOpenPopup::PlayOpen() {
  currentAnimType_ = AnimType::Open;
  if (engine::Animation* box = Box()) box->Play("Open");
  // From here on Update watches the box and closes the popup when the clip has stopped.
  watching_ = true;
}

// The first touch starts the opening of an idle box. Later touches do nothing while the clip plays
// and close the popup once it has stopped.
void CollectEventOpenPopup::OnTouch() {
  SetText(touchLabel, "");
  if (currentAnimType_ == AnimType::Idle) return PlayOpen();
  engine::Animation* box = Box();
  if (!box || !box->isPlaying()) Finish();
}

// Calls the base class's OnBack by name. The override would find the box stopped and come back
// here without end. Clearing watching_ first keeps Update from finishing a second time.
void CollectEventOpenPopup::Finish() {
  watching_ = false;
  Popup::OnBack();
}

void CollectEventOpenPopup::OnBack() {
  // A premium box that was not opened yet cannot be dismissed with the back key: the key opens it
  // instead.
  if (currentAnimType_ == AnimType::Idle) return OnTouch();
  engine::Animation* box = Box();
  if (box && box->isPlaying()) return;  // ignored while the opening plays
  Finish();
}

void CollectEventOpenPopup::Update() {
  Popup::Update();
  // The finish watch: the popup closes once the opening no longer plays.
  if (!watching_ || !IsOpened()) return;
  engine::Animation* box = Box();
  // A missing box counts as finished, so the popup does not stay open waiting for a clip that
  // cannot play.
  if (!box || !box->isPlaying()) Finish();
}

// ---- the ticket button ----

void CollectEventButton::Refresh(int32_t /*pos*/, const std::shared_ptr<WWWFile::DownloadPath>& iconPath,
                                 const std::string& ticketCount, DateTime endTime) {
  ShowPicture(iconTarget_, icon.get(), iconPath, false);
  SetText(count, ticketCount);
  endTime_ = endTime;
}

void CollectEventButton::Update() {
  // Raised on each frame past the end, with no mark as in the box popup, until Refresh stores a
  // later end.
  if (endTime_.Ticks() - TimeControl::CurrentTime().Ticks() < 0) DoEvent(EVENT::Refresh, this);
}

void CollectEventButton::OnDestroy() { iconTarget_.reset(); }

// ---- the templates ----

namespace {

// A clip of a box: "Idle" breathes in a loop; "Open" grows the lid away over
// a second and sends the box's sound event (0 normal, 1 premium) at its start.
void AddBoxClips(engine::Animation& anim, int32_t soundEvent) {
  // The empty path in the curve means the box itself, while "Lid" below is the child that
  // BuildOpenPopup creates under that name.
  auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f);
  idle->SetWrapMode(engine::WrapMode::Loop);
  idle->AddCurve({"", engine::AnimatedProperty::LocalScaleY, {{0, 1}, {0.5f, 1.04f}, {1, 1}}});
  anim.AddClip(idle, "Idle");
  auto open = std::make_shared<engine::AnimationClip>("Open", 1.0f);
  // Playing once matters beyond the looks: the clip has to stop for isPlaying to turn false, which
  // is what closes the popup.
  open->SetWrapMode(engine::WrapMode::Once);
  // Starts at 60, the height at which the lid is built, so it does not jump when the opening
  // begins.
  open->AddCurve({"Lid", engine::AnimatedProperty::AnchoredPositionY, {{0, 60}, {1, 220}}});
  open->AddCurve({"Lid", engine::AnimatedProperty::ColorA, {{0, 1}, {1, 0}}});
  open->AddEvent({0.01f, "OnBoxSound", "", soundEvent});
  anim.AddClip(open, "Open");
}

void BuildBoxPopup(GameObject& root) {
  auto* pop = root.AddComponent<CollectEventPopup>();
  ui::SetPlace(root, Place::Fill());
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
  GameObject* contents =
      ui::MakeImage(root, "Contents", Place::Center({960, 580}), ui::Look::Of(Color(0.13f, 0.12f, 0.2f, 1)))->gameObject();
  pop->contentsBase = contents;
  pop->bgImage = ui::MakeRawImage(*contents, "Background", Place::Center({600, 300}, {0, 40}), nullptr, Color::white());
  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({600, 50}, {-150, 255}));
  pop->title = Label(*titleBase, "Title", Place::Fill(), 30, engine::TextAnchor::MiddleLeft);
  pop->titleBase = titleBase;
  pop->btnX = ButtonCache(MakePopupButton(*contents, "BtnX", Place::Center({52, 52}, {445, 255}),
                                          ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 26, "X"));
  pop->ticketText = Label(*contents, "TicketText", Place::Center({260, 36}, {200, 205}), 22,
                          engine::TextAnchor::MiddleRight);
  pop->iconImage = ui::MakeRawImage(*contents, "TicketIcon", Place::Center({40, 40}, {360, 205}), nullptr,
                                    Color(0.95f, 0.8f, 0.3f, 1));
  pop->totalTicket = Label(*contents, "TotalTicket", Place::Center({120, 36}, {440, 205}), 24,
                           engine::TextAnchor::MiddleLeft, Color(1, 0.85f, 0.4f, 1));
  // The normal box (left) and the premium box (right), each with an info button.
  const auto box = [&](const char* name, float x) {
    return ui::MakeImage(*contents, name, Place::Center({420, 360}, {x, -80}),
                         ui::Look::Of(Color(0.2f, 0.2f, 0.3f, 0.9f)))
        ->gameObject();
  };
  GameObject* normal = box("Normal", -230);
  GameObject* premium = box("Premium", 230);
  pop->normalTitle = Label(*normal, "Title", Place::Center({380, 40}, {0, 150}), 26);
  pop->premiumTitle = Label(*premium, "Title", Place::Center({380, 40}, {0, 150}), 26);
  // Wired when each copy is built: a copy of the template keeps no listener.
  for (int i = 0; i < 2; ++i) {
    GameObject& owner = i == 0 ? *normal : *premium;
    pop->infoButtons.push_back(ui::MakeButton(owner, "Info", Place::Center({40, 40}, {180, 150}),
                                              ui::Look::Of(Color(0.3f, 0.5f, 0.9f, 1)), {.size = 22}, "?")
                                   .button);
  }
  // Sized before the entries are filled by index. Button b has its text at b - 1, because the
  // normal box's button 0 keeps its label in normalOpenText.
  pop->openButtons.resize(4);
  pop->premiumOpenTexts.resize(3);
  auto normalOpen = ui::MakeButton(*normal, "Open0", Place::Center({340, 70}, {0, -130}),
                                   ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), {.size = 24}, "");
  pop->openButtons[0] = normalOpen.button;
  pop->normalOpenText = normalOpen.label;
  // The normal box's price: the ticket's picture, then the count.
  pop->normalIcon = ui::MakeRawImage(*normal, "PriceIcon", Place::Center({36, 36}, {-50, -60}), nullptr,
                                     Color(0.95f, 0.8f, 0.3f, 1));
  pop->normalPrice = Label(*normal, "Price", Place::Center({110, 40}, {25, -60}), 22, engine::TextAnchor::MiddleLeft);
  // Button 1 takes the full width alone. Buttons 2 and 3 share the same space, 170 wide at -90 and
  // 90, which leaves a gap of 10 between them; OnRefresh never shows them together with button 1.
  const float premiumY[3] = {-130, -60, -130};
  const float premiumX[3] = {0, -90, 90};
  const float premiumW[3] = {340, 170, 170};
  for (int b = 1; b <= 3; ++b) {
    auto parts = ui::MakeButton(*premium, "Open" + std::to_string(b),
                                Place::Center({premiumW[b - 1], 70}, {premiumX[b - 1], premiumY[b - 1]}),
                                ui::Look::Of(Color(0.78f, 0.4f, 0.08f, 1)), {.size = 22}, "");
    pop->openButtons[static_cast<size_t>(b)] = parts.button;
    pop->premiumOpenTexts[static_cast<size_t>(b - 1)] = parts.label;
  }
  // Buttons 2 and 3 sit side by side; button 2 moves down beside button 3.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(pop->openButtons[2]->transform()))
    rt->SetAnchoredPosition({-90, -130});
  // Each paid button's price above it, shown with it: the tickets beside
  // the ticket's picture, the diamonds alone.
  GameObject& ticketButton = *pop->openButtons[2]->gameObject();
  pop->ticketIcon = ui::MakeRawImage(ticketButton, "PriceIcon", Place::Center({32, 32}, {-54, 52}), nullptr,
                                     Color(0.95f, 0.8f, 0.3f, 1));
  pop->ticketPrice = Label(ticketButton, "TicketPrice", Place::Center({100, 35}, {20, 52}), 22,
                           engine::TextAnchor::MiddleLeft);
  pop->diamondPrice = Label(*pop->openButtons[3]->gameObject(), "DiamondPrice", Place::Center({170, 35}, {0, 52}), 22);
  pop->coolOverlay = ui::MakeImage(*premium, "CoolTime", Place::Center({420, 200}, {0, 40}), ui::Look::Of(kOverlayTint));
  // The overlay reaches from -60 to 140 in height and so overlaps the lower edge of the info
  // button, which starts at 130. As it takes no raycasts, it does not catch presses meant for that
  // button.
  pop->coolOverlay->SetRaycastTarget(false);
  pop->remainText = Label(*pop->coolOverlay->gameObject(), "Text", Place::Fill(), 26);
  pop->doneOverlay = ui::MakeImage(*premium, "Done", Place::Center({420, 200}, {0, 40}), ui::Look::Of(kOverlayTint));
  pop->doneOverlay->SetRaycastTarget(false);
  pop->doneText = Label(*pop->doneOverlay->gameObject(), "Text", Place::Fill(), 24);
}

void BuildOpenPopup(GameObject& root) {
  auto* pop = root.AddComponent<CollectEventOpenPopup>();
  ui::SetPlace(root, Place::Fill());
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.75f)))->gameObject();
  GameObject* contents = ui::MakeChild(root, "Contents", Place::Center({800, 560}));
  pop->contentsBase = contents;
  // Both boxes stand at the same place; OnBuild activates the one that matches the box type.
  const auto makeBox = [&](const char* name, Color body, Color lid, int32_t sound) {
    GameObject* box = ui::MakeImage(*contents, name, Place::Center({260, 200}, {0, -40}), ui::Look::Of(body))->gameObject();
    ui::MakeImage(*box, "Lid", Place::Center({280, 60}, {0, 60}), ui::Look::Of(lid));
    auto* anim = box->AddComponent<engine::Animation>();
    AddBoxClips(*anim, sound);
    return anim;
  };
  pop->normalBox = makeBox("NormalBox", Color(0.55f, 0.4f, 0.25f, 1), Color(0.7f, 0.5f, 0.3f, 1), 0);
  pop->premiumBox = makeBox("PremiumBox", Color(0.6f, 0.2f, 0.7f, 1), Color(0.95f, 0.8f, 0.3f, 1), 1);
  // Invisible, as large as the screen and built after the boxes, so it lies above them and a touch
  // at any point counts.
  auto touch = ui::MakeButton(root, "Touch", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)), {.size = 28}, "");
  pop->touchButton = touch.button;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(touch.label->transform())) rt->SetAnchoredPosition({0, -200});
  pop->touchLabel = touch.label;
}

void BuildTicketButton(GameObject& root) {
  auto* button = root.AddComponent<CollectEventButton>();
  ui::SetPlace(root, Place::Center({200, 56}));
  ui::MakeImage(root, "Base", Place::Fill(), ui::Look::Of(Color(0.15f, 0.15f, 0.25f, 0.9f)));
  button->icon = ui::MakeRawImage(root, "Icon", Place::Center({44, 44}, {-70, 0}), nullptr, Color(0.95f, 0.8f, 0.3f, 1));
  button->count = Label(root, "Count", Place::Center({140, 44}, {30, 0}), 24, engine::TextAnchor::MiddleLeft,
                        Color(1, 0.85f, 0.4f, 1));
}

}  // namespace

void RegisterCollectEventTemplates() {
  // The popups' names are joined from Popup::basePath and kResource, the constant also used to
  // open them; the ticket button is registered under its full name.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(CollectEventPopup::kResource),
                                      BuildBoxPopup);
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(CollectEventOpenPopup::kResource),
                                      BuildOpenPopup);
  engine::Resources::RegisterTemplate("Custom/CollectEventButton", BuildTicketButton);
}

}  // namespace gn
