/*
 * Builds and caches the full paths of the asset folders, videos and table files, and turns a
 * server address plus a file name into a download entry with its place on disk. All texts live in
 * one static state that is filled on first use and refilled when the engine's folder generation
 * changes, so the getters need no call to Open. The folder getters hand out the cached builders
 * themselves, and the To...Path functions append a name to one, copy the result and cut it back.
 * Whoever appends to a builder must restore its length, or later paths from that folder come out
 * wrong. No lock guards this state, so calls must not overlap.
 */
#include "data/asset/asset_path_control.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "data/cdn/urls_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "foundation/io/storage.h"
#include "foundation/uri_helpers.h"

namespace gn {

// Reserving up front lets file names be appended and cut off again without a new allocation while
// the text stays within the capacity.
FolderBuilder::FolderBuilder() { text_.reserve(AssetPathControl::STRING_BUILDER_CAPACITY); }

void FolderBuilder::Assign(std::string_view text) { text_.assign(text); }

namespace {

// The values index State::folders, so they must run from 0 without gaps and Count must stay last.
// The first three are roots: they have no row in kFolders and get their text from the engine.
enum class FolderId : int32_t {
  PATH_FOLDER_DOCUMENT,
  PATH_FOLDER_TEMP,
  PATH_FOLDER_BUILTIN,
  PATH_FOLDER_DATA,
  PATH_FOLDER_IMAGE,
  PATH_FOLDER_VIDEO,
// The same macro list produces the ids here, the rows of kFolders and the public getters, so a
// folder added to the list appears in all three.
#define GN_FOLDER_ID(name, parent, text) name,
  GN_ASSET_PATH_FOLDERS(GN_FOLDER_ID)
#undef GN_FOLDER_ID
  Count
};

// One folder as its parent's path plus a text. The text carries its own closing "/", because
// nothing adds one when the path is joined.
struct FolderRow {
  FolderId id;
  FolderId parent;
  const char* text;
};

// Every folder below the roots, parents before children.
constexpr FolderRow kFolders[] = {
    {FolderId::PATH_FOLDER_DATA, FolderId::PATH_FOLDER_DOCUMENT, "data/"},
    {FolderId::PATH_FOLDER_IMAGE, FolderId::PATH_FOLDER_DOCUMENT, "image/"},
    {FolderId::PATH_FOLDER_VIDEO, FolderId::PATH_FOLDER_DOCUMENT, "video/"},
#define GN_FOLDER_ROW(name, parent, text) {FolderId::name, FolderId::parent, text},
    GN_ASSET_PATH_FOLDERS(GN_FOLDER_ROW)
#undef GN_FOLDER_ROW
};

constexpr size_t kFolderCount = static_cast<size_t>(FolderId::Count);

// Expanded from the same list as kTableFiles, so an id is also the index of its file name.
enum class TableFileId : int32_t {
#define GN_TABLE_FILE_ID(kind, file) kind,
  GN_ASSET_TABLE_FILES(GN_TABLE_FILE_ID)
#undef GN_TABLE_FILE_ID
  Count
};
constexpr const char* kTableFiles[] = {
#define GN_TABLE_FILE_NAME(kind, file) file,
    GN_ASSET_TABLE_FILES(GN_TABLE_FILE_NAME)
#undef GN_TABLE_FILE_NAME
};
// PATH_FILE_ASSET_COUNT sizes State::tableFiles and so bounds the loop that reads kTableFiles. If
// the list grew without it, the build stops here.
static_assert(static_cast<size_t>(TableFileId::Count) == AssetPathControl::PATH_FILE_ASSET_COUNT);

// Names carry their folder, unlike the sound constants of AssetControl, which are bare:
// "soundfx/easy.a.bytes" here, "easy.a.bytes" there.
constexpr const char* kStreamingAssetResource[] = {
    "bgm/bgm_cardlist.a.bytes", "bgm/bgm_main.a.bytes", "bgm/bgm_result.a.bytes", "bgm/bgm_shop.a.bytes",
    "soundfx/bluetooth_sync.a.bytes", "soundfx/bonus.a.bytes", "soundfx/cancel.a.bytes",
    "soundfx/cardreceive.a.bytes", "soundfx/cardselect.a.bytes", "soundfx/change_theme.a.bytes",
    "soundfx/decide.a.bytes", "soundfx/easy.a.bytes", "soundfx/equip.a.bytes", "soundfx/excellent.a.bytes",
    "soundfx/exp_loop.a.bytes", "soundfx/fever.a.bytes", "soundfx/gameover.a.bytes", "soundfx/heart_on.a.bytes",
    "soundfx/loadingcheer.a.bytes", "soundfx/missionfailed.a.bytes", "soundfx/nomiss.a.bytes",
    "soundfx/normal_box.a.bytes", "soundfx/opennormal.a.bytes", "soundfx/openpremium.a.bytes",
    "soundfx/perfectstage.a.bytes", "soundfx/powerupfail.a.bytes", "soundfx/powerupsuccess.a.bytes",
    "soundfx/premium_box.a.bytes", "soundfx/rave1.a.bytes", "soundfx/rave4.a.bytes", "soundfx/ravefail.a.bytes",
    "soundfx/recivewind.a.bytes", "soundfx/resultcheer.a.bytes", "soundfx/resultscore1s.a.bytes",
    "soundfx/resultscore2s.a.bytes", "soundfx/resumebeep.a.bytes", "soundfx/select_fail.a.bytes",
    "soundfx/slidegrouplist.a.bytes", "soundfx/star_t.a.bytes", "soundfx/start.a.bytes",
    "soundfx/weekly_league_top.a.bytes", "sync/sync.a.bytes", "sync/sync.qsv", "gn/image/emblem/loading.csv",
};
static_assert(std::size(kStreamingAssetResource) == AssetPathControl::STREAMING_ASSET_RESOURCE_COUNT);

// The getters return references into this object, so a reference stays valid for the life of the
// process, but its text can change at the next rebuild.
struct State {
  bool isOpened = false;
  uint64_t generation = 0;
  bool built = false;
  std::array<FolderBuilder, kFolderCount> folders;
  std::string videoMain, videoEasy, videoNormal, videoHard, videoNovaLobby, videoNovaMusic, videoArenaLobby,
      videoBuiltin, autoSync, empty;
  std::array<std::string, AssetPathControl::PATH_FILE_ASSET_COUNT> tableFiles;
};

// A local static is created on first call, so the paths can be asked for even while other statics
// are being initialised.
State& S() {
  static State state;
  return state;
}

// Takes the state as an argument, so Built can fill the slots without going through Folder, which
// calls Built.
FolderBuilder& Slot(State& s, FolderId id) { return s.folders[static_cast<size_t>(id)]; }

// Builds every text from the roots; again whenever the engine's folders move.
State& Built() {
  State& s = S();
  const uint64_t generation = engine::Folders::Generation();
  // The generation alone is not enough: the stored one starts at 0, which could equal the engine's
  // first value before anything is built.
  if (s.built && s.generation == generation) return s;
  s.built = true;
  s.generation = generation;
  // The roots come first because every later text is derived from them. The built-in root gets
  // just a "/", without the "gn/" folder of the other two.
  Slot(s, FolderId::PATH_FOLDER_DOCUMENT).Assign(engine::Folders::DataPath() + "/gn/");
  Slot(s, FolderId::PATH_FOLDER_TEMP).Assign(engine::Folders::TemporaryPath() + "/gn/");
  Slot(s, FolderId::PATH_FOLDER_BUILTIN).Assign(engine::Folders::BuiltInPath() + "/");
  // A parent's text is copied at this moment, so its row must come before its children's. For
  // example, DOCUMENT ending in "/gn/" plus "data/" gives a path ending in "/gn/data/". Assign
  // replaces the old text, so a rebuild does not append to it.
  for (const FolderRow& row : kFolders) {
    FolderBuilder& folder = Slot(s, row.id);
    folder.Assign(Slot(s, row.parent).ToString());
    folder.Append(row.text);
  }
  const std::string& video = Slot(s, FolderId::PATH_FOLDER_VIDEO).ToString();
  s.videoMain = video + "main.webm";
  s.videoEasy = video + "easy.webm";
  s.videoNormal = video + "normal.webm";
  s.videoHard = video + "hard.webm";
  s.videoNovaLobby = video + "nova_league_lobby.webm";
  s.videoNovaMusic = video + "nova_league_music.webm";
  s.videoArenaLobby = video + "arena_league_lobby.webm";
  // Taken from the built-in root, while the videos above lie in the document folder.
  s.videoBuiltin = Slot(s, FolderId::PATH_FOLDER_BUILTIN).ToString() + "video/main_24.webm";
  // A complete file path, although its getter is named like a folder's.
  s.autoSync = Slot(s, FolderId::PATH_FOLDER_IMAGE_SYNC).ToString() + "auto_sync.i.bytes";
  for (size_t i = 0; i < s.tableFiles.size(); ++i) {
    s.tableFiles[i] = Slot(s, FolderId::PATH_FOLDER_DATA).ToString() + kTableFiles[i];
  }
  return s;
}

// Every folder getter passes through here, so each call first checks whether the texts must be
// rebuilt.
FolderBuilder& Folder(FolderId id) { return Slot(Built(), id); }

// Replaces each occurrence and resumes after the inserted text, so a replacement that contains the
// search text is not replaced again. With "a/XXXXXX/b" and "ja" the match is at 2, the text
// becomes "a/ja/b" and the search goes on at 4. The search text must not be empty: it would match
// at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

// Open and Close change just this flag; the cached texts are neither built nor dropped.
void AssetPathControl::Open() { S().isOpened = true; }
void AssetPathControl::Close() { S().isOpened = false; }
bool AssetPathControl::IsOpened() { return S().isOpened; }

FolderBuilder& AssetPathControl::PATH_FOLDER_DOCUMENT() { return Folder(FolderId::PATH_FOLDER_DOCUMENT); }
FolderBuilder& AssetPathControl::PATH_FOLDER_TEMP() { return Folder(FolderId::PATH_FOLDER_TEMP); }
FolderBuilder& AssetPathControl::PATH_FOLDER_BUILTIN() { return Folder(FolderId::PATH_FOLDER_BUILTIN); }
FolderBuilder& AssetPathControl::PATH_FOLDER_DATA() { return Folder(FolderId::PATH_FOLDER_DATA); }
FolderBuilder& AssetPathControl::PATH_FOLDER_IMAGE() { return Folder(FolderId::PATH_FOLDER_IMAGE); }
FolderBuilder& AssetPathControl::PATH_FOLDER_VIDEO() { return Folder(FolderId::PATH_FOLDER_VIDEO); }
#define GN_DEFINE_FOLDER(name, parent, text) \
  FolderBuilder& AssetPathControl::name() { return Folder(FolderId::name); }
GN_ASSET_PATH_FOLDERS(GN_DEFINE_FOLDER)
#undef GN_DEFINE_FOLDER

const std::string& AssetPathControl::VIDEO_MAIN() { return Built().videoMain; }
const std::string& AssetPathControl::VIDEO_EASY() { return Built().videoEasy; }
const std::string& AssetPathControl::VIDEO_NORMAL() { return Built().videoNormal; }
const std::string& AssetPathControl::VIDEO_HARD() { return Built().videoHard; }
const std::string& AssetPathControl::VIDEO_NOVA_LOBBY() { return Built().videoNovaLobby; }
const std::string& AssetPathControl::VIDEO_NOVA_MUSIC() { return Built().videoNovaMusic; }
const std::string& AssetPathControl::VIDEO_ARENA_LOBBY() { return Built().videoArenaLobby; }
const std::string& AssetPathControl::VIDEO_BUILTIN() { return Built().videoBuiltin; }
const std::string& AssetPathControl::PATH_FOLDER_AUTO_SYNC() { return Built().autoSync; }

// The kind is pasted into the getter's name and also picks the TableFileId, so each getter reads
// the entry of its own file.
#define GN_DEFINE_TABLE_FILE(kind, file)                            \
  const std::string& AssetPathControl::PATH_FILE_ASSET_##kind() {     \
    return Built().tableFiles[static_cast<size_t>(TableFileId::kind)]; \
  }
GN_ASSET_TABLE_FILES(GN_DEFINE_TABLE_FILE)
#undef GN_DEFINE_TABLE_FILE

std::span<const char* const> AssetPathControl::STREAMING_ASSET_RESOURCE() { return kStreamingAssetResource; }

// An unlisted code, such as 7 to 9, gives an empty text. That text is a member of the state, so
// the returned reference outlives the call.
const std::string& AssetPathControl::VIDEO_PATHS(int code) {
  State& s = Built();
  switch (code) {
    case 1: return s.videoMain;
    case 2: return s.videoEasy;
    case 3: return s.videoNormal;
    case 4: return s.videoHard;
    case 5: return s.videoNovaLobby;
    case 6: return s.videoNovaMusic;
    case 10: return s.videoArenaLobby;
    default: return s.empty;
  }
}

// Accepts letters, digits, "_", "-" and "." and so refuses separators, drive colons and spaces:
// "song_1.v2" passes, "a/b" does not. Two dots in a row are refused anywhere, even in "a..b".
bool AssetPathControl::IsPlainName(std::string_view name) {
  // A single "." consists of allowed characters and would pass the checks below, yet it names the
  // folder itself.
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127.
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

const std::string* AssetPathControl::LanguageValue() {
  const std::shared_ptr<LanguageData> row = LocaleControl::LanguageData();
  return row ? &row->value : nullptr;
}

// Resolves the address, builds the local path, then reads the version and puts in the language. A
// name that cannot be stored does not stop the download: the entry then carries just its type and
// address.
WWWFile::DownloadPath AssetPathControl::ToPath(WWWFile::TYPE type, const std::optional<std::string>& url,
                                               FolderBuilder& folder, std::string_view filename,
                                               std::string_view suffix, std::string_view ext) {
  std::string resolved = URLsControl::FindUrl(url).value_or(std::string());
  // An address that resolves to nothing is replaced by a placeholder with the wanted extension, so
  // the entry's address is never empty.
  if (resolved.empty()) {
    resolved = PLACEHOLDER_URL_BASE;
    resolved.append(ext);
  }
  if (filename.empty()) return WWWFile::DownloadPath(type, std::move(resolved));

  // An empty suffix is normal but IsPlainName refuses empty text, so it is let through separately.
  // The extension is not checked; the functions below pass fixed constants.
  const bool plain = IsPlainName(filename) && (suffix.empty() || IsPlainName(suffix));
  std::optional<std::string> filePath;
  if (plain) {
    // The folder builder is shared, so its length is noted, the name is appended, the result is
    // copied out and the builder is cut back before anything else uses it.
    const size_t length = folder.Length();
    folder.Append(filename);
    folder.Append(suffix);
    folder.Append(ext);
    filePath = folder.ToString();
    folder.CutTo(length);
    // Checks the finished path, because the folder is the caller's choice: one outside the
    // document folder gives no stored path even when the name is plain.
    if (!Ext::IO::Storage::IsWithinRoot(PATH_FOLDER_DOCUMENT().ToString(), *filePath)) filePath.reset();
  }
  // Read before the language is put in, so the version text is the same for every language even if
  // the query contains the marker.
  std::optional<std::string> version = Ext::String::UriQuery::ExtractQueryText(resolved);
  // With no language row the marker stays in the address as it is.
  if (const std::string* language = LanguageValue()) ReplaceAll(resolved, "XXXXXX", *language);
  if (!filePath) return WWWFile::DownloadPath(type, std::move(resolved));
  return WWWFile::DownloadPath(type, std::move(resolved), std::move(filePath), std::move(version), true);
}

// Images are requested as Texture, the other kinds below as Bytes.
WWWFile::DownloadPath AssetPathControl::ToImagePath(const std::optional<std::string>& url, FolderBuilder& folder,
                                                    std::string_view filename, std::string_view suffix) {
  return ToPath(WWWFile::TYPE::Texture, url, folder, filename, suffix, EXT_IMAGE);
}
WWWFile::DownloadPath AssetPathControl::ToVideoPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                                    std::string_view filename, std::string_view suffix) {
  return ToPath(WWWFile::TYPE::Bytes, url, folder, filename, suffix, EXT_VIDEO);
}
WWWFile::DownloadPath AssetPathControl::ToSoundPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                                    std::string_view filename, std::string_view suffix) {
  return ToPath(WWWFile::TYPE::Bytes, url, folder, filename, suffix, EXT_SOUND);
}
WWWFile::DownloadPath AssetPathControl::ToBinaryPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                                     std::string_view filename, std::string_view suffix) {
  return ToPath(WWWFile::TYPE::Bytes, url, folder, filename, suffix, EXT_BINARY);
}
WWWFile::DownloadPath AssetPathControl::ToQsvPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                                  std::string_view filename, std::string_view suffix) {
  return ToPath(WWWFile::TYPE::Bytes, url, folder, filename, suffix, EXT_QSV);
}

std::string AssetPathControl::ConvertImageURL(const std::optional<std::string>& imageURL, std::string_view suffix) {
  std::string url = URLsControl::FindUrl(imageURL).value_or(std::string());
  // Backslashes are turned first, since the split below looks for "/" alone.
  for (char& c : url) {
    if (c == '\\') c = '/';
  }
  const size_t slash = url.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : url.substr(0, slash);
  const std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
  const size_t dot = last.rfind('.');
  const std::string stem = dot == std::string::npos ? last : last.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : last.substr(dot);
  // The scheme's "//" stays as it is, for https as well as http.
  return directory + "/" + stem + "_" + std::string(suffix) + extension;
}

}  // namespace gn
