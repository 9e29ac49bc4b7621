/*
 * Keeps the news in one shared State and derives the display lists from it. GetNewsData replaces
 * the map with the server's answer, and UpdateDisplayList then builds the three lists from that
 * map and the current time, so it has to run again after a fetch or when time has moved on. Map
 * and lists share the same Data objects, so a picture or link set while the lists are built is
 * also seen through Find and Map. Close resets the whole State at once.
 */
#include "features/lobby/news/news_control.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/shell/time_control.h"
#include "app/shell/type_utility.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "client/command/post_box.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "data/tuning_values.h"
#include "features/league/league_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/lobby/news/extra_news_control.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

struct State {
  // Set by the first successful fetch, not by Open; until then UpdateDisplayList does nothing and
  // Find returns null.
  bool opened = false;
  std::vector<NewsControl::DataPtr> map;  // answer order, one per id
  std::vector<NewsControl::DataPtr> displayList, lobbyList, bannerList;
  DateTime lastTime = DateTime::MinValue;
};

State& S() {
  static State state;
  return state;
}

std::string Decimal(int64_t value) { return std::to_string(value); }

// Names the picture by the item's id plus the suffix: id 9 with "_12" gives "9_12". The suffix
// keeps pictures apart when one item shows different ones over time.
std::shared_ptr<WWWFile::DownloadPath> ImageOf(const std::string& url, FolderBuilder& folder,
                                               int64_t objectID, std::string_view suffix = {}) {
  return std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(url, folder, Decimal(objectID), suffix));
}

// The tip picture of the player's league class, empty when it has none.
std::string TipImageUrl() {
  const auto* info = LeagueWeeklyInfoControl::Find(static_cast<int16_t>(LeagueControl::LeagueClass()));
  return info && info->model ? info->model->tipImage : std::string();
}

}  // namespace

// The link is parsed before the picture is registered, so an item whose link throws leaves no
// download path behind. The initializers read the member model, since news has already been moved
// from.
NewsControl::Data::Data(News news)
    : model(std::move(news)),
      uri_(model.uri),
      term_(TypeUtility::ToTerm(model)),
      textColor_(UseTextColor() ? QuarnExtension::ToColor32(model.textColor) : engine::Color32{0, 0, 0, 0}) {
  imagePath_ = ImageOf(model.image, AssetPathControl::PATH_FOLDER_IMAGE_NEWS(), model.ObjectID);
  MediaDownload::AddDownloadPath(imagePath_);
}

float NewsControl::RefreshTime() {
  return static_cast<float>(TuningValues::Get<int32_t>("NewsControl.RefreshTime"));
}

// Strictly more than 60: at exactly 60 s no fetch is due. After a reset lastTime is
// DateTime::MinValue, so the next fetch is due at once.
bool NewsControl::IsUpdate() { return (TimeControl::CurrentTime() - S().lastTime).TotalSeconds() > 60; }

void NewsControl::GetNewsData(std::function<void(int32_t)> callback) {
  // Here the callback runs before GetNewsData returns; after a real request it runs later, from
  // the answer. Callers must cope with both.
  if (!IsUpdate()) {
    if (callback) callback(1000);
    return;
  }
  LoadingIndicator::Active();
  Promotion::getNewsData([callback = std::move(callback)](const Promotion::Handle& handle,
                                                          const std::optional<std::vector<News>>& list) {
    LoadingIndicator::Complete();
    // Returning before the store is touched keeps the old map and lastTime, so the next call may
    // try again without waiting. A missing handle is reported as -1.
    if (!handle || !handle->isSucceed()) {
      if (callback) callback(handle ? handle->code() : -1);
      return;
    }
    // Every item is read before the store changes, so one unreadable item
    // is dropped alone and the rest replace the map.
    std::vector<DataPtr> map;
    if (list) {
      map.reserve(list->size());
      for (const News& news : *list) {
        try {
          auto data = std::make_shared<Data>(news);
          auto same = std::find_if(map.begin(), map.end(),
                                   [&](const DataPtr& held) { return held->ObjectID() == news.ObjectID; });
          if (same != map.end()) {
            Ext::DebugX::LogWarning("NewsControl: the news {0} is listed twice; the later one is kept", news.ObjectID);
            *same = std::move(data);
          } else {
            map.push_back(std::move(data));
          }
        } catch (const std::exception& e) {
          Ext::DebugX::LogWarning("NewsControl: the news {0} cannot be read: {1}", news.ObjectID, e.what());
        }
      }
    }
    // An answer without a list still counts as success and leaves an empty map. The display lists
    // go on holding the previous Data objects until UpdateDisplayList runs.
    State& s = S();
    s.opened = true;
    s.map = std::move(map);
    s.lastTime = TimeControl::CurrentTime();
    if (callback) callback(1000);
  });
}

