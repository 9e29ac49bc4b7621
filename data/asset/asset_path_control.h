#pragma once
// Where the media that the master data names live on the device, and how a
// media name of a record becomes a WWWFile::DownloadPath. Every folder is a
// text builder of fixed capacity holding the full folder path; a path maker
// appends a file name, takes the text and cuts the builder back, so a folder
// serves any number of paths without growing. Main thread only: the builders
// are shared scratch space.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/cdn/download_path.h"

namespace gn {

// One folder path with room to append a file name and cut it off again.
class FolderBuilder {
 public:
  FolderBuilder();
  const std::string& ToString() const { return text_; }
  size_t Length() const { return text_.size(); }
  size_t Capacity() const { return text_.capacity(); }
  void Assign(std::string_view text);
  void Append(std::string_view text) { text_.append(text); }
  void CutTo(size_t length) { text_.resize(length); }

 private:
  std::string text_;
};

// The picture folders: name, parent folder, text appended to the parent.
#define GN_ASSET_PATH_FOLDERS(X)                                          \
  X(PATH_FOLDER_IMAGE_ARTIST_NAME, PATH_FOLDER_IMAGE, "artistName/")      \
  X(PATH_FOLDER_IMAGE_ARTIST_PROFILE, PATH_FOLDER_IMAGE, "artistProfile/") \
  X(PATH_FOLDER_IMAGE_ARTIST_EMPTY, PATH_FOLDER_IMAGE, "artistEmpty/")    \
  X(PATH_FOLDER_IMAGE_PROFILE, PATH_FOLDER_IMAGE, "profile/")             \
  X(PATH_FOLDER_IMAGE_CARD, PATH_FOLDER_IMAGE, "card/")                   \
  X(PATH_FOLDER_IMAGE_ICON, PATH_FOLDER_IMAGE, "icon/")                   \
  X(PATH_FOLDER_IMAGE_EMBLEM, PATH_FOLDER_IMAGE, "emblem/")               \
  X(PATH_FOLDER_IMAGE_HIDDEN, PATH_FOLDER_IMAGE, "hidden/")               \
  X(PATH_FOLDER_IMAGE_EXTRA_NEWS, PATH_FOLDER_IMAGE, "extraNews/")        \
  X(PATH_FOLDER_IMAGE_NEWS, PATH_FOLDER_IMAGE, "news/")                   \
  X(PATH_FOLDER_IMAGE_LEAGUE_TIP, PATH_FOLDER_IMAGE, "leagueTip/")        \
  X(PATH_FOLDER_IMAGE_HELP, PATH_FOLDER_IMAGE, "help/")                   \
  X(PATH_FOLDER_IMAGE_HELP_FULL, PATH_FOLDER_IMAGE, "helpFull/")          \
  X(PATH_FOLDER_IMAGE_SELECT_CARD, PATH_FOLDER_IMAGE, "selectcard/")      \
  X(PATH_FOLDER_IMAGE_THEME_NAME, PATH_FOLDER_IMAGE, "themeName/")        \
  X(PATH_FOLDER_IMAGE_MESSAGE, PATH_FOLDER_IMAGE, "message/")             \
  X(PATH_FOLDER_IMAGE_ALBUM, PATH_FOLDER_IMAGE, "album/")                 \
  X(PATH_FOLDER_IMAGE_MUSIC, PATH_FOLDER_IMAGE, "music/")                 \
  X(PATH_FOLDER_IMAGE_CASH_PURCHASE_EVENT, PATH_FOLDER_IMAGE, "cashPurchaseEvent/") \
  X(PATH_FOLDER_IMAGE_THEME_TYPE_GRADE, PATH_FOLDER_IMAGE, "themeType/grade/") \
  X(PATH_FOLDER_IMAGE_THEME_TYPE_BG, PATH_FOLDER_IMAGE, "themeType/bg/")  \
  X(PATH_FOLDER_IMAGE_THEME_TYPE_BG_ANIM, PATH_FOLDER_IMAGE, "themeType/bgAnim/") \
  X(PATH_FOLDER_IMAGE_COLLECT_EVENT_ITEM, PATH_FOLDER_IMAGE, "collectEvent/item/") \
  X(PATH_FOLDER_IMAGE_COLLECT_EVENT_BG, PATH_FOLDER_IMAGE, "collectEvent/bg/") \
  X(PATH_FOLDER_IMAGE_EVENT_MISSION, PATH_FOLDER_IMAGE, "eventMission/")  \
  X(PATH_FOLDER_IMAGE_EVENT_MISSION_DETAIL, PATH_FOLDER_IMAGE, "eventMission/detail") \
  X(PATH_FOLDER_IMAGE_UPDATE_NOTICE, PATH_FOLDER_IMAGE, "updateNotice/")  \
  X(PATH_FOLDER_IMAGE_STORE, PATH_FOLDER_IMAGE, "store/")                 \
  X(PATH_FOLDER_IMAGE_STORE_SPECIAL, PATH_FOLDER_IMAGE_STORE, "special/") \
  X(PATH_FOLDER_IMAGE_STORE_RECOMMNEND, PATH_FOLDER_IMAGE_STORE, "recommend/") \
  X(PATH_FOLDER_IMAGE_STORE_DIAMOND, PATH_FOLDER_IMAGE_STORE, "diamond/") \
  X(PATH_FOLDER_IMAGE_STORE_RHYTHM_POINT, PATH_FOLDER_IMAGE_STORE, "rhythmPoint/") \
  X(PATH_FOLDER_IMAGE_STORE_HEADPHONE, PATH_FOLDER_IMAGE_STORE, "heaphone/") \
  X(PATH_FOLDER_IMAGE_STORE_CARD, PATH_FOLDER_IMAGE_STORE, "card/")       \
  X(PATH_FOLDER_IMAGE_STORE_CARD_PACK, PATH_FOLDER_IMAGE_STORE, "cardpack/") \
  X(PATH_FOLDER_IMAGE_STORE_CARD_INVEN_EXPAND, PATH_FOLDER_IMAGE_STORE, "cardInvenExpand/") \
  X(PATH_FOLDER_IMAGE_STORE_VINTRE_COIN, PATH_FOLDER_IMAGE_STORE, "vintreCoin/") \
  X(PATH_FOLDER_IMAGE_SYNC, PATH_FOLDER_IMAGE, "sync/")

// The local file of each master-data table in the data folder, in the table
// map's order: kind, file name.
#define GN_ASSET_TABLE_FILES(X)         \
  X(URLS, "url.bin")                    \
  X(COMEBACK_ATTENDANCE, "cad.bin")     \
  X(GAME_CONFIG, "gcd.bin")             \
  X(LANGUAGE, "lgd.bin")                \
  X(LOCALE, "lcd.bin")                  \
  X(LOCALE_POPUP, "lpd.bin")            \
  X(EXTRA_RESOURCE, "erd.bin")          \
  X(THEME, "tmd.bin")                   \
  X(THEME_TYPE, "ttd.bin")              \
  X(ARTIST, "atd.bin")                  \
  X(MAJOR_GROUP, "mgd.bin")             \
  X(GROUP, "grd.bin")                   \
  X(PROFILE, "prd.bin")                 \
  X(MUSIC, "msd.bin")                   \
  X(CARD_GRADE_BONUS, "cgd.bin")        \
  X(CARD_BALANCE, "cbd.bin")            \
  X(CARD, "cdd.bin")                    \
  X(CARD_SELL, "csd.bin")               \
  X(CARD_INTENSIFY, "cid.bin")          \
  X(SELECT_CARD, "scd.bin")             \
  X(COMMON, "cmm.bin")                  \
  X(INPUT_CHAR_RANGE, "icd.bin")        \
  X(HIDDEN_GAME, "hgd.bin")             \
  X(LEAGUE_WEEKLY_INFO, "lwi.bin")      \
  X(LEAGUE_WEEKLY_REWARD, "lwr.bin")    \
  X(GLINTNOVA_LEAGUE_REWARD, "nlr.bin") \
  X(NPC, "npd.bin")                     \
  X(ATTENDANCE, "add.bin")              \
  X(ATTENDANCE_CONSECUTIVE, "acd.bin")  \
  X(SPECIAL_USER, "sur.bin")            \
  X(MY_RECORD, "mrc.bin")               \
  X(WORLD_RECORD, "wrc.bin")            \
  X(CARD_PACK_YEAR, "cpy.bin")          \
  X(CARD_STORE, "cds.bin")              \
  X(CARD_INVEN_EXPAND_STORE, "ces.bin") \
  X(HEADPHONE_STORE, "hps.bin")         \
  X(RHYTHM_POINT_STORE, "rps.bin")      \
  X(RECOMMEND_STORE, "rcs.bin")         \
  X(SPECIAL_STORE, "dcs.bin")           \
  X(CASH_PURCHASE_EVENT, "ced.bin")     \
  X(UPDATE_NOTICE, "und.bin")           \
  X(WORD_FILTER, "wfd.bin")             \
  X(POPUP_STORE, "sts.bin")             \
  X(COLLECT_EVENT, "cet.bin")           \
  X(MISSION_DETAIL, "mdd.bin")          \
  X(MISSION, "mss.bin")                 \
  X(EVENT_MISSION, "emd.bin")           \
  X(EVENT_MANAGEMENT, "emt.bin")        \
  X(POPUP_HELP, "php.bin")              \
  X(DIAMOND_STORE, "dis.bin")           \
  X(POINT_REWARD, "pre.bin")

class AssetPathControl {
 public:
  static constexpr const char* CLASSNAME = "AssetPathControl";
  static constexpr size_t STRING_BUILDER_CAPACITY = 512;

