/*
 * Builds the lists of help pictures by topic and language and answers lookups in them. Open walks
 * the two topic arrays, reads consecutive locale texts for each topic, turns them into download
 * paths, registers these for the bulk download and keeps them in one shared state. The lookups
 * read that state and give an empty result or null for what it does not hold. The locale table
 * must be open before Open runs, and references or pointers handed out hold until the next Open or
 * Close.
 */
#include "features/settings/help/help_control.h"

#include <array>
#include <map>
#include <string>

#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

using STATE = HelpControl::STATE;


struct Topic {
  STATE state;
  // Later pictures count up from here by one: 25206001, 25206002 and so on, until a code has no
  // text.
  int32_t firstCode;
};

// The help scene's topics in tab order, with their first locale codes.
constexpr std::array<Topic, 6> kImageTopics = {{{STATE::League, 25106001},
                                                {STATE::Music, 25206001},
                                                {STATE::Card, 25306001},
                                                {STATE::CardBook, 25506001},
                                                {STATE::Etc, 25406001},
                                                {STATE::Probability, 25606001}}};
// The full-screen help in its order of building.
constexpr std::array<Topic, 8> kFullTopics = {{{STATE::League, 26106001},
                                               {STATE::Music, 26206001},
                                               {STATE::Card, 26306001},
                                               {STATE::CardBook, 181401001},
                                               {STATE::Store, 25526003},
                                               {STATE::Message, 26406001},
                                               {STATE::NovaLeague, 25600001},
                                               {STATE::NovaMusic, 25700001}}};

struct State {
  bool opened = false;
  std::map<STATE, HelpControl::Data> imageMap;
  // Turns a tab index into the topic to look up in imageMap (index 1 is Music), so the two are
  // filled and cleared together.
  std::vector<STATE> orderList;
  std::map<STATE, HelpControl::Data> fullImageMap;
};

State& S() {
  static State state;
  return state;
}

// Kept outside State so that clearing the catalogue leaves the switch alone.
bool& EnableHelp() {
  static bool enabled = true;
  return enabled;
}

// Gives the lookups that return a reference something to refer to when there is no list; it
// outlives Open and Close.
const HelpControl::PathList& Empty() {
  static const HelpControl::PathList empty;
  return empty;
}

// A picture's address is a URL-table code (decimal digits) or a web or file
// address; any other text names no picture.
bool IsAddress(const std::string& text) {
  // An empty text would pass as digits too, so BuildList has to stop on it before asking.
  if (text.find_first_not_of("0123456789") == std::string::npos) return true;
  for (std::string_view scheme : {"http://", "https://", "file://"})
    if (text.starts_with(scheme)) return true;
  return false;
}

// Collects one topic's pictures in one language, from firstCode up to the first code with an empty
// text. A missing text in the middle therefore cuts off the pictures behind it.
HelpControl::PathList BuildList(int32_t firstCode, Language language, FolderBuilder& folder) {
  HelpControl::PathList list;
  // Without the locale table there are no addresses (a loader that failed).
  if (!Storage<int32_t, LocaleData>::IsOpened()) return list;
  const std::string suffix = std::to_string(static_cast<int32_t>(language));
  for (int32_t code = firstCode;; ++code) {
    const std::string text = LocaleControl::GetStringWantlang(code, language);
    if (text.empty()) break;
    if (!IsAddress(text)) {
      Ext::DebugX::LogWarning(std::string(HelpControl::CLASSNAME) + ": the text of " + std::to_string(code) +
                              " is no picture address; the picture is left out");
      // Goes on with the next code, so the later pictures move up by one place in the list.
      continue;
    }
    // The file name comes from the code and the language digit, not from the address: 25206002 in
    // esES gives 252060022.
    auto path = std::make_shared<WWWFile::DownloadPath>(
        AssetPathControl::ToImagePath(text, folder, std::to_string(code), suffix));
    // Has to come before the move below, which leaves `path` null.
    MediaDownload::AddDownloadPath(path);
    list.push_back(std::move(path));
  }
  return list;
}

