/*
 * Builds the song entries' download paths on first request, checks which files are installed, and
 * keeps the display list and the count of shown songs. Open fills the table, then counts the songs
 * and logs references that name nothing, then sorts by name, which also fills the display list.
 * UpdateDisplayList refills that list from the table before sorting and narrowing it. The list
 * holds plain pointers into the table's entries, so Close empties it along with the table. Group,
 * artist, locale and address tables have to be open before Open for their data to count.
 */
#include "features/select_music/catalogue/music_control.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/locale_control.h"
#include "features/account/login/login_control.h"
#include "features/result/records/record_control.h"
#include "data/cdn/urls_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

using PathPtr = MusicControl::Data::PathPtr;
using Maker = std::function<WWWFile::DownloadPath(const std::string& url, const std::string& name)>;

// The song's files lie in the sound, preview and chart folders under the
// song's code, named as the loader's file-name family names them.
FolderBuilder& Folder(const std::string& path) {
  // One builder serves all calls, so the returned reference holds this folder only until the next
  // call; each maker below hands it straight on.
  static FolderBuilder folder;
  folder.Assign(path);
  return folder;
}

// The slot has two levels: an unset optional means not asked yet, while a set but null pointer
// means the record names no file. Both outcomes are kept, so later calls ignore `url` and `make`.
const PathPtr& Lazy(std::optional<PathPtr>& slot, const std::string& url, int16_t code, const Maker& make) {
  if (!slot) slot = url.empty() ? nullptr : std::make_shared<WWWFile::DownloadPath>(make(url, std::to_string(code)));
  return *slot;
}

// Open adds to this count and Close sets it back to zero.
int32_t& ShownSongs() {
  static int32_t count = 0;
  return count;
}

// The pointers belong to the table's entries and own nothing. `scratch` is the working list handed
// to MusicSort::Apply.
struct DisplayState {
  std::vector<const MusicControlData*> list;
  std::vector<const MusicControlData*> scratch;
};
DisplayState& Display() {
  static DisplayState state;
  return state;
}

// Every piece between commas, empty ones included.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    pieces.push_back(text.substr(start, comma - start));
  // The tail is added even when empty, so the result has at least one piece: "A,B" gives "A" and
  // "B", "A," gives "A" and "", and "" gives one empty piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

// The catalogue's name order: ASCII letters folded first, then a lower-case
// letter before its capital, then byte by byte.
bool NameBefore(const std::string& l, const std::string& r) {
  // Bytes are compared unsigned, so UTF-8 letters beyond ASCII come after the ASCII ones whatever
  // the sign of char.
  const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
  const size_t n = std::min(l.size(), r.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char a = fold(static_cast<unsigned char>(l[i])), b = fold(static_cast<unsigned char>(r[i]));
    if (a != b) return a < b;
  }
  // Length decides before case does, so "Apple" stands before "apples" although its capital would
  // lose to a small letter.
  if (l.size() != r.size()) return l.size() < r.size();
  for (size_t i = 0; i < n; ++i)
    if (l[i] != r[i]) return static_cast<unsigned char>(l[i]) > static_cast<unsigned char>(r[i]);  // 'a' before 'A'
  // Equal names must give false, since the sort needs a strict order.
  return false;
}

// Without a comma, find returns npos and the whole text is tried: "3,x" and "3" both give 3.
std::optional<int32_t> FirstTypeNumber(const std::string& text) {
  const std::string_view first = std::string_view(text).substr(0, text.find(','));
  int32_t value = 0;
  if (!Ext::String::StringExtension::TryParseInt32(first, value)) return std::nullopt;
  return value;
}

}  // namespace

struct MusicControlData::Paths {
  std::optional<PathPtr> image, sound, preview, easy, normal, hard, album;
};

// The model must not be null. The group is looked up once here, so the group table has to be
// filled before the songs are wrapped; a later change there does not reach this entry.
MusicControlData::MusicControlData(std::shared_ptr<const MusicData> model)
    : model_(std::move(model)), state_(std::make_shared<State>()) {
  state_->indexAlphabet = model_->indexAlphabet;
  musicTypeNumber_ = FirstTypeNumber(model_->musicType);
  if (const GroupControl::Data* group = GroupControl::Find(model_->group)) groupType_ = group->model->groupType;
}

std::vector<std::string> MusicControlData::MusicType() const {
  return SplitAtCommas(model_->musicType);
}

