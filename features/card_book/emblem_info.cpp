/*
 * Keeps one shared, ordered emblem list that two frame tasks fill. `Build` reads the list file,
 * parses it, sorts and renumbers the emblems, loads their pictures and only then marks the list
 * loaded. `Renew` takes emblems from its caller, rewrites the file when the version differs,
 * replaces the list and loads the pictures. Both work on the state behind `S()`, where the header
 * records stored by a build are the ones a renewal writes back. Each task yields between steps and
 * checks its signal after every wait, so a cancellation takes effect at those points.
 */
#include "features/card_book/emblem_info.h"

#include <algorithm>
#include <charconv>

#include <filesystem>

#include "app/ui/loading_indicator.h"
#include "data/cdn/urls_control.h"
#include "data/cdn/www_file.h"
#include "engine/device/folders.h"
#include "foundation/csv.h"
#include "foundation/debug_x.h"
#include "foundation/io/storage.h"

#include "foundation/coroutine_task_manager.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"

#include <set>

namespace gn {
namespace {
using Storage = Ext::IO::Storage;

struct EmblemState {
  bool loaded = false;
  std::vector<std::vector<std::string>> csvHeader;
  std::vector<EmblemInfo> list;
};
EmblemState& S() {
  static EmblemState state;
  return state;
}

bool Canceled(const std::shared_ptr<Ext::Async::CancellableSignal>& signal) {
  return Ext::Async::CancellableSignal::IsCanceled(signal);
}

// The package's copy of a file kept under the persistent data folder.
std::string BuiltInCopy(const std::string& path) {
  const std::string& data = engine::Folders::DataPath();
  // The path below the data folder is kept: with data folder "/d", "/d/image/loading.csv" becomes
  // the built-in path plus "/image/loading.csv". For a path elsewhere only the file name is looked
  // up, directly under the built-in path.
  if (!data.empty() && path.rfind(data, 0) == 0) return engine::Folders::BuiltInPath() + path.substr(data.size());
  return engine::Folders::BuiltInPath() + "/" + std::filesystem::path(path).filename().string();
}

// The device's list file when it exists there (a failed read gives no
// bytes: a device file is never replaced by the package's copy), else the
// package's copy.
std::optional<std::string> ReadListFile() {
  const std::string& path = EmblemInfo::PATH_INSTALL_CSV;
  const std::string source = Storage::Exists(path) ? path : BuiltInCopy(path);
  std::optional<std::string> text;
  // The callback fills `text` by reference and the result is used on the next line, so the read
  // has to finish before this call returns.
  Storage::ReadAllBytes(
      source,
      [&](int32_t code, std::optional<Storage::Bytes> bytes) {
        if (code == Storage::OK && bytes) text = std::string(bytes->begin(), bytes->end());
      },
      true);
  if (!text) Ext::DebugX::LogWarning("emblem list: " + source + " could not be read");
  return text;
}

void MakeListFolder() {
  // With an error code `create_directories` reports a failure without throwing; a folder that
  // could not be made shows up later, when the list file is written.
  std::error_code ignored;
  const auto folder = std::filesystem::path(EmblemInfo::PATH_INSTALL_CSV).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
}

// Loads every emblem's picture through the loading indicator's emblem row.
// The paths are held here, as the list may be replaced while they load; the
// indicator's row runs to its end (a cancellation is seen once it has).
engine::Task LoadPictures() {
  std::vector<std::shared_ptr<WWWFile::DownloadPath>> held;
  std::vector<const WWWFile::DownloadPath*> paths;
  held.reserve(S().list.size());
  paths.reserve(S().list.size());
  for (const EmblemInfo& emblem : S().list) {
    // `DownloadPath()` caches the path in the list's own element, so later readers of the list get
    // the same object that is loaded here. An invalid emblem adds a null entry to both vectors.
    held.push_back(emblem.DownloadPath());
    paths.push_back(held.back().get());
  }
  co_await LoadingIndicator::OnLoadEmblems(nullptr, std::move(paths));
}

engine::Task Build(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  if (Canceled(signal)) co_return;
  MakeListFolder();
  const std::optional<std::string> text = ReadListFile();
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  // When nothing could be read, the list becomes empty but the header records of an earlier read
  // stay; `ParseList` would have cleared them.
  std::vector<EmblemInfo> read = text ? EmblemInfo::ParseList(*text, S().csvHeader) : std::vector<EmblemInfo>{};
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  std::vector<EmblemInfo>& list = S().list;
  list.clear();
  list.reserve(read.size());
  for (EmblemInfo& emblem : read) list.push_back(std::move(emblem));
  // The stable sort keeps file order among equal indexes. File indexes 5, 2, 9 are put in the
  // order 2, 5, 9 and then renumbered 0, 1, 2, so an emblem's index equals its place in the list.
  std::stable_sort(list.begin(), list.end(), [](const EmblemInfo& a, const EmblemInfo& b) { return a.index < b.index; });
  for (size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<int32_t>(i);
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  co_await LoadPictures();
  if (Canceled(signal)) co_return;
  // Reached with an empty list too, so a waiting caller is released even if no emblem was read. A
  // cancellation leaves the flag false.
  S().loaded = true;
}

engine::Task Renew(std::shared_ptr<Ext::Async::CancellableSignal> signal, std::string csvVer,
                   std::vector<EmblemInfo> emblems, std::function<void()> callback) {
  if (Canceled(signal)) co_return;
  // Sorted before writing, as `FormatList` writes positions and not the given indexes: emblems
  // with indexes 3 and 1 are written as 1 and 0.
  std::stable_sort(emblems.begin(), emblems.end(),
                   [](const EmblemInfo& a, const EmblemInfo& b) { return a.index < b.index; });
  const std::string& path = EmblemInfo::PATH_INSTALL_CSV;
  if (path.empty()) co_return;  // the screen framework has not placed the list
  if (!WWWFile::FileExists(path, csvVer, std::nullopt)) {
    MakeListFolder();
    bool written = false;
    Storage::Delete(path, nullptr, true);
    // A url without an entry in the url table is written as it stands.
    const std::string text = EmblemInfo::FormatList(S().csvHeader, emblems, [](const std::string& url) {
      return URLsControl::FindUrl(url).value_or(url);
    });
    Storage::WriteAllBytes(path, Storage::Bytes(text.begin(), text.end()),
                           [&](int32_t code) { written = code == Storage::OK; }, true);
    // `written` starts false, so a write that never reports success counts as failed. Returning
    // here leaves the list in memory and the version file unwritten.
    if (!written) {
      Ext::DebugX::LogWarning("emblem list: " + path + " could not be written");
      co_return;
    }
    co_await engine::NextFrame{};
    if (Canceled(signal)) co_return;
    // A version left unwritten only makes the next opening write the list again.
    Storage::WriteAllText(WWWFile::MakeVersionPath(path), csvVer, nullptr, true);
  }
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  // The emblems keep the indexes they were given; the dense numbers 0, 1, 2 appear once a build
  // reads the file back.
  S().list = std::move(emblems);
  co_await engine::NextFrame{};
  if (Canceled(signal)) co_return;
  co_await LoadPictures();
  if (Canceled(signal)) co_return;
  if (callback) callback();
}
}  // namespace

EmblemInfo::EmblemInfo(std::string id_, int32_t code_, int32_t index_, std::string url)
    : id(std::move(id_)), code(code_), index(index_), emblemImageUrl(std::move(url)) {}

std::string EmblemInfo::PATH_INSTALL_FOLDER;
std::string EmblemInfo::PATH_INSTALL_CSV;

void EmblemInfo::SetInstallPaths(std::string folder, std::string csv) {
  // `imagePath` appends the code straight to the folder, so the slash must be there. An empty
  // folder stays empty and does not turn into the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  PATH_INSTALL_FOLDER = std::move(folder);
  PATH_INSTALL_CSV = std::move(csv);
}

std::string EmblemInfo::imagePath() const {
  if (!isValid()) return {};
  return PATH_INSTALL_FOLDER + std::to_string(code) + ".i.bytes";
}

std::string EmblemInfo::imageVersionPath() const {
  const std::string path = imagePath();
  return path.empty() ? path : path + ".ver";
}

std::string EmblemInfo::Version() const {
  const size_t query = emblemImageUrl.find('?');
  // Only the first "?" separates: "e.png?12?x" gives "12?x".
  return query == std::string::npos ? std::string() : emblemImageUrl.substr(query + 1);
}

// The reference is to a member, so it lasts no longer than the emblem. Once made, the path is not
// rebuilt when the url or code changes, and copies of the emblem carry the same shared path.
const std::shared_ptr<WWWFile::DownloadPath>& EmblemInfo::DownloadPath() const {
  if (downloadPath_ || !isValid()) return downloadPath_;
  // The group catalogue's emblem path of the same url serves both.
  for (const auto& group : GroupControl::List())
    if (group.EmblemImagePath && group.EmblemImagePath->UnsafeAccess_Url() == emblemImageUrl)
      return downloadPath_ = group.EmblemImagePath;
  downloadPath_ = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, emblemImageUrl, imagePath(),
                                                          Version(), true);
  return downloadPath_;
}

std::vector<EmblemInfo> EmblemInfo::FromGroupTable() {
  std::vector<EmblemInfo> out;
  std::set<int16_t> majorsSeen;
  for (const auto& group : GroupControl::List()) {
    const auto& row = *group.model;
    // Checked before the major group, so a group without an index cannot use up its major group's
    // single entry.
    if (!row.emblemIndex) continue;
    const int16_t major = group.MajorGroupCode();
    if (major == 0) {
      const std::string url = group.EmblemImagePath ? group.EmblemImagePath->UnsafeAccess_Url() : std::string();
      out.emplace_back(row.emblemBuiltInResId, row.code, *row.emblemIndex, url);
      continue;
    }
    // `insert` reports false for a major code already seen, which passes over the later groups of
    // that major.
    if (!majorsSeen.insert(major).second) continue;
    const MajorGroupControl::Data* majorGroup = MajorGroupControl::Find(major);
    const std::string url = majorGroup && majorGroup->EmblemImagePath
                                ? majorGroup->EmblemImagePath->UnsafeAccess_Url()
                                : std::string();
    // The id and index come from the group, the picture from the major group. Group codes are
    // 16-bit, so 100000 + major cannot equal one of them: major 7 gives 100007. Without a major
    // picture the url is empty and the emblem is not valid.
    out.emplace_back(row.emblemBuiltInResId, 100000 + major, *row.emblemIndex, url);
  }
  return out;
}

namespace {
template <class T>
std::optional<T> WholeNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The number must use up the whole text: "12x" stops early, "" has no digits and "70000"
  // overflows a 16-bit type, so each gives nothing.
  if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

std::vector<EmblemInfo> EmblemInfo::ParseList(std::string_view text, std::vector<std::vector<std::string>>& header) {
  // Cleared before reading, so unreadable text also leaves the caller without header records.
  header.clear();
  std::vector<EmblemInfo> out;
  std::string error;
  const auto records = Csv::Read(text, &error);
  if (!records) {
    Ext::DebugX::LogWarning("emblem list unreadable: " + error);
    return out;
  }
  for (size_t i = 0; i < records->size(); ++i) {
    const auto& r = (*records)[i];
    // The first three records are taken as headers whatever their field count.
    if (i < 3) {
      header.push_back(r);
      continue;
    }
    const auto code = r.size() == 4 ? WholeNumber<int32_t>(r[1]) : std::nullopt;
    const auto index = r.size() == 4 ? WholeNumber<int16_t>(r[2]) : std::nullopt;
    if (!code || !index) {
      // The number counts records, headers included: the first emblem record is reported as 4.
      Ext::DebugX::LogWarning("emblem list: line " + std::to_string(i + 1) + " left out");
      continue;
    }
    EmblemInfo info(r[0], *code, *index, r[3]);
    if (info.isValid()) out.push_back(std::move(info));
  }
  return out;
}

std::string EmblemInfo::FormatList(const std::vector<std::vector<std::string>>& header,
                                   const std::vector<EmblemInfo>& emblems,
                                   const std::function<std::string(const std::string&)>& resolveUrl) {
  std::string out;
  // Exactly three records are written even when fewer headers are known, since `ParseList` takes
  // the first three as headers and would otherwise swallow emblems.
  for (size_t i = 0; i < 3; ++i) Csv::WriteRecord(i < header.size() ? header[i] : Csv::Record{""}, out);
  for (size_t i = 0; i < emblems.size(); ++i) {
    const EmblemInfo& e = emblems[i];
    Csv::WriteRecord({e.id, std::to_string(e.code), std::to_string(i),
                      resolveUrl ? resolveUrl(e.emblemImageUrl) : e.emblemImageUrl},
                     out);
  }
  return out;
}

void EmblemInfo::BuildEmblemsRuntime(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  // Cleared at once and not inside the task, so `IsLoaded` cannot answer for an earlier build
  // while the new one waits for its frame.
  S().loaded = false;
  CoroutineTaskManager::AddTask(Build(std::move(signal)));
}
void EmblemInfo::UpdateNewEmblems(std::shared_ptr<Ext::Async::CancellableSignal> signal, std::string csvVer,
                                  std::vector<EmblemInfo> newEmblems, std::function<void()> callback) {
  CoroutineTaskManager::AddTask(Renew(std::move(signal), std::move(csvVer), std::move(newEmblems), std::move(callback)));
}
const std::vector<std::vector<std::string>>& EmblemInfo::CsvHeader() { return S().csvHeader; }
bool EmblemInfo::IsLoaded() { return S().loaded; }
// A reference to the live list: a build or renewal changes its contents, so pointers to its
// elements must not be kept across frames.
const std::vector<EmblemInfo>& EmblemInfo::OrderList() { return S().list; }

}  // namespace gn
