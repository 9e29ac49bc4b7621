/*
 * Holds the one installed offerwall provider and a shared next-frame queue through which the
 * desktop and scripted providers deliver their answers.
 */
#include "engine/services/offerwall.h"

#include <utility>

#include "engine/log/logger.h"
#include "engine/services/next_frame_queue.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<Offerwall> provider;
  NextFrameQueue later;
};
State& S() {
  static State state;
  return state;
}

}  // namespace

Offerwall& Offerwall::Current() {
  if (!S().provider) S().provider = std::make_unique<DesktopOfferwall>();
  return *S().provider;
}

void Offerwall::Install(std::unique_ptr<Offerwall> provider) {
  // Cleared before the old provider is destroyed, because a queued answer may hold a pointer to
  // it, as ScriptedOfferwall::Request does.
  S().later.Clear();
  S().provider = std::move(provider);
}

void Offerwall::NextFrame(std::function<void()> f) { S().later.Post(std::move(f)); }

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
    // hasContent is read when the answer runs, so a change made after the request still counts.
    if (answer) answer(hasContent);
  });
}

void ScriptedOfferwall::Show(std::string_view placement, Answer answer) {
  shows.emplace_back(placement);
  NextFrame([answer = std::move(answer)] {
    if (!answer) return;
    answer(true);
    // Posted while the queue runs, so the dismissal comes one frame after the showing.
    NextFrame([answer] { answer(false); });
  });
}

}  // namespace engine
