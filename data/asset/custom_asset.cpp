/*
 * Runs text downloads, file writes, version checks and updates as coroutine tasks. The plain
 * methods queue the matching On... task, and the larger tasks await the smaller ones, reading
 * their results from a shared Outcome that a callback fills in. An update goes through data
 * download, version download if none was given, data write and version write, in that order.
 * Cancellation is silent: a task that finds its signal cancelled ends without calling back, so a
 * caller cannot count on an answer. Failures do call back, with Except and a text.
 */
#include "data/asset/custom_asset.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

namespace {

using Signal = CustomAssetControl::Signal;
using Text = CustomAssetControl::Text;

// A null signal is allowed and means the operation cannot be cancelled.
bool Canceled(const Signal& signal) { return Ext::Async::CancellableSignal::IsCanceled(signal); }

// Builds the one-line error text, for example "WRITE_BACK_FAILED:FILE:a.txt, BACK:a.txt.bak,
// EXCEPT:cannot write".
std::string Message(const char* head, const std::string& file, const std::string& second, const char* secondName,
                    const std::string& error) {
  return std::string(head) + ":FILE:" + file + ", " + secondName + ":" + second + ", EXCEPT:" + error;
}

// The outcome of a sub-task, kept where the outer task can read it.
struct Outcome {
  // False together with no text is the untouched state: the sub-task ended without calling back.
  // OnUpdate relies on telling this apart from a failure, which brings a text.
  bool ok = false;
  Text text;
};

}  // namespace

void CustomAssetControl::Download(Signal signal, std::string url, DownloadCallback callback) {
  CoroutineTaskManager::AddTask(OnDownload(std::move(signal), std::move(url), std::move(callback)));
}

void CustomAssetControl::Write(Signal signal, std::string filePath, std::string rawText, WriteCallback callback) {
  CoroutineTaskManager::AddTask(OnWrite(std::move(signal), std::move(filePath), std::move(rawText), std::move(callback)));
}

void CustomAssetControl::CheckVersion(Signal signal, std::string verUrl, std::string verFilePath,
                                      std::string dataFilePath, CheckVersionCallback callback) {
  CoroutineTaskManager::AddTask(OnCheckVersion(std::move(signal), std::move(verUrl), std::move(verFilePath),
                                               std::move(dataFilePath), std::move(callback)));
}

void CustomAssetControl::Update(Signal signal, std::string verUrl, std::string verFilePath, std::string dataUrl,
                                std::string dataFilePath, Text newVersion, UpdateCallback callback) {
  CoroutineTaskManager::AddTask(OnUpdate(std::move(signal), std::move(verUrl), std::move(verFilePath),
                                         std::move(dataUrl), std::move(dataFilePath), std::move(newVersion),
                                         std::move(callback)));
}

// The parameters are taken by value because the coroutine outlives the call that made it;
// references could dangle after the first wait.
engine::Task CustomAssetControl::OnDownload(Signal signal, std::string url, DownloadCallback callback) {
  if (Canceled(signal)) co_return;
  // Held by the frame: a task disposed while waiting releases the request.
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->Send();
  co_await request.get();
  // The signal is not looked at again after the wait, so a download cancelled meanwhile still
  // calls back. OnCheckVersion and OnUpdate therefore test the signal themselves after awaiting
  // it.
  const bool failed = request->isNetworkError() || request->isHttpError();
  if (callback) {
    if (failed) {
      callback(DOWNLOAD_RESULT::Except, "URL:" + url + ", ERROR:" + request->error());
    } else {
      callback(DOWNLOAD_RESULT::Ok, request->text());
    }
  }
  request.reset();
}

// A missing file leaves `rawText` as it was, while a file that cannot be read replaces it with a
// description. The content is valid only when the result is true.
bool CustomAssetControl::TryReadFile(const std::string& filePath, std::string& rawText) {
  std::error_code ec;
  if (!std::filesystem::exists(filePath, ec)) return false;
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    rawText = "cannot open " + filePath;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Only a real read error sets badbit here. An empty file sets failbit on `text` instead, so it
  // counts as read, with an empty text.
  if (in.bad()) {
    rawText = "cannot read " + filePath;
    return false;
  }
  rawText = text.str();
  return true;
}

