/*
 * Offers the title's login kinds in a popup and hands the caller the one picked. The assist keeps
 * one shared state: opening fills it along with the popup's parameters, a toggle turned on travels
 * through the popup's onToggle into that state, and the result handler reads the answer from there
 * when the popup closes. A toggle's position in the popup is its LOGIN_INDEX value, in the
 * template, the build and the answer alike. The template has to be registered before the popup can
 * be opened.
 */
#include "features/account/scenes/title_login_assist.h"

#include "app/shell/network_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/tuning_values.h"
#include "engine/core/rect_transform.h"
#include "engine/log/logger.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using LOGIN_INDEX = TitleLoginPopup::LOGIN_INDEX;

constexpr int32_t kLoginPopupRecord = 45;
constexpr int32_t kMembershipLabel = 114004018;
constexpr int32_t kGuestLabel = 114004019;
constexpr int32_t kAppleHelpPopup = 1005;

// One state serves all openings, so a single caller at a time waits for an answer. The popup's
// handlers capture nothing and reach it through S().
struct AssistState {
  bool open = false;
  // Moved out before it is called, so a caller is answered at most once.
  TitleLoginAssist::CompleteCallback callback;
  // Starts as the kind the caller passed and follows the toggles, so OK without touching a toggle
  // answers the preselected kind.
  LOGIN_INDEX toggleIndex = LOGIN_INDEX::None;
  engine::Ref<TitleLoginPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

// The device is never an iPhone on the desktop.
constexpr bool kIsIPhone = false;

}  // namespace

// Without parameters of its own type the popup keeps the template's labels, hides the Apple help
// and preselects nothing.
void TitleLoginPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  // In LOGIN_INDEX order. Member and guest have no switch; Apple comes out false whatever its
  // switch says, because kIsIPhone is false.
  const bool shown[] = {true, TuningValues::Get<bool>("GameControl.GoogleLoginValue"), true,
                        TuningValues::Get<bool>("GameControl.FacebookLoginValue"),
                        TuningValues::Get<bool>("GameControl.AppleLoginValue") && kIsIPhone};
  for (size_t i = 0; i < toggles.size() && i < 5; ++i)
    if (toggles[i]) toggles[i]->gameObject()->SetActive(shown[i]);
  if (p != nullptr) {
    for (auto& label : membershipLoginText)
      if (label) label->SetText(p->membershipLogin);
    for (auto& label : guestLoginText)
      if (label) label->SetText(p->guestLogin);
  }
  if (appleLoginHelp) appleLoginHelp->SetActive(p != nullptr && p->isAppleLoginHelp);
  // Bound before the preselection below, so that turning that toggle on runs OnToggle and shows
  // its check mark, which the template leaves off.
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i]) continue;
    toggles[i]->onValueChanged().AddListener(
        [this, i](bool on) { OnToggle(static_cast<int32_t>(i), on); });
  }
  // None is 5, so with five toggles it fails the range check and nothing is turned on, while Guest
  // is 2 and turns on the third. Missing parameters use toggles.size() to fail the same check.
  const auto index = p != nullptr ? static_cast<size_t>(p->index) : toggles.size();
  if (index < toggles.size() && toggles[index]) toggles[index]->SetIsOn(true);
}

// Runs for a toggle going off as well as for one going on. Both update their check mark, but only
// the one going on is reported, so a switch from one kind to another reaches onToggle once.
void TitleLoginPopup::OnToggle(int32_t position, bool isOn) {
  if (auto* check = toggles[static_cast<size_t>(position)]->gameObject()->transform()->Find("Base/Check"))
    check->gameObject()->SetActive(isOn);
  // onToggle is empty when the popup was opened without the assist, and again after the assist has
  // taken its answer.
  if (isOn && onToggle) onToggle(static_cast<LOGIN_INDEX>(position));
}

