#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/shell/network_control.h"
#include "client/cipher_simple.h"
#include "client/client.h"
#include "client/command/platform.h"
#include "client/model/protocol_enums.h"
#include "client/network_handler.h"
#include "data/asset/asset_table_map.h"
#include "data/asset/cache_cleaner.h"
#include "data/asset/expansion_file.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_load.h"
#include "data/cdn/urls_control.h"
#include "data/common_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_popup_control.h"
#include "data/storage/dispose_map.h"
#include "data/storage/storage.h"
#include "data/tuning_values.h"
#include "data/word_filter_control.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/net/web_request.h"
#include "features/account/featured_user_control.h"
#include "features/account/input_control.h"
#include "features/account/login_control.h"
#include "features/account/profile_control.h"
#include "features/card/card_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/intensify_event_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/card_book/card_pack_year_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/card_book/select_card_control.h"
#include "features/league/glintnova_league_reward_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/league/npc_control.h"
#include "features/lobby/extra_news_control.h"
#include "features/lobby/news_control.h"
#include "features/lobby/update_notice_control.h"
#include "features/mission/attendance_consecutive_control.h"
#include "features/mission/attendance_control.h"
#include "features/mission/collect_event_data_control.h"
#include "features/mission/comeback_attendance_control.h"
#include "features/mission/event_management_control.h"
#include "features/mission/event_mission_data_control.h"
#include "features/mission/mission_data_control.h"
#include "features/mission/mission_detail_control.h"
#include "features/result/my_record_control.h"
#include "features/result/result_control.h"
#include "features/result/world_record_control.h"
#include "features/select_music/artist_control.h"
#include "features/select_music/group_control.h"
#include "features/select_music/hidden_game_control.h"
#include "features/select_music/major_group_control.h"
#include "features/select_music/music_control.h"
#include "features/select_music/select_music_control.h"
#include "features/settings/help_control.h"
#include "features/settings/popup_help_control.h"
#include "features/store/card_inven_expand_store_control.h"
#include "features/store/card_store_control.h"
#include "features/store/cash_purchase_event_data_control.h"
#include "features/store/diamond_store_control.h"
#include "features/store/featured_store_control.h"
#include "features/store/headphone_store_control.h"
#include "features/store/popup_list_store_control.h"
#include "features/store/recommend_store_control.h"
#include "features/store/rhythm_point_store_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "play/game_control.h"

