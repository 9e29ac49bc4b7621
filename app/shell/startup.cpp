/*
 * Connects the engine's events to the core. Awake registers the object as the live instance, Start
 * opens the core (after copying media out of an expansion file where there is one), and Update
 * drives it each frame. OnDestroy closes it unless a restart is under way. The shared state tells
 * which Startup is registered, so that another one cannot update or close the core.
 */
#include "app/shell/startup.h"

#include <exception>
#include <map>
#include <string>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/restart.h"
#include "app/shell/scene_control.h"
#include "app/shell/screen_ex.h"
#include "app/shell/system_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "foundation/debug_x.h"
#include "foundation/uri_helpers.h"

namespace gn {
namespace {
struct StartupState {
  engine::Ref<Startup> instance;
  // Identity of the instance, still known while it is being destroyed (its
  // Ref reads absent by then).
  const Startup* instanceId = nullptr;
  int32_t fontSwitchCount = 0;
};
StartupState& State() {
  static StartupState state;
  return state;
}

constexpr std::string_view kFontJp = "NotoSansCJKjp-Regular";
constexpr std::string_view kFontTc = "NotoSansCJKtc-DemiLight";
constexpr std::string_view kFontFolder = "Fonts/";

// A font's own name: its resource path without the folders.
std::string_view FontNameOf(std::string_view resource) {
  // "Fonts/NotoSansCJKjp-Regular" has its last slash at index 5, so the name starts at index 6.
  size_t slash = resource.rfind('/');
  return slash == std::string_view::npos ? resource : resource.substr(slash + 1);
}

// The (from, to) font names of the switch: Traditional Chinese texts for the
// esES setting, Japanese ones otherwise.
std::pair<std::string_view, std::string_view> FontSwitchFor(Language language) {
  if (language == Language::esES) return {kFontJp, kFontTc};
  return {kFontTc, kFontJp};
}

}  // namespace

Startup* Startup::Instance() { return State().instance.get(); }

void Startup::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  // A disabled object survives scene loads too but is never registered, so its Update and
  // OnDestroy do nothing to the core.
  if (!enabled()) return;
  State().instance = this;
  State().instanceId = this;
  AssetControl::SetIsReturnTitle(false);
  ScreenEx::Init();
  if (UICamera* camera = MainUICamera.get()) QuarnExtension::ForceAwake(camera->gameObject());
}

void Startup::Start() {
  if (!AssetControl::IsAndroidOBBPath()) {
    StartUp();
    return;
  }
  // The copy may finish after this object is destroyed; the callback holds a Ref, which then reads
  // null, instead of the raw pointer.
  engine::Ref<Startup> self(this);
  const auto files = AssetPathControl::STREAMING_ASSET_RESOURCE();
  AssetControl::CopyToPersistentDataPathFromStreamingAsset(
      {files.begin(), files.end()}, [self](std::vector<AssetControl::CopyResult>) {
        if (Startup* startup = self.get()) startup->StartUp();
      });
}

void Startup::StartUp() {
  SystemControl::Open();
  SystemControl::Start(StartSceneType);
}

void Startup::Update() {
  if (State().instanceId == this && State().instance) SystemControl::Update();
}

void Startup::OnApplicationPause(bool paused) {
  if (paused)
    SystemControl::AppSuspend();
  else
    SystemControl::AppResume();
}

void Startup::OnApplicationQuit() { AssetControl::EmptySoundDirectory(); }

void Startup::OnDestroy() {
  auto& s = State();
  // During a restart the core is left open here; SystemControl::Open closes it before opening
  // again. The identity check keeps a replaced object from closing its successor's core.
  if (Restart::IsRestarting() || s.instanceId != this) return;
  s.instance.Reset();
  s.instanceId = nullptr;
  SystemControl::Close();
}

bool Startup::OnMessage(std::string_view method, std::string_view value) {
  if (method != "OnMessage") return false;
  std::map<std::string, std::string> pairs;
  try {
    pairs = Ext::String::UriQuery::ExtractKeyValues(value);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning("Startup.OnMessage: the message cannot be read: {0}", e.what());
    return true;
  }
  // Any value but exactly "true" counts as a resume. A repeat of the current state is harmless, as
  // SystemControl ignores it.
  if (auto pause = pairs.find("onPause"); pause != pairs.end()) OnApplicationPause(pause->second == "true");
  return true;
}

void Startup::SwitchFontToMatchLangaugeSetting() {
  // Counts calls, whether or not a text changes.
  ++State().fontSwitchCount;
  auto [from, to] = FontSwitchFor(LocaleControl::LanguageBuiltInType());
  std::string resource = std::string(kFontFolder) + std::string(to);
  // A font that does not load leaves the matching texts without a font.
  if (!engine::FontLibrary::IsKnown(resource)) resource.clear();
  for (engine::Text* text : engine::Object::FindObjectsOfTypeAll<engine::Text>()) {
    // With esES, a text using NotoSansCJKjp-Regular gets the tc font; texts with no font, the
    // target font or an unrelated one are left alone.
    if (text->font().empty() || FontNameOf(text->font()) != from) continue;
    text->SetFont(resource);
  }
}

int32_t Startup::FontSwitchCount() { return State().fontSwitchCount; }

void Startup::SetDragThreshold(bool isSelectMusicScene) {
  engine::EventSystem::SetPixelDragThreshold(isSelectMusicScene ? SelectMusicDragVal : DragVal);
}

void Startup::Close() {
  SceneControl::Close();
  AssetControl::Close();
  NetworkControl::Close();
  SystemControl::Close();
}

}  // namespace gn