void TitleLoginAssist::Open(CompleteCallback callback, LOGIN_INDEX toggleIndex) {
  // A second opening completes the earlier caller first.
  if (S().open && S().callback) {
    auto earlier = std::move(S().callback);
    // A moved-from std::function has no guaranteed value, so it is emptied explicitly before the
    // earlier caller runs.
    S().callback = nullptr;
    earlier(LOGIN_INDEX::None);
  }
  S().open = true;
  S().callback = std::move(callback);
  S().toggleIndex = toggleIndex;
  auto p = std::make_shared<TitleLoginPopup::Params>();
  // Without the record these four texts keep their defaults and the popup still opens.
  if (const auto* record = LocalePopupControl::Find(kLoginPopupRecord)) {
    p->icon = record->Icon();
    p->title = record->Title();
    p->message = record->GetMessage(0);
    p->btnOkText = record->GetButton(0);
  }
  p->membershipLogin = ViewControl::Text(kMembershipLabel);
  p->guestLogin = ViewControl::Text(kGuestLabel);
  p->index = toggleIndex;
  p->isAppleLoginHelp = kIsIPhone;
  p->recycle = false;  // its toggles are bound once, at build
  Popup* popup = ViewControl::OpenPopup(
      TitleLoginPopup::kResource, p,
      [](Popup* popup, Popup::Result& result) {
        // Read before anything is reset. A cancel, or a result without a popup, answers None even
        // though toggleIndex still holds a kind.
        const LOGIN_INDEX answer = popup != nullptr && result.isOk ? S().toggleIndex : LOGIN_INDEX::None;
        auto callback = std::move(S().callback);
        if (auto* own = dynamic_cast<TitleLoginPopup*>(popup)) own->onToggle = nullptr;
        // The state is cleared before the callback runs, so a callback that opens the choice again
        // does not have its new state wiped afterwards.
        Close();
        if (callback) callback(answer);
        // Sent on OK and on cancel alike, after the caller has had its answer.
        if (!NetworkControl::IsTapjoyTutorialFinish()) TrackingControl::TrackEvent("08_connecting", "4_SelectLoginType", 1);
      },
      [](Popup* loaded) {
        auto* own = dynamic_cast<TitleLoginPopup*>(loaded);
        if (own == nullptr) return;
        // The last kind turned on wins: Guest followed by Membership leaves Membership for OK to
        // answer.
        own->onToggle = [](LOGIN_INDEX index) {
          SoundFx::Play(Popup::SelectSound);
          S().toggleIndex = index;
        };
      });
  if (auto* own = dynamic_cast<TitleLoginPopup*>(popup)) S().popup = own;
}

// Clears the assist's state only; it neither hides the popup nor answers a waiting caller.
void TitleLoginAssist::Close() {
  S().open = false;
  S().popup = nullptr;
}
bool TitleLoginAssist::IsOpened() { return S().open; }

void RegisterTitleLoginTemplate() {
  namespace ui = engine::ui;
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(TitleLoginPopup::kResource),
                                      [](engine::GameObject& root) {
    auto* pop = root.AddComponent<TitleLoginPopup>();
    BuildPopupFrame(root, *pop, false, 1);
    engine::GameObject* contents = pop->contentsBase.get();
    auto* group = contents->AddComponent<engine::ToggleGroup>();
    // The order must stay that of LOGIN_INDEX, since the position is cast to it when a toggle
    // reports.
    const char* names[] = {"ToggleMembership", "ToggleGoogle", "ToggleGuest", "ToggleFacebook", "ToggleApple"};
    const char* marks[] = {"", "Google", "", "Facebook", "Apple"};
    for (int i = 0; i < 5; ++i) {
      // Centres lie 116 apart around the middle: -232, -116, 0, 116 and 232. With a width of 104
      // that leaves 12 between neighbours. The shared group keeps one kind on at a time.
      auto parts = ui::MakeToggle(*contents, names[i], ui::Place::Center({104, 56}, {-232.0f + i * 116.0f, -40}),
                                  ui::Look::Of(engine::Color(0.3f, 0.34f, 0.45f, 1)),
                                  // The chosen way: a deep blue its white label reads on.
                                  ui::Look::Of(engine::Color(0.15f, 0.42f, 0.8f, 1)), {.size = 18}, marks[i], group);
      auto* base = ui::MakeChild(*parts.toggle->gameObject(), "Base", ui::Place::Fill());
      auto* check = ui::MakeImage(*base, "Check", ui::Place::Center({20, 20}, {40, 20}),
                                  ui::Look::Of(engine::Color(0.3f, 0.9f, 0.4f, 1)));
      // The mark lies over the toggle, so it must not take the clicks meant for it.
      check->SetRaycastTarget(false);
      check->gameObject()->SetActive(false);
      pop->toggles.push_back(parts.toggle);
      // Only these two labels are kept for OnBuild to fill from the parameters; the other three
      // have the fixed names in marks.
      if (i == 0) pop->membershipLoginText.push_back(parts.label);
      if (i == 2) pop->guestLoginText.push_back(parts.label);
    }
    auto help = ui::MakeButton(*contents, "BtnAppleHelp", ui::Place::Center({40, 40}, {280, -90}),
                               ui::Look::Of(engine::Color(0.5f, 0.5f, 0.6f, 1)), {.size = 22}, "?");
    help.button->onClick().AddListener([pop] {
      pop->Hide();
      ViewControl::OpenLocalePopup(kAppleHelpPopup, [pop](bool) { pop->Show(); });
    });
    pop->appleLoginHelp = help.button->gameObject();
  });
}

}  // namespace gn
