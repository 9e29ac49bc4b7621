/*
 * Fetches one song's files, or warms the memory cache with pictures, by adding loads to a
 * WWWFileWaiting group. The song download is a coroutine that polls its group once per frame and
 * reports progress as it goes. The preload has no task of its own: its group calls back at the
 * end.
 */
#include "data/asset/music_download.h"

#include <utility>

#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "data/cdn/www_file_waiting.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

using Ext::Async::CancellableSignal;

MusicDownload::Signal MusicDownload::DownloadMusic(MusicPtr data, Callback callback) {
  auto signal = CancellableSignal::Create([] { return !AssetControl::IsOpened(); }, "DownloadMusic");
  CoroutineTaskManager::AddTask(OnDownloadMusic(signal, std::move(data), std::move(callback)));
  return signal;
}

std::vector<const WWWFile::DownloadPath*> MusicDownload::MusicPaths(MusicControl::Data& data) {
  std::vector<const WWWFile::DownloadPath*> list;
  for (const auto* path : {&data.ImagePath(), &data.SoundDownloadPath(), &data.QsvDownloadPathEasy(),
                           &data.QsvDownloadPathNormal(), &data.QsvDownloadPathHard()}) {
    AddPathSafe(&list, path->get());
  }
  return list;
}

engine::Task MusicDownload::OnDownloadMusic(Signal signal, MusicPtr data, Callback callback) {
  // Shared, because onResult is copied into the loads and a copy may outlast this coroutine when
  // it returns early.
  auto failed = std::make_shared<bool>(false);
  WWWFileWaiting waiting;
  const WWWFile::OnResultCallback onResult = [failed](const WWWFile::ResultPtr& result) {
    if (!result || !result->data() || !result->data()->IsSucceed) *failed = true;
  };
  if (data) {
    for (const WWWFile::DownloadPath* path : MusicPaths(*data)) {
      waiting.Add(URLsControl::LoadFrom_File_or_Location(
          WWWFile::TYPE::Bytes, path->UnsafeAccess_FilePath().value_or(""), path->UnsafeAccess_Version(),
          path->UnsafeAccess_Locations(), DOWNLOAD_OPTIONS, WWWFile::ORDER::Default, onResult));
    }
  }
  waiting.Start();
  while (!waiting.IsDone()) {
    // Cancel is checked before failure: it returns with no final callback, even if a file has
    // failed too. A failure drops the remaining loads and breaks out to the callback below.
    if (CancellableSignal::IsCanceled(signal)) {
      waiting.Cancel();
      co_return;
    }
    if (*failed) {
      waiting.Cancel();
      break;
    }
    if (callback) callback(waiting.Progress(), false, false);
    if (!waiting.IsDone()) co_await engine::NextFrame{};
  }
  // The flag is read again here, since the last file to finish can be the one that failed, which
  // ends the loop before the check inside it.
  if (callback) callback(waiting.Progress(), true, *failed);
}

void MusicDownload::PreloadTexture(const std::vector<const WWWFile::DownloadPath*>& paths,
                                   std::function<void()> callback) {
  auto waiting = std::make_shared<WWWFileWaiting>();
  for (const WWWFile::DownloadPath* path : paths) {
    if (!path) continue;
    waiting->Add(URLsControl::LoadFrom_Ram_or_File_or_Location(
        WWWFile::TYPE::Texture, path->UnsafeAccess_Url(), path->UnsafeAccess_FilePath(),
        path->UnsafeAccess_Version(), path->UnsafeAccess_Locations(), 0, WWWFile::ORDER::Default, {}));
  }
  // Null paths were skipped above, so {nullptr} also counts 0 and calls back before this method
  // returns.
  if (waiting->Count() == 0) {
    if (callback) callback();
    return;
  }
  // The group keeps itself until it has called back; it calls a copy of this
  // callback, so dropping the stored one here is safe.
  waiting->SetCallback([waiting, callback = std::move(callback)](WWWFileWaiting& group) {
    const std::function<void()> done = callback;
    const std::shared_ptr<WWWFileWaiting> keep = waiting;
    // The stored callback holds the group that stores it. Clearing it breaks that cycle, and keep
    // holds the group until done has returned.
    group.SetCallback(nullptr);
    if (done) done();
  });
  waiting->Start();
}

void MusicDownload::PreloadTextureList(std::vector<std::shared_ptr<WWWFile::DownloadPath>> paths,
                                       std::function<void()> callback) {
  // PreloadTexture takes raw pointers, so held owns the paths and travels inside the callback to
  // keep them alive during the load.
  auto held = std::make_shared<std::vector<std::shared_ptr<WWWFile::DownloadPath>>>(std::move(paths));
  std::vector<const WWWFile::DownloadPath*> raw;
  for (const auto& path : *held) AddPathSafe(&raw, path.get());
  PreloadTexture(raw, [held, callback = std::move(callback)] {
    if (callback) callback();
  });
}

void MusicDownload::AddPathSafe(std::vector<const WWWFile::DownloadPath*>* list, const WWWFile::DownloadPath* path) {
  if (list && path) list->push_back(path);
}

}  // namespace gn