// Created at the first path request, so an entry whose files nobody asks for costs one null
// pointer.
MusicControlData::Paths& MusicControlData::P() const {
  if (!paths_) paths_ = std::make_shared<Paths>();
  return *paths_;
}

const PathPtr& MusicControlData::ImagePath() const {
  return Lazy(P().image, model_->image, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToImagePath(url, AssetPathControl::PATH_FOLDER_IMAGE_MUSIC(), name);
  });
}
// The album picture is made from the song's image.
const PathPtr& MusicControlData::AlbumImagePath() const {
  // The address is the one ImagePath uses, but the slot and the folder differ, so the two pictures
  // have separate paths.
  return Lazy(P().album, model_->image, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToImagePath(url, AssetPathControl::PATH_FOLDER_IMAGE_ALBUM(), name);
  });
}
const PathPtr& MusicControlData::SoundDownloadPath() const {
  return Lazy(P().sound, model_->sound, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToSoundPath(url, Folder(AssetControl::PATH_FOLDER_SOUND()), name);
  });
}
const PathPtr& MusicControlData::SoundPreviewDownloadPath() const {
  return Lazy(P().preview, model_->previewSound, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToSoundPath(url, Folder(AssetControl::PATH_FOLDER_SOUND_PREVIEW()), name);
  });
}
// The suffix tells the charts of one song apart: song 12 passes "12" with "_4" here, "_7" for
// normal and "_13" for hard.
const PathPtr& MusicControlData::QsvDownloadPathEasy() const {
  return Lazy(P().easy, model_->qsvEasy, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToQsvPath(url, Folder(AssetControl::PATH_FOLDER_QSV()), name, "_4");
  });
}
const PathPtr& MusicControlData::QsvDownloadPathNormal() const {
  return Lazy(P().normal, model_->qsvNormal, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToQsvPath(url, Folder(AssetControl::PATH_FOLDER_QSV()), name, "_7");
  });
}
const PathPtr& MusicControlData::QsvDownloadPathHard() const {
  return Lazy(P().hard, model_->qsvHard, Code(), [](const std::string& url, const std::string& name) {
    return AssetPathControl::ToQsvPath(url, Folder(AssetControl::PATH_FOLDER_QSV()), name, "_13");
  });
}

// Split once and kept in the shared state; the record is const, so the kept pieces cannot go
// stale.
const std::vector<std::string>& MusicControlData::Composers() const {
  if (!state_->composers) state_->composers = SplitAtCommas(model_->composer);
  return *state_->composers;
}

// Pieces are not trimmed: "A, B" holds " B", which does not equal "B". Empty pieces are skipped,
// so an empty name matches nothing.
bool MusicControlData::IsContainsComposer(std::string_view name) const {
  for (const std::string& composer : Composers())
    if (!composer.empty() && composer == name) return true;
  return false;
}

// Looked up on each call instead of stored, so entries hold no pointers to each other. Callers
// must check for null and drop the pointer before the catalogue closes.
const MusicControlData* MusicControlData::Link() const {
  if (!model_->linkedMusic) return nullptr;
  return MusicControl::GetData(*model_->linkedMusic);
}

bool MusicControlData::IsAchievement() const { return RecordControl::IsAchievement(Code()); }

std::string MusicControlData::DisplayGroupName() const {
  return LocaleControl::GetString(model_->localeDisplayGroupName);
}
std::string MusicControlData::MusicName() const { return LocaleControl::GetString(model_->localeName); }

bool MusicControlData::IsInstalledAll() const {
  // The accessors return references into the path slots, not temporaries, so their addresses stay
  // good through the loop. The preview and the album picture are not looked at.
  for (const PathPtr* path : {&ImagePath(), &SoundDownloadPath(), &QsvDownloadPathEasy(), &QsvDownloadPathNormal(),
                              &QsvDownloadPathHard()}) {
    if (*path && !WWWFile::DownloadPathExists(path->get())) return false;
  }
  return true;
}

bool MusicControlData::IsInstalled(int32_t difficult) const {
  const auto installed = [](const PathPtr& path) { return !path || WWWFile::DownloadPathExists(path.get()); };
  if (!installed(ImagePath()) || !installed(SoundDownloadPath())) return false;
  switch (difficult) {
    case 0:
      return installed(QsvDownloadPathEasy());
    case 1:
      return installed(QsvDownloadPathNormal());
    case 2:
      return installed(QsvDownloadPathHard());
    default:
      return true;
  }
}

