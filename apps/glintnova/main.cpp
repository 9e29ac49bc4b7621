// The desktop executable: runs the game in a window or headless.
#include <cstddef>
#include <cstdio>
#include <string>

#include "app/shell/game_registration.h"
#include "engine/device/application.h"
#include "engine/host/host.h"

int main(int argc, char** argv) {
  engine::HostOptions options;
  if (auto error = engine::ParseHostOptions(argc, argv, options)) {
    std::fprintf(stderr, "glintnova: %s\nusage: glintnova [options]\n%s", error->c_str(), engine::HostUsage().c_str());
    return 2;
  }
  if (!options.headless && !options.window) options.window = engine::DisplayAvailable();
  options.headless = !options.window;
  engine::Host::Start(options, &gn::BootGame);
  // A link given at start ("--link gn://...") reaches the game as the system
  // hands launch links over: a message to the link receiver.
  for (size_t i = 0; i + 1 < options.extra.size(); ++i)
    if (options.extra[i] == "--link") engine::Application::SendNativeMessage("URLSchemeReceiver", "Receive", options.extra[i + 1]);
  engine::Host::Run();
  // A scripted run tells by its exit status whether its script succeeded.
  const std::string failure = engine::Host::ScriptFailure();
  if (!failure.empty()) std::fprintf(stderr, "glintnova: script failed: %s\n", failure.c_str());
  engine::Host::Stop();
  return failure.empty() ? 0 : 1;
}
