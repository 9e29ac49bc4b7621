#pragma once
// How the table loading gets a table file's bytes: from its local copy when the
// copy's version side file (path + ".ver") holds the listed version, else from
// the network, saved with its side file. The loader polls a fetch once a frame.
// The CDN file loader serves it (FetchTableFile).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gn {

using TableBytes = std::shared_ptr<const std::vector<uint8_t>>;

class ITableFetch {
 public:
  virtual ~ITableFetch() = default;
  // Advances the fetch; called once a frame until it is done.
  virtual void Poll() = 0;
  virtual bool IsDone() const = 0;
  virtual bool IsSucceed() const = 0;
  virtual float Progress() const = 0;
  // The file's bytes once succeeded (none: loaded without bytes).
  virtual TableBytes Bytes() const = 0;
  virtual const std::string& Error() const = 0;
};

struct TableFetchRequest {
  std::string filePath;  // the local copy
  std::string version;   // the listed version text
  std::string url;       // the full address on the network
  int64_t size = 0;      // the file's length as the URL table gives it; 0 when unknown
};

// A table file of no known size keeps no more than this in memory (the
// largest tables are a few megabytes).
inline constexpr uint64_t kTableMaxBytes = uint64_t{16} << 20;

using TableFetcher = std::function<std::unique_ptr<ITableFetch>(const TableFetchRequest&)>;

namespace TableFiles {
// Whether the local copy exists and its side file holds exactly the version.
bool IsCurrent(const std::string& filePath, const std::string& version);
// Deletes the local copy and its side file.
void Remove(const std::string& filePath);
std::optional<std::vector<uint8_t>> ReadAll(const std::string& path);
// Writes through path + ".bak" so that a cut write never leaves half a file.
bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
}  // namespace TableFiles

// The fetch through the CDN file loader: type Bytes, the local copy with the
// version, one network location (not saved only without a version), options
// OPTION_AUTO_DELETE | OPTION_PROGRESS, order Default.
std::unique_ptr<ITableFetch> FetchTableFile(const TableFetchRequest& request);

}  // namespace gn
