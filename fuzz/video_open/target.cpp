// Arbitrary bytes as a downloaded movie file: opened by the engine's video
// player and played for a few frames. Whatever the file claims, the player
// opens it or fails, and a picture it shows stays within the bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "engine/render/texture.h"
#include "engine/video/video_player.h"

namespace {

const std::string& FilePath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("gn_fuzz_video_" + std::to_string(::getpid()) + ".webm")).string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  if (size > (1u << 20)) return 0;
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::FfmpegVideoPlayer player;
  if (player.OpenFile(FilePath(), true)) {
    for (int i = 0; i < 6; ++i) {
      player.Update(1.0 / 30.0);
      const engine::VideoFrame& frame = player.Frame();
      if (frame.width > static_cast<int>(engine::Texture::kMaxPictureSide) ||
          frame.height > static_cast<int>(engine::Texture::kMaxPictureSide))
        std::abort();
    }
  }
  return 0;
}
