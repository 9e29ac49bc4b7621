// The desktop executable: runs the game in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/logger.h"
#include "engine/time/clock.h"

int main(int argc, char** argv) {
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--manual-clock") {
      engine::Clock::UseManual(true);
    }
  }
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    engine::Clock::Advance(16667);
  }
  return 0;
}
