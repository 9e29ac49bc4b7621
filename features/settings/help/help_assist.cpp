#include "features/settings/help/help_assist.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "app/shell/network_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/core/rect_transform.h"
#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// The file loader's options for a help picture: keep it in memory only for
// this showing.
constexpr uint32_t kLoadOptions = 16;

struct State {
  bool running = false;
  uint64_t generation = 0;  // a new Open or Close leaves the older task and popup behind
  HelpControl::STATE state = HelpControl::STATE::League;
  HelpAssist::CompleteCallback completeCallback;
  std::vector<WWWFile::ResultPtr> imageSaveResult;
  engine::Ref<Popup> popup;
};

State& S() {
  static State state;
  return state;
}

// Drops the picture handles. A handle's release may reach back into the
// loader, so the list is emptied before any handle goes.
void DropHandles() {
  std::vector<WWWFile::ResultPtr> handles = std::exchange(S().imageSaveResult, {});
  handles.clear();
}

std::string MarkKey(HelpControl::STATE state) { return "help_full_" + std::string(HelpControl::StateName(state)); }

// Calls the stored callback once and ends the instance.
void Complete() {
  State& s = S();
  HelpAssist::CompleteCallback callback = std::exchange(s.completeCallback, nullptr);
  s.running = false;
  DropHandles();
  s.popup = nullptr;
  if (callback) callback();
}

void OnPopupClosed(uint64_t generation) {
  State& s = S();
  if (!s.running || s.generation != generation) return;
  // The offerwall's tutorial event, once per device across all topics.
  if (!NetworkControl::IsTapjoyTutorialFinish()) {
    TrackingControl::TrackEvent("08_connecting", "15_Help", 1);
    NetworkControl::SetIsTapjoyTutorialFinish(true);
  }
  DropHandles();
  HelpAssist::SetCompleted(s.state, true);
  Complete();
}

engine::Task LoadAndShow(uint64_t generation, HelpControl::PathList paths) {
  State& s = S();
  std::vector<std::shared_ptr<engine::Texture>> textures;
  for (const auto& path : paths) {
    if (!path) continue;
    WWWFile::ResultPtr result = URLsControl::LoadFrom_File_or_Location(
        WWWFile::TYPE::Texture, path->UnsafeAccess_FilePath().value_or(""), path->UnsafeAccess_Version(),
        path->UnsafeAccess_Locations(), kLoadOptions, WWWFile::ORDER::Foremost, {});
    if (!result) continue;
    s.imageSaveResult.push_back(result);
    // The handle in imageSaveResult keeps the load's data alive while waiting.
    const WWWFile::Data* loading = result->data().get();
    co_await engine::WaitWhile([loading] { return loading && !loading->IsDone; });
    if (s.generation != generation) co_return;
    const auto& data = result->data();
    if (data && data->IsSucceed && data->Texture()) textures.push_back(data->Texture());
  }
  LoadingIndicator::Complete();
  if (textures.empty()) {
    // Nothing to show: offered again once the pictures can be fetched.
    Ext::DebugX::LogWarning(std::string("HelpAssist: no picture of ") + std::string(HelpControl::StateName(s.state)) +
                            " could be loaded; the help is left for later");
    Complete();
    co_return;
  }
  auto p = std::make_shared<FullHelpPopup::Params>();
  p->btnOkIsImage = true;
  p->textures = std::move(textures);
  s.popup = ViewControl::OpenPopup(HelpAssist::kPopup, std::move(p),
                                   [generation](Popup*, Popup::Result&) { OnPopupClosed(generation); });
}

// Leaves the running help behind: its task stops at its next step and its
// popup closes without marking.
void Abandon() {
  State& s = S();
  ++s.generation;
  if (!s.running) return;
  s.running = false;
  DropHandles();
  if (Popup* pop = s.popup.get()) pop->Close();
  s.popup = nullptr;
  LoadingIndicator::Complete();
}

}  // namespace

bool HelpAssist::GetCompleted(HelpControl::STATE state) {
  // The mark parses as a boolean text in any letter case; anything else is unseen.
  const std::string text = engine::Preferences::GetString(MarkKey(state), "False");
  constexpr std::string_view kTrue = "true";
  if (text.size() != kTrue.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) != kTrue[i]) return false;
  return true;
}

void HelpAssist::SetCompleted(HelpControl::STATE state, bool value) {
  engine::Preferences::SetString(MarkKey(state), value ? "True" : "False");
}

bool HelpAssist::IsRunning() { return S().running; }

void HelpAssist::Open(HelpControl::STATE state, CompleteCallback callback) {
  State& s = S();
  if (s.running) {
    CompleteCallback earlier = std::exchange(s.completeCallback, nullptr);
    Abandon();
    if (earlier) earlier();
  }
  s.running = true;
  s.state = state;
  s.completeCallback = std::move(callback);
  if (!HelpControl::IsEnableHelp() || GetCompleted(state)) {
    Complete();
    return;
  }
  const uint64_t generation = ++s.generation;
  LoadingIndicator::Active();
  if (!CoroutineTaskManager::AddTask(LoadAndShow(generation, HelpControl::FindFullImages(state, LocaleControl::LanguageBuiltInType())))) {
    LoadingIndicator::Complete();
    Complete();
  }
}

void HelpAssist::Close() {
  Abandon();
  S().completeCallback = nullptr;
}

// ---- the popup ----

void FullHelpPopup::OnBuild() {
  Popup::OnBuild();
  stepIndex = 0;
  ShowStep();
}

void FullHelpPopup::ShowStep() {
  const auto* p = static_cast<Params*>(GetParam());
  std::shared_ptr<engine::Texture> texture;
  if (p && stepIndex >= 0 && static_cast<size_t>(stepIndex) < p->textures.size())
    texture = p->textures[static_cast<size_t>(stepIndex)];
  SetImageTexture(texture);
  SetImageScale(imageScale);
  SetImageVisible(texture != nullptr);
  if (engine::RawImage* img = image.get(); img && texture)
    if (auto* rt = img->gameObject()->GetComponent<engine::RectTransform>())
      rt->SetSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

bool FullHelpPopup::OnClickOverride(engine::GameObject* /*tapped*/) {
  const auto* p = static_cast<Params*>(GetParam());
  const size_t count = p ? p->textures.size() : 0;
  if (static_cast<size_t>(stepIndex) + 1 < count) {
    ++stepIndex;
    ShowStep();
    return false;
  }
  return true;
}

}  // namespace gn
