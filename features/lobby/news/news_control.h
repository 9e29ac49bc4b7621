#pragma once
// The news banners the server publishes: fetched at most once a minute of
// server time, kept by id in answer order, and listed for the player's
// language while their window holds the server time, by index: all of them,
// the lobby's news panel and the event-banner popup. A league-tip link shows
// the tip picture of the player's class, an extra-news link borrows the
// picture and link of the current extra-news entry.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/model/notice_records.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "foundation/absolute_uri.h"
#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

class NewsControl {
 public:
  enum class NEWS_TYPE : int16_t { EVENTPOPUP = 0, LOBBY = 1 };
  enum class BANNER_AREA_TYPE : int16_t { NOTICE = 0, EVENT = 1 };

  static constexpr const char* kPopupBannerUri = "gn://popupbanner";

  class Data {
   public:
    // Registers the picture for the bulk media download. Throws
    // UriFormatError when the link cannot be read.
    explicit Data(News news);
    News model;

    int64_t ObjectID() const { return model.ObjectID; }
    Language TargetLanguage() const { return model.targetLanguage; }
    int16_t Index() const { return model.index; }
    int16_t BannerLocate() const { return model.bannerLocate; }
    int16_t BannerPosition() const { return model.bannerPosition; }
    bool StartAtuse() const { return model.startAtuse; }
    bool EndAtuse() const { return model.endAtuse; }
    bool NewIconUse() const { return model.newIconUse; }
    bool DeadlineIconUse() const { return model.deadlineIconUse; }
    bool External() const { return model.external > 0; }
    bool IsOpenPopupBannerURI() const { return model.uri == kPopupBannerUri; }
    bool UseTextColor() const { return !model.textColor.empty(); }
    // All four channels 0 without a colour.
    engine::Color32 TextColor() const { return textColor_; }
    bool MusicBanner() const { return model.bannerLocate == 1 && !UseTextColor(); }
    bool PopularIconUse() const { return model.popularIconUse && !model.newIconUse; }
    const Term& DisplayTerm() const { return term_; }
    bool IsDisplayed(DateTime now) const { return term_.Contains(now); }

    // The picture: its own ("news/{ObjectID}"), or the league tip's or extra
    // news's that the last list building put in its place.
    const std::shared_ptr<WWWFile::DownloadPath>& ImagePath() const { return imagePath_; }
    void SetImagePath(std::shared_ptr<WWWFile::DownloadPath> path) { imagePath_ = std::move(path); }
    const AbsoluteUri& Uri() const { return uri_; }
    const std::optional<AbsoluteUri>& ExtraUri() const { return extraUri_; }
    void SetExtraUri(std::optional<AbsoluteUri> uri) { extraUri_ = std::move(uri); }
    // The link a press opens: the extra news's when set, else its own.
    const AbsoluteUri& PressUri() const { return extraUri_ ? *extraUri_ : uri_; }

   private:
    AbsoluteUri uri_;
    Term term_;
    engine::Color32 textColor_;
    std::shared_ptr<WWWFile::DownloadPath> imagePath_;
    std::optional<AbsoluteUri> extraUri_;
  };
  using DataPtr = std::shared_ptr<Data>;

  // Seconds between the news panel's automatic turns: 300, or the game
  // configuration's value (11501).
  static float RefreshTime();

  // Fetches when IsUpdate, else calls back 1000 at once; the lists are not
  // rebuilt. A failure keeps the map, lists and LastTime.
  static void GetNewsData(std::function<void(int32_t)> callback);
  // More than 60 s of server time since the last successful fetch.
  static bool IsUpdate();
  static void UpdateDisplayList();
  // Both drop everything; the next GetNewsData fetches.
  static void Open();
  static void Close();
  static bool IsOpened();
  static DateTime LastTime();
  static void SetLastTime(DateTime time);
  static const Data* Find(int64_t objectID);

  // Every item of the last fetch, in answer order.
  static const std::vector<DataPtr>& Map();
  static const std::vector<DataPtr>& DisplayList();
  static const std::vector<DataPtr>& LobbyDisplayList();
  static const std::vector<DataPtr>& BannerDisplayList();
};

}  // namespace gn
