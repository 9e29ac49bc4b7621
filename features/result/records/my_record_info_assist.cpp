/*
 * Runs two popup flows, one for a song's monthly records and one for the reward list. Each start
 * stores the caller's callback, takes a new flow number, shows the loading indicator and begins a
 * load, whose answer fills the popup's parameters and opens it. Load and close callbacks look the
 * instance up again and compare flow numbers, so an answer is dropped when the instance is gone or
 * has moved on to another flow. The records popup stays hidden while a sub-popup is open, and the
 * sub-popup's answer shows it again or closes it.
 */
#include "features/result/records/my_record_info_assist.h"

#include <utility>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "features/account/player/user_control.h"
#include "features/result/records/my_record_control.h"
#include "features/result/records/world_record_assist.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using SE = Ext::String::StringExtension;

// Each type A gets its own static slot, empty at first. Open fills it and Close empties it, so
// Instance() can return null and every deferred callback has to check for that.
template <class A>
std::unique_ptr<A>& Slot() {
  static std::unique_ptr<A> instance;
  return instance;
}

// The lookup hook may be unset. Without it, or without a record for the code, the icon and title
// stay as the params already have them.
void SetPopupTexts(Popup::Params& p, int32_t code) {
  const auto record = ViewControl::FindPopupText ? ViewControl::FindPopupText(code) : std::nullopt;
  if (!record) return;
  p.icon = ViewControl::Text(record->icon);
  p.title = ViewControl::Text(record->title);
}

// Slots without an icon are skipped and the later ones move up: a row with icons in slots 1, 3 and
// 4 gives three tiles in that order.
std::vector<MyRecordRewardInfoItemView::Params> Tiles(const MyRecordControl::Data& row) {
  std::vector<MyRecordRewardInfoItemView::Params> tiles;
  const std::pair<RankingItem::PathPtr, int32_t> slots[] = {{row.Icon1(), row.Quantity1()},
                                                             {row.Icon2(), row.Quantity2()},
                                                             {row.Icon3(), row.Quantity3()},
                                                             {row.Icon4(), row.Quantity4()},
                                                             {row.Icon5(), row.Quantity5()}};
  for (const auto& [icon, quantity] : slots)
    if (icon) tiles.push_back({icon, SE::ToCommaSeparatedStringI(quantity, 3)});
  return tiles;
}

}  // namespace

std::string MonthlyAchievementValue() {
  return Format(ViewControl::Text(100102010), RecordControl::AchievementMusicCount(), MusicControl::MusicCount());
}

// --- MyRecordInfoAssist ------------------------------------------------------------------

MyRecordInfoAssist* MyRecordInfoAssist::Instance() { return Slot<MyRecordInfoAssist>().get(); }

void MyRecordInfoAssist::Open(CompleteCallback callback) {
  auto& slot = Slot<MyRecordInfoAssist>();
  // An existing instance is reused, so its flow number keeps rising from one opening to the next.
  if (!slot) slot = std::make_unique<MyRecordInfoAssist>();
  slot->Start(std::move(callback));
}

// Destroys the instance together with a callback still waiting; that callback is not run.
void MyRecordInfoAssist::Close() { Slot<MyRecordInfoAssist>().reset(); }

void MyRecordInfoAssist::Complete() {
  // The member is emptied before the call, so a second Complete does nothing, and a callback that
  // opens the flow again can store a new callback without it being wiped here.
  CompleteCallback callback = std::move(completeCallback_);
  completeCallback_ = nullptr;
  if (callback) callback();
}

std::string MyRecordInfoAssist::MonthText(int32_t month, std::optional<Language> language) {
  // As the system maps its languages: enUS is shown in Japanese.
  if (language == Language::enUS) return AbbreviatedMonthName(month, "ja-JP") + "月";
  return AbbreviatedMonthName(month, "zh-TW");
}

