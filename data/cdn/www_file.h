#pragma once
// The CDN file loader. One call names what to load (a file type), where it may
// come from (a RAM-cache key, a local file with a version, an ordered list of
// remote or built-in locations) and how (option bits, a queue order, a
// callback), and returns at once a shared WWWFile::Result handle. The work runs
// as frame tasks on the main thread: queued loads go round-robin to four
// worker queues that each run one load at a time (`Foremost` before
// `Default`), solo loads start at once beside them. Loads that name a RAM-cache
// key share one in-memory result per key through a reference-counted,
// weight-bounded PoolDictionary, so a file several screens want is fetched once
// and kept while it is held.
//
// The file cache on disk: a cached file P of version V has the side file
// P + ".ver" holding exactly V; both are written through P + ".bak" and
// P + ".ver.bak". A local file is valid when it exists and (for a load with a
// version) its side file holds the wanted version; a stale copy is deleted with
// its side file before anything is downloaded.
//
// Addresses: https and file URIs always; http only to a loopback host or when
// SetAllowPlainHttp(true) (builds that allow a server choice); any other scheme
// is refused. When a location carries the size the URL table gives, a body of
// another length is refused before anything is written.
//
// Main thread only, except the destruction of a Result, which may happen on any
// thread: it changes the shared connection count atomically and reaches the
// cache only through the cache's locked garbage list, emptied by Update().

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/tasks/task.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/pool_dictionary.h"

namespace engine {
class Texture;
class WebRequest;
}  // namespace engine

namespace gn {

class WWWFile {
 public:
  enum class TYPE : int32_t { Ignore = -1, Bytes = 0, Texture = 1, Video = 2 };
  enum class ORDER : int32_t { Default = 0, Foremost = 1, Solo = 2 };

  static constexpr uint32_t OPTION_RAM_ONLY = 1;
  static constexpr uint32_t OPTION_SAVE_ONLY = 2;
  static constexpr uint32_t OPTION_AUTO_DELETE = 16;
  static constexpr uint32_t OPTION_PROGRESS = 32;
  static constexpr uint32_t OPTION_GET_FILE_SIZE = 64;

  // Every transfer is bounded by what it is: the bytes it may keep in memory
  // (a body of a known size exactly that), and the time it may take, scaled
  // to what it is expected to weigh at the slowest rate still served, never
  // less than the floor. A transfer past either fails as a network error.
  static constexpr uint64_t kSideFileMaxBytes = 4 * 1024;
  static constexpr uint64_t kPictureMaxBytes = uint64_t{32} << 20;
  static constexpr uint64_t kPictureExpectedBytes = uint64_t{4} << 20;
  static constexpr uint64_t kMediaMaxBytes = uint64_t{128} << 20;  // songs, charts, videos
  static constexpr uint64_t kMediaExpectedBytes = uint64_t{32} << 20;
  static constexpr uint64_t kSlowestBytesPerSecond = 32 * 1024;
  static constexpr int kTransferFloorSeconds = 15;
  // The time-out of a transfer expected to weigh that many bytes.
  static int TransferTimeoutSeconds(uint64_t expectedBytes);

  using ByteArray = std::shared_ptr<const std::vector<uint8_t>>;
  using TexturePtr = std::shared_ptr<engine::Texture>;
  // The loaded object: nothing, the body's bytes, or the decoded texture.
  using RawObject = std::variant<std::monostate, ByteArray, TexturePtr>;

  // One place a load may come from.
  struct Location {
    std::string url;
    bool isLastVersion = false;  // holds the wanted version: no remote side file is checked
    bool noSave = false;         // what comes from here is not stored in the file cache
    int64_t size = 0;            // the body's length as the URL table gives it; 0 when unknown
    // Without a known size, the caller's bound on the body (a manifest is
    // small); 0: the bound of the load's type.
    uint64_t maxBytes = 0;

    std::string ToString() const { return url; }

    static constexpr const char* BuiltInVersionPrefix = "b=";
    static int32_t BuiltInVersion();
    static void SetBuiltInVersion(int32_t version);

    // Whether the version is "b=" + N with N <= BuiltInVersion.
    static bool IsBuiltIn(const std::optional<std::string>& version);
    static std::vector<Location> CreateSimple(const std::vector<std::string>& urls);
    static Location CreateBuiltIn(std::string builtIn);
    static Location CreateNet(std::string url, bool noSave);
    static Location CreateAuto(const std::string& filePath, const std::string& url,
                               const std::optional<std::string>& version);
  };
  using LocationList = std::vector<Location>;

