#pragma once
// The URL table: the master data's list of CDN files (record URLs, keyed by
// its 64-bit code). Elsewhere a file is often named by the decimal text of such
// a code; URLsControl turns codes into urls and versions, sums the sizes of
// files before a download, and resolves codes before handing loads to WWWFile.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/cdn/download_path.h"
#include "data/cdn/urls_record.h"
#include "data/cdn/www_file.h"
#include "data/cdn/www_managed.h"

namespace gn {

class URLsControl {
 public:
  class Data {
   public:
    // A file missing from the CDN never counts in a download size.
    explicit Data(std::shared_ptr<URLs> record);
    std::shared_ptr<URLs> model;
    int64_t Code() const { return model->code64; }
    const std::string& Url() const { return model->url; }
    const std::string& Version() const { return model->version; }
    int64_t Size() const { return model->size; }
    bool IsExist() const { return model->isExist; }
  };
  using DataPtr = std::shared_ptr<Data>;

  // Builds the maps from the keyed table of URLs records, in its order.
  static void Open();
  static void Close();
  static bool IsOpened();
  static bool IsDone();

  static DataPtr Find(int64_t code);
  // The entry's url for a code text (empty when there is no entry); any other
  // text unchanged.
  static std::optional<std::string> FindUrl(const std::optional<std::string>& url);
  static int64_t GetFileSize(const std::vector<const WWWFile::DownloadPath*>& list);
  static void AddFile(const std::string& url, const std::string& version);

  // A url is a code when it reads as a decimal 64-bit integer.
  static std::optional<int64_t> ParseCode(const std::string& url);

  static WWWFile::ResultPtr LoadFrom_Location(WWWFile::TYPE type, std::optional<WWWFile::LocationList>& locs,
                                              uint32_t options, WWWFile::ORDER order,
                                              WWWFile::OnResultCallback callback);
  static WWWFile::ResultPtr LoadFrom_File_or_Location(WWWFile::TYPE type, const std::string& filePath,
                                                      std::optional<std::string> version,
                                                      std::optional<WWWFile::LocationList> locs, uint32_t options,
                                                      WWWFile::ORDER order, WWWFile::OnResultCallback callback);
  static WWWFile::ResultPtr LoadFrom_Ram_or_File_or_Location(WWWFile::TYPE type,
                                                             const std::optional<std::string>& ramKey,
                                                             const std::optional<std::string>& filePath,
                                                             std::optional<std::string> version,
                                                             std::optional<WWWFile::LocationList> locs,
                                                             uint32_t options, WWWFile::ORDER order,
                                                             WWWFile::OnResultCallback callback);
  static WWWFile::ResultPtr SetCdnTexture(const std::shared_ptr<ICdnTextureTarget>& target,
                                          WWWFile::DownloadPath* path, WWWFile::TexturePtr emptyTexture,
                                          WWWManaged::HandleResult handleResult, bool autoSize, bool autoEnabled,
                                          WWWManaged::OnPostProcess processing);

 private:
  static void Resolve(const std::optional<std::string>& filePath, std::optional<std::string>& version,
                      std::optional<WWWFile::LocationList>& locs);
};

}  // namespace gn