  static constexpr const char* EXT_IMAGE = ".i.bytes";
  static constexpr const char* EXT_VIDEO = ".w.bytes";
  static constexpr const char* EXT_SOUND = ".a.bytes";
  static constexpr const char* EXT_BINARY = ".b.bytes";
  static constexpr const char* EXT_QSV = ".qsv";

  // The url given to a path whose url is unknown: a host that never resolves,
  // ending in "data" + the extension, so that its transfer fails.
  static constexpr const char* PLACEHOLDER_URL_BASE = "https://media.invalid/data";

  static void Open();
  static void Close();
  static bool IsOpened();

  // Roots and main folders.
  static FolderBuilder& PATH_FOLDER_DOCUMENT();
  static FolderBuilder& PATH_FOLDER_TEMP();
  static FolderBuilder& PATH_FOLDER_BUILTIN();
  static FolderBuilder& PATH_FOLDER_DATA();
  static FolderBuilder& PATH_FOLDER_IMAGE();
  static FolderBuilder& PATH_FOLDER_VIDEO();
#define GN_DECLARE_FOLDER(name, parent, text) static FolderBuilder& name();
  GN_ASSET_PATH_FOLDERS(GN_DECLARE_FOLDER)
#undef GN_DECLARE_FOLDER

  // Fixed files.
  static const std::string& VIDEO_MAIN();
  static const std::string& VIDEO_EASY();
  static const std::string& VIDEO_NORMAL();
  static const std::string& VIDEO_HARD();
  static const std::string& VIDEO_NOVA_LOBBY();
  static const std::string& VIDEO_NOVA_MUSIC();
  static const std::string& VIDEO_ARENA_LOBBY();
  static const std::string& VIDEO_BUILTIN();
  static constexpr int VIDEO_PATHS_COUNT = 11;
  // The video of an extra-resource code; empty for codes without one.
  static const std::string& VIDEO_PATHS(int code);
  static const std::string& PATH_FOLDER_AUTO_SYNC();