std::vector<MyRecordInfoCellView::Param> MyRecordInfoAssist::SetRecordsParam(
    const std::vector<RecordControl::MyRecordInfo>& months, std::optional<Language> language) {
  std::vector<MyRecordInfoCellView::Param> cells(12);
  for (int32_t m = 1; m <= 12; ++m) {
    MyRecordInfoCellView::Param& cell = cells[static_cast<size_t>(m - 1)];
    // A month beyond the fetched list gets a default entry, so there are twelve cells even when
    // months is empty.
    const RecordControl::MyRecordInfo entry =
        static_cast<size_t>(m - 1) < months.size() ? months[static_cast<size_t>(m - 1)] : RecordControl::MyRecordInfo{};
    cell.monthText = MonthText(m, language);
    // Both conditions are needed: a month marked as played with a score of 0 shows text 100102011,
    // just like one not played.
    cell.isPlay = entry.isPlay && entry.score > 0;
    cell.score = cell.isPlay ? SE::ToCommaSeparatedStringI(entry.score, 3) : ViewControl::Text(100102011);
  }
  return cells;
}

void MyRecordInfoAssist::Start(CompleteCallback callback) {
  // Has to come before the assignment below, which would otherwise overwrite the earlier caller's
  // callback unanswered.
  if (completeCallback_) Complete();
  completeCallback_ = std::move(callback);
  // From here on, callbacks holding an earlier number no longer match and return without acting.
  const int32_t flow = ++flow_;
  const auto& song = GameControl::SelectedMusic();
  if (!song) {
    // The loading indicator is not active yet at this point, so there is nothing to take down.
    Complete();
    return;
  }
  // Kept for paging: OnYear asks for this song again, whatever is selected by then.
  musicCode_ = song->Code();
  const int32_t year = TimeControl::CurrentTime().Year();
  LoadingIndicator::Active();
  RecordControl::GetMyRecords(
      [flow](int32_t code) {
        MyRecordInfoAssist* self = Instance();
        if (!self || self->flow_ != flow) return;
        LoadingIndicator::Complete();
        RecordControl::CheckMonthlyAchievementTime();
        // 1000 is the one code taken as success. Any other opens the error popup and answers the
        // caller without the records popup having been shown.
        if (code == 1000) {
          self->OpenPopup(flow);
          return;
        }
        ViewControl::OpenGetRecordErrorPopup();
        self->Complete();
      },
      musicCode_, year);
}

void MyRecordInfoAssist::OpenPopup(int32_t flow) {
  const auto& song = GameControl::SelectedMusic();
  auto p = std::make_shared<MyRecordInfoPopup::Params>();
  SetPopupTexts(*p, 85);
  p->btnOkVisible = false;
  if (song) GetAlbumItemViewData(*song, p->musicParam);
  p->scoreTitle = ViewControl::Text(100102006);
  // The selection is read again after the load and may be empty, in which case the qualifying
  // score shows as 0 and the album data is not filled.
  p->scoreValue = SE::ToCommaSeparatedStringI(song ? song->model().myrecordQualifyingScore : 0, 3);
  p->worldRecordText = ViewControl::Text(100102007);
  p->rewardText = ViewControl::Text(100102008);
  p->monthlyAchievementText = ViewControl::Text(100102009);
  p->achievementValue = MonthlyAchievementValue();
  recordsParam_ = SetRecordsParam(RecordControl::MyRecords(), UserControl::Language());
  // The popup calls this at each refresh instead of holding a copy, so paging only has to replace
  // recordsParam_ and refresh. It gives an empty list once the instance is gone.
  p->recordParam = [] {
    return Instance() ? Instance()->RecordsParam() : std::vector<MyRecordInfoCellView::Param>{};
  };
  // Months count from 1 and cells from 0, so March gives index 2.
  p->monthIndex = TimeControl::CurrentTime().Month() - 1;
  // The popup and this object hold the same list, because OnYear turns the popup's page index into
  // a year through years_.
  years_ = RecordControl::GetYears();
  p->years = years_;
  ViewControl::OpenPopup(
      MyRecordInfoPopup::kResource, p,
      [flow](Popup*, Popup::Result&) {
        if (MyRecordInfoAssist* self = Instance(); self && self->flow_ == flow) self->Complete();
      },
      [flow](Popup* opened) {
        auto* popup = dynamic_cast<MyRecordInfoPopup*>(opened);
        if (!popup) return;
        // The handlers run long after this call, so they hold a Ref and test it before use instead
        // of keeping the raw pointer.
        engine::Ref<MyRecordInfoPopup> ref(popup);
        // Makes the handler for either arrow. The event's payload carries the popup's page index;
        // the pointer form of any_cast yields null for another type, and the event is then
        // ignored.
        const auto year = [flow, ref](bool left) {
          return [flow, ref, left](int32_t, View::Payload payload) {
            const int32_t* index = std::any_cast<int32_t>(&payload);
            if (MyRecordInfoAssist* self = Instance(); self && index && ref) self->OnYear(flow, ref.get(), *index, left);
          };
        };
        popup->RemoveEvent(MyRecordInfoPopup::EVENT::Left);  // a reused popup keeps its handlers
        popup->BindEvent(MyRecordInfoPopup::EVENT::Left, year(true));
        popup->RemoveEvent(MyRecordInfoPopup::EVENT::Right);  // a reused popup keeps its handlers
        popup->BindEvent(MyRecordInfoPopup::EVENT::Right, year(false));
        popup->RemoveEvent(MyRecordInfoPopup::EVENT::WordRecord);  // a reused popup keeps its handlers
        popup->BindEvent(MyRecordInfoPopup::EVENT::WordRecord, [flow, ref] {
          if (MyRecordInfoAssist* self = Instance(); self && ref) self->OnSubPopup(flow, ref.get(), true);
        });
        popup->RemoveEvent(MyRecordInfoPopup::EVENT::Reward);  // a reused popup keeps its handlers
        popup->BindEvent(MyRecordInfoPopup::EVENT::Reward, [flow, ref] {
          if (MyRecordInfoAssist* self = Instance(); self && ref) self->OnSubPopup(flow, ref.get(), false);
        });
      },
      true);
}