namespace gn {
namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledAssetVersion = "ver_asset_i";
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

struct AssetState {
  bool opened = false;
  AssetControl::STATE state = AssetControl::STATE::None;
  bool requireTryDownload = false;
  bool downloading = false;
  bool returnTitle = false;
  std::shared_ptr<AssetContext> bundle;
  double downloadedSize = 0;
  float progress = 0;
  float rangeBegin = 0;
  float rangeEnd = 0;
  engine::TaskHandle task;
  std::shared_ptr<Ext::Async::CancellableSignal> signal;
  bool openStorageFailed = false;
  bool storageFailed = false;  // the data folder could not take a new asset list
  Channel targetDevice = Channel::ANDROID;
};

AssetState& S() {
  static AssetState state;
  return state;
}

bool IsDecimal(const std::string& text) {
  return !text.empty() && text.size() <= 19 && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

// A url that is the decimal code of a URL-table entry becomes that entry's
// address (and, when asked, its version).
void ResolveUrl(std::string& url, std::string* version) {
  if (!IsDecimal(url) || !Storage<int64_t, URLs>::IsOpened()) return;
  auto entry = Storage<int64_t, URLs>::Find(std::stoll(url));
  if (!entry) return;
  url = entry->url;
  if (version) *version = entry->version;
}

std::string ChannelName(Channel channel) {
  switch (channel) {
    case Channel::QUARN3D: return "QUARN3D";
    case Channel::IOS: return "IOS";
    case Channel::ANDROID: return "ANDROID";
    case Channel::COMMON: return "COMMON";
  }
  return std::to_string(static_cast<int32_t>(channel));
}

}  // namespace

// ---- open state and flags

bool AssetControl::IsOpened() { return S().opened; }

void AssetControl::OpenWithoutStartUp(bool requireTryDownload) {
  Close();
  AssetState& s = S();
  s.opened = true;
  s.requireTryDownload = requireTryDownload;
  s.downloading = false;
  s.returnTitle = false;
  MediaDownload::SetIsResourceDownloadComplete(false);
}

void AssetControl::Open(bool requireTryDownload) {
  OpenWithoutStartUp(requireTryDownload);
  DeleteMusicFile(SoundDirectory());
  AssetState& s = S();
  s.signal = Ext::Async::CancellableSignal::Create();
  s.task = CoroutineTaskManager::AddTask(OnOpen(s.signal));
}

const std::shared_ptr<Ext::Async::CancellableSignal>& AssetControl::StartUpSignal() { return S().signal; }

void AssetControl::Close() {
  AssetState& s = S();
  if (s.opened) {
    s.opened = false;
    if (s.task) CoroutineTaskManager::RemoveTask(s.task);
    s.task = {};
    MediaDownload::Stop();  // a running media download ends with the loader
    MediaDownload::ClearDownloadPaths();
    CloseAssetContents();
    CloseAssetStorages();
    ClearProgress();
    s.bundle.reset();
    s.openStorageFailed = false;
    s.storageFailed = false;
    WWWFile::DownloadPath::ClearShared();
  }
  s.state = STATE::None;
}

namespace {

template <class C>
bool OpenControl() {
  C::Open();
  return true;
}
template <class C>
bool IsControlOpened() {
  return C::IsOpened();
}
template <class C>
AssetControl::ContentStep Step(const char* name) {
  return {name, &OpenControl<C>, &IsControlOpened<C>};
}

// Step 0: the server's configuration values into the game's tuning values.
bool ApplyGameConfig() {
  TuningValues::Apply();
  return true;
}

// The last step also takes the recommended store's table version from the asset list.
bool OpenRecommendStore() {
  RecommendStoreControl::Open();
  if (const auto& bundle = AssetControl::Bundle()) {
    auto found = bundle->context.find("RecommendStoreData");
    if (found != bundle->context.end()) RecommendStoreControl::SetVersion(found->second.version);
  }
  return true;
}

// Step 0 applies the configuration values; every later step opens one
// control, placed after the controls it reads.
std::vector<AssetControl::ContentStep> MakeSteps() {
  std::vector<AssetControl::ContentStep> steps;
  steps.reserve(32);
  steps.push_back({"GameConfig", &ApplyGameConfig, nullptr});
  steps.push_back(Step<URLsControl>("URLsControl"));
  steps.push_back(Step<UpdateNoticeControl>("UpdateNoticeControl"));
  steps.push_back(Step<LocalePopupControl>("LocalePopupControl"));
  steps.push_back(Step<ExtraResourceControl>("ExtraResourceControl"));
  steps.push_back(Step<ThemeTypeControl>("ThemeTypeControl"));
  steps.push_back(Step<ThemeControl>("ThemeControl"));
  steps.push_back(Step<ArtistControl>("ArtistControl"));
  steps.push_back(Step<MajorGroupControl>("MajorGroupControl"));
  steps.push_back(Step<GroupControl>("GroupControl"));
  steps.push_back(Step<ProfileControl>("ProfileControl"));
  steps.push_back(Step<ComebackAttendanceControl>("ComebackAttendanceControl"));
  steps.push_back(Step<LeagueWeeklyInfoControl>("LeagueWeeklyInfoControl"));
  steps.push_back(Step<LeagueWeeklyRewardControl>("LeagueWeeklyRewardControl"));
  steps.push_back(Step<MusicControl>("MusicControl"));
  steps.push_back(Step<CardIntensifyControl>("CardIntensifyControl"));
  steps.push_back(Step<CardControl>("CardControl"));
  steps.push_back(Step<CardPackYearControl>("CardPackYearControl"));
  steps.push_back(Step<CardStoreControl>("CardStoreControl"));
  steps.push_back(Step<CardInvenExpandStoreControl>("CardInvenExpandStoreControl"));
  steps.push_back(Step<SelectCardControl>("SelectCardControl"));
  steps.push_back(Step<CashPurchaseEventDataControl>("CashPurchaseEventDataControl"));
  steps.push_back(Step<DiamondStoreControl>("DiamondStoreControl"));
  steps.push_back(Step<PopupListStoreControl>("PopupListStoreControl"));
  steps.push_back(Step<SpecialUserControl>("SpecialUserControl"));
  steps.push_back(Step<RhythmPointStoreControl>("RhythmPointStoreControl"));
  steps.push_back(Step<HeadphoneStoreControl>("HeadphoneStoreControl"));
  steps.push_back(Step<SpecialStoreControl>("SpecialStoreControl"));
  steps.push_back(Step<CommonControl>("CommonControl"));
  steps.push_back(Step<InputControl>("InputControl"));
  steps.push_back(Step<ResultControl>("ResultControl"));
  steps.push_back(Step<HelpControl>("HelpControl"));
  steps.push_back(Step<HiddenGameControl>("HiddenGameControl"));
  steps.push_back(Step<GlintnovaLeagueRewardControl>("GlintnovaLeagueRewardControl"));
  steps.push_back(Step<NpcControl>("NpcControl"));
  steps.push_back(Step<GameControl>("GameControl"));
  steps.push_back(Step<AttendanceControl>("AttendanceControl"));
  steps.push_back(Step<AttendanceConsecutiveControl>("AttendanceConsecutiveControl"));
  steps.push_back(Step<WordFilterControl>("WordFilterControl"));
  steps.push_back(Step<CollectEventDataControl>("CollectEventDataControl"));
  steps.push_back(Step<MissionDetailControl>("MissionDetailControl"));
  steps.push_back(Step<MissionDataControl>("MissionDataControl"));
  steps.push_back(Step<EventMissionDataControl>("EventMissionDataControl"));
  steps.push_back(Step<EventManagementControl>("EventManagementControl"));
  steps.push_back(Step<PopupHelpControl>("PopupHelpControl"));
  steps.push_back(Step<PointRewardControl>("PointRewardControl"));
  steps.push_back(Step<MyRecordControl>("MyRecordControl"));
  steps.push_back(Step<WorldRecordControl>("WorldRecordControl"));
  steps.push_back({"RecommendStoreControl", &OpenRecommendStore, &IsControlOpened<RecommendStoreControl>});
  return steps;
}

// The controls that closing the contents closes, in this order.
using CloseFunction = void (*)();
constexpr CloseFunction kCloseOrder[] = {
    &LocalePopupControl::Close, &ThemeTypeControl::Close, &ThemeControl::Close, &ArtistControl::Close,
    &GroupControl::Close, &ComebackAttendanceControl::Close, &MusicControl::Close, &SelectMusicControl::Close,
    &CardIntensifyControl::Close, &CardControl::Close, &CardStoreControl::Close, &CardInvenExpandStoreControl::Close,
    &SelectCardControl::Close, &DiamondStoreControl::Close, &PopupListStoreControl::Close,
    &RhythmPointStoreControl::Close, &HeadphoneStoreControl::Close, &SpecialStoreControl::Close,
    &ExtraResourceControl::Close, &InputControl::Close, &ResultControl::Close, &HelpControl::Close,
    &HiddenGameControl::Close, &NewsControl::Close, &NpcControl::Close, &LeagueWeeklyInfoControl::Close,
    &LeagueWeeklyRewardControl::Close, &GameControl::Close, &AttendanceControl::Close,
    &AttendanceConsecutiveControl::Close, &RecommendStoreControl::Close, &IntensifyEventControl::Close,
    &CashPurchaseEventDataControl::Close, &UpdateNoticeControl::Close, &WordFilterControl::Close,
    &ExtraNewsControl::Close, &PopupHelpControl::Close, &MyRecordControl::Close, &WorldRecordControl::Close,
};

}  // namespace

const std::vector<AssetControl::ContentStep>& AssetControl::ContentSteps() {
  static const std::vector<ContentStep> steps = MakeSteps();
  return steps;
}

std::vector<const AssetControl::ContentStep*> AssetControl::OpenAssetContents(
    const std::shared_ptr<Ext::Async::CancellableSignal>&) {
  std::vector<const ContentStep*> list;
  list.reserve(32);
  for (const auto& step : ContentSteps()) list.push_back(&step);
  return list;
}

engine::Task AssetControl::OnOpenContents(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  return RunContentSteps(OpenAssetContents(signal), std::move(signal));
}

engine::Task AssetControl::RunContentSteps(std::vector<const ContentStep*> steps,
                                           std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  const size_t count = steps.size();
  size_t n = 0;
  while (n < count) {
    bool done = true;
    // A control that fails to open is reported and passed over, so that the
    // others still open.
    try {
      done = steps[n]->open();
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning(std::string("OPEN_CONTENTS: ") + steps[n]->name + ": " + e.what());
    } catch (...) {
      Ext::DebugX::LogWarning(std::string("OPEN_CONTENTS: ") + steps[n]->name + ": unknown error");
    }
    if (done) ++n;
    SetSubProgress(static_cast<float>(n) / static_cast<float>(count));
    co_await engine::NextFrame{};
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
}

void AssetControl::CloseAssetContents() {
  for (CloseFunction close : kCloseOrder) close();
}

engine::Task AssetControl::OnNetwork(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  using Signal = Ext::Async::CancellableSignal;
  // The answer may come after this step has ended (a close, a new opening or
  // a cancel): it then changes nothing and is not accepted.
  auto waiting = std::make_shared<bool>(true);
  Platform::checkAssetBundle(
      [signal, waiting](const Platform::Handle& handle, const std::optional<AssetContext>& list) {
        if (!*waiting || !IsOpened() || signal != S().signal) return false;
        *waiting = false;
        if (!handle || !handle->isSucceed()) {
          Signal::Cancel(signal);
          SetState(STATE::Except);
          return false;
        }
        SetBundle(list ? std::make_shared<AssetContext>(*list) : nullptr);
        if (!list) return true;
        if (!SaveAssetContext(*list)) {
          // A read-only or full folder: when the stored list is the one the
          // server answered, the local copies are current and still load.
          std::optional<AssetContext> stored;
          try {
            stored = LoadAssetContext();
          } catch (const std::exception&) {
            // Nothing readable stands where the list goes.
          }
          if (stored && Json::Write(*stored) == Json::Write(*list)) {
            Ext::DebugX::LogWarning("a.json: could not rewrite the asset list; the stored one is current");
            return true;
          }
          // The path and the list as finished texts, never as patterns.
          Ext::DebugX::LogWarning(PATH_FILE_ASSETCONTEXT());
          Ext::DebugX::LogWarning(Json::Write(*list));
          Ext::DebugX::LogError("a.json: could not write the asset list");
          S().storageFailed = true;
          Signal::Cancel(signal);
          SetState(STATE::Except);
          return false;
        }
        return true;
      },
      -1);
  while (*waiting) {
    co_await engine::NextFrame{};
    if (Signal::IsCanceled(signal)) {
      *waiting = false;
      co_return;
    }
  }
  if (Bundle()) co_return;
  auto stored = LoadAssetContext();
  if (!stored) {
    Client::SetAssetVersion(0);  // the next request asks for the whole list
    Signal::Cancel(signal);
    SetState(STATE::Except);
    co_return;
  }
  SetBundle(std::make_shared<AssetContext>(std::move(*stored)));
}

engine::Task AssetControl::OnOpen(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  using Signal = Ext::Async::CancellableSignal;
  // An unexpected error in a step ends the sequence in Except, so that the
  // title scene offers its retry instead of waiting for ever.
  try {
    SetProgressRange(0.01f);
    SetState(STATE::Network);
    co_await OnNetwork(signal);
    if (Signal::IsCanceled(signal)) co_return;

    SetProgressRange(0.9f);
    SetState(STATE::OpenStorage);
    co_await OnOpenStorage(signal);
    if (Signal::IsCanceled(signal)) co_return;

    SetProgressRange(1.0f);
    SetState(STATE::OpenContents);
    co_await OnOpenContents(signal);
    if (Signal::IsCanceled(signal)) co_return;

    // What the registered media still need, then the media download for a
    // player who can log in (or who comes back from the tutorial).
    SetDownloadedSize(0);
    const std::vector<const WWWFile::DownloadPath*> missing = MediaDownload::GetDownloadList();
    if (!missing.empty()) SetDownloadedSize(static_cast<double>(URLsControl::GetFileSize(missing)));
    SetSubProgress(1.0f);
    if (IsReturnTitle() || (LoginControl::IsAccountExists() && LoginControl::IsLoginAvailable())) {
      MediaDownload::StartResourceDownload(signal);
      co_return;
    }
    SetState(STATE::Done);
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string("ASSET_OPEN: ") + e.what());
    Signal::Cancel(signal);
    SetState(STATE::Except);
  } catch (...) {
    Ext::DebugX::LogError("ASSET_OPEN: unknown error");
    Signal::Cancel(signal);
    SetState(STATE::Except);
  }
}

void AssetControl::CloseAssetStorages() { DisposeMap::DisposeAllByTag(kAssetTag); }

AssetControl::STATE AssetControl::State() { return S().state; }
void AssetControl::SetState(STATE state) { S().state = state; }
bool AssetControl::IsRequireTryDownload() { return S().requireTryDownload; }
void AssetControl::SetIsRequireTryDownload(bool value) { S().requireTryDownload = value; }
void AssetControl::TryDownload() { S().requireTryDownload = false; }
bool AssetControl::IsDownloading() { return S().downloading; }
void AssetControl::SetIsDownloading(bool value) { S().downloading = value; }
bool AssetControl::IsReturnTitle() { return S().returnTitle; }
void AssetControl::SetIsReturnTitle(bool value) { S().returnTitle = value; }
double AssetControl::DownloadedSize() { return S().downloadedSize; }
void AssetControl::SetDownloadedSize(double bytes) { S().downloadedSize = bytes; }
const std::shared_ptr<AssetContext>& AssetControl::Bundle() { return S().bundle; }
void AssetControl::SetBundle(std::shared_ptr<AssetContext> bundle) { S().bundle = std::move(bundle); }
bool AssetControl::IsOpenStorageFailed() { return S().openStorageFailed; }
bool AssetControl::IsStorageFailed() { return S().storageFailed; }

int32_t AssetControl::InstalledAssetVersion() { return engine::Preferences::GetInt(kInstalledAssetVersion, 0); }
void AssetControl::SetInstalledAssetVersion(int32_t version) {
  engine::Preferences::SetInt(kInstalledAssetVersion, version);
}
bool AssetControl::IsUpdating() { return Client::assetVersion() != InstalledAssetVersion(); }

// ---- progress

float AssetControl::Progress() { return S().progress; }

void AssetControl::SetProgressRange(float end) {
  AssetState& s = S();
  s.progress = s.rangeEnd;
  s.rangeBegin = s.rangeEnd;
  s.rangeEnd = end;
}

void AssetControl::SetSubProgress(float t) {
  AssetState& s = S();
  t = std::clamp(t, 0.0f, 1.0f);
  const float value = s.rangeBegin + (s.rangeEnd - s.rangeBegin) * t;
  if (value > s.progress) s.progress = value;
}

void AssetControl::ClearProgress() {
  AssetState& s = S();
  s.progress = s.rangeBegin = s.rangeEnd = 0;
}

// ---- the asset context file

bool AssetControl::SaveAssetContext(const AssetContext& context) {
  const std::string text = kUtf8Bom + Json::Write(context);
  return TableFiles::WriteAll(PATH_FILE_ASSETCONTEXT(), std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<AssetContext> AssetControl::LoadAssetContext() {
  auto bytes = TableFiles::ReadAll(PATH_FILE_ASSETCONTEXT());
  if (!bytes) return std::nullopt;
  AssetContext context;
  std::string error;
  if (!Json::TryRead(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), context, &error)) {
    Ext::DebugX::LogWarning("a.json: " + error);
    return std::nullopt;
  }
  return context;
}

// ---- folders

std::string AssetControl::PATH_FOLDER_DOCUMENT() { return engine::Folders::DataPath() + "/gn/"; }
std::string AssetControl::PATH_FOLDER_TEMP() { return engine::Folders::TemporaryPath() + "/gn/"; }
std::string AssetControl::PATH_FOLDER_DATA() { return PATH_FOLDER_DOCUMENT() + "data/"; }
std::string AssetControl::PATH_FOLDER_IMAGE() { return PATH_FOLDER_DOCUMENT() + "image/"; }
std::string AssetControl::PATH_FILE_ASSETCONTEXT() { return PATH_FOLDER_DATA() + "a.json"; }
std::string AssetControl::PATH_FOLDER_DATA_STORE() { return PATH_FOLDER_DATA() + "store/"; }
std::string AssetControl::PATH_FOLDER_IMAGE_EMBLEM() { return PATH_FOLDER_IMAGE() + "emblem/"; }
std::string AssetControl::PATH_FOLDER_IMAGE_LOCALE() { return PATH_FOLDER_IMAGE() + "locale/"; }
std::string AssetControl::PATH_FOLDER_QSV() { return PATH_FOLDER_DOCUMENT() + "qsv/"; }
std::string AssetControl::PATH_FOLDER_SOUND() { return PATH_FOLDER_DOCUMENT() + "sound/"; }
std::string AssetControl::PATH_FOLDER_SOUND_PREVIEW() { return PATH_FOLDER_SOUND() + "preview/"; }
std::string AssetControl::PATH_FOLDER_VIDEO() { return PATH_FOLDER_DOCUMENT() + "video/"; }
std::string AssetControl::PATH_FOLDER_GEM() { return PATH_FOLDER_IMAGE() + "gem/"; }

// ---- file helpers

bool AssetControl::DownloadUrlChecker(const std::optional<std::string>& url) {
  if (!url || url->empty()) return false;
  const size_t colon = url->find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url->substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme.starts_with("http") || scheme.starts_with("ftp");
}

AssetControl::CopyResult AssetControl::Save(const engine::WebRequest& request, const std::string& fileName,
                                            const std::string& outputPath) {
  CopyResult result(CopyResult::RESULT::UNKNOWN, fileName, outputPath);
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  if (!out) {
    result.error = "Could not find a part of the path \"" + outputPath + "\".";
    return result;
  }
  out.write(reinterpret_cast<const char*>(request.data().data()), static_cast<std::streamsize>(request.data().size()));
  out.close();
  if (!out) {
    result.error = "Could not write \"" + outputPath + "\".";
    return result;
  }
  std::error_code ec;
  if (fs::is_regular_file(outputPath, ec)) {
    result.result = CopyResult::RESULT::CREATE;
  } else {
    result.error = "WriteAllBytes is Done. but file is not exists.";
  }
  return result;
}

std::string AssetControl::MakeQsvEasyFilePath(int32_t code) { return PATH_FOLDER_QSV() + std::to_string(code) + "_4.qsv"; }
std::string AssetControl::MakeQsvNormalFilePath(int32_t code) {
  return PATH_FOLDER_QSV() + std::to_string(code) + "_7.qsv";
}
std::string AssetControl::MakeQsvHardFilePath(int32_t code) {
  return PATH_FOLDER_QSV() + std::to_string(code) + "_13.qsv";
}
std::string AssetControl::MakeSoundFilePath(int32_t code) {
  return PATH_FOLDER_SOUND() + std::to_string(code) + ".a.bytes";
}
std::string AssetControl::MakeSoundPreviewFilePath(int32_t code) {
  return PATH_FOLDER_SOUND_PREVIEW() + std::to_string(code) + ".a.bytes";
}
std::string AssetControl::MakeVideoFilePath(int32_t code) {
  return PATH_FOLDER_VIDEO() + std::to_string(code) + ".a.webm";
}
std::string AssetControl::MakeLocaleImageFilePath(const std::string& localeId, const std::string& language) {
  std::string lower = localeId;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return PATH_FOLDER_IMAGE_LOCALE() + language + "/" + lower + ".i.bytes";
}

namespace {
// The gem paths share one buffer, cut back to the gem folder before each use.
std::string& GemBuffer() {
  static std::string buffer;
  if (buffer.capacity() < 1024) buffer.reserve(1024);
  buffer = AssetControl::PATH_FOLDER_GEM();
  return buffer;
}
}  // namespace

const std::string& AssetControl::MakeGemNotePath(int32_t type, int32_t index) {
  std::string& b = GemBuffer();
  b += "ns";
  b += std::to_string(type + 1);
  b += std::to_string(index + 1);
  b += ".i.bytes";
  return b;
}

const std::string& AssetControl::MakeGemIconPath(int32_t type) {
  std::string& b = GemBuffer();
  b += "nsi";
  b += std::to_string(type + 1);
  b += ".i.bytes";
  return b;
}

// ---- the shell's part

bool AssetControl::IsAndroidOBBPath() { return ExpansionFile::IsAndroidOBBPath(); }

void AssetControl::CopyToPersistentDataPathFromStreamingAsset(
    const std::vector<std::string>& originPath, std::function<void(std::vector<CopyResult>)> onComplete) {
  ExpansionFile::CopyToPersistentDataPathFromStreamingAsset(originPath, std::move(onComplete));
}

engine::Task AssetControl::ExtractObbDatasets(std::vector<std::string> originPath,
                                              std::function<void(std::vector<CopyResult>)> onComplete) {
  return ExpansionFile::ExtractObbDatasets(std::move(originPath), std::move(onComplete));
}

std::string AssetControl::SoundDirectory() { return PATH_FOLDER_SOUND(); }

// The files directly in the sound folder; the previews' sub-folder stays.
void AssetControl::EmptySoundDirectory() {
  try {
    CacheCleaner::EmptyAllFilesUnder(SoundDirectory(), false);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning(std::string("sound folder: ") + e.what());
  }
}

// Where songs are streamed, a song's file lives only for its play.
void AssetControl::DeleteMusicFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec) && NetworkControl::IsOpened() && NetworkControl::CheckDownloadable())
    CacheCleaner::DeleteFile(path);
}

