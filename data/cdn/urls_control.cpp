/*
 * Finds CDN files by code or by url and puts real urls in place of codes before a load goes on to
 * WWWFile. Open fills both maps from the keyed storage, which therefore has to hold its rows
 * first; lookups by code find nothing before Open or after Close. The loading methods pass through
 * ParseCode and Find, and a text that is not a code travels on unchanged. All of it works on one
 * shared state.
 */
#include "data/cdn/urls_control.h"

#include <cctype>
#include <charconv>
#include <set>
#include <string_view>

#include "data/storage/storage.h"

namespace gn {

namespace {

struct UrlsState {
  bool isOpened = false;
  bool isDone = false;
  std::optional<std::unordered_map<int64_t, URLsControl::DataPtr>> map;
  std::unordered_map<std::string, URLsControl::DataPtr> urlMap;
};

UrlsState& S() {
  static UrlsState state;
  return state;
}

}  // namespace

// The zero is written into the shared record itself, so whoever else holds that record sees it
// too. The record must not be null.
URLsControl::Data::Data(std::shared_ptr<URLs> record) : model(std::move(record)) {
  if (!model->isExist) model->size = 0;
}

void URLsControl::Open() {
  Close();
  UrlsState& s = S();
  s.isOpened = true;
  s.isDone = false;
  using Table = Storage<int64_t, URLs>;
  const auto rows = static_cast<size_t>(Table::Count());
  s.map.emplace();
  s.map->reserve(rows);
  s.urlMap = {};
  s.urlMap.reserve(rows);
  for (auto* node = Table::First(); node != nullptr; node = node->Next()) {
    if (!node->Value) continue;
    auto data = std::make_shared<Data>(node->Value);
    s.map->emplace(node->Key, data);
    s.urlMap.try_emplace(data->Url(), data);  // the first row of a url wins
  }
}

void URLsControl::Close() {
  UrlsState& s = S();
  s.isDone = false;
  if (!s.isOpened) return;
  s.isOpened = false;
  s.map.reset();
}

bool URLsControl::IsOpened() { return S().isOpened; }
bool URLsControl::IsDone() { return S().isDone; }

URLsControl::DataPtr URLsControl::Find(int64_t code) {
  UrlsState& s = S();
  if (!s.isOpened || !s.map) return nullptr;
  auto it = s.map->find(code);
  return it == s.map->end() ? nullptr : it->second;
}

std::optional<int64_t> URLsControl::ParseCode(const std::string& url) {
  std::string_view text = url;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // One sign; a '-' stays in front of the digits, so that the most negative
  // value reads too.
  size_t firstDigit = 0;
  // from_chars takes a minus but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  else if (!text.empty() && text.front() == '-')
    firstDigit = 1;
  // Demanding a digit here stops a second sign: +-5 has become -5 by now, which from_chars would
  // accept.
  if (text.size() <= firstDigit || !std::isdigit(static_cast<unsigned char>(text[firstDigit]))) return std::nullopt;
  int64_t code = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  // Text left over or a value out of range means it is no code: 4 2 stops at the space, and
  // 9223372036854775808 is one too large.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return code;
}

std::optional<std::string> URLsControl::FindUrl(const std::optional<std::string>& url) {
  if (!url) return url;
  std::optional<int64_t> code = ParseCode(*url);
  if (!code) return url;
  DataPtr data = Find(*code);
  // A row marked missing still gives its url here; Resolve is stricter and leaves such a code
  // alone.
  return data ? data->Url() : std::string();
}

int64_t URLsControl::GetFileSize(const std::vector<const WWWFile::DownloadPath*>& list) {
  int64_t total = 0;
  // Codes and urls are counted in one set, so a file listed as 1001 and again by the url of row
  // 1001 adds its size once.
  std::set<int64_t> counted;
  for (const WWWFile::DownloadPath* path : list) {
    const std::optional<std::string> url = WWWFile_DownloadPathExternalInterface::Url(path);
    if (!url) continue;
    if (std::optional<int64_t> code = ParseCode(*url)) {
      if (!counted.insert(*code).second) continue;
      if (DataPtr data = Find(*code)) total += data->Size();
    } else if (url->find("http") != std::string::npos) {
      auto it = S().urlMap.find(*url);
      if (it == S().urlMap.end()) continue;
      if (counted.insert(it->second->Code()).second) total += it->second->Size();
    }
  }
  return total;
}

// Enters a file under its url only, replacing an entry already there; Find does not see it, as the
// map by code is not touched.
void URLsControl::AddFile(const std::string& url, const std::string& version) {
  auto record = std::make_shared<URLs>();
  record->url = url;
  record->version = version;
  S().urlMap[url] = std::make_shared<Data>(std::move(record));
}

// Decides by the first location alone. When its url is the code of an existing row, the caller's
// version is overwritten and the whole list gives way to one location; otherwise nothing changes.
void URLsControl::Resolve(const std::optional<std::string>& filePath, std::optional<std::string>& version,
                          std::optional<WWWFile::LocationList>& locs) {
  if (!locs || locs->empty()) return;
  std::optional<int64_t> code = ParseCode(locs->front().url);
  if (!code) return;
  DataPtr data = Find(*code);
  if (!data || !data->IsExist()) return;
  version = data->Version();
  // CreateAuto may pick a url other than the table's; the size is then not attached.
  WWWFile::Location location = WWWFile::Location::CreateAuto(filePath.value_or(""), data->Url(), version);
  // The table's size lets the load refuse a body that arrived cut short.
  if (location.url == data->Url()) location.size = data->Size();
  locs = WWWFile::LocationList{location};
}

WWWFile::ResultPtr URLsControl::LoadFrom_Location(WWWFile::TYPE type, std::optional<WWWFile::LocationList>& locs,
                                                  uint32_t options, WWWFile::ORDER order,
                                                  WWWFile::OnResultCallback callback) {
  // An unknown code becomes an empty url. Only the url is replaced: the table's version and size
  // are not used on this path.
  if (locs && !locs->empty()) locs->front().url = FindUrl(locs->front().url).value_or("");
  return WWWFile::LoadFrom_Location(type, locs, options, order, std::move(callback));
}

WWWFile::ResultPtr URLsControl::LoadFrom_File_or_Location(WWWFile::TYPE type, const std::string& filePath,
                                                          std::optional<std::string> version,
                                                          std::optional<WWWFile::LocationList> locs, uint32_t options,
                                                          WWWFile::ORDER order, WWWFile::OnResultCallback callback) {
  // Version and locations are this call's own copies, so the caller's values stay as they were.
  Resolve(filePath, version, locs);
  return WWWFile::LoadFrom_File_or_Location(type, filePath, version, std::move(locs), options, order,
                                            std::move(callback));
}

WWWFile::ResultPtr URLsControl::LoadFrom_Ram_or_File_or_Location(
    WWWFile::TYPE type, const std::optional<std::string>& ramKey, const std::optional<std::string>& filePath,
    std::optional<std::string> version, std::optional<WWWFile::LocationList> locs, uint32_t options,
    WWWFile::ORDER order, WWWFile::OnResultCallback callback) {
  Resolve(filePath, version, locs);
  return WWWFile::LoadFrom_Ram_or_File_or_Location(type, ramKey, filePath, version, std::move(locs), options, order,
                                                   std::move(callback));
}

WWWFile::ResultPtr URLsControl::SetCdnTexture(const std::shared_ptr<ICdnTextureTarget>& target,
                                              WWWFile::DownloadPath* path, WWWFile::TexturePtr emptyTexture,
                                              WWWManaged::HandleResult handleResult, bool autoSize, bool autoEnabled,
                                              WWWManaged::OnPostProcess processing) {
  // The path itself is rewritten, so it keeps the url and version after this call, and a later
  // call finds no code to look up.
  if (path != nullptr) {
    if (std::optional<int64_t> code = ParseCode(path->UnsafeAccess_Url())) {
      DataPtr data = Find(*code);
      if (data && data->IsExist()) path->UnsafeAccess_SetUrl(data->Url(), data->Version());
    }
  }
  return WWWManaged::SetCdnTexture(target, path, std::move(emptyTexture), std::move(handleResult), autoSize,
                                   autoEnabled, std::move(processing));
}

}  // namespace gn
