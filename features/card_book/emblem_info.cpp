#include "features/card_book/emblem_info.h"

#include <algorithm>
#include <charconv>

#include "foundation/csv.h"
#include "foundation/debug_x.h"

#include "foundation/coroutine_task_manager.h"
#include "features/select_music/group_control.h"
#include "features/select_music/major_group_control.h"

#include <set>

namespace gn {
namespace {
struct EmblemState {
  bool loaded = false;
  std::vector<EmblemInfo> list;
};
EmblemState& S() {
  static EmblemState state;
  return state;
}

engine::Task Build(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  co_await engine::NextFrame{};
  if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  std::vector<EmblemInfo> list;
  for (const auto& group : GroupControl::List()) {
    const auto& row = *group.model;
    if (!row.emblemIndex || !group.EmblemImagePath) continue;
    EmblemInfo info(row.emblemBuiltInResId, row.code, *row.emblemIndex, group.EmblemImagePath->UnsafeAccess_Url());
    if (info.isValid()) list.push_back(std::move(info));
  }
  std::stable_sort(list.begin(), list.end(), [](const EmblemInfo& a, const EmblemInfo& b) { return a.index < b.index; });
  for (size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<int32_t>(i);
  co_await engine::NextFrame{};
  if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  S().list = std::move(list);
  S().loaded = true;
}
}  // namespace

EmblemInfo::EmblemInfo(std::string id_, int32_t code_, int32_t index_, std::string url)
    : id(std::move(id_)), code(code_), index(index_), emblemImageUrl(std::move(url)) {}

std::string EmblemInfo::PATH_INSTALL_FOLDER;
std::string EmblemInfo::PATH_INSTALL_CSV;

void EmblemInfo::SetInstallPaths(std::string folder, std::string csv) {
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
  return query == std::string::npos ? std::string() : emblemImageUrl.substr(query + 1);
}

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
    if (!row.emblemIndex) continue;
    const int16_t major = group.MajorGroupCode();
    if (major == 0) {
      const std::string url = group.EmblemImagePath ? group.EmblemImagePath->UnsafeAccess_Url() : std::string();
      out.emplace_back(row.emblemBuiltInResId, row.code, *row.emblemIndex, url);
      continue;
    }
    if (!majorsSeen.insert(major).second) continue;
    const MajorGroupControl::Data* majorGroup = MajorGroupControl::Find(major);
    const std::string url = majorGroup && majorGroup->EmblemImagePath
                                ? majorGroup->EmblemImagePath->UnsafeAccess_Url()
                                : std::string();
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
  if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

std::vector<EmblemInfo> EmblemInfo::ParseList(std::string_view text, std::vector<std::vector<std::string>>& header) {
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
    if (i < 3) {
      header.push_back(r);
      continue;
    }
    const auto code = r.size() == 4 ? WholeNumber<int32_t>(r[1]) : std::nullopt;
    const auto index = r.size() == 4 ? WholeNumber<int16_t>(r[2]) : std::nullopt;
    if (!code || !index) {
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
  S().loaded = false;
  CoroutineTaskManager::AddTask(Build(std::move(signal)));
}
bool EmblemInfo::IsLoaded() { return S().loaded; }
const std::vector<EmblemInfo>& EmblemInfo::OrderList() { return S().list; }

}  // namespace gn