// ---- cache cleaning

bool AssetControl::enableLastWriteTime() { return CacheCleaner::EnableLastWriteTime(); }
void AssetControl::SetEnableLastWriteTime(bool enabled) { CacheCleaner::SetEnableLastWriteTime(enabled); }
void AssetControl::AddDownloadPath(std::shared_ptr<WWWFile::DownloadPath> path) {
  MediaDownload::AddDownloadPath(std::move(path));
}
void AssetControl::ClearDownloadPaths() { MediaDownload::ClearDownloadPaths(); }
std::vector<const WWWFile::DownloadPath*> AssetControl::GetDownloadList() { return MediaDownload::GetDownloadList(); }
void AssetControl::StartResourceDownload(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  MediaDownload::StartResourceDownload(std::move(signal));
}
MusicDownload::Signal AssetControl::DownloadMusic(MusicDownload::MusicPtr data, MusicDownload::Callback callback) {
  return MusicDownload::DownloadMusic(std::move(data), std::move(callback));
}
void AssetControl::PreloadTexture(const std::vector<const WWWFile::DownloadPath*>& paths, std::function<void()> callback) {
  MusicDownload::PreloadTexture(paths, std::move(callback));
}
void AssetControl::AddPathSafe(std::vector<const WWWFile::DownloadPath*>* list, const WWWFile::DownloadPath* path) {
  MusicDownload::AddPathSafe(list, path);
}