  class Data;
  class Result;
  class DownloadPath;
  using DataPtr = std::shared_ptr<Data>;
  using ResultPtr = std::shared_ptr<Result>;
  using OnResultCallback = std::function<void(const ResultPtr&)>;
  using Cache = Ext::Collection::PoolDictionary<std::string, DataPtr>;

  // The state and content of one load, shared by every Result that holds it.
  class Data {
   public:
    Data(TYPE type, std::string filePath, std::optional<LocationList> locations, uint32_t options);

    TYPE Type;
    bool IsDone = false;
    bool IsSucceed = false;
    int32_t SucceedLocation = -1;
    std::atomic<int32_t> ConnectionCount{1};
    bool IsCanceled = false;
    std::optional<std::string> Except;  // the failure's exception message
    std::optional<std::string> Error;
    float Progress = 0;
    RawObject Raw;
    int32_t FileSize = 0;
    std::string FilePath;
    std::optional<LocationList> Locations;
    uint32_t Options;

    bool IsLoaded() const { return !std::holds_alternative<std::monostate>(Raw); }
    ByteArray Bytes() const;
    TexturePtr Texture() const;
    std::optional<std::string> Ascii() const;
    std::optional<std::string> Utf8() const;
    std::optional<std::string> Utf16() const;  // UTF-16LE bytes as UTF-8 text
    std::optional<std::string> Utf8WithoutBom() const;
    std::optional<std::string> Utf16WithoutBom() const;
    int32_t MemorySize() const;
    const WWWFile::Location* Location() const;
    std::optional<std::string> Url() const;
    bool HasOption(uint32_t target) const { return (Options & target) != 0; }
    bool IsUsingProgress() const { return HasOption(OPTION_PROGRESS); }

    void InternalConnect() { ConnectionCount.fetch_add(1); }
    void InternalDisconnect();
    void InternalComplete(RawObject raw, int32_t succeedLocation, int32_t optionalFileSize);
    void InternalFailed(std::optional<std::string> except, std::optional<std::string> error);
  };

  // The caller's handle on one load.
  class Result : public Ext::Collection::PoolDictionaryAutoObj<std::string, DataPtr> {
   public:
    Result() = default;
    ~Result() override;

    // The shared data; none only for a handle that was never given any.
    const DataPtr& data() const { return data_; }
    bool IsNotCanceled() const { return isNotCanceled_.load(); }
    // Drops this handle's interest; the last holder's cancel marks the load
    // failed with "Canceled" and takes its key out of the cache.
    void Cancel();

   private:
    friend class WWWFile;
    DataPtr data_;
    std::atomic<bool> isNotCanceled_{true};
  };

  static ResultPtr Load(TYPE type, const std::optional<std::string>& ramKey, const std::optional<std::string>& filePath,
                        const std::optional<std::string>& version, std::optional<LocationList> locs, uint32_t options,
                        ORDER order, OnResultCallback callback);
  static ResultPtr LoadFrom_Location(TYPE type, std::optional<LocationList> locs, uint32_t options, ORDER order,
                                     OnResultCallback callback);
  static ResultPtr LoadFrom_File(TYPE type, const std::string& filePath, const std::optional<std::string>& version,
                                 uint32_t options, ORDER order, OnResultCallback callback);
  static ResultPtr LoadFrom_File_or_Location(TYPE type, const std::string& filePath,
                                             const std::optional<std::string>& version, std::optional<LocationList> locs,
                                             uint32_t options, ORDER order, OnResultCallback callback);
  static ResultPtr LoadFrom_Ram(const std::string& ramKey, OnResultCallback callback);
  static ResultPtr LoadFrom_Ram_or_File(TYPE type, const std::string& ramKey, const std::string& filePath,
                                        const std::optional<std::string>& version, uint32_t options, ORDER order,
                                        OnResultCallback callback);
  static ResultPtr LoadFrom_Ram_or_Location(TYPE type, const std::string& ramKey, std::optional<LocationList> locs,
                                            uint32_t options, ORDER order, OnResultCallback callback);
  static ResultPtr LoadFrom_Ram_or_File_or_Location(TYPE type, const std::optional<std::string>& ramKey,
                                                    const std::optional<std::string>& filePath,
                                                    const std::optional<std::string>& version,
                                                    std::optional<LocationList> locs, uint32_t options, ORDER order,
                                                    OnResultCallback callback);

