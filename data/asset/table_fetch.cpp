/*
 * Handles table files on disk and adapts one load of the CDN file loader to ITableFetch. The file
 * helpers report failure by their return value: reads go into one buffer of the file's size,
 * writes through a side file that is then renamed. The fetch starts its load in the constructor,
 * and its getters read the loader's shared result on every call, so progress and outcome show up
 * without any work in Poll.
 */
#include "data/asset/table_fetch.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/cdn/urls_control.h"
#include "data/cdn/www_file.h"
#include "foundation/io/huge_pages.h"

namespace gn {
namespace fs = std::filesystem;

namespace TableFiles {

bool IsCurrent(const std::string& filePath, const std::string& version) {
  return WWWFile::FileExists(filePath, version);
}

void Remove(const std::string& filePath) { WWWFile::RemoveFile(filePath); }

std::optional<std::vector<uint8_t>> ReadAll(const std::string& path) {
  // A folder opens as a stream too, and then reports a size near 2^63.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  // Opening at the end makes tellg give the file's size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  in.seekg(0);
  // One read of the whole file into a buffer of its size.
  std::vector<uint8_t> bytes;
  // Reserve allocates without touching the memory, so the huge-page advice comes before resize
  // writes its zeros to the pages.
  bytes.reserve(static_cast<size_t>(size));
  AdviseHugePages(bytes.data(), static_cast<size_t>(size));
  bytes.resize(static_cast<size_t>(size));
  // An empty file gives an empty vector, not nullopt; a read shorter than the measured size gives
  // nullopt.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const fs::path target(path);
  // An error here is not tested: without the folder the open below fails, and the stream test
  // reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string bak = path + ".bak";
  {
    std::ofstream out(bak, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test after it also catches a write that fails
    // only then, as on a full disk.
    out.close();
    if (!out) {
      fs::remove(bak, ec);
      return false;
    }
  }
  fs::rename(bak, target, ec);
  if (!ec) return true;
  fs::remove(bak, ec);  // the failure stands whatever the clean-up does
  return false;
}

}  // namespace TableFiles

namespace {

class CdnFetch final : public ITableFetch {
 public:
  explicit CdnFetch(const TableFetchRequest& request) {
    std::optional<std::string> version;
    // An empty version becomes nullopt, which also turns on the second argument of CreateNet.
    if (!request.version.empty()) version = request.version;
    WWWFile::Location location = WWWFile::Location::CreateNet(request.url, !version.has_value());
    location.size = request.size;
    location.maxBytes = kTableMaxBytes;
    WWWFile::LocationList locations{location};
    result_ = URLsControl::LoadFrom_File_or_Location(WWWFile::TYPE::Bytes, request.filePath, version,
                                                     std::move(locations),
                                                     WWWFile::OPTION_AUTO_DELETE | WWWFile::OPTION_PROGRESS,
                                                     WWWFile::ORDER::Default, nullptr);
  }
  void Poll() override {}
  // Without a result the fetch counts as done but not succeeded, so a caller that polls until done
  // ends in its failure path.
  bool IsDone() const override { return !data() || data()->IsDone; }
  bool IsSucceed() const override { return data() && data()->IsSucceed; }
  float Progress() const override { return data() ? data()->Progress : 1.0f; }
  TableBytes Bytes() const override { return data() ? data()->Bytes() : nullptr; }
  const std::string& Error() const override {
    // The exception text wins over the error text, and the fixed text serves when neither is set.
    error_ = !data() ? "no load" : data()->Except.value_or(data()->Error.value_or("load failed"));
    return error_;
  }

 private:
  const WWWFile::DataPtr& data() const {
    static const WWWFile::DataPtr none;
    return result_ ? result_->data() : none;
  }
  WWWFile::ResultPtr result_;
  mutable std::string error_;
};

}  // namespace

std::unique_ptr<ITableFetch> FetchTableFile(const TableFetchRequest& request) {
  return std::make_unique<CdnFetch>(request);
}

}  // namespace gn
