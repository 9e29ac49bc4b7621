/*
 * Collects download paths and then fetches the ones missing on disk in a single coroutine. A run
 * asks for consent when the size calls for it, waits until the network is there, then loads the
 * list batch by batch and reports through the state and progress of AssetControl. Consent, signal,
 * task and list sit in one static State, so popup answers and a Stop from outside reach the
 * running coroutine. Paths must be registered before the loading begins, because the count is
 * taken once at that point.
 */
#include "data/asset/media_download.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "client/client.h"
#include "data/asset/asset_control.h"
#include "data/cdn/urls_control.h"
#include "data/cdn/www_file_waiting.h"
#include "data/locale_popup_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/string_extension.h"

namespace gn {

namespace {

struct State {
  // Absent means that nothing is registered, which the loader treats as finished work; the first
  // AddDownloadPath creates it and ClearDownloadPaths removes it.
  std::optional<std::vector<std::shared_ptr<WWWFile::DownloadPath>>> list;
  bool isConfirmedDownload = false;
  bool isResourceDownloadComplete = false;
  engine::TaskHandle task;
  MediaDownload::Signal taskSignal;
  MediaDownload::Hooks hooks;
};

State& S() {
  static State state;
  return state;
}

bool UrlChecker(const std::string& url) { return AssetControl::DownloadUrlChecker(url); }

// Only a path with a local file and a version is stored by its download; the
// others load from the network whenever they are shown, so fetching them here
// would only throw the bytes away (and again at every start).
bool IsKept(const WWWFile::DownloadPath& path) {
  return path.UnsafeAccess_FilePath().has_value() && path.UnsafeAccess_Version().has_value();
}

}  // namespace

void MediaDownload::SetHooks(Hooks hooks) { S().hooks = std::move(hooks); }

void MediaDownload::AddDownloadPath(std::shared_ptr<WWWFile::DownloadPath> path) {
  if (!path) return;
  State& s = S();
  if (!s.list) s.list.emplace();
  // An address that is a code is replaced here by the table's address and version, and that
  // version counts later in IsKept. A code without an existing entry stays as it is.
  if (std::optional<int64_t> code = URLsControl::ParseCode(path->UnsafeAccess_Url())) {
    URLsControl::DataPtr entry = URLsControl::Find(*code);
    if (entry && entry->IsExist()) path->UnsafeAccess_SetUrl(entry->Url(), entry->Version());
  }
  s.list->push_back(std::move(path));
}

void MediaDownload::ClearDownloadPaths() { S().list.reset(); }
bool MediaDownload::HasDownloadPathList() { return S().list.has_value(); }
size_t MediaDownload::DownloadPathCount() { return S().list ? S().list->size() : 0; }

// The pointers refer to objects held by the registered list and can dangle after
// ClearDownloadPaths, which a finished run calls too.
std::vector<const WWWFile::DownloadPath*> MediaDownload::GetDownloadList() {
  std::vector<const WWWFile::DownloadPath*> missing;
  if (!S().list) return missing;
  for (const auto& path : *S().list) {
    if (!IsKept(*path)) continue;
    const auto& file = path->UnsafeAccess_FilePath();
    if (!WWWFile::FileExists(*file, path->UnsafeAccess_Version())) missing.push_back(path.get());
  }
  return missing;
}

bool MediaDownload::IsConfirmedDownload() { return S().isConfirmedDownload; }
void MediaDownload::SetIsConfirmedDownload(bool value) { S().isConfirmedDownload = value; }
bool MediaDownload::IsResourceDownloadComplete() { return S().isResourceDownloadComplete; }
void MediaDownload::SetIsResourceDownloadComplete(bool value) { S().isResourceDownloadComplete = value; }

bool MediaDownload::NeedsConfirm(double bytes) {
  // The limit of 0.1 MiB is 104857.6 bytes: 104857 bytes start without a question, 104858 ask.
  return bytes > 0 && static_cast<float>(bytes / 1048576.0) > 0.1f;
}

void MediaDownload::OnDownloadConfirm() {
  State& s = S();
  s.isConfirmedDownload = false;
  if (!(AssetControl::DownloadedSize() > 0)) {
    s.isConfirmedDownload = true;
    return;
  }
  const auto answer = [](bool ok) {
    if (ok) {
      S().isConfirmedDownload = true;
    } else {
      // The flag stays false, so the waiting coroutine keeps polling until its signal is cancelled
      // or consent is set.
      AssetControl::SetState(AssetControl::STATE::RejectDownload);
    }
  };
  // Without a popup the question counts as refused.
  if (!s.hooks.confirm) {
    answer(false);
    return;
  }
  const float mebibytes = static_cast<float>(AssetControl::DownloadedSize() / 1048576.0);
  const std::string message = LocalePopupControl::GetString(DOWNLOAD_SIZE_POPUP, LocaleType::Message, 0);
  s.hooks.confirm(FormatDownloadSize(message, mebibytes), answer);
}

std::string MediaDownload::FormatDownloadSize(std::string_view message, double mebibytes) {
  char number[64];
  std::snprintf(number, sizeof number, "%.1f", mebibytes);
  std::string text;
  for (size_t at = 0; at < message.size();) {
    // With 2.5, the message "{0} of {0:N2}" becomes "2.5 of {0:N2}": at the second brace the three
    // characters are "{0:" and do not match. Near the end substr gives fewer than three, which
    // cannot match either.
    if (message.substr(at, 3) == "{0}") {
      text.append(number);
      at += 3;
    } else {
      text.push_back(message[at++]);
    }
  }
  return text;
}

// Gives each batch the point between 0 and 1 where its progress ends. For two and a half batches
// of paths the share is 1 / 2.5 = 0.4, so the ends are 0.4, 0.8 and 1: the last batch is not full
// and is set to 1 directly. For less than one batch the share is above 1 and is capped.
std::vector<float> MediaDownload::BatchRangeEnds(int32_t count) {
  std::vector<float> ends;
  if (count <= 0) return ends;
  const float share = static_cast<float>(BATCH_SIZE) / static_cast<float>(count);
  float progress = 0;
  for (int32_t i = 0; i < count; i += BATCH_SIZE) {
    progress = std::clamp(progress + share, 0.0f, 1.0f);
    ends.push_back(i + BATCH_SIZE > count ? 1.0f : progress);
  }
  return ends;
}

void MediaDownload::StartResourceDownload(Signal signal) {
  Stop();
  if (!signal) signal = Ext::Async::CancellableSignal::Create({}, "MediaDownload");
  S().taskSignal = signal;
  S().task = CoroutineTaskManager::AddTask(ResourceDownload(std::move(signal)));
}

void MediaDownload::Stop() {
  State& s = S();
  // Cancelled first, so that everyone sharing the signal learns of the stop even if the removed
  // coroutine never runs again to check it.
  Ext::Async::CancellableSignal::Cancel(s.taskSignal);
  if (s.task) CoroutineTaskManager::RemoveTask(s.task);
  s.task = {};
  s.taskSignal.reset();
}

bool MediaDownload::IsRunning() { return S().task && !S().task.isDone(); }

engine::Task MediaDownload::ResourceDownload(Signal signal) {
  State& s = S();
  if (NeedsConfirm(AssetControl::DownloadedSize())) {
    OnDownloadConfirm();
  } else {
    s.isConfirmedDownload = true;
  }
  while (!s.isConfirmedDownload) {
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
  if (AssetControl::DownloadedSize() > 0) {
    // At least one frame passes before the next check, also when the popup
    // answers at once (it could not be shown).
    while (s.hooks.isConnected && !s.hooks.isConnected()) {
      // Shared with the popup's callback, which may come after this coroutine has gone. With no
      // popup to show it starts as true, and the connection is simply checked again every frame.
      auto answered = std::make_shared<bool>(!s.hooks.networkPopup);
      if (s.hooks.networkPopup) s.hooks.networkPopup([answered] { *answered = true; });
      do {
        co_await engine::NextFrame{};
        if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
      } while (!*answered);
    }
  }
  co_await OnDownloadFromList(signal);
}

engine::Task MediaDownload::OnDownloadFromList(Signal signal) {
  State& s = S();
  AssetControl::ClearProgress();
  if (!s.list) {
    AssetControl::SetProgressRange(1);
  } else {
    const int32_t count = static_cast<int32_t>(s.list->size());
    AssetControl::SetState(AssetControl::STATE::Download);
    const std::vector<float> ends = BatchRangeEnds(count);
    for (int32_t batch = 0; batch < static_cast<int32_t>(ends.size()); ++batch) {
      const int32_t start = batch * BATCH_SIZE;
      AssetControl::SetProgressRange(ends[static_cast<size_t>(batch)]);
      co_await OnDownload(signal, start, std::min(start + BATCH_SIZE, count));
      // A failed batch cancels the signal; a closed loader drops the list.
      if (Ext::Async::CancellableSignal::IsCanceled(signal) || !s.list) co_return;
    }
    // Reached only after all batches went through; a failed or cancelled run returns earlier and
    // does not clear the list here.
    ClearDownloadPaths();
  }
  // Finish the gauge over 30 down to 15 frames. The range ends at 1 here
  // (the last batch's end, or the range set for an empty registration).
  const float progress = AssetControl::Progress();
  // A gauge at 0 gets 30 frames, at 0.5 it gets 22 (22.5 cut down), just below 1 it gets 15, and a
  // full one none.
  const int32_t n = progress < 1.0f ? static_cast<int32_t>(30.0f - 15.0f * progress) : 0;
  for (int32_t c = 0; c < n; ++c) {
    AssetControl::SetSubProgress(static_cast<float>(c) / static_cast<float>(n));
    co_await engine::NextFrame{};
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
  AssetControl::SetSubProgress(1);
  co_await engine::NextFrame{};
  if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  // Set before the state turns to Done, so that whoever reacts to Done finds the flag and the
  // installed version already in place.
  s.isResourceDownloadComplete = true;
  AssetControl::SetInstalledAssetVersion(Client::assetVersion());
  AssetControl::SetState(AssetControl::STATE::Done);
}

// Loads the paths from startIndex up to but not including endIndex, which must be larger, as the
// share of a path is 1 divided by their difference. It returns nothing: a failure is told to the
// caller by cancelling the signal.
engine::Task MediaDownload::OnDownload(Signal signal, int32_t startIndex, int32_t endIndex) {
  State& s = S();
  // On the heap because a late result may arrive after the coroutine frame is gone.
  auto failed = std::make_shared<bool>(false);
  WWWFileWaiting waiting;
  const WWWFile::OnResultCallback onResult = [failed](const WWWFile::ResultPtr& result) {
    if (result && result->data() && result->data()->IsSucceed) return;
    // The failed address and its error, so that a broken download says where.
    const WWWFile::Data* data = result ? result->data().get() : nullptr;
    if (data == nullptr) {
      Ext::DebugX::LogWarning("MEDIA_DOWNLOAD: a download ended without a result");
    } else {
      Ext::DebugX::LogWarning("MEDIA_DOWNLOAD: failed " + data->FilePath + " from " + (data->Locations && !data->Locations->empty() ? data->Locations->front().url : std::string("?")) + ": " +
                              data->Error.value_or(data->Except.value_or("no answer")));
    }
    *failed = true;
  };
  std::set<std::string> duplicates;
  const float rate = 1.0f / static_cast<float>(endIndex - startIndex);
  // Queueing a path earns a tenth of its share; the other nine tenths come with the loading.
  const float queuedRate = 0.1f * rate;
  float progress = 0;
  for (int32_t i = startIndex; i < endIndex; ++i) {
    // Checked on each round, because the list can be dropped while the coroutine waits for a
    // frame.
    if (!s.list || i >= static_cast<int32_t>(s.list->size())) co_return;
    const std::shared_ptr<WWWFile::DownloadPath> path = (*s.list)[static_cast<size_t>(i)];
    // Every white-space character goes, the Unicode ones (U+00A0, U+3000...)
    // too. An address that cannot be checked is passed over: one odd address
    // never stops the batch.
    std::string url;
    WWWFile::DownloadPath::STATUS status{};
    try {
      url = Ext::String::StringExtension::RemoveInPlaceCharArray(path->UnsafeAccess_Url());
      status = path->CheckStatus(url, UrlChecker, &duplicates);
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning(std::string("MEDIA_DOWNLOAD: skipped a path: ") + e.what());
      progress += rate;
      continue;
    }
    const bool notInstalled = status == WWWFile::DownloadPath::STATUS::NotInstalled;
    // Built-in and unkept paths count as finished with their full share and are not fetched.
    if (notInstalled && (path->UnsafeAccess_IsBuiltIn() || !IsKept(*path))) {
      progress += rate;
    } else if (notInstalled) {
      AssetControl::SetIsDownloading(true);
      while (AssetControl::IsRequireTryDownload()) {
        co_await engine::NextFrame{};
        if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
      }
      progress += queuedRate;
      const auto& version = path->UnsafeAccess_Version();
      WWWFile::LocationList locs{WWWFile::Location::CreateNet(url, false)};
      locs.front().isLastVersion = true;
      waiting.Add(URLsControl::LoadFrom_File_or_Location(WWWFile::TYPE::Bytes, *path->UnsafeAccess_FilePath(), version,
                                                         std::move(locs), DOWNLOAD_OPTIONS,
                                                         WWWFile::ORDER::Default, onResult));
    }
    // Lets the game draw a frame now and then during a long batch, and lets a stop take effect.
    if (i % PATHS_PER_FRAME == 0) {
      AssetControl::SetSubProgress(progress);
      co_await engine::NextFrame{};
      if (Ext::Async::CancellableSignal::IsCanceled(signal)) {
        waiting.Cancel();
        co_return;
      }
    }
  }
  AssetControl::SetSubProgress(progress);
  const float remainStart = progress;
  // With ten paths all queued, progress stands at 10 * 0.01 = 0.1 and 0.9 remains; when the loads
  // are half done it reads 0.1 + 0.45 = 0.55 of this batch.
  const float remain = 1.0f - progress;
  waiting.Start();
  while (!waiting.IsDone()) {
    progress = remainStart + remain * waiting.Progress();
    AssetControl::SetSubProgress(progress);
    co_await engine::NextFrame{};
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) {
      waiting.Cancel();
      co_return;
    }
    if (*failed) {
      // One failure gives up the whole batch, so the loads still open are stopped.
      waiting.Cancel();
      break;
    }
  }
  // Asked again after the loop, since the last result can fail and finish the wait at the same
  // moment.
  if (*failed) {
    Ext::Async::CancellableSignal::Cancel(signal);
    AssetControl::SetState(AssetControl::STATE::Except);
  }
}

}  // namespace gn