void AssetControl::SetLastWriteTime(const std::string& filePath, fs::file_time_type time) {
  CacheCleaner::SetLastWriteTime(filePath, time);
}
engine::Task AssetControl::DeleteMusicOld(std::function<void(bool)> callback) {
  return CacheCleaner::DeleteMusicOld(std::move(callback));
}
engine::Task AssetControl::DeleteNewsOld(std::function<void(bool)> callback) {
  return CacheCleaner::DeleteNewsOld(std::move(callback));
}
std::optional<AssetControl::Files> AssetControl::GetFileInfoOld(const std::string& path, int32_t startPos,
                                                                int32_t saveFile) {
  return CacheCleaner::GetFileInfoOld(path, startPos, saveFile);
}
void AssetControl::DeleteFileOld(const std::string& path, int32_t startPos, int32_t saveFile) {
  CacheCleaner::DeleteFileOld(path, startPos, saveFile);
}
void AssetControl::DeleteFilePeriod(const std::string& path, int32_t period) {
  CacheCleaner::DeleteFilePeriod(path, period);
}
void AssetControl::DeleteFile(const std::string& path) { CacheCleaner::DeleteFile(path); }
void AssetControl::DeleteFile(const Files& fileArray) { CacheCleaner::DeleteFile(fileArray); }
engine::Task AssetControl::DeleteFile(Files fileArray1, Files fileArray2, std::function<void(bool)> callback) {
  return CacheCleaner::DeleteFile(std::move(fileArray1), std::move(fileArray2), std::move(callback));
}
int64_t AssetControl::GetDirSize(const std::string& dirPath) { return CacheCleaner::GetDirSize(dirPath); }
engine::Task AssetControl::GetDirSize(std::string dirPath, std::function<void(int64_t)> callback) {
  return CacheCleaner::GetDirSize(std::move(dirPath), std::move(callback));
}
int64_t AssetControl::GetFileSize(const Files& fileArray) { return CacheCleaner::GetFileSize(fileArray); }
void AssetControl::EmptyAllFilesUnder(const std::string& path, bool isRecursive,
                                      const std::function<bool(const std::string&)>& where) {
  CacheCleaner::EmptyAllFilesUnder(path, isRecursive, where);
}
void AssetControl::EmptyAllCaches() { CacheCleaner::EmptyAllCaches(); }
void AssetControl::Uninstall() { CacheCleaner::Uninstall(); }

