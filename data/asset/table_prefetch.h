#pragma once
// Decodes the current local copies of listed tables on worker threads ahead of
// their turn in the table loading: each job reads its file in one call, then
// gunzips, deciphers, parses and binds it (a TableDecoder stopped before its
// open stage). At its turn the loading takes the job's decoder and opens the
// keyed table on the main thread, so tables still open one at a time, in the
// listed order. Jobs run in the order given. The destructor stops the workers
// between stages and joins them.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/aes_transform.h"
#include "data/asset/table_decoder.h"

namespace gn {

class TablePrefetch {
 public:
  struct Job {
    const ITableType* type = nullptr;  // outlives the prefetch
    std::string filePath;
  };

  TablePrefetch(std::vector<Job> jobs, int threads);
  ~TablePrefetch();
  TablePrefetch(const TablePrefetch&) = delete;
  TablePrefetch& operator=(const TablePrefetch&) = delete;

  // Whether the file's table is one of the jobs (and not taken yet).
  bool Has(const std::string& filePath) const;
  bool IsReady(const std::string& filePath) const;
  // The job's decoder once ready: its next stage is the open, or it failed
  // at the stage it names. None when the file could not be read, or when
  // the job is not ready; the job is forgotten either way once taken.
  std::unique_ptr<TableDecoder> Take(const std::string& filePath);

 private:
  struct Slot {
    Job job;
    std::shared_ptr<AesTransform> decryptor;
    std::unique_ptr<TableDecoder> decoder;
    std::atomic<bool> ready{false};
    bool taken = false;
  };

  void Work();
  Slot* Find(const std::string& filePath) const;

  std::vector<std::unique_ptr<Slot>> slots_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

}  // namespace gn
