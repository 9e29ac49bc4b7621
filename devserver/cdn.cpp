/*
 * Answers GET requests under the prefix with file bytes, and can cut or slow an answer on request.
 * The handler set up by Register notes each request, resolves the path, reads the whole file into
 * memory and then picks the plain, trickled or shortened way to send it. The asset list readers go
 * through the same Resolve, so they see the file a client would get. One mutex guards the
 * counters, the request order and the truncations, since handlers may run on several threads.
 */
#include "devserver/cdn.h"

#include <thread>

#include <chrono>

#include <httplib.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace gn::devserver {

namespace fs = std::filesystem;

namespace {

// Only plain relative paths: no absolute path, no backslash, no NUL, and no
// segment that is empty, "." or "..".
bool IsPlainRelativePath(const std::string& path) {
  // The loop below takes one segment per turn and runs while begin <= size, so a trailing slash is
  // refused too: for "image/" the second turn starts at 6, equal to the size, and finds an empty
  // segment.
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(begin, end - begin);
    if (segment.empty() || segment == "." || segment == "..") return false;
    begin = end + 1;
  }
  return true;
}

// An empty file gives an empty string, not none, so it is served with 200 rather than 404.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

namespace {

// The regular file `relative` names inside `folder`, which a symbolic link
// may not lead out of.
std::optional<std::string> ResolveIn(const std::string& folder, const std::string& relative) {
  // Without this, an unset folder would make the lookup relative to the process's working
  // directory.
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::weakly_canonical(root / relative, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  // Both paths have their links resolved by now, so a leading ".." means the file lies outside.
  // Comparing by path component keeps a sibling such as "content-old" from passing as "content",
  // which a string prefix test would allow.
  const auto rel = file.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return file.string();
}

}  // namespace

// A path that fails in the content folder for whatever reason, a link leading outside included, is
// still tried in the media folder.
std::optional<std::string> Cdn::Resolve(const std::string& relative) const {
  if (!IsPlainRelativePath(relative)) return std::nullopt;
  if (auto file = ResolveIn(folder_, relative)) return file;
  // The asset list is the content folder's own.
  if (relative == kAssetListFile) return std::nullopt;
  return ResolveIn(media_, relative);
}

// Replaces an earlier setting for the same path. The key must equal the request path after the
// prefix, so a file's ".ver" side file is not affected.
void Cdn::Truncate(const std::string& relative, size_t bytes, Cut cut) {
  std::lock_guard lock(mutex_);
  truncations_[relative] = Truncation{bytes, cut};
}

void Cdn::ClearTruncations() {
  std::lock_guard lock(mutex_);
  truncations_.clear();
}

int Cdn::RequestCount(const std::string& relative) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(relative);
  return it == requests_.end() ? 0 : it->second;
}

std::vector<std::string> Cdn::RequestOrder() const {
  std::lock_guard lock(mutex_);
  return requestOrder_;
}

void Cdn::Register(httplib::Server& server) {
  server.Get(std::string(kPathPrefix) + "(.*)", [this](const httplib::Request& req, httplib::Response& res) {
    // The library has already percent-decoded the path, so "..%2Fx" arrives here as "../x" and
    // meets the segment check.
    const std::string relative = req.matches[1];
    std::optional<Truncation> truncation;
    {
      // Counted before the path is resolved, so refused requests show up too. The truncation is
      // copied out so that the lock is not held while the file is read and sent.
      std::lock_guard lock(mutex_);
      ++requests_[relative];
      requestOrder_.push_back(relative);
      if (!log_.empty()) std::ofstream(log_, std::ios::app) << relative << '\n';
      if (auto it = truncations_.find(relative); it != truncations_.end()) truncation = it->second;
    }
    std::optional<std::string> path = Resolve(relative);
    std::optional<std::string> body = path ? ReadFile(*path) : std::nullopt;
    if (!body) {
      res.status = 404;
      return;
    }
    if (!truncation) {
      res.set_content(*body, "application/octet-stream");
      return;
    }
    // The providers run after this handler has returned, so each holds a share of the bytes.
    auto data = std::make_shared<std::string>(std::move(*body));
    if (truncation->cut == Cut::Trickle) {
      // At least one byte a call, or a rate of 0 would never advance. Ten bytes at rate 4 go out
      // as 4, 4 and 2, with a second's pause before the second and third.
      const size_t rate = std::max<size_t>(truncation->bytes, 1);
      res.set_content_provider(data->size(), "application/octet-stream",
                               [data, rate](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
                                 return sink.is_writable() && sink.write(data->data() + offset, std::min(length, rate));
                               });
      return;
    }
    // A limit beyond the file's size sends the whole file.
    const size_t limit = std::min(truncation->bytes, data->size());
    if (truncation->cut == Cut::CloseEarly) {
      // The whole length is announced; returning false after the first bytes
      // drops the connection.
      res.set_content_provider(data->size(), "application/octet-stream",
                               [data, limit](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= limit) return false;
                                 sink.write(data->data() + offset, std::min(length, limit - offset));
                                 return true;
                               });
    } else {
      // No length is announced, so the client sees a complete answer that is merely short; one
      // call writes the bytes and ends it.
      res.set_chunked_content_provider("application/octet-stream",
                                       [data, limit](size_t offset, httplib::DataSink& sink) {
                                         if (offset < limit) sink.write(data->data() + offset, limit - offset);
                                         sink.done();
                                         return true;
                                       });
    }
  });
}

std::optional<std::string> Cdn::AssetListJson() const {
  std::optional<std::string> path = Resolve(kAssetListFile);
  return path ? ReadFile(*path) : std::nullopt;
}

// The file is read anew on each call, so an edited list counts at once. A version that is not a
// 32-bit integer, such as "3" or 3.5, gives none.
std::optional<int32_t> Cdn::AssetListVersion() const {
  std::optional<std::string> text = AssetListJson();
  if (!text) return std::nullopt;
  rapidjson::Document doc;
  doc.Parse(text->c_str(), text->size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  auto version = doc.FindMember("version");
  if (version == doc.MemberEnd() || !version->value.IsInt()) return std::nullopt;
  return version->value.GetInt();
}

}  // namespace gn::devserver
