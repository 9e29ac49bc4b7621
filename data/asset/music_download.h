#pragma once
// A song's files on demand (the song is not part of the bulk media download):
// its image, the full song and its three charts, fetched together when the
// song is about to be played. Also the warm-up of the memory cache with
// pictures. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/cdn/download_path.h"
#include "engine/tasks/task.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/cancellable_signal.h"

namespace gn {

class MusicDownload {
 public:
  using Signal = std::shared_ptr<Ext::Async::CancellableSignal>;
  using MusicPtr = std::shared_ptr<MusicControl::Data>;
  // Progress in 0..1, whether the download has ended and whether a file failed.
  using Callback = std::function<void(float progress, bool isDone, bool isFailed)>;
  static constexpr uint32_t DOWNLOAD_OPTIONS = 50;  // save only + auto delete + progress

  // Starts the download of the song's files and answers its signal. The
  // signal ends the download without a callback when it is cancelled, and
  // also as soon as the loader is no longer open. The callback may be absent.
  static Signal DownloadMusic(MusicPtr data, Callback callback);
  static engine::Task OnDownloadMusic(Signal signal, MusicPtr data, Callback callback);

  // Loads every path into the memory cache as a texture, then calls back once
  // (at once when there is none).
  static void PreloadTexture(const std::vector<const WWWFile::DownloadPath*>& paths, std::function<void()> callback);
  // The same over shared paths, which the load keeps until it calls back.
  static void PreloadTextureList(std::vector<std::shared_ptr<WWWFile::DownloadPath>> paths,
                                 std::function<void()> callback);

  // Appends the path when both the list and the path are there.
  static void AddPathSafe(std::vector<const WWWFile::DownloadPath*>* list, const WWWFile::DownloadPath* path);

  // The song's files in download order: image, song, easy, normal and hard
  // chart; the ones the song does not name are left out.
  static std::vector<const WWWFile::DownloadPath*> MusicPaths(MusicControl::Data& data);
};

}  // namespace gn
