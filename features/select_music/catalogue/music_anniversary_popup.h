#pragma once
// The anniversary popup, "Custom/Popup_Anniversary": the song's total bonus
// of the day, a release panel (the release date, its bonus and period, or a
// label when there is none) and a birthday panel listing the artists with a
// birthday today on a recycling list, each with picture, name, birthday, one
// artist's share and period; the bonus periods in a line below.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "engine/ui/recycling_scroll_list.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class BirthdayItemView : public engine::ComponentOf<BirthdayItemView, engine::RecyclingCellView> {
 public:
  struct Params {
    std::shared_ptr<WWWFile::DownloadPath> artistPath;
    std::string birthday, name, bonus, period;
    void Dispose();
  };
  // The artist's picture, then the four texts.
  void Refresh(const Params& p);
  // The cell's own parameters, emptied, to be filled and passed to Refresh.
  Params& GetParam();
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(artist, birthday, name, bonus, period); }

  engine::Ref<engine::RawImage> artist;
  engine::Ref<engine::Text> birthday, name, bonus, period;

 private:
  Params param_;
  std::shared_ptr<RawImageTextureTarget> target_;
};

class ReleaseView : public engine::ComponentOf<ReleaseView> {
 public:
  struct Params {
    std::string title, nothingText;
    bool isRelease = false;
    std::string releaseTitle, releaseDate, bonusText, bonusPeriod;
    void Dispose();
  };
  // With a release bonus the release texts and the divider show; without it
  // only the label of the empty case, with `nothingText`.
  void Refresh(const Params& p);
  void VisitRefs(engine::RefVisitor& v) override {
    v(title, nothing, line, releaseBase, releaseTitle, releaseDate, bonusText, bonusPeriod);
  }

  engine::Ref<engine::Text> title, nothing;
  engine::Ref<engine::GameObject> line, releaseBase;
  engine::Ref<engine::Text> releaseTitle, releaseDate, bonusText, bonusPeriod;
};

class BirthdayView : public engine::ComponentOf<BirthdayView>,
                     public engine::RecyclingListDataSource {
 public:
  struct Params {
    std::string title, nothingText;
    std::vector<BirthdayItemView::Params> paramsList;
    void Dispose();
  };
  void Awake() override;
  // Keeps the list and reloads the scroll list; the label of the empty case
  // shows only when the list is empty.
  void SetData(const Params& p);
  // Redraws the visible cells.
  void Refresh();

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;
  void VisitRefs(engine::RefVisitor& v) override { v(title, nothing, scroller, itemTemplate); }

  engine::Ref<engine::Text> title, nothing;
  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<BirthdayItemView> itemTemplate;
  float itemHeight = 120;

 private:
  std::vector<BirthdayItemView::Params> list_;
};

class MusicAnniversaryPopup : public engine::ComponentOf<MusicAnniversaryPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Anniversary";
  struct Params : Popup::Params {
    ReleaseView::Params releaseViewparam;
    BirthdayView::Params birthdayViewparam;
  };
  void OnRefresh() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(releaseView, birthdayView);
  }

  engine::Ref<ReleaseView> releaseView;
  engine::Ref<BirthdayView> birthdayView;
};

void RegisterMusicAnniversaryTemplates();

}  // namespace gn