engine::Task CustomAssetControl::OnWrite(Signal signal, std::string filePath, std::string rawText,
                                         WriteCallback callback) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& message) {
    if (callback) callback(WRITE_RESULT::Except, message);
  };
  if (Canceled(signal)) co_return;
  std::error_code ec;
  const fs::path folder = fs::path(filePath).parent_path();
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      fail(Message("CREATE_DIRECTORY_FAILED", filePath, folder.string(), "DIRECTORY", ec.message()));
      co_return;
    }
    co_await engine::NextFrame{};
    if (Canceled(signal)) co_return;
  }
  const std::string bak = filePath + ".bak";
  if (fs::exists(bak, ec)) {
    // A backup left by an earlier broken write is of no use and makes way for the new one.
    fs::remove(bak, ec);
    if (ec) {
      fail(Message("REMOVE_BACK_FAILED", filePath, bak, "BACK", ec.message()));
      co_return;
    }
    co_await engine::NextFrame{};
    if (Canceled(signal)) co_return;
  }
  {
    std::ofstream out(bak, std::ios::binary | std::ios::trunc);
    out << rawText;
    // Closed before the check, since buffered text may reach the disk only now and a full disk
    // would show up here.
    out.close();
    if (!out) {
      fail(Message("WRITE_BACK_FAILED", filePath, bak, "BACK", "cannot write"));
      co_return;
    }
  }
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  // The old file is removed only after the backup is written completely, so a failure up to here
  // leaves the old text in place.
  if (fs::exists(filePath, ec)) {
    fs::remove(filePath, ec);
    if (ec) {
      fail(Message("REMOVE_OLD_FILE_FAILED", filePath, bak, "BACK", ec.message()));
      co_return;
    }
    co_await engine::NextFrame{};
    if (Canceled(signal)) co_return;
  }
  fs::rename(bak, filePath, ec);
  if (ec) {
    fail(Message("MOVE_BACK_TO_FILE_FAILED", filePath, bak, "BACK", ec.message()));
    co_return;
  }
  co_await engine::NextFrame{};
  // The file is already in place by now; cancelling in this last frame only suppresses the report.
  if (Canceled(signal)) co_return;
  if (callback) callback(WRITE_RESULT::Ok, std::nullopt);
}

// Saved needs both a local version text equal to the server's, byte for byte, and an existing data
// file. Anything else is New, except a failed download, which is Except. The server's text goes to
// the callback so that it can be passed on to Update as `newVersion`.
engine::Task CustomAssetControl::OnCheckVersion(Signal signal, std::string verUrl, std::string verFilePath,
                                                std::string dataFilePath, CheckVersionCallback callback) {
  if (Canceled(signal)) co_return;
  auto got = std::make_shared<Outcome>();
  // Named first: the callback must not be a temporary of the awaited call.
  DownloadCallback onDownload = [got](DOWNLOAD_RESULT r, const Text& t) {
    got->ok = r == DOWNLOAD_RESULT::Ok;
    got->text = t;
  };
  co_await OnDownload(signal, verUrl, onDownload);
  if (Canceled(signal)) co_return;
  if (!got->ok) {
    if (callback) callback(CHECK_VERSION_RESULT::Except, got->text);
    co_return;
  }
  std::string local;
  CHECK_VERSION_RESULT result = CHECK_VERSION_RESULT::New;
  // The read comes first: when it fails, `local` may hold an error description, and the short
  // circuit keeps that from being compared.
  if (TryReadFile(verFilePath, local) && got->text && local == *got->text) {
    std::error_code ec;
    result = std::filesystem::exists(dataFilePath, ec) ? CHECK_VERSION_RESULT::Saved : CHECK_VERSION_RESULT::New;
  }
  if (callback) callback(result, got->text);
}

engine::Task CustomAssetControl::OnUpdate(Signal signal, std::string verUrl, std::string verFilePath,
                                          std::string dataUrl, std::string dataFilePath, Text newVersion,
                                          UpdateCallback callback) {
  auto fail = [&](const Text& text) {
    if (callback) callback(UPDATE_RESULT::Except, text);
  };
  // Shared by both callbacks and all the sub-tasks below, so it is emptied before each further
  // one; otherwise an earlier success could pass for the result of a task that never called back.
  auto got = std::make_shared<Outcome>();
  const DownloadCallback onDownload = [got](DOWNLOAD_RESULT r, const Text& t) {
    got->ok = r == DOWNLOAD_RESULT::Ok;
    got->text = t;
  };
  const WriteCallback onWrite = [got](WRITE_RESULT r, const Text& t) {
    got->ok = r == WRITE_RESULT::Ok;
    got->text = t;
  };
  if (Canceled(signal)) co_return;
  co_await OnDownload(signal, dataUrl, onDownload);
  if (Canceled(signal)) co_return;
  if (!got->ok) co_return fail(got->text);
  // Copied out because the next sub-task overwrites `got`.
  const std::string data = got->text.value_or("");
  // A version handed in by the caller saves this second download.
  if (!newVersion) {
    *got = {};
    co_await OnDownload(signal, verUrl, onDownload);
    if (Canceled(signal)) co_return;
    if (!got->ok) co_return fail(got->text);
    newVersion = got->text.value_or("");
  }
  *got = {};
  co_await OnWrite(signal, dataFilePath, data, onWrite);
  // No success and no text means the write ended without reporting, so this task stays silent as
  // well.
  if (Canceled(signal) || (!got->ok && !got->text)) co_return;
  if (!got->ok) co_return fail(got->text);
  // The version file last: an update broken off before it is checked as new.
  *got = {};
  co_await OnWrite(signal, verFilePath, *newVersion, onWrite);
  if (Canceled(signal) || (!got->ok && !got->text)) co_return;
  if (!got->ok) co_return fail(got->text);
  if (callback) callback(UPDATE_RESULT::Ok, data);
}

}  // namespace gn