namespace {

// One leading '#' is optional, then 6 or 8 hex digits must follow: "2A2F4FFF" passes, "#2A2F4G"
// fails on its G and "white" on its length.
bool IsHexColour(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// One warning for each reference of a song record that names nothing: the
// song is kept and shows what it has (no group type, no link, clear colours,
// no picture of that address, no birthday of that artist).
void WarnAboutUnknownReferences(const MusicControl::Data& song) {
  // Group code 0 means no group and gives no warning.
  const MusicData& m = song.model();
  const std::string name = "song " + std::to_string(m.code) + ": ";
  if (m.group != 0 && !GroupControl::Find(m.group))
    Ext::DebugX::LogWarning(name + "names the unknown group " + std::to_string(m.group));
  if (m.linkedMusic && !MusicControl::GetData(*m.linkedMusic))
    Ext::DebugX::LogWarning(name + "names the unknown linked song " + std::to_string(*m.linkedMusic));
  for (const std::string* colour : {&m.albumBgColor, &m.albumFontColor})
    if (!colour->empty() && !IsHexColour(*colour)) Ext::DebugX::LogWarning(name + "colour \"" + *colour + "\" is no hex text");
  std::vector<int16_t> artists;
  // With the artist table closed each code would look unknown, so the check is left out then; the
  // address check below does the same.
  if (!m.artistCode.empty() && Json::TryRead(m.artistCode, artists, nullptr) && ArtistControl::IsOpened())
    for (int16_t artist : artists)
      if (!ArtistControl::Find(artist)) Ext::DebugX::LogWarning(name + "names the unknown artist " + std::to_string(artist));
  if (URLsControl::IsOpened())
    for (const std::string* url : {&m.image, &m.sound, &m.previewSound, &m.qsvEasy, &m.qsvNormal, &m.qsvHard})
      if (URLsControl::ParseCode(*url) && URLsControl::FindUrl(*url).value_or("").empty())
        Ext::DebugX::LogWarning(name + "names the unknown address code " + *url);
}

}  // namespace

void MusicControl::Open() {
  // The table is filled completely before the loop, because a song may link to one further down
  // and would otherwise be reported as unknown.
  TableControl::Open();
  for (const Data& song : List()) {
    if (!song.model().isHidden) ++ShownSongs();
    WarnAboutUnknownReferences(song);
  }
  SortAlphabetCache();
}

void MusicControl::SortAlphabetCache() {
  struct Named {
    std::string name;
    const Data* song;
  };
  // Each name is fetched once up front, which spares the sort two locale lookups per comparison.
  std::vector<Named> named;
  named.reserve(List().size());
  // Without the locale table every name is empty and the table order stands.
  const bool hasNames = LocaleControl::IsOpened();
  for (const Data& song : List()) named.push_back({hasNames ? song.MusicName() : std::string(), &song});
  // A stable sort keeps songs of the same name in table order.
  std::stable_sort(named.begin(), named.end(), [](const Named& l, const Named& r) { return NameBefore(l.name, r.name); });
  auto& list = Display().list;
  list.clear();
  for (size_t i = 0; i < named.size(); ++i) {
    named[i].song->SetIndexAlphabet(static_cast<int16_t>(i));
    list.push_back(named[i].song);
  }
}

// The list must go with the table, as its pointers would dangle; the count must return to zero or
// the next Open would add to the old one.
void MusicControl::Close() {
  TableControl::Close();
  ShownSongs() = 0;
  Display().list.clear();
}

const std::vector<const MusicControl::Data*>& MusicControl::DisplayList() { return Display().list; }

// Sorting may also drop songs, so the list is refilled from the table first; SortDisplayList alone
// cannot bring back a song that earlier choices removed.
void MusicControl::UpdateDisplayList() {
  auto& list = Display().list;
  list.clear();
  for (const Data& song : List())
    if (!song.IsHidden()) list.push_back(&song);
  SortDisplayList();
}

void MusicControl::SortDisplayList() {
  SortDisplayList({LoginControl::MusicSorting(), LoginControl::SortType(), LoginControl::IsFavoriteSort()});
}

void MusicControl::SortDisplayList(const MusicSortOptions& options) {
  DisplayState& state = Display();
  MusicSort::Apply(state.list, options, state.scratch);
}

// Counted at opening, so narrowing the display list does not change it.
int32_t MusicControl::MusicCount() { return ShownSongs(); }

}  // namespace gn
