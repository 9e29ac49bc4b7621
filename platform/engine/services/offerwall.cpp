#include "engine/services/offerwall.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log/logger.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<Offerwall> provider;
  std::vector<std::function<void()>> pending;
  Engine::HookId hook{};
  Engine::HookId shutdownHook{};
  bool hooked = false;
};
State& S() {
  static State state;
  return state;
}

void Unhook() {
  if (!S().hooked) return;
  Engine::RemoveFrameHook(S().hook);
  Engine::RemoveFrameHook(S().shutdownHook);
  S().hooked = false;
}

void RunPending() {
  std::vector<std::function<void()>> due;
  due.swap(S().pending);
  for (auto& f : due) f();
  if (S().pending.empty()) Unhook();
}

}  // namespace

Offerwall& Offerwall::Current() {
  if (!S().provider) S().provider = std::make_unique<DesktopOfferwall>();
  return *S().provider;
}

void Offerwall::Install(std::unique_ptr<Offerwall> provider) {
  S().pending.clear();
  S().provider = std::move(provider);
}

void Offerwall::NextFrame(std::function<void()> f) {
  S().pending.push_back(std::move(f));
  if (!S().hooked) {
    S().hook = Engine::AddFrameHook(FramePhase::Early, &RunPending);
    // A shutdown drops the hooks: answers still due then are dropped with them.
    S().shutdownHook = Engine::AddShutdownHook([] {
      S().pending.clear();
      S().hooked = false;
    });
    S().hooked = true;
  }
}

void DesktopOfferwall::Request(std::string_view, Answer answer) {
  NextFrame([answer = std::move(answer)] {
    Logger::Log(LogType::Warning, "Offerwall", std::string(kNotAvailable));
    if (answer) answer(false);
  });
}

void DesktopOfferwall::Show(std::string_view, Answer answer) {
  NextFrame([answer = std::move(answer)] {
    if (answer) answer(false);
  });
}

void ScriptedOfferwall::Request(std::string_view placement, Answer answer) {
  requests.emplace_back(placement);
  NextFrame([this, answer = std::move(answer)] {
    if (answer) answer(hasContent);
  });
}

void ScriptedOfferwall::Show(std::string_view placement, Answer answer) {
  shows.emplace_back(placement);
  NextFrame([answer = std::move(answer)] {
    if (!answer) return;
    answer(true);
    NextFrame([answer] { answer(false); });
  });
}

}  // namespace engine
