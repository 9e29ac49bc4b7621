/*
 * Loads media from the RAM cache, a local file or a list of locations, and hands each caller a
 * Result whose Data fills in when the load ends. Every LoadFrom method leads into Load, which
 * joins a cached entry or starts a new one, either in a task of its own or in the queue of a load
 * slot. Update has to run regularly: it calls back those who joined an unfinished load, clears
 * finished solo loads and processes cache releases. StopTasks cancels the loads under way, and
 * Clear and Terminate build on it.
 */
#include "data/cdn/www_file.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "data/cdn/www_file_internal.h"
#include "engine/render/texture.h"
#include "foundation/debug_x.h"
#include "foundation/uri_helpers.h"
#include "foundation/utf16.h"

namespace gn {

using Ext::DebugX;

WWWFile::State& WWWFile::S() {
  static State state;
  return state;
}

// ---- Data ----

WWWFile::Data::Data(TYPE type, std::string filePath, std::optional<LocationList> locations, uint32_t options)
    : Type(type), FilePath(std::move(filePath)), Locations(std::move(locations)), Options(options) {}

WWWFile::ByteArray WWWFile::Data::Bytes() const {
  const ByteArray* bytes = std::get_if<ByteArray>(&Raw);
  return bytes != nullptr ? *bytes : nullptr;
}

WWWFile::TexturePtr WWWFile::Data::Texture() const {
  const TexturePtr* texture = std::get_if<TexturePtr>(&Raw);
  return texture != nullptr ? *texture : nullptr;
}

namespace {

std::optional<std::string> TextFrom(const WWWFile::ByteArray& bytes, size_t skip) {
  if (!bytes) return std::nullopt;
  // Data shorter than the mark to skip gives empty text; without this the start would lie beyond
  // the end.
  if (bytes->size() < skip) return std::string();
  return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

// UTF-16LE bytes as UTF-8 text.
std::optional<std::string> Utf16Text(const WWWFile::ByteArray& bytes, size_t skip) {
  if (!bytes) return std::nullopt;
  std::u16string units;
  const std::vector<uint8_t>& b = *bytes;
  // Low byte first: 41 00 becomes the unit 0x41. A lone last byte is ignored, so five bytes with
  // two skipped give one unit.
  for (size_t i = skip; i + 1 < b.size(); i += 2) units.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
  return Utf16::FromUtf16(units);
}

}  // namespace

// Each byte from 0x80 up turns into a question mark, so a letter that takes two bytes in UTF-8
// shows as two.
std::optional<std::string> WWWFile::Data::Ascii() const {
  std::optional<std::string> text = TextFrom(Bytes(), 0);
  if (text)
    for (char& c : *text)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return text;
}
std::optional<std::string> WWWFile::Data::Utf8() const { return TextFrom(Bytes(), 0); }
std::optional<std::string> WWWFile::Data::Utf16() const { return Utf16Text(Bytes(), 0); }
// Three bytes are the length of the UTF-8 mark, two that of the UTF-16 one below. They are dropped
// unseen, so text without a mark loses its beginning.
std::optional<std::string> WWWFile::Data::Utf8WithoutBom() const { return TextFrom(Bytes(), 3); }
std::optional<std::string> WWWFile::Data::Utf16WithoutBom() const { return Utf16Text(Bytes(), 2); }

int32_t WWWFile::Data::MemorySize() const {
  if (const ByteArray* bytes = std::get_if<ByteArray>(&Raw); bytes != nullptr && *bytes)
    return static_cast<int32_t>((*bytes)->size());
  if (const TexturePtr* texture = std::get_if<TexturePtr>(&Raw); texture != nullptr && *texture)
    return (*texture)->width() * (*texture)->height() * 4;
  return 0;
}

const WWWFile::Location* WWWFile::Data::Location() const {
  if (!Locations || SucceedLocation < 0 || static_cast<size_t>(SucceedLocation) >= Locations->size()) return nullptr;
  return &(*Locations)[static_cast<size_t>(SucceedLocation)];
}

std::optional<std::string> WWWFile::Data::Url() const {
  const WWWFile::Location* location = Location();
  if (location == nullptr) return std::nullopt;
  return location->url;
}

void WWWFile::Data::InternalDisconnect() {
  int32_t count = ConnectionCount.load();
  while (true) {
    // The count stops at zero. When another thread changes it meanwhile, the exchange fails,
    // reloads count, and the next value is worked out again.
    const int32_t next = count - 1 < 0 ? 0 : count - 1;
    if (ConnectionCount.compare_exchange_weak(count, next)) break;
  }
  if (count - 1 < 0) DebugX::LogWarning("WWWFILE_INTERNAL_DISCONNECT_ERROR");
}

void WWWFile::Data::InternalComplete(RawObject raw, int32_t succeedLocation, int32_t optionalFileSize) {
  IsDone = true;
  SucceedLocation = succeedLocation;
  Raw = std::move(raw);
  FileSize = optionalFileSize;
  IsSucceed = true;
  if (IsUsingProgress()) Progress = 1;
  Except.reset();
  Error.reset();
}

// A failure counts as done too, with full progress, so those waiting on the load are released and
// have to look at IsSucceed.
void WWWFile::Data::InternalFailed(std::optional<std::string> except, std::optional<std::string> error) {
  IsDone = true;
  Raw = std::monostate{};
  IsSucceed = false;
  if (IsUsingProgress()) Progress = 1;
  Except = std::move(except);
  Error = std::move(error);
}

// ---- Result ----

WWWFile::Result::~Result() {
  // May run on any thread: the count changes atomically, and the base handle
  // only records its release in the cache's locked garbage list.
  if (isNotCanceled_.load() && data_) {
    // Steps down only from above zero and without a warning. Unlike Cancel, it neither fails the
    // data nor takes the entry out of the cache.
    int32_t count = data_->ConnectionCount.load();
    while (count > 0 && !data_->ConnectionCount.compare_exchange_weak(count, count - 1)) {
    }
  }
}

void WWWFile::Result::Cancel() {
  if (isNotCanceled_.load() && data_) {
    // Lowering the flag first means a second Cancel, or the destructor later, does not give up the
    // same connection twice. With two results on one Data, the first Cancel only takes the count
    // from 2 to 1; the second reaches 0 and ends the load.
    isNotCanceled_.store(false);
    data_->InternalDisconnect();
    if (data_->ConnectionCount.load() == 0) {
      if (!(data_->IsDone && data_->IsSucceed)) {
        data_->InternalFailed(std::nullopt, std::string("Canceled"));
        // Nobody wants the load any more: its task stops at its next step.
        data_->IsCanceled = true;
      }
      // The key goes so that a later request starts afresh. Close has to wait until after this, as
      // the cache and key are read from the handle here.
      if (Dictionary() != nullptr && Key() != nullptr) Dictionary()->Remove(*Key());
    }
  }
  Close();
}

// ---- loads ----

WWWFile::ResultPtr WWWFile::Load(TYPE type, const std::optional<std::string>& ramKey,
                                 const std::optional<std::string>& filePath, const std::optional<std::string>& version,
                                 std::optional<LocationList> locs, uint32_t options, ORDER order,
                                 OnResultCallback callback) {
  State& s = S();
  auto result = std::make_shared<Result>();
  if (ramKey) {
    // The cache is made at the first keyed load, with the capacities set by then.
    if (!s.ramCacheMap) s.ramCacheMap = std::make_unique<Cache>(s.capacity, s.memoryCapacity);
    // A hit joins the Data already there, finished or not; the type, locations, options and order
    // of this call are then ignored.
    if (result->Commit(*ramKey, s.ramCacheMap.get())) {
      result->data_ = *result->Value();
      result->data_->InternalConnect();
      if (!callback) return result;
      if (result->data_->IsDone) {
        callback(result);
        return result;
      }
      if (!s.waits) s.waits.emplace();
      // The load's own callback belongs to whoever started it; those who join later are called
      // from Update.
      s.waits->push_back(WaitInfo{result, std::move(callback)});
      return result;
    }
    auto data = std::make_shared<Data>(type, filePath.value_or(""), std::move(locs), options);
    // Entering the key before any loading begins lets the next request for it join this load.
    result->Open(*ramKey, data, 0, s.ramCacheMap.get());
    result->data_ = data;
    if (HasOption(options, OPTION_RAM_ONLY)) {
      data->InternalFailed(std::string("WWWFILE_RAMCACHE_NOT_FOUND"), std::nullopt);
      if (callback) callback(result);
      return result;
    }
  } else {
    auto data = std::make_shared<Data>(type, filePath.value_or(""), std::move(locs), options);
    result->ForceSet(std::string(), data, 0);
    result->data_ = std::move(data);
  }

  auto info = std::make_shared<LoadInfo>();
  info->ret = result;
  info->callback = std::move(callback);
  // A refused name leaves the load's file fields empty, so it carries on with its locations alone.
  if (filePath && !filePath->empty() && !IsSafeFilePath(*filePath)) {
    DebugX::LogWarning("WWWFILE_UNSAFE_FILE_PATH:{0}", *filePath);
  } else if (filePath && !filePath->empty()) {
    info->filePath = *filePath;
    info->fileUrl = Ext::String::MakeFileUri::Rebuild(*filePath, true);
    info->version = version;
  }

  // A solo load starts without waiting for a slot. The list keeps it within reach of StopTasks and
  // the counts.
  if (order == ORDER::Solo) {
    if (!s.soloList) s.soloList.emplace();
    s.soloList->push_back(info);
    CoroutineTaskManager::AddTask(OnLoad(info));
    return result;
  }

  // Slots are created on first use and then taken in turn: 0, 1 and so on, back to 0 after the
  // last. The choice does not look at how busy a slot is.
  if (!s.loadList) {
    s.loadList.emplace();
    for (int32_t i = 0; i < LoadSlotCapacity; ++i) s.loadList->push_back(std::make_shared<LoadWorker>(i));
    s.loadSlotCounter = 0;
  } else if (++s.loadSlotCounter >= static_cast<int32_t>(s.loadList->size())) {
    s.loadSlotCounter = 0;
  }
  std::shared_ptr<LoadWorker> worker = (*s.loadList)[static_cast<size_t>(s.loadSlotCounter)];
  // The worker takes from the back. Ordinary loads A and B followed by a foremost F make the list
  // B, A, F and run as F, A, B.
  if (order == ORDER::Foremost) {
    worker->list->push_back(info);
  } else {
    worker->list->push_front(info);
  }
  // One task serves a slot, so it is added only while the slot sleeps. If it is refused, the state
  // returns to Sleep and the next load for the slot tries again.
  if (worker->state == CoroutineTaskManager::STATE::Sleep) {
    worker->state = CoroutineTaskManager::STATE::Wait;
    if (!CoroutineTaskManager::AddTask(WorkerTask(worker))) worker->state = CoroutineTaskManager::STATE::Sleep;
  }
  return result;
}

// Runs a slot's queue one load at a time. Holding the worker by shared pointer keeps it alive even
// after StopTasks has let go of the slot list.
engine::Task WWWFile::WorkerTask(std::shared_ptr<LoadWorker> worker) {
  if (!worker->list) {
    worker->state = CoroutineTaskManager::STATE::Sleep;
    co_return;
  }
  worker->state = CoroutineTaskManager::STATE::Run;
  // The list is tested anew after each wait, since StopTasks may have dropped it in the meantime.
  while (worker->list && !worker->list->empty()) {
    LoadInfoPtr info;
    try {
      info = worker->list->back();
      worker->list->pop_back();
    } catch (const std::exception& e) {
      DebugX::LogWarning(std::string_view(e.what()));
      worker->state = CoroutineTaskManager::STATE::Sleep;
      co_return;
    }
    // Once popped, the load is in no queue; doWork keeps it visible to StopTasks and
    // GetLoadWaitCount.
    worker->doWork = info;
    engine::TaskHandle load = CoroutineTaskManager::AddTask(OnLoad(info));
    co_await load;
    worker->doWork.reset();
    if (!worker->list || worker->list->empty()) break;
    co_await engine::NextFrame{};
  }
  worker->state = CoroutineTaskManager::STATE::Sleep;
}

WWWFile::ResultPtr WWWFile::LoadFrom_Location(TYPE type, std::optional<LocationList> locs, uint32_t options,
                                              ORDER order, OnResultCallback callback) {
  return Load(type, std::nullopt, std::nullopt, std::nullopt, std::move(locs), options, order, std::move(callback));
}
WWWFile::ResultPtr WWWFile::LoadFrom_File(TYPE type, const std::string& filePath,
                                          const std::optional<std::string>& version, uint32_t options, ORDER order,
                                          OnResultCallback callback) {
  return Load(type, std::nullopt, filePath, version, std::nullopt, options, order, std::move(callback));
}
WWWFile::ResultPtr WWWFile::LoadFrom_File_or_Location(TYPE type, const std::string& filePath,
                                                      const std::optional<std::string>& version,
                                                      std::optional<LocationList> locs, uint32_t options, ORDER order,
                                                      OnResultCallback callback) {
  return Load(type, std::nullopt, filePath, version, std::move(locs), options, order, std::move(callback));
}
// Starts no load: it joins an entry in the cache or fails, which is why the type does not matter.
WWWFile::ResultPtr WWWFile::LoadFrom_Ram(const std::string& ramKey, OnResultCallback callback) {
  return Load(TYPE::Ignore, ramKey, std::nullopt, std::nullopt, std::nullopt, OPTION_RAM_ONLY, ORDER::Default,
              std::move(callback));
}
WWWFile::ResultPtr WWWFile::LoadFrom_Ram_or_File(TYPE type, const std::string& ramKey, const std::string& filePath,
                                                 const std::optional<std::string>& version, uint32_t options,
                                                 ORDER order, OnResultCallback callback) {
  return Load(type, ramKey, filePath, version, std::nullopt, options, order, std::move(callback));
}
WWWFile::ResultPtr WWWFile::LoadFrom_Ram_or_Location(TYPE type, const std::string& ramKey,
                                                     std::optional<LocationList> locs, uint32_t options, ORDER order,
                                                     OnResultCallback callback) {
  return Load(type, ramKey, std::nullopt, std::nullopt, std::move(locs), options, order, std::move(callback));
}
WWWFile::ResultPtr WWWFile::LoadFrom_Ram_or_File_or_Location(TYPE type, const std::optional<std::string>& ramKey,
                                                             const std::optional<std::string>& filePath,
                                                             const std::optional<std::string>& version,
                                                             std::optional<LocationList> locs, uint32_t options,
                                                             ORDER order, OnResultCallback callback) {
  return Load(type, ramKey, filePath, version, std::move(locs), options, order, std::move(callback));
}

bool WWWFile::HasOption(const ResultPtr& result, uint32_t target) {
  return result && result->data() && result->data()->HasOption(target);
}

// ---- per frame, stop, cache ----

void WWWFile::Update() {
  State& s = S();
  if (s.waits && !s.waits->empty()) {
    // Walk a detached list: a callback may queue new waits or stop every task.
    std::list<WaitInfo> walking;
    walking.swap(*s.waits);
    for (auto it = walking.begin(); it != walking.end();) {
      if (!it->ret || !it->ret->data()) {
        it = walking.erase(it);
      } else if (it->ret->data()->IsDone) {
        // The wait leaves the list before its callback runs, so the iterator stays good and it is
        // called just once.
        WaitInfo done = std::move(*it);
        it = walking.erase(it);
        if (done.callback) done.callback(done.ret);
      } else {
        ++it;
      }
    }
    if (!walking.empty()) {
      if (!s.waits) s.waits.emplace();
      s.waits->splice(s.waits->begin(), walking);
    }
  }
  if (s.soloList) {
    s.soloList->remove_if([](const LoadInfoPtr& info) {
      return !info || !info->ret || !info->ret->data() || info->ret->data()->IsDone;
    });
  }
  if (s.ramCacheMap) s.ramCacheMap->UpdateGarbages();
  if (!s.retiredCaches.empty()) DropReleasedCaches();
}

// Counts queued, running and solo loads, but not callers waiting on someone else's load. A
// finished solo load still counts until the next Update.
int32_t WWWFile::GetLoadWaitCount() {
  State& s = S();
  int32_t count = 0;
  if (s.loadList) {
    for (const auto& worker : *s.loadList) {
      if (worker->list) count += static_cast<int32_t>(worker->list->size());
      if (worker->doWork) ++count;
    }
  }
  if (s.soloList) count += static_cast<int32_t>(s.soloList->size());
  return count;
}

std::optional<std::vector<WWWFile::WorkerReport>> WWWFile::LoadWorkerReports() {
  const State& s = S();
  if (!s.loadList) return std::nullopt;
  std::vector<WorkerReport> out;
  out.reserve(s.loadList->size());
  for (const auto& worker : *s.loadList) {
    WorkerReport report{worker->state, std::nullopt};
    if (worker->list) report.queued = static_cast<int32_t>(worker->list->size());
    out.push_back(report);
  }
  return out;
}

std::optional<int32_t> WWWFile::SoloLoadCount() {
  const State& s = S();
  if (!s.soloList) return std::nullopt;
  return static_cast<int32_t>(s.soloList->size());
}

// Loads are canceled before their lists go, because the lists are how they are found. Dropping a
// worker's list is also what ends its loop. Waiting callbacks are discarded without being called.
void WWWFile::StopTasks() {
  State& s = S();
  if (s.loadList) {
    for (const auto& worker : *s.loadList) {
      if (worker->list)
        for (const LoadInfoPtr& info : *worker->list) info->ret->Cancel();
      if (worker->doWork) worker->doWork->ret->Cancel();
      worker->list.reset();
      worker->doWork.reset();
    }
    s.loadList.reset();
  }
  if (s.soloList) {
    for (const LoadInfoPtr& info : *s.soloList)
      if (info->ret && info->ret->data()) info->ret->Cancel();
    s.soloList.reset();
  }
  if (s.waits) {
    for (const WaitInfo& wait : *s.waits)
      if (wait.ret && wait.ret->data()) wait.ret->Cancel();
    s.waits.reset();
  }
}

// Stopping first lets canceled handles release their entries, so that these count as unused;
// entries still held elsewhere stay.
void WWWFile::Clear() {
  StopTasks();
  RemoveUnusedRamCacheAll();
}

void WWWFile::Terminate() {
  StopTasks();
  RemoveRamCacheAll();
}

int32_t WWWFile::GetRamCacheRefCount(const std::string& key) {
  return S().ramCacheMap ? S().ramCacheMap->GetReferenceCount(key) : -1;
}
// Failed data is returned too, being done, so the caller has to look at IsSucceed; a load still
// running gives null.
WWWFile::DataPtr WWWFile::FindDoneInRam(const std::string& key) {
  Cache* cache = S().ramCacheMap.get();
  if (cache == nullptr) return nullptr;
  Cache::Record record;
  if (cache->TryGetValue(key, record) == Cache::FLAG::Null || !record->Value || !record->Value->IsDone) return nullptr;
  // A load's handle commits the entry and its release puts it at the front of
  // the eviction order: the same here, without a handle.
  cache->Commit(key);
  cache->Decommit(key, false);
  return record->Value;
}
bool WWWFile::RemoveRamCache(const std::string& key) { return S().ramCacheMap && S().ramCacheMap->Remove(key); }
// Afterwards there is no current cache; the next keyed load makes a new one with the capacities of
// that moment.
void WWWFile::RemoveRamCacheAll() {
  if (!S().ramCacheMap) return;
  S().ramCacheMap->Purge();
  S().ramCacheMap->InternalClearGarbages();
  // Handles still attached point at the cache: it is emptied and kept aside
  // until the last of them lets go, rather than freed under them.
  S().retiredCaches.push_back(std::move(S().ramCacheMap));
  DropReleasedCaches();
}

// An attached handle shares the cache's garbage bin: a bin that only its
// cache holds means no handle points at that cache any more.
void WWWFile::DropReleasedCaches() {
  auto& retired = S().retiredCaches;
  std::erase_if(retired, [](const std::unique_ptr<Cache>& cache) {
    cache->UpdateGarbages();
    return cache->InternalGarbageBin().use_count() == 1;
  });
}

size_t WWWFile::RetiredRamCacheCount() { return S().retiredCaches.size(); }
void WWWFile::RemoveUnusedRamCacheAll() {
  if (S().ramCacheMap) S().ramCacheMap->RemoveUnusedAll();
}
WWWFile::Cache* WWWFile::RamCacheMap() { return S().ramCacheMap.get(); }

// Splits at both kinds of slash and refuses .. anywhere. The character rule covers the last name
// only, so a folder may hold a space.
bool WWWFile::IsSafeFilePath(const std::string& filePath) {
  size_t begin = 0;
  std::string_view segment;
  // Reaching the size itself gives a trailing slash one more, empty segment: for a/ the last name
  // is empty and the path is refused.
  while (begin <= filePath.size()) {
    size_t end = filePath.find_first_of("/\\", begin);
    if (end == std::string::npos) end = filePath.size();
    segment = std::string_view(filePath).substr(begin, end - begin);
    if (segment == "..") return false;
    begin = end + 1;
  }
  if (segment.empty() || segment == ".") return false;
  for (char c : segment)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

int32_t WWWFile::Capacity() { return S().capacity; }
// Only noted for the next cache to be made; one that already exists is not told.
void WWWFile::SetCapacity(int32_t capacity) { S().capacity = capacity; }
int32_t WWWFile::MemoryCapacity() { return S().memoryCapacity; }
void WWWFile::SetMemoryCapacity(int32_t bytes) { S().memoryCapacity = bytes; }
int32_t WWWFile::LoadSlotCounter() { return S().loadSlotCounter; }
const std::optional<std::string>& WWWFile::LastException() { return S().lastException; }
const std::optional<std::string>& WWWFile::LastError() { return S().lastError; }
void WWWFile::SetAllowPlainHttp(bool allow) { S().allowPlainHttp = allow; }

}  // namespace gn