// ---- table loading

Channel AssetControl::TargetDevice() { return S().targetDevice; }
void AssetControl::SetTargetDevice(Channel channel) { S().targetDevice = channel; }

bool AssetControl::OpenStorage(const std::string& json, const ITableType& type) {
  rapidjson::Document doc;
  std::string error;
  if (!TableStages::Parse(json, doc, &error)) {
    type.Open(nullptr);
    return false;
  }
  auto rows = type.Bind(doc, &error);
  type.Open(rows.get());
  return rows != nullptr;
}

engine::TaskHandle AssetControl::StartOpenStorage(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  SetState(STATE::OpenStorage);
  SetProgressRange(0.01f);
  SetProgressRange(0.9f);
  S().task = CoroutineTaskManager::AddTask(OnOpenStorage(std::move(signal)));
  return S().task;
}

engine::Task AssetControl::OnOpenStorage(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  using Signal = Ext::Async::CancellableSignal;
  std::vector<AssetTableEntry> map = AssetTableMap::Build(TargetDevice());
  S().openStorageFailed = false;
  std::shared_ptr<AesTransform> decryptor;
  std::shared_ptr<AesTransform> encryptor;
  try {
    decryptor = CipherSimple::createDecryptor();
    encryptor = CipherSimple::createEncryptor();
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string("OPEN_STORAGE: no storage cipher: ") + e.what());
    S().openStorageFailed = true;
  }

  std::vector<std::pair<std::string, AssetContext::Context>> listed;
  if (const auto& bundle = Bundle()) {
    for (const auto& [name, entry] : bundle->context)
      if (name != "CdnAddress") listed.emplace_back(name, entry);
  }
  const float step = listed.empty() ? 0.0f : 1.0f / static_cast<float>(listed.size());
  float progress = 0;
  OnOpenStorageSubTaskHandle handle;
  const TableFetcher fetcher = FetchTableFile;

  for (const auto& listedEntry : listed) {
    const std::string& name = listedEntry.first;
    const auto& entry = listedEntry.second;
    if (!decryptor) break;
    auto found = std::find_if(map.begin(), map.end(), [&](const AssetTableEntry& e) { return e.serverKey == name; });
    if (found == map.end()) {
      progress += step;  // unknown to this client: skipped, its share still counted
      continue;
    }
    AssetTableEntry table = std::move(*found);
    map.erase(found);
    handle.Clear();
    TableLoad::Params params;
    params.type = table.type.get();
    params.url = entry.file;
    params.version = std::to_string(entry.version);
    ResolveUrl(params.url, table.cached ? &params.version : nullptr);
    params.filePath = PATH_FOLDER_DATA() + table.fileName;
    params.cached = table.cached;
    params.cachePath = PATH_FOLDER_DATA_STORE() + ChannelName(TargetDevice()) + "/" + table.fileName;
    params.decryptor = decryptor.get();
    params.encryptor = encryptor.get();
    params.fetcher = &fetcher;
    TableLoad load(std::move(params), handle);
    for (;;) {
      const bool more = load.Step();
      SetSubProgress(progress + step * handle.Progress);
      if (!more) break;
      co_await engine::NextFrame{};
      if (Signal::IsCanceled(signal)) co_return;
    }
    if (load.Failed()) S().openStorageFailed = true;
    progress += step;
  }

  SetSubProgress(1.0f);
  co_await engine::NextFrame{};
  if (Signal::IsCanceled(signal)) co_return;
  decryptor.reset();
  encryptor.reset();
  if (S().openStorageFailed) {
    Signal::Cancel(signal);
    SetState(STATE::Except);
  }
}

}  // namespace gn