// The order of the languages matters: when Korean and English share an address, the path built
// first names the cached file, so both use the one ending in 0.
HelpControl::Data BuildData(int32_t firstCode, FolderBuilder& folder) {
  HelpControl::Data data;
  data.KoreanPathList = BuildList(firstCode, Language::koKR, folder);
  data.EnglishPathList = BuildList(firstCode, Language::enUS, folder);
  data.TaiwanPathList = BuildList(firstCode, Language::esES, folder);
  return data;
}

// The pointer leads into the map itself. Adding further topics does not move it, but clearing the
// map ends its life.
const HelpControl::Data* Lookup(const std::map<STATE, HelpControl::Data>& map, STATE state) {
  auto found = map.find(state);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// The names are part of the stored seen marks, such as "help_full_League", so a changed name makes
// a device forget that the topic was seen.
std::string_view HelpControl::StateName(STATE state) {
  switch (state) {
    case STATE::League: return "League";
    case STATE::Music: return "Music";
    case STATE::Card: return "Card";
    case STATE::CardBook: return "CardBook";
    case STATE::Message: return "Message";
    case STATE::Store: return "Store";
    case STATE::Etc: return "Etc";
    case STATE::Probability: return "Probability";
    case STATE::NovaLeague: return "NovaLeague";
    case STATE::NovaMusic: return "NovaMusic";
  }
  // Reached only by a value that is none of the enum's members.
  return {};
}

void HelpControl::Open() {
  // emplace keeps an entry that is already there, so without this a second Open would keep the old
  // pictures and orderList would grow to twelve tabs.
  Close();
  State& s = S();
  s.opened = true;
  for (const Topic& topic : kImageTopics) {
    s.imageMap.emplace(topic.state, BuildData(topic.firstCode, AssetPathControl::PATH_FOLDER_IMAGE_HELP()));
    // The order of kImageTopics thereby becomes the tab order.
    s.orderList.push_back(topic.state);
  }
  for (const Topic& topic : kFullTopics) {
    // The nova topics keep their full pictures with the scene's help.
    const bool nova = topic.state == STATE::NovaLeague || topic.state == STATE::NovaMusic;
    FolderBuilder& folder =
        nova ? AssetPathControl::PATH_FOLDER_IMAGE_HELP() : AssetPathControl::PATH_FOLDER_IMAGE_HELP_FULL();
    s.fullImageMap.emplace(topic.state, BuildData(topic.firstCode, folder));
  }
}

// Leaves the help switch and the paths already registered for download as they are.
void HelpControl::Close() {
  State& s = S();
  s.opened = false;
  s.imageMap.clear();
  s.orderList.clear();
  s.fullImageMap.clear();
}

bool HelpControl::IsOpened() { return S().opened; }
const std::vector<STATE>& HelpControl::OrderList() { return S().orderList; }
const HelpControl::Data* HelpControl::FindImage(STATE state) { return Lookup(S().imageMap, state); }
const HelpControl::Data* HelpControl::FindFullImage(STATE state) { return Lookup(S().fullImageMap, state); }

const HelpControl::PathList& HelpControl::FindImages(int32_t index, Language language) {
  const State& s = S();
  // The sign is tested before the cast to size_t, so a negative index is never used as a position.
  if (!s.opened || index < 0 || static_cast<size_t>(index) >= s.orderList.size()) return Empty();
  const Data* data = FindImage(s.orderList[static_cast<size_t>(index)]);
  return data ? data->For(language) : Empty();
}

std::string HelpControl::FindButtonText(int32_t index) {
  const State& s = S();
  if (!s.opened || index < 0 || static_cast<size_t>(index) >= s.orderList.size()) return {};
  const Data* data = FindImage(s.orderList[static_cast<size_t>(index)]);
  // BuildData leaves ButtonLocaleCode at 0, so the topics built here end at this line.
  if (!data || data->ButtonLocaleCode <= 0) return {};
  return LocaleControl::GetString(data->ButtonLocaleCode);
}

const HelpControl::PathList& HelpControl::FindFullImages(STATE state, Language language) {
  if (!S().opened) return Empty();
  const Data* data = FindFullImage(state);
  return data ? data->For(language) : Empty();
}

bool HelpControl::IsEnableHelp() { return EnableHelp(); }
void HelpControl::SetIsEnableHelp(bool value) { EnableHelp() = value; }

}  // namespace gn