// pageIndex is the page shown before the move. With three years and page 2, left loads years_[1],
// while right would need index 3 and returns after the sound, with nothing requested.
void MyRecordInfoAssist::OnYear(int32_t flow, MyRecordInfoPopup* popup, int32_t pageIndex, bool left) {
  if (flow != flow_) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const int32_t index = left ? pageIndex - 1 : pageIndex + 1;
  if (index < 0 || index >= static_cast<int32_t>(years_.size())) return;
  int32_t year = 0;
  // stoi throws on text that does not start with a number or is out of range; the popup then stays
  // on its page.
  try {
    year = std::stoi(years_[static_cast<size_t>(index)]);
  } catch (const std::exception&) {
    return;
  }
  engine::Ref<MyRecordInfoPopup> ref(popup);
  LoadingIndicator::Active();
  RecordControl::GetMyRecords(
      [flow, ref, left](int32_t code) {
        MyRecordInfoAssist* self = Instance();
        if (!self || self->flow_ != flow) return;
        LoadingIndicator::Complete();
        MyRecordInfoPopup* shown = ref.get();
        if (code != 1000) {
          // The records popup closes (its result answers the caller).
          if (shown) shown->Close();
          ViewControl::OpenGetRecordErrorPopup();
          return;
        }
        // Must be stored before the Refresh below, which reads the cells back through recordParam.
        // It is stored even if the popup has gone.
        self->recordsParam_ = SetRecordsParam(RecordControl::MyRecords(), UserControl::Language());
        if (!shown) return;
        // The page index moves only now that the new months are stored, so the year shown and its
        // scores change together.
        if (left) shown->OnLeft();
        else shown->OnRight();
        shown->Refresh();
      },
      musicCode_, year);
}

void MyRecordInfoAssist::OnSubPopup(int32_t flow, MyRecordInfoPopup* popup, bool world) {
  if (flow != flow_) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // Hidden rather than closed, because closing would answer the caller. On return, back shows it
  // again, or closes it too when isAll is true, and that close completes the flow.
  popup->Hide();
  engine::Ref<MyRecordInfoPopup> ref(popup);
  auto back = [ref](bool isAll) {
    MyRecordInfoPopup* shown = ref.get();
    if (!shown) return;
    if (isAll) shown->Close();
    else shown->Show();
  };
  if (world) WorldRecordAssist::Open(back);
  else MyRecordRewardAssist::Open(back);
}

// --- MyRecordRewardAssist ----------------------------------------------------------------

MyRecordRewardAssist* MyRecordRewardAssist::Instance() { return Slot<MyRecordRewardAssist>().get(); }

void MyRecordRewardAssist::Open(CompleteCallback callback) {
  auto& slot = Slot<MyRecordRewardAssist>();
  if (!slot) slot = std::make_unique<MyRecordRewardAssist>();
  slot->Start(std::move(callback));
}

