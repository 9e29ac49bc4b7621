#pragma once
// The event-banner popup, "Custom/Popup_EventBanners": the news banners that
// are not for the lobby panel, in an event area above a notice area in one
// vertical scroll, each banner with its picture, badges (new, popular, ends
// soon) and optional end time, under a clock line with the server time.
// Pressing a running banner opens its link (and brings the popup back when
// the player stays in the lobby); pressing an ended one says so and fetches
// the news again. Closing tells the lobby to rebuild its news panel.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace engine {
class Button;
class GridLayoutGroup;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class EventBannersItem : public engine::ComponentOf<EventBannersItem, View> {
 public:
  enum class BannerType : int32_t { NOTICE = 0, EVENT = 1 };
  struct Param {
    int64_t objectID = -1;
    int32_t name = -1;
    std::shared_ptr<WWWFile::DownloadPath> productPath;
    bool newBadge = false;
    std::string newTitleTxt;
    bool popularBadge = false;
    std::string popularTitleTxt;
    bool deadLimitedBadge = false;
    std::string deadLimitedTitleTxt;
    bool termDayAtuse = false;
    engine::Color32 termDayColor{0, 0, 0, 0};
    std::string termDayTxt;
    void Dispose() { *this = Param(); }
  };

  void SetItem(BannerType type, const Param& p);
  const Param& CurrentParam() const { return paramBuffer; }
  BannerType Type() const { return bannertype; }

  void VisitRefs(engine::RefVisitor& v) override {
    v(image, newBadgeObj, newTitleLab, popularBadgeOjb, popularTitleLab, limitedBadgeOjb, limitedTitleLab, endDayLab,
      eventBtn);
  }

  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::GameObject> newBadgeObj;
  engine::Ref<engine::Text> newTitleLab;
  engine::Ref<engine::GameObject> popularBadgeOjb;
  engine::Ref<engine::Text> popularTitleLab;
  engine::Ref<engine::GameObject> limitedBadgeOjb;
  engine::Ref<engine::Text> limitedTitleLab;
  engine::Ref<engine::Text> endDayLab;
  engine::Ref<engine::Button> eventBtn;

 private:
  BannerType bannertype = BannerType::NOTICE;
  Param paramBuffer;
  std::shared_ptr<RawImageTextureTarget> target_;
};

using BannerClickListener = std::function<void(engine::GameObject* pressed)>;

class EventBannersAreaView : public engine::ComponentOf<EventBannersAreaView, View> {
 public:
  void RefreshAreaView(EventBannersItem::BannerType type, const std::vector<EventBannersItem::Param>& items,
                       const std::function<void()>& callback, BannerClickListener listener);
  float GetAreaSizeY() const;
  // The area's height for a number of banners, by the grid's columns, cell
  // height and spacing and the area's base height.
  float AreaHeightFor(int32_t count) const;

  void VisitRefs(engine::RefVisitor& v) override { v(gridArea, nottingMessage, rectObj, bannerItems); }

  engine::Ref<engine::GridLayoutGroup> gridArea;
  engine::Ref<engine::Text> nottingMessage;
  engine::Ref<engine::RectTransform> rectObj;
  std::vector<engine::Ref<EventBannersItem>> bannerItems;
  float BASE_AREA_SIZE = 300;

 private:
  std::vector<EventBannersItem::Param> itemParams_;
  BannerClickListener onClickListener_;
};

class EventBannersView : public engine::ComponentOf<EventBannersView, View> {
 public:
  static constexpr const char* BASE_ITEM_NAME = "bannerItem";
  struct Param {
    std::string badgeNewText, badgePopularText, badgeDeadLimitedTitleText;
    std::vector<EventBannersItem::Param> eventParam, noticeParam;
  };

  void SetDisposeParam(const std::string& badgeNew, const std::string& badgePopular, const std::string& badgeLimited,
                       BannerClickListener onClickListener);
  void RefreshItem(BannerClickListener onClickListener, const std::function<void()>& refresh);
  void Clear();
  const Param& CurrentParam() const { return paramBuffer; }
  float ContentHeight() const;

  void VisitRefs(engine::RefVisitor& v) override {
    v(eventAreaView, noticeAreaView, noticeAreaRect, scrollRect, bannerItemPrefab, obj);
  }

  engine::Ref<EventBannersAreaView> eventAreaView;
  engine::Ref<EventBannersAreaView> noticeAreaView;
  engine::Ref<engine::RectTransform> noticeAreaRect;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<EventBannersItem> bannerItemPrefab;
  std::vector<engine::Ref<EventBannersItem>> obj;
  float contant_bottom_space = 40;

 private:
  void SetAreaView();
  void AddItems(size_t count);

  BannerClickListener onClickListener_;
  Param paramBuffer;
};

class EventBannersPopup : public engine::ComponentOf<EventBannersPopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_EventBanners";
  struct Params : Popup::Params {
    std::string badgeNewText, badgePopularText, badgeDeadLimitedTitleText;
  };

  void OnBuild() override;
  void OnClose() override;
  void Update() override;
  void UpdateBanner(const std::function<void()>& action);
  // The clock line of a server time for a language: the format text as a
  // date pattern in that language's culture, without "(週".
  static std::string ClockText(const std::string& format, DateTime now, int32_t language);
  void OnNewsItem(engine::GameObject* go);

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(timeInfoLabel, timeLabel, bannerView);
  }

  engine::Ref<engine::Text> timeInfoLabel;
  engine::Ref<engine::Text> timeLabel;
  engine::Ref<EventBannersView> bannerView;

 private:
  int64_t lastSecond_ = INT64_MIN;
};

void RegisterEventBannersTemplate();

}  // namespace gn
