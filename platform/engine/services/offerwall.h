#pragma once
// The offerwall service of the device: a wall of offers from partners, shown
// over the game for a placement. The game asks whether the device has one at
// all (its offerwall buttons show only then), asks for a placement's content
// and shows it. Answers always come on a later frame, never inside the call.
//
// Providers:
// - DesktopOfferwall: the desktop has no offerwall. It reports none, and an
//   opening (a request for content) is answered on a later frame with no
//   content and one warning "not available on this platform" in the log.
// - ScriptedOfferwall: stands in for a device's service in tests and
//   scripted runs: available, content there (or not), shown and dismissed.
// - RecordingOfferwall: records the calls and keeps their answers for a unit
//   test to deliver at the moment it chooses.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Offerwall {
 public:
  using Answer = std::function<void(bool)>;
  virtual ~Offerwall() = default;

  // Whether the device has an offerwall.
  virtual bool IsAvailable() const = 0;
  // Asks for the placement's content: `answer` hears whether it is there.
  virtual void Request(std::string_view placement, Answer answer) = 0;
  // Shows the content: `answer` hears true once it is shown, then false when
  // it is dismissed; only false when it cannot be shown.
  virtual void Show(std::string_view placement, Answer answer) = 0;

  // The installed provider; the desktop one until another is installed.
  static Offerwall& Current();
  // Installs a provider (null: back to the desktop one). Answers the former
  // provider still had due on a later frame are dropped with it.
  static void Install(std::unique_ptr<Offerwall> provider);

 protected:
  // Runs `f` on the next frame (dropped when the provider is replaced).
  static void NextFrame(std::function<void()> f);
};

class DesktopOfferwall : public Offerwall {
 public:
  static constexpr std::string_view kNotAvailable = "not available on this platform";
  bool IsAvailable() const override { return false; }
  void Request(std::string_view placement, Answer answer) override;
  void Show(std::string_view placement, Answer answer) override;
};

class ScriptedOfferwall : public Offerwall {
 public:
  // What the next requests answer.
  bool hasContent = true;
  // What the game asked, placement by placement.
  std::vector<std::string> requests;
  std::vector<std::string> shows;

  bool IsAvailable() const override { return true; }
  void Request(std::string_view placement, Answer answer) override;
  // Shown on the next frame, dismissed on the one after.
  void Show(std::string_view placement, Answer answer) override;
};

class RecordingOfferwall : public Offerwall {
 public:
  bool available = true;
  // "request <placement>", "show <placement>".
  std::vector<std::string> calls;
  // The answers of the calls, in call order, for the test to run.
  std::vector<Answer> answers;

  bool IsAvailable() const override { return available; }
  void Request(std::string_view placement, Answer answer) override {
    calls.push_back("request " + std::string(placement));
    answers.push_back(std::move(answer));
  }
  void Show(std::string_view placement, Answer answer) override {
    calls.push_back("show " + std::string(placement));
    answers.push_back(std::move(answer));
  }
};

}  // namespace engine
