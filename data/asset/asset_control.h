#pragma once
// The master-data loader. Its state is static: the step of the start-up
// sequence, the download hold and flags, the asset list in use, and one rising
// progress value built from ranges. It knows the folders of everything
// downloaded, the built-in sound names, a song's file names, and it loads the
// listed tables into their keyed tables (one decoding stage per frame).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/asset_context.h"
#include "data/asset/table_decoder.h"
#include "data/asset/table_fetch.h"
#include "engine/tasks/task.h"
#include "foundation/cancellable_signal.h"

namespace engine {
class WebRequest;
}

namespace gn {

enum class Channel : int32_t;  // client/model/protocol_enums.h

class AssetControl {
 public:
  enum class STATE : int32_t {
    None = 0,
    Network = 1,
    OpenStorage = 2,
    OpenContents = 3,
    RejectDownload = 4,
    Download = 5,
    Done = 6,
    Except = 7,
    UpdatedClientVersion = 8,
  };

  // The outcome of copying one file out of the package.
  struct CopyResult {
    enum class RESULT : int32_t { UNKNOWN = 0, EXIST = 1, CREATE = 2, REQUEST_ERROR = 3 };
    CopyResult(RESULT r, std::string file, std::string output)
        : result(r), fileName(std::move(file)), outputPath(std::move(output)) {}
    RESULT result;
    std::string fileName;
    std::string outputPath;
    std::optional<std::string> error;
  };

  // The sub-task handle of one table's loading.
  struct OnOpenStorageSubTaskHandle {
    float Progress = 0;
    bool IsDone = false;
    void Clear() {
      Progress = 0;
      IsDone = false;
    }
    void SetProgress(float p) {
      if (p > Progress) Progress = p;
    }
    void Complete() {
      Progress = 1;
      IsDone = true;
    }
  };

  // ---- open state and flags
  static bool IsOpened();
  // Closes, sets the open state and the download hold, clears the download
  // and return-to-title flags, and starts the start-up task with a new signal.
  static void Open(bool requireTryDownload = false);
  // The same without starting the start-up task (for callers that run its
  // steps themselves).
  static void OpenWithoutStartUp(bool requireTryDownload = false);
  // Stops the start-up task (its signal is not cancelled), closes the table
  // controls, disposes the "Asset" tables, drops the asset list, clears the
  // progress; the state becomes None.
  static void Close();
  // Closes the table controls in their fixed order (asset_contents.cpp).
  static void CloseAssetContents();
  static void CloseAssetStorages();
  // The signal of the running start-up (none before the first Open).
  static const std::shared_ptr<Ext::Async::CancellableSignal>& StartUpSignal();

  static STATE State();
  static void SetState(STATE state);
  static bool IsRequireTryDownload();
  static void SetIsRequireTryDownload(bool value);
  // Releases the downloads that wait for the player's consent.
  static void TryDownload();
  static bool IsDownloading();
  static void SetIsDownloading(bool value);
  static bool IsReturnTitle();
  static void SetIsReturnTitle(bool value);
  static double DownloadedSize();
  static void SetDownloadedSize(double bytes);
  static const std::shared_ptr<AssetContext>& Bundle();
  static void SetBundle(std::shared_ptr<AssetContext> bundle);
  static bool IsOpenStorageFailed();
  // The last start-up ended because the data folder could not take the new
  // asset list or a table's file (read-only or full): a storage matter, not a
  // network one. The file it could not take, by name.
  static bool IsStorageFailed();
  static const std::string& StorageFailedFile();

  // Preference "ver_asset_i": the asset version of the last complete media download.
  static int32_t InstalledAssetVersion();
  static void SetInstalledAssetVersion(int32_t version);
  // Whether the client's asset version ("assetVersion") differs from it.
  static bool IsUpdating();

  // ---- progress
  static float Progress();
  static void SetProgressRange(float end);
  static void SetSubProgress(float t);
  static void ClearProgress();

  // ---- the asset context file "a.json"
  // Writes the list compactly in UTF-8 with a byte-order mark; false on failure.
  static bool SaveAssetContext(const AssetContext& context);
  // Reads it (with or without the mark); none when missing or unreadable.
  static std::optional<AssetContext> LoadAssetContext();

