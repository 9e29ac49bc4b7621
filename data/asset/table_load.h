#pragma once
// The loading of one listed table, as a state machine that the table-loading
// task steps once a frame: take the current local copy or (after the download
// hold) fetch the file, then decode it one stage per frame into its keyed
// table. A current local copy that a worker decoded ahead of its turn only
// opens its keyed table here. The diamond store's variant first tries its per-channel cache file
// and, after a download, keeps only the rows of the build's channel and writes
// that cache.
//
// A file that fails to gunzip, decipher, parse or bind is not kept: its local
// copy and side file are deleted, a warning names the table and the stage, and
// the load counts as failed, so that the loading ends in Except and a retry
// downloads the file afresh. The diamond store's table is the exception: it
// never fails the start-up. A failed download opens it from the previous
// catalogue's cache when there is one (else it stays as it was); a new file
// that does not decode removes that cache too.

#include <memory>
#include <optional>
#include <string>

#include "client/aes_transform.h"
#include "data/asset/asset_control.h"
#include "data/asset/table_decoder.h"
#include "data/asset/table_fetch.h"
#include "data/asset/table_prefetch.h"

namespace gn {

class TableLoad {
 public:
  struct Params {
    const ITableType* type = nullptr;
    std::string url;
    std::string filePath;
    std::string version;
    int64_t size = 0;  // as the URL table gives it; 0 when unknown
    bool cached = false;
    std::string cachePath;  // the store cache, for a cached table
    AesTransform* decryptor = nullptr;
    AesTransform* encryptor = nullptr;
    const TableFetcher* fetcher = nullptr;
    // Decodes current local copies ahead of their turn (none: decoded here).
    TablePrefetch* prefetch = nullptr;
  };

  TableLoad(Params params, AssetControl::OnOpenStorageSubTaskHandle& handle);

  // Runs this frame's share of the work. False once the load has ended.
  bool Step();
  bool IsDone() const { return state_ == State::Done; }
  // The download failed or the file did not decode (never for the store table).
  bool Failed() const { return failed_; }
  // The table loaded but its file or store cache could not be written to the
  // data folder (full or read-only): it would be downloaded again at every start.
  bool StorageFailed() const { return storageFailed_; }

 private:
  enum class State { Begin, WaitPrefetch, ReadCache, DecodeCache, BeginDownload, WaitConsent, Fetch, Decode, Done };

  void StartFetch();
  void FailFile(const TableDecoder& decoder);
  void WriteCache(const TableDecoder& decoder);
  void Complete();

  Params p_;
  AssetControl::OnOpenStorageSubTaskHandle& handle_;
  State state_ = State::Begin;
  bool failed_ = false;
  bool storageFailed_ = false;
  bool fallback_ = false;  // reading the previous catalogue after a failed download
  std::unique_ptr<ITableFetch> fetch_;
  std::unique_ptr<TableDecoder> decoder_;
};

}  // namespace gn
