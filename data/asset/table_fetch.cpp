#include "data/asset/table_fetch.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/net/web_request.h"

namespace gn {
namespace fs = std::filesystem;

namespace TableFiles {

bool IsCurrent(const std::string& filePath, const std::string& version) {
  std::error_code ec;
  if (!fs::is_regular_file(filePath, ec)) return false;
  std::ifstream in(filePath + ".ver", std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  return s.str() == version;
}

void Remove(const std::string& filePath) {
  std::error_code ec;
  fs::remove(filePath, ec);
  fs::remove(filePath + ".ver", ec);
}

std::optional<std::vector<uint8_t>> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string bak = path + ".bak";
  {
    std::ofstream out(bak, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(bak, ec);
      return false;
    }
  }
  fs::rename(bak, target, ec);
  if (ec) fs::remove(bak, ec);
  return !ec;
}

}  // namespace TableFiles

namespace {

bool IsAllowedAddress(const std::string& url) {
  if (url.starts_with("https://")) return true;
  for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
    if (url.starts_with(loopback)) return true;
  return false;
}

class FileOrNetFetch final : public ITableFetch {
 public:
  void Poll() override {
    if (done_) return;
    if (!started_) {
      started_ = true;
      Start();
      return;
    }
    if (!request_->isDone()) return;
    if (request_->isNetworkError() || request_->isHttpError()) {
      Finish(false, "download failed: " + request_->error() + " (" + std::to_string(request_->responseCode()) + ")");
      return;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>(request_->data());
    if (!TableFiles::WriteAll(request_.req.filePath, *bytes) ||
        !TableFiles::WriteAll(request_.req.filePath + ".ver",
                              std::vector<uint8_t>(request_.req.version.begin(), request_.req.version.end()))) {
      TableFiles::Remove(request_.req.filePath);
      Finish(false, "cannot save " + request_.req.filePath);
      return;
    }
    bytes_ = std::move(bytes);
    Finish(true, {});
  }
  bool IsDone() const override { return done_; }
  bool IsSucceed() const override { return succeed_; }
  float Progress() const override { return done_ ? 1.0f : request_ ? request_->downloadProgress() : 0.0f; }
  TableBytes Bytes() const override { return bytes_; }
  const std::string& Error() const override { return error_; }

 private:
  // The request and the web request that serves it.
  struct Pending {
    TableFetchRequest req;
    std::shared_ptr<engine::WebRequest> web;
    explicit operator bool() const { return web != nullptr; }
    engine::WebRequest* operator->() const { return web.get(); }
  };

  void Start() {
    const TableFetchRequest& req = request_.req;
    if (TableFiles::IsCurrent(req.filePath, req.version)) {
      auto bytes = TableFiles::ReadAll(req.filePath);
      if (bytes) {
        bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        Finish(true, {});
        return;
      }
    }
    TableFiles::Remove(req.filePath);
    if (!IsAllowedAddress(req.url)) {
      Finish(false, "refused address");
      return;
    }
    request_.web = engine::WebRequest::Get(req.url);
    request_.web->SetTimeout(60);
    request_.web->Send();
  }
  void Finish(bool succeed, std::string error) {
    done_ = true;
    succeed_ = succeed;
    error_ = std::move(error);
    if (request_.web) request_.web.reset();
  }

  Pending request_;
  bool started_ = false;
  bool done_ = false;
  bool succeed_ = false;
  std::string error_;
  TableBytes bytes_;

 public:
  explicit FileOrNetFetch(TableFetchRequest request) : request_{std::move(request), nullptr} {}
};

}  // namespace

std::unique_ptr<ITableFetch> FetchTableFile(const TableFetchRequest& request) {
  return std::make_unique<FileOrNetFetch>(request);
}

}  // namespace gn