  static bool HasOption(uint32_t options, uint32_t target) { return (options & target) != 0; }
  static bool HasOption(const ResultPtr& result, uint32_t target);
  static bool HasOption(const Data& data, uint32_t target) { return data.HasOption(target); }

  // The per-frame step: waiting callbacks, finished solo loads, and releases
  // recorded by handles destroyed elsewhere.
  static void Update();
  static int32_t GetLoadWaitCount();
  // The loader's queues as the error log reports them: each worker's state and
  // its queued loads (none once its queue was dropped), none before the first
  // queued load made the workers; and the number of solo loads, none before
  // the first one.
  struct WorkerReport {
    CoroutineTaskManager::STATE state = CoroutineTaskManager::STATE::Sleep;
    std::optional<int32_t> queued;
  };
  static std::optional<std::vector<WorkerReport>> LoadWorkerReports();
  static std::optional<int32_t> SoloLoadCount();
  static void StopTasks();
  static void Clear();
  static void Terminate();

  // The RAM cache.
  static int32_t GetRamCacheRefCount(const std::string& key);
  static bool RemoveRamCache(const std::string& key);
  static void RemoveRamCacheAll();
  static void RemoveUnusedRamCacheAll();
  static Cache* RamCacheMap();
  // The data of the key's RAM-cache entry once its load has finished, taken
  // and let go at once as a load of the key would (so the entry counts as just
  // used); none when the key has no entry or its load still runs. Allocates
  // nothing, so a picture already in memory can be shown on a per-frame path.
  static DataPtr FindDoneInRam(const std::string& key);
  // Emptied caches still named by live handles; each goes with its last handle.
  static size_t RetiredRamCacheCount();

  // Limits of the next RAM cache made (256 entries and 32 MiB until start-up sets them).
  static int32_t Capacity();
  static void SetCapacity(int32_t capacity);
  static int32_t MemoryCapacity();
  static void SetMemoryCapacity(int32_t bytes);
  static constexpr int32_t LoadSlotCapacity = 4;
  // The worker that received the last queued load (tests follow the rotation).
  static int32_t LoadSlotCounter();

  static const std::optional<std::string>& LastException();
  static const std::optional<std::string>& LastError();

  // Plain http beyond the loopback host (builds that allow a server choice).
  static void SetAllowPlainHttp(bool allow);
  // Whether an address may be requested: https, file, or allowed http.
  static bool IsAllowedUrl(const std::string& url);

  // Whether a local path may be written: its file name is a plain name of
  // letters, digits, '_', '-' and '.', and no segment of it is "..". A load
  // whose path fails this is a network-only load.
  static bool IsSafeFilePath(const std::string& filePath);

  // File helpers.
  static std::string MakeVersionPath(const std::string& path) { return path + ".ver"; }
  static std::optional<std::string> ReadVersion(const std::string& versionPath);
  static bool VersionExists(const std::string& versionPath, const std::string& version);
  static bool FileExists(const std::string& filePath, const std::optional<std::string>& version,
                         const std::optional<std::string>& versionPath = std::nullopt);
  static bool DownloadPathExists(const DownloadPath* path, const std::optional<std::string>& versionPath = std::nullopt);
  static void RemoveFile(const std::string& filePath, const std::optional<std::string>& versionPath = std::nullopt);
  // The file URI of the package's copy of a file of the data or temporary folder.
  static std::string ToBuiltInUrl(const std::string& filePath);

 private:
  struct LoadInfo;
  struct LoadWorker;
  struct WaitInfo;
  struct State;
  static void DropReleasedCaches();
  static State& S();
  using LoadInfoPtr = std::shared_ptr<LoadInfo>;
  static engine::Task OnLoad(LoadInfoPtr loadInfo);
  static engine::Task WorkerTask(std::shared_ptr<LoadWorker> worker);
  static engine::Task WriteBytes(LoadInfoPtr loadInfo, std::string bakPath, std::string dest,
                                 std::vector<uint8_t> bytes);
  static bool SafeWrite(LoadInfo& loadInfo, const std::string& bakPath, const std::string& dest,
                        std::vector<uint8_t> bytes);
  static void RecordExcept(const std::string& message);
  static void RecordError(const std::string& error);
  static void Complete(LoadInfo& info, RawObject raw, int32_t succeedLocation, int32_t optionalFileSize);
  static void Failed(LoadInfo& info, std::optional<std::string> except, std::optional<std::string> error);
  static void SetWeight(LoadInfo& info);
};

}  // namespace gn
