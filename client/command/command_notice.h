#pragma once
// The notice a command shows when the server reports that the client's
// prices or event values no longer match (the card upgrade and intensify
// answers): a one-button notice of four locale texts, and when it closes,
// whatever was chosen, a soft restart of the game.
//
// The notice belongs to the UI framework, which installs the opener (a
// one-button notice popup with the locale texts of the codes); without an
// opener the restart follows at once. The restart is the shell's soft restart
// (SystemControl::Reset) unless another is installed.

#include <cstdint>
#include <functional>

namespace gn {

struct CommandNotice {
  int32_t icon = 0;  // locale codes
  int32_t title = 0;
  int32_t message = 0;
  int32_t okText = 0;
};

class CommandNotices {
 public:
  using Opener = std::function<void(const CommandNotice&, std::function<void()> onClosed)>;
  using Restart = std::function<void()>;

  // The price-check notice: icon 120501001, title 114004103, message
  // 100102030, OK 114004102.
  static constexpr CommandNotice kPriceCheck{120501001, 114004103, 100102030, 114004102};

  static void SetOpener(Opener opener);
  static void SetRestart(Restart restart);
  static void ShowThenRestart(const CommandNotice& notice);
};

}  // namespace gn