void NewsControl::UpdateDisplayList() {
  State& s = S();
  if (!s.opened) return;
  const Language language = LocaleControl::LanguageBuiltInType();
  std::vector<DataPtr> taken;
  taken.reserve(s.map.size());
  for (const DataPtr& data : s.map)
    if (data->TargetLanguage() == language) taken.push_back(data);
  // A stable sort keeps answer order among equal indexes: ids 2 and 4, both with index 1, stay 2
  // then 4.
  std::stable_sort(taken.begin(), taken.end(), [](const DataPtr& a, const DataPtr& b) { return a->Index() < b->Index(); });
  const DateTime now = TimeControl::CurrentTime();
  s.displayList.clear();
  s.displayList.reserve(taken.size());
  s.lobbyList.clear();
  s.bannerList.clear();
  for (const DataPtr& data : taken) {
    // Caught per item, so one that throws is logged and left out while the rest are still listed.
    try {
      if (!data->IsDisplayed(now)) continue;
      const AbsoluteUri& uri = data->Uri();
      if (uri.Scheme() == "gn" && uri.Host() == "leaguetip") {
        const std::string tip = TipImageUrl();
        // Without a tip picture the item is still listed, with the picture it already has.
        if (!tip.empty()) {
          const std::string suffix = "_" + Decimal(static_cast<int64_t>(LeagueControl::LeagueClass()));
          data->SetImagePath(ImageOf(tip, AssetPathControl::PATH_FOLDER_IMAGE_LEAGUE_TIP(), data->ObjectID(), suffix));
        }
      } else if (uri.Scheme() == "gn" && uri.Host() == "extranews") {
        const ExtraNewsControl::Data* extra = ExtraNewsControl::GetExtraNews();
        // Without a current entry the item is left out of the lists, though it stays in the map.
        if (!extra) continue;
        if (!extra->ImageUrl().empty()) {
          const std::string suffix = "_" + Decimal(extra->Code());
          data->SetImagePath(
              ImageOf(extra->ImageUrl(), AssetPathControl::PATH_FOLDER_IMAGE_EXTRA_NEWS(), data->ObjectID(), suffix));
        }
        // The link is taken over even when the entry has no picture of its own.
        data->SetExtraUri(extra->Uri());
      }
      // Whatever is not LOBBY goes to the banner list, including values outside the enum such as 2
      // or 7.
      s.displayList.push_back(data);
      (data->BannerLocate() == static_cast<int16_t>(NEWS_TYPE::LOBBY) ? s.lobbyList : s.bannerList).push_back(data);
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning("NewsControl.UpdateDisplayList: the news {0} is skipped: {1}", data->ObjectID(), e.what());
    }
  }
}

void NewsControl::Open() { Close(); }

void NewsControl::Close() { S() = State{}; }

bool NewsControl::IsOpened() { return S().opened; }
DateTime NewsControl::LastTime() { return S().lastTime; }
void NewsControl::SetLastTime(DateTime time) { S().lastTime = time; }

// The result is owned by the store: a later fetch or Close can release it, so it should not be
// kept across either.
const NewsControl::Data* NewsControl::Find(int64_t objectID) {
  if (!S().opened) return nullptr;
  for (const DataPtr& data : S().map)
    if (data->ObjectID() == objectID) return data.get();
  return nullptr;
}

const std::vector<NewsControl::DataPtr>& NewsControl::Map() { return S().map; }
const std::vector<NewsControl::DataPtr>& NewsControl::DisplayList() { return S().displayList; }
const std::vector<NewsControl::DataPtr>& NewsControl::LobbyDisplayList() { return S().lobbyList; }
const std::vector<NewsControl::DataPtr>& NewsControl::BannerDisplayList() { return S().bannerList; }

}  // namespace gn
