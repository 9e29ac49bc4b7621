#pragma once
// The group emblems in their order. The entry scene builds the list from the
// emblem list file (the device's, else the package's copy) once its logo has
// played: sorted by index and renumbered 0, 1, 2 ... The group catalogue
// renews the file from each new group table, so a changed table changes the
// list from the next start on. The title's emblem band reads the list.

#include <cstdint>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "data/cdn/download_path.h"
#include "foundation/cancellable_signal.h"

namespace gn {

class EmblemInfo {
 public:
  EmblemInfo(std::string id, int32_t code, int32_t index, std::string emblemImageUrl);

  std::string id;
  int32_t code = -1;
  int32_t index = -1;
  std::string emblemImageUrl;
  bool isValid() const { return !id.empty() && !emblemImageUrl.empty() && code != -1 && index != -1; }
  // The installed picture: the emblem folder, the code and ".i.bytes" (the
  // name is built from the integer alone); empty for an invalid emblem.
  std::string imagePath() const;
  std::string imageVersionPath() const;
  // The url's query text (after the first "?"); empty without one.
  std::string Version() const;
  // Made on first use and kept: the group catalogue's own emblem path when
  // it names the same file, else a shared texture path of the url, the
  // installed file and the version. None for an invalid emblem.
  const std::shared_ptr<WWWFile::DownloadPath>& DownloadPath() const;

  // The emblem folder and the emblem list file, set by the screen framework
  // when it opens.
  static std::string PATH_INSTALL_FOLDER;
  static std::string PATH_INSTALL_CSV;
  static void SetInstallPaths(std::string folder, std::string csv);

  // The list file's text: three header records, then one record per emblem
  // (id, code, index, url). Only records of exactly four fields whose code
  // and index are whole numbers (the index 16-bit) and that make a valid
  // emblem are kept, in file order; the others are left out with a warning.
  // Unreadable text keeps nothing. The header records go to `header`.
  static std::vector<EmblemInfo> ParseList(std::string_view text, std::vector<std::vector<std::string>>& header);
  // The header records, then the emblems in the given order, each with its
  // position in the list as its index and its url resolved by `resolveUrl`.
  static std::string FormatList(const std::vector<std::vector<std::string>>& header,
                                const std::vector<EmblemInfo>& emblems,
                                const std::function<std::string(const std::string&)>& resolveUrl);

  // The emblems of the open group table, in table order: one per group with
  // an emblem index; a major group's first such group gives one coded
  // 100000 + the major group code with the major group's picture, and its
  // other groups none.
  static std::vector<EmblemInfo> FromGroupTable();

  // Marks the list unloaded and starts the frame task that builds it; the
  // signal cancels the task.
  // Every end of the task but a cancellation marks the list loaded, with
  // whatever could be read (possibly nothing).
  static void BuildEmblemsRuntime(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Renews the list from a group table of version `csvVer`: the list file is
  // rewritten unless its ".ver" holds that version, then `OrderList` becomes
  // the emblems sorted by index, their pictures are loaded and `callback`
  // runs. A failed write ends the task without the callback; a cancelled
  // signal ends it at its next frame.
  static void UpdateNewEmblems(std::shared_ptr<Ext::Async::CancellableSignal> signal, std::string csvVer,
                               std::vector<EmblemInfo> newEmblems, std::function<void()> callback);
  // The list file's three header records as last read, written back unchanged.
  static const std::vector<std::vector<std::string>>& CsvHeader();
  static bool IsLoaded();
  static const std::vector<EmblemInfo>& OrderList();

 private:
  mutable std::shared_ptr<WWWFile::DownloadPath> downloadPath_;
};

}  // namespace gn