  // ---- folders (each ends with "/")
  static std::string PATH_FOLDER_DOCUMENT();
  static std::string PATH_FOLDER_TEMP();
  static std::string PATH_FOLDER_DATA();
  static std::string PATH_FOLDER_IMAGE();
  static std::string PATH_FILE_ASSETCONTEXT();
  static std::string PATH_FOLDER_DATA_STORE();
  static std::string PATH_FOLDER_IMAGE_EMBLEM();
  static std::string PATH_FOLDER_IMAGE_LOCALE();
  static std::string PATH_FOLDER_QSV();
  static std::string PATH_FOLDER_SOUND();
  static std::string PATH_FOLDER_SOUND_PREVIEW();
  static std::string PATH_FOLDER_VIDEO();
  static std::string PATH_FOLDER_GEM();

  // ---- built-in sound names
  static constexpr const char* SOUND_SELECT = "easy.a.bytes";
  static constexpr const char* SOUND_EASY = "easy.a.bytes";
  static constexpr const char* SOUND_NORMAL = "easy.a.bytes";
  static constexpr const char* SOUND_HARD = "easy.a.bytes";
  static constexpr const char* SOUND_POWERUP = "easy.a.bytes";
  static constexpr const char* SOUND_CLOSE = "cancel.a.bytes";
  static constexpr const char* SOUND_CANCEL = "cancel.a.bytes";
  static constexpr const char* SOUND_UNEQUIP = "cancel.a.bytes";
  static constexpr const char* SOUND_DECIDE = "decide.a.bytes";
  static constexpr const char* SOUND_PAUSE = "cardselect.a.bytes";
  static constexpr const char* SOUND_MISSION = "cardselect.a.bytes";
  static constexpr const char* SOUND_CARDSELECT = "cardselect.a.bytes";
  static constexpr const char* SOUND_RESUMEBEEP = "resumebeep.a.bytes";
  static constexpr const char* SOUND_RAVE1 = "rave1.a.bytes";
  static constexpr const char* SOUND_RAVE2 = "rave1.a.bytes";
  static constexpr const char* SOUND_RAVE3 = "rave1.a.bytes";
  static constexpr const char* SOUND_RAVE4 = "rave4.a.bytes";
  static constexpr const char* SOUND_RAVE5 = "rave4.a.bytes";
  static constexpr const char* SOUND_RAVEFAIL = "ravefail.a.bytes";
  static constexpr const char* SOUND_GAMEOVER = "gameover.a.bytes";
  static constexpr const char* SOUND_START = "start.a.bytes";
  static constexpr const char* SOUND_LOADINGCHEER = "loadingcheer.a.bytes";
  static constexpr const char* SOUND_RESULTCHEER = "resultcheer.a.bytes";
  static constexpr const char* SOUND_RESULTSCORE2S = "resultscore2s.a.bytes";
  static constexpr const char* SOUND_EXCELLENT = "excellent.a.bytes";
  static constexpr const char* SOUND_MISSIONFAILED = "missionfailed.a.bytes";
  static constexpr const char* SOUND_NEWRECORD = "bonus.a.bytes";
  static constexpr const char* SOUND_BOUNS = "bonus.a.bytes";
  static constexpr const char* SOUND_EQUIP = "equip.a.bytes";
  static constexpr const char* SOUND_SLIDEGROUPLIST = "slidegrouplist.a.bytes";
  static constexpr const char* SOUND_OPENNORMAL = "opennormal.a.bytes";
  static constexpr const char* SOUND_OPENPREMIUM = "openpremium.a.bytes";
  static constexpr const char* SOUND_RECIVEWIND = "recivewind.a.bytes";
  static constexpr const char* SOUND_CARDRECIEVE = "cardreceive.a.bytes";
  static constexpr const char* SOUND_STAR = "cardreceive.a.bytes";
  static constexpr const char* SOUND_POWERUPSUCCESS = "powerupsuccess.a.bytes";
  static constexpr const char* SOUND_POWERUPFAIL = "powerupfail.a.bytes";
  static constexpr const char* SOUND_COLLECT_BOX_NORMAL = "normal_box.a.bytes";
  static constexpr const char* SOUND_COLLECT_BOX_PREMIUM = "premium_box.a.bytes";
  static constexpr const char* SOUND_CHANGE_THEME = "change_theme.a.bytes";
  static constexpr const char* SOUND_WEEKLY_LEAGUE_TOP = "weekly_league_top.a.bytes";
  static constexpr const char* SOUND_BLUETOOTH_SYNC = "bluetooth_sync.a.bytes";
  static constexpr const char* SOUND_HEART_ON = "heart_on.a.bytes";
  static constexpr const char* BGM_MAIN = "bgm_main.a.bytes";
  static constexpr const char* BGM_RESULT = "bgm_result.a.bytes";
  static constexpr const char* BGM_SHOP = "bgm_shop.a.bytes";
  static constexpr const char* BGM_INVENTORY = "bgm_cardlist.a.bytes";