  // PATH_FILE_ASSET_URLS() ...: data folder + the table's file name.
#define GN_DECLARE_TABLE_FILE(kind, file) static const std::string& PATH_FILE_ASSET_##kind();
  GN_ASSET_TABLE_FILES(GN_DECLARE_TABLE_FILE)
#undef GN_DECLARE_TABLE_FILE
  static constexpr size_t PATH_FILE_ASSET_COUNT = 51;

  // The files, relative to the built-in folder, that the start-up copies out
  // of an expansion file, in copy order.
  static constexpr size_t STREAMING_ASSET_RESOURCE_COUNT = 44;
  static std::span<const char* const> STREAMING_ASSET_RESOURCE();

  // A url-table code becomes its url; the local file is folder + filename +
  // suffix + ext and its version the url's query; "XXXXXX" in the url becomes
  // the player's language. A file name or suffix that is not a plain name, or
  // a file that would lie outside the document root, gives a path without a
  // local file (a network-only load).
  static WWWFile::DownloadPath ToPath(WWWFile::TYPE type, const std::optional<std::string>& url,
                                      FolderBuilder& folder, std::string_view filename, std::string_view suffix,
                                      std::string_view ext);
  static WWWFile::DownloadPath ToImagePath(const std::optional<std::string>& url, FolderBuilder& folder,
                                           std::string_view filename, std::string_view suffix = {});
  static WWWFile::DownloadPath ToVideoPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                           std::string_view filename, std::string_view suffix = {});
  static WWWFile::DownloadPath ToSoundPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                           std::string_view filename, std::string_view suffix = {});
  static WWWFile::DownloadPath ToBinaryPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                            std::string_view filename, std::string_view suffix = {});
  static WWWFile::DownloadPath ToQsvPath(const std::optional<std::string>& url, FolderBuilder& folder,
                                         std::string_view filename, std::string_view suffix = {});

  // The url of a variant of a picture: ".../name.png" -> ".../name_suffix.png".
  static std::string ConvertImageURL(const std::optional<std::string>& imageURL, std::string_view suffix);

  // Whether a file-name component from outside may be used: not empty, only
  // letters, digits, '_', '-' and '.', and not "..".
  static bool IsPlainName(std::string_view name);
  // The text that stands for the player's language in urls: the value of the
  // language table's row of the chosen language; null without that row (the
  // url is then left as it is).
  static const std::string* LanguageValue();
};

}  // namespace gn
