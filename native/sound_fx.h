#pragma once
// The effect-sound player: the folder the effect files are played from.

#include <string>
#include <string_view>

namespace gn {

class SoundFx {
 public:
  // Sets the effect folder ("/" appended when missing).
  static void Create(std::string_view baseFolder);
  static void Destroy();
  static const std::string& Folder();
};

}  // namespace gn
