#include "features/settings/clear_data_assist.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/shell/system_control.h"
#include "app/ui/view_control.h"
#include "data/asset/cache_cleaner.h"
#include "engine/ui/text.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

struct State {
  bool opened = false;
  uint64_t generation = 0;
  ClearDataAssist::CompleteCallback completeCallback;
  engine::Ref<Popup> popup;
};

State& S() {
  static State state;
  return state;
}

// Answers the running caller once and ends the instance.
void Finish(bool isOk) {
  State& s = S();
  ClearDataAssist::CompleteCallback callback = std::exchange(s.completeCallback, nullptr);
  s.opened = false;
  s.popup = nullptr;
  if (callback) callback(isOk);
}

void EmptyCachesAndRestart() {
  try {
    CacheCleaner::EmptyAllCaches();  // restarts softly once every file is gone
  } catch (const std::exception& e) {
    // What could not be deleted is checked and fetched again by the next
    // start; staying here would leave the caller's screen hidden.
    Ext::DebugX::LogError(std::string("ClearDataAssist: emptying the caches failed: ") + e.what());
    SystemControl::Reset();
  }
}

}  // namespace

bool ClearDataAssist::IsOpened() { return S().opened; }

void ClearDataAssist::Open(CompleteCallback callback) {
  State& s = S();
  if (s.opened) {
    Popup* earlier = s.popup.get();
    ++s.generation;
    Finish(false);
    if (earlier) earlier->Close();
  }
  s.opened = true;
  s.completeCallback = std::move(callback);
  const uint64_t generation = ++s.generation;

  auto p = std::make_shared<ClearDataPopup::Params>();
  p->icon = ViewControl::Text(21700024);
  p->title = ViewControl::Text(21700025);
  p->message = ViewControl::Text(21700026);
  p->btnOkText = ViewControl::Text(21700027);
  p->clearText = ViewControl::Text(21600004);
  // The size line tells what the clearing frees: the files it will delete.
  p->clearMemorySize = CacheCleaner::CachesSize();
  s.popup = ViewControl::OpenPopup(kPopup, std::move(p), [generation](Popup*, Popup::Result& r) {
    State& st = S();
    if (st.generation != generation) return;
    if (!r.isOk) {
      Finish(false);
      return;
    }
    // The restart drops every screen: the caller is not answered.
    st.completeCallback = nullptr;
    st.opened = false;
    st.popup = nullptr;
    SoundFx::Play("easy.a.bytes");
    EmptyCachesAndRestart();
  });
}

void ClearDataAssist::Close() {
  State& s = S();
  ++s.generation;
  s.completeCallback = nullptr;
  s.opened = false;
  if (Popup* pop = s.popup.get()) pop->Close();
  s.popup = nullptr;
}

std::string ClearDataPopup::GetMemorySize(int64_t size) {
  constexpr int64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
  if (size > kGB) return Format("{0:F2} GB", static_cast<double>(size) / static_cast<double>(kGB));
  if (size > kMB) return Format("{0:F0} MB", static_cast<double>(size) / static_cast<double>(kMB));
  if (size > kKB) return Format("{0:F0} KB", static_cast<double>(size) / static_cast<double>(kKB));
  return std::to_string(size) + " B";
}

void ClearDataPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (engine::Text* t = clearMemoryText.get()) t->SetText(GetMemorySize(p ? p->clearMemorySize : 0));
  if (engine::Text* t = clearText.get()) t->SetText(p ? p->clearText : std::string());
}

}  // namespace gn
