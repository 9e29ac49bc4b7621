#pragma once
// The loader's shared state, seen by its two sources (the queues and the load
// task). Not for other units.

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/cdn/www_file.h"

namespace gn {

struct WWWFile::LoadInfo {
  ResultPtr ret;
  std::string filePath;
  std::string fileUrl;  // the file URI of filePath
  std::optional<std::string> version;
  OnResultCallback callback;
  bool isSucceed = false;  // the load task's running verdict
};

struct WWWFile::LoadWorker {
  explicit LoadWorker(int32_t number) : index(number) {}
  CoroutineTaskManager::STATE state = CoroutineTaskManager::STATE::Sleep;
  std::optional<std::list<LoadInfoPtr>> list = std::list<LoadInfoPtr>();  // none once StopTasks dropped it
  LoadInfoPtr doWork;
  int32_t index;
};

struct WWWFile::WaitInfo {
  ResultPtr ret;
  OnResultCallback callback;
};

struct WWWFile::State {
  std::unique_ptr<Cache> ramCacheMap;
  std::vector<std::unique_ptr<Cache>> retiredCaches;  // emptied caches that old handles may still name
  std::optional<std::list<WaitInfo>> waits = std::list<WaitInfo>();
  int32_t loadSlotCounter = 0;
  std::optional<std::vector<std::shared_ptr<LoadWorker>>> loadList;
  std::optional<std::list<LoadInfoPtr>> soloList;
  int32_t capacity = 256;
  int32_t memoryCapacity = 33554432;
  std::optional<std::string> lastException;
  std::optional<std::string> lastError;
  bool allowPlainHttp = false;
  int32_t builtInVersion = 0;
};

}  // namespace gn