  static constexpr const char* DISPOSE_TAG = "Asset";

  // ---- file helpers
  // Whether the address has a network scheme (http..., ftp...).
  static bool DownloadUrlChecker(const std::optional<std::string>& url);
  // Writes what the finished request downloaded to the output path.
  static CopyResult Save(const engine::WebRequest& request, const std::string& fileName, const std::string& outputPath);
  static std::string MakeQsvEasyFilePath(int32_t code);
  static std::string MakeQsvNormalFilePath(int32_t code);
  static std::string MakeQsvHardFilePath(int32_t code);
  static std::string MakeSoundFilePath(int32_t code);
  static std::string MakeSoundPreviewFilePath(int32_t code);
  static std::string MakeVideoFilePath(int32_t code);
  static std::string MakeLocaleImageFilePath(const std::string& localeId, const std::string& language);
  // Main thread only: both reuse one buffer.
  static const std::string& MakeGemNotePath(int32_t type, int32_t index);
  static const std::string& MakeGemIconPath(int32_t type);

  // ---- the shell's part
  // Whether the built-in files lie in an expansion file; then the start-up
  // copies them out first (one result per name).
  static bool IsAndroidOBBPath();
  static void CopyToPersistentDataPathFromStreamingAsset(const std::vector<std::string>& originPath,
                                                         std::function<void(std::vector<CopyResult>)> onComplete);
  static engine::Task ExtractObbDatasets(std::vector<std::string> originPath,
                                         std::function<void(std::vector<CopyResult>)> onComplete);
  static std::string SoundDirectory();
  static void EmptySoundDirectory();
  static void DeleteMusicFile(const std::string& path);

  // The media download, the music on demand and the cache cleaning are the
  // loader's own classes: MediaDownload, MusicDownload and CacheCleaner.

  // ---- table loading
  // The build's store channel (the diamond store keeps its rows only).
  static Channel TargetDevice();
  static void SetTargetDevice(Channel channel);

  // The table-loading frame task over the asset list in `Bundle`.
  static engine::Task OnOpenStorage(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Starts it on the task host (the title's start-up runs it inside its own
  // task); State becomes OpenStorage and the progress range 0.01..0.9.
  static engine::TaskHandle StartOpenStorage(std::shared_ptr<Ext::Async::CancellableSignal> signal);

  // ---- the start-up sequence
  // Network step, table loading, control opening, then the size of the media
  // still to download; hands over to the media download for a player who can
  // log in (or is back from the tutorial), else ends in Done. Ends in Except
  // when a step fails, expectedly or not (the title scene then offers its retry).
  static engine::Task OnOpen(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Asks the server for the asset list, keeps it in "a.json"; without a list
  // in the answer the stored "a.json" is used.
  static engine::Task OnNetwork(std::shared_ptr<Ext::Async::CancellableSignal> signal);

  // One step of the control opening: true when done, false to run again next frame.
  using OnOpenContentsCallback = bool (*)();
  struct ContentStep {
    const char* name;  // the control it opens
    OnOpenContentsCallback open;
    bool (*isOpened)();  // none for the configuration step, which opens no control
  };
  // The fixed table of the 49 steps, created once per process (asset_contents.cpp).
  static const std::vector<ContentStep>& ContentSteps();
  // The step list of one opening: entries of the fixed table, in its order.
  static std::vector<const ContentStep*> OpenAssetContents(const std::shared_ptr<Ext::Async::CancellableSignal>& signal);
  // Runs the steps of OpenAssetContents through RunContentSteps.
  static engine::Task OnOpenContents(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  // Runs the steps, one per frame, reporting n / count as sub-progress. An
  // exception in a step is logged as a warning naming it; the next step runs.
  static engine::Task RunContentSteps(std::vector<const ContentStep*> steps,
                                      std::shared_ptr<Ext::Async::CancellableSignal> signal);

  // Opens a record type's table at once from a plain JSON array; on any error
  // it opens the table empty and answers false.
  static bool OpenStorage(const std::string& json, const ITableType& type);
};

}  // namespace gn