void MyRecordRewardAssist::Close() { Slot<MyRecordRewardAssist>().reset(); }

// Only the first answer of a flow gets through: the popup's close handler passes false, its
// all-close button true, and once either has run the callback is empty.
void MyRecordRewardAssist::Complete(bool isAll) {
  CompleteCallback callback = std::move(completeCallback_);
  completeCallback_ = nullptr;
  if (callback) callback(isAll);
}

std::vector<MyRecordRewardInfoCellView::Param> MyRecordRewardAssist::GetRewardsParam() {
  std::vector<MyRecordRewardInfoCellView::Param> cells;
  const auto& rows = MyRecordControl::CurrentRecordList();
  if (!rows) return cells;
  // Walks backwards, so rows A, B, C become cells C, B, A. Null rows are skipped.
  for (auto it = rows->rbegin(); it != rows->rend(); ++it)
    if (const MyRecordControl::Data* row = *it) cells.push_back({row->QualifyingText(), Tiles(*row)});
  return cells;
}

void MyRecordRewardAssist::Start(CompleteCallback callback) {
  // False tells the earlier caller that only the reward list ended, so a records popup waiting
  // behind it is shown again and not closed.
  if (completeCallback_) Complete(false);
  completeCallback_ = std::move(callback);
  const int32_t flow = ++flow_;
  // Rebuilt before the icons are gathered, since the loop below and the popup's cells both read
  // this list.
  MyRecordControl::UpdateDisplayList();
  // paths holds raw pointers only. kept holds the icons themselves and moves into the load
  // callback, so they outlast this function while the textures load.
  std::vector<RankingItem::PathPtr> kept;
  std::vector<const WWWFile::DownloadPath*> paths;
  if (const auto& rows = MyRecordControl::CurrentRecordList())
    for (const MyRecordControl::Data* row : *rows)
      if (row)
        for (const RankingItem::PathPtr& icon : {row->Icon1(), row->Icon2(), row->Icon3(), row->Icon4(), row->Icon5()})
          if (icon) {
            kept.push_back(icon);
            MusicDownload::AddPathSafe(&paths, icon.get());
          }
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [flow, kept = std::move(kept)] {
    MyRecordRewardAssist* self = Instance();
    if (!self || self->flow_ != flow) return;
    LoadingIndicator::Complete();
    auto p = std::make_shared<MyRecordRewardInfoPopup::Params>();
    SetPopupTexts(*p, 87);
    p->btnOkVisible = false;
    // Read again and not captured, because the table may have been closed during the load, which
    // resets the list and makes earlier row pointers unusable.
    const auto& rows = MyRecordControl::CurrentRecordList();
    p->rewardCount = rows ? static_cast<int32_t>(rows->size()) : 0;
    // The first row's period stands for the whole list; an empty or missing list gives an empty
    // text.
    p->period = rows && !rows->empty() && rows->front() ? rows->front()->PeriodText() : std::string();
    p->rewardText = ViewControl::Text(100102027);
    p->achievementText = ViewControl::Text(100102012);
    p->monthlyAchievementText = ViewControl::Text(100102009);
    p->achievementValue = MonthlyAchievementValue();
    p->rewardParam = GetRewardsParam();
    ViewControl::OpenPopup(
        MyRecordRewardInfoPopup::kResource, p,
        [flow](Popup*, Popup::Result&) {
          SoundFx::Play(AssetControl::SOUND_CANCEL);
          if (MyRecordRewardAssist* a = Instance(); a && a->flow_ == flow) a->Complete(false);
        },
        [flow](Popup* opened) {
          engine::Ref<Popup> ref(opened);
          auto* popup = dynamic_cast<MyRecordRewardInfoPopup*>(opened);
          if (!popup) return;
          popup->RemoveEvent(MyRecordRewardInfoPopup::EVENT::AllClose);  // a reused popup keeps its handlers
          popup->BindEvent(MyRecordRewardInfoPopup::EVENT::AllClose, [flow, ref] {
            SoundFx::Play(AssetControl::SOUND_CANCEL);
            if (Popup* shown = ref.get()) shown->Abort();
            // True travels on to the caller, which makes the records popup behind this one close
            // as well.
            if (MyRecordRewardAssist* a = Instance(); a && a->flow_ == flow) a->Complete(true);
          });
        },
        true);
  });
}

}  // namespace gn
