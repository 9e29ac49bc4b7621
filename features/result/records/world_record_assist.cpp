/*
 * Prepares and runs the world record popup of the selected song. Open starts a flow: the player's
 * own record is requested, the ranking is loaded, the pictures are preloaded and then the popup
 * opens; turning a page goes through the same loads in LoadPage. The results are kept in the
 * single instance, and the popup gets functions that read them from there. Callbacks that change
 * the instance carry the number of their flow and stop when the instance is gone or another flow
 * has begun. The caller is answered through Complete, with true only when everything is to be
 * closed.
 */
#include "features/result/records/world_record_assist.h"

#include <exception>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "features/account/player/user_control.h"
#include "features/card/card_view_data.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/result/rankings/music_ranking_assist.h"
#include "features/result/records/record_control.h"
#include "features/result/records/world_record_control.h"
#include "foundation/debug_x.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using SE = Ext::String::StringExtension;
using Row = WorldRecordItemView::Params;

// Callbacks look the instance up here again instead of keeping a pointer, so destroying it leaves
// them nothing dangling.
std::unique_ptr<WorldRecordAssist>& InstanceSlot() {
  static std::unique_ptr<WorldRecordAssist> instance;
  return instance;
}

// Without a song the limit is 0, which no score of 0 or more falls below.
int32_t Qualifying(const MusicControl::Data* music) { return music ? music->model().worldrecordQualifyingScore : 0; }

// A row without a best record never counts as the higher one.
int32_t TopScore(const std::optional<RecordInfo>& top) { return top ? top->Score : -1; }

std::string DateOf(int64_t ms) { return record_reward::DateText(ms, ViewControl::Text(100102016)); }

// The caller's function is called without a check, so it must not be empty.
void Preload(const std::vector<RankingItem::PathPtr>& paths, std::function<void()> done) {
  std::vector<const WWWFile::DownloadPath*> list;
  for (const auto& path : paths) MusicDownload::AddPathSafe(&list, path.get());
  // The paths live until the pictures are in the memory cache.
  MusicDownload::PreloadTexture(list, [paths, done = std::move(done)] { done(); });
}

}  // namespace

WorldRecordAssist* WorldRecordAssist::Instance() { return InstanceSlot().get(); }

// An instance that is still there is reused, so its flow number goes on counting and the callbacks
// of the earlier opening no longer match.
void WorldRecordAssist::Open(CompleteCallback callback) {
  if (!InstanceSlot()) InstanceSlot() = std::make_unique<WorldRecordAssist>();
  InstanceSlot()->Start(std::move(callback));
}

void WorldRecordAssist::Close() { InstanceSlot().reset(); }

// The callback is moved out and the member cleared before the call. A second Complete then does
// nothing, and a callback that opens the popup again does not have its new callback wiped
// afterwards.
void WorldRecordAssist::Complete(bool isAll) {
  CompleteCallback callback = std::move(completeCallback_);
  completeCallback_ = nullptr;
  if (callback) callback(isAll);
}

// The pages of the popup, where -1 stands for the page without an event. Codes {3, 4} stay as they
// are while event 4 runs and become {3, 4, -1} when none does. The result is never empty, so
// OpenWorldRecordPopup can take its last element.
std::vector<int16_t> WorldRecordAssist::PageCodes(int16_t current) {
  std::vector<int16_t> codes = WorldRecordControl::GetWorldRecordCodes(static_cast<int16_t>(RecordControl::MaxRecrodYear));
  if (codes.empty() || current == -1) codes.push_back(-1);
  return codes;
}

void WorldRecordAssist::Start(CompleteCallback callback) {
  // An opening that still waits is answered with false before its callback is replaced; otherwise
  // its caller would never hear back.
  if (completeCallback_) Complete(false);
  completeCallback_ = std::move(callback);
  // From here on, callbacks of earlier flows fail the Current check.
  const int32_t flow = ++flow_;
  // Null means that this flow has no popup yet; SetWorldRecord reads it to decide who answers the
  // caller.
  popup_ = nullptr;
  musicData_ = GameControl::SelectedMusic();
  if (!musicData_) {
    Complete(false);
    return;
  }
  const int16_t current = RecordControl::GetCurrentWorldRecordCode();
  // Runs once the world row is settled. It takes the loading indicator down, and
  // OpenWorldRecordPopup puts it up again for the pictures.
  const auto open = [flow, current] {
    WorldRecordAssist* self = Instance();
    if (!self || !self->Current(flow)) return;
    LoadingIndicator::Complete();
    self->OpenWorldRecordPopup(flow, current);
  };
  // No event is running, so there is no own event record to ask for: the own row gets rank -1 and
  // the ranking is loaded at once.
  if (current == -1) {
    SetMyRecord(std::nullopt, -1, 0, false);
    LoadingIndicator::Active();
    SetWorldRecord(open, -1, std::nullopt);
    return;
  }
  LoadingIndicator::Active();
  RecordControl::GetMyWorldRecords(
      [flow, current, open](int32_t code, const std::optional<std::vector<MyRecord>>& list, int32_t rank, int32_t count) {
        WorldRecordAssist* self = Instance();
        if (!self || !self->Current(flow)) return;
        if (code != 1000 || !list) {
          LoadingIndicator::Complete();
          ViewControl::OpenGetRecordErrorPopup();
          // No popup opens: the caller is answered so that it shows again.
          self->Complete(false);
          return;
        }
        // An empty list is a success without an own record, unlike a missing list, which is
        // handled as an error above.
        const std::optional<MyRecord> own = list->empty() ? std::nullopt : std::optional<MyRecord>(list->front());
        self->SetMyRecord(own, rank, count, true);
        self->SetWorldRecord(open, current, own);
      },
      musicData_->Code(), current);
}

void WorldRecordAssist::SetMyRecord(const std::optional<MyRecord>& own, int32_t rank, int32_t userCount, bool isPeriod) {
  const std::shared_ptr<Record> stored = musicData_ ? GameControl::GetRecord(musicData_->Code()) : nullptr;
  myRecordParam_ = GetMyRecordViewData(own, stored.get(), rank, userCount, isPeriod, musicData_.get());
}

// Builds the player's own row from the event entry (own), the record stored for the song and the
// player's league or arena card. Either record may be absent; without own, the score is 0 and the
// date empty.
WorldRecordItemView::Params WorldRecordAssist::GetMyRecordViewData(const std::optional<MyRecord>& own,
                                                                   const Record* stored, int32_t rank,
                                                                   int32_t userCount, bool isPeriod,
                                                                   const MusicControl::Data* music) {
  Row p;
  p.type = RankingItem::TYPE::None;
  p.rank = rank;
  // An event entry without a score loses its rank when it or the stored record is below the
  // qualifying score. With a limit of 5000 and an own score of 0, the rank becomes -1 whatever is
  // stored. With a limit of 0 and both scores 0, neither is below it and the rank stays.
  if (stored && own && own->highscore <= 0) {
    const int32_t qualifying = Qualifying(music);
    if (own->highscore < qualifying || stored->highscore < qualifying) p.rank = -1;
  }
  // The text for no event goes before the text for no rank, so the rank -1 passed without an event
  // does not show the wrong one.
  if (!isPeriod) p.notAvailableText = ViewControl::Text(100102019);
  else if (p.rank < 0) p.notAvailableText = ViewControl::Text(100102022);
  p.rankType = WorldRecordItemView::RankType::My;
  p.updateAt = own ? DateOf(own->updatedAt) : std::string();
  p.userCount = userCount > 0 ? SE::ToCommaSeparatedStringI(userCount, 3) : std::string();
  p.place = RankingItem::PLACE::WORLD_RECORD;
  p.isTransformRefresh = false;
  p.profilePath = MusicRankingAssist::ProfilePath(UserControl::ProfileCode());
  p.nickname = UserControl::Nickname();
  p.specialUserCode = UserControl::MySpecialUserType();
  p.score = own ? own->highscore : 0;

  // The league row's card, or the arena row's when there is no league row or
  // its best song scored lower.
  const std::shared_ptr<const Ranking> league = LeagueControl::MyRanking();
  const std::shared_ptr<const ArenaRanking> arena = ArenaControl::MyRanking();
  Person::CardPtr card;
  // Equal best scores keep the league card. A league row without a best record counts as -1 and so
  // loses even to an arena score of 0. With neither row, the card is null and the emblem stays
  // unset.
  if (!league || (arena && TopScore(league->TopRecord()) < TopScore(arena->TopRecord())))
    card = arena ? arena->CardItem() : nullptr;
  else
    card = league->CardItem();
  CardViewData::GetSmallCardViewData(card.get(), nullptr, false, p.cardParams);
  if (card) p.emblemPath = MusicRankingAssist::EmblemPath(card->GroupCode());
  return p;
}

// Builds the row of the world's best player. A null top means that nobody qualifies: the row gets
// rank -1 and a text, and name, score and date keep their defaults.
WorldRecordItemView::Params WorldRecordAssist::GetWorldRecordItemParam(const MusicRankingControl::MusicRanking* top,
                                                                       int16_t code, const std::optional<MyRecord>& own,
                                                                       const Record* stored) {
  Row p;
  p.type = RankingItem::TYPE::None;
  p.rankType = WorldRecordItemView::RankType::World;
  p.place = RankingItem::PLACE::WORLD_RECORD;
  if (!top) {
    p.rank = -1;
    p.notAvailableText = ViewControl::Text(code == -1 ? 100102019 : 100102023);
    CardViewData::GetSmallCardViewData(nullptr, nullptr, false, p.cardParams);
    return p;
  }
  p.rank = top->Rank;
  // Without an event the text is set even though the row also has a player and a score.
  if (code == -1) p.notAvailableText = ViewControl::Text(100102019);
  else if (p.rank < 0) p.notAvailableText = ViewControl::Text(100102023);
  int64_t at = top->UpdatedTimeMs();
  // The player's own top: the event entry's time when the stored record has
  // the same score but another time.
  if (top->Name() == UserControl::Nickname() && own && stored && own->highscore >= 1 && stored->highscore >= 1 &&
      own->highscore == stored->highscore && own->updatedAt != stored->updatedAt)
    at = own->updatedAt;
  p.updateAt = DateOf(at);
  p.isTransformRefresh = false;
  p.emblemPath = MusicRankingAssist::EmblemPath(top->GetEmblemGroupCode());
  p.profilePath = MusicRankingAssist::ProfilePath(top->ProfileCode());
  p.nickname = top->Name();
  p.specialUserCode = top->SpecialUserCode();
  p.score = top->Score;
  CardViewData::GetSmallCardViewData(top->CardItem().get(), nullptr, true, p.cardParams);
  return p;
}

// Loads the ranking and stores the world row, then calls the callback. The callback also runs when
// there is no song or the load cannot start, with the row left as it was. It does not run when the
// flow is outdated or the scene has changed.
void WorldRecordAssist::SetWorldRecord(std::function<void()> callback, int16_t code, std::optional<MyRecord> own) {
  if (!musicData_) {
    if (callback) callback();
    return;
  }
  // Taken now and compared when the data arrives, to notice a scene change in between.
  const int32_t generation = SceneControl::Generation();
  const int32_t flow = flow_;
  const int16_t music = musicData_->Code();
  auto done = [flow, generation, code, own, callback](MusicRankingControl::DataPtr data) {
    WorldRecordAssist* self = Instance();
    if (!self || !self->Current(flow)) return;
    if (SceneControl::Generation() != generation) {
      // The scene that asked is going: the row stays as it was. A popup up
      // is closed with the scene and answers then; before it opened, the
      // caller is answered here.
      LoadingIndicator::Complete();
      if (!self->popup_) self->Complete(false);
      return;
    }
    const std::shared_ptr<Record> stored = self->musicData_ ? GameControl::GetRecord(self->musicData_->Code()) : nullptr;
    MusicRankingControl::RankingPtr top;
    if (data) {
      const auto& me = UserControl::Me();
      // The stored record takes part only for the current event's code. While no event runs, the
      // current code is -1, so the page without an event counts as running too.
      const bool running = code == RecordControl::GetCurrentWorldRecordCode();
      top = data->CalcWorldRanker(me ? &*me : nullptr, running ? stored.get() : nullptr);
      // A best score under the limit is shown as no world record: with a limit of 5000, 4999 is
      // dropped and 5000 stays.
      if (top && top->Score < Qualifying(self->musicData_.get())) top = nullptr;
    }
    self->worldRecordParam_ = GetWorldRecordItemParam(top.get(), code, own, stored.get());
    if (callback) callback();
  };
  try {
    MusicRankingControl::LoadRankData(music, code, false, MusicRankingControl::MusicRank::Type::Summary, done, true);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning(std::string("WorldRecordAssist: the ranking load did not start: ") + e.what());
    // The flow must go on here: the callback is what takes the loading indicator down and opens
    // the popup or turns the page.
    if (callback) callback();
  }
}

void WorldRecordAssist::SetRewardParams(int16_t code) {
  // Cleared before the checks, so a page without an event or with an unknown code shows no tiles
  // of the page before.
  rewardParams_.clear();
  if (code <= 0) return;
  const WorldRecordControl::Data* data = WorldRecordControl::Find(code);
  if (!data) return;
  const std::pair<RankingItem::PathPtr, int32_t> slots[] = {{data->Icon1(), data->Quantity1()},
                                                             {data->Icon2(), data->Quantity2()},
                                                             {data->Icon3(), data->Quantity3()},
                                                             {data->Icon4(), data->Quantity4()},
                                                             {data->Icon5(), data->Quantity5()}};
  // Slots without a picture are left out and the rest close up: pictures in slots 1 and 3 give two
  // tiles, in that order.
  for (const auto& [icon, quantity] : slots)
    if (icon) rewardParams_.push_back({icon, SE::ToCommaSeparatedStringI(quantity, 3)});
}

// Without an event both texts are fixed ones. An unknown event code gives an empty period, but the
// minimum score is still shown, because it comes from the song and not from the event.
void WorldRecordAssist::SetPeriod(int16_t code) {
  if (code < 1) {
    period_ = ViewControl::Text(100102020);
    minScore_ = ViewControl::Text(100102011);
    return;
  }
  const WorldRecordControl::Data* data = WorldRecordControl::Find(code);
  period_ = data ? data->PeriodText() : std::string();
  minScore_ = SE::ToCommaSeparatedStringI(Qualifying(musicData_.get()), 3);
}

// Reads the reward tiles and both rows, so these must be set for the page first. The shared
// pointers are copied, so the list stays good when the rows are replaced during the preload.
std::vector<RankingItem::PathPtr> WorldRecordAssist::GetPreloadTexturePath() const {
  std::vector<RankingItem::PathPtr> paths;
  for (const auto& tile : rewardParams_)
    if (tile.rewardPath) paths.push_back(tile.rewardPath);
  for (const Row* row : {&worldRecordParam_, &myRecordParam_})
    for (const auto& path : {row->emblemPath, row->profilePath, row->cardParams.photoPath, row->cardParams.tierPath})
      if (path) paths.push_back(path);
  return paths;
}

void WorldRecordAssist::OpenWorldRecordPopup(int32_t flow, int16_t current) {
  codes_ = PageCodes(current);
  // The popup opens on the last page.
  const int16_t shown = codes_.back();
  SetRewardParams(shown);
  SetPeriod(shown);
  LoadingIndicator::Active();
  Preload(GetPreloadTexturePath(), [flow] {
    WorldRecordAssist* self = Instance();
    if (!self || !self->Current(flow)) return;
    LoadingIndicator::Complete();
    auto p = std::make_shared<WorldRecordPopup::Params>();
    // FindPopupText may be unset, so it is tested before the call. Without it, or without a
    // record, the icon and the title keep their defaults.
    if (const auto record = ViewControl::FindPopupText ? ViewControl::FindPopupText(88) : std::nullopt) {
      p->icon = ViewControl::Text(record->icon);
      p->title = ViewControl::Text(record->title);
    }
    p->btnOkVisible = false;
    if (self->musicData_) GetAlbumItemViewData(*self->musicData_, p->musicParam);
    p->worldRecordCodes = self->codes_;
    p->rewardText = ViewControl::Text(100102017);
    p->minScoreText = ViewControl::Text(100102018);
    p->description = ViewControl::Text(100102015);
    p->notRewardText = ViewControl::Text(100102019);
    // Functions rather than values: LoadPage changes the members later and the popup must be able
    // to read the new ones. Each looks the instance up again and gives an empty value once it is
    // gone.
    p->period = [] { return Instance() ? Instance()->Period() : std::string(); };
    p->minScore = [] { return Instance() ? Instance()->MinScore() : std::string(); };
    p->rewardParams = [] {
      return Instance() ? Instance()->RewardParams() : std::vector<MyRecordRewardInfoItemView::Params>{};
    };
    p->worldRecordParam = [] { return Instance() ? Instance()->WorldRecordParam() : Row{}; };
    p->myRecordParam = [] { return Instance() ? Instance()->MyRecordParam() : Row{}; };
    ViewControl::OpenPopup(
        WorldRecordPopup::kResource, p,
        [flow](Popup*, Popup::Result&) {
          SoundFx::Play(AssetControl::SOUND_CANCEL);
          if (WorldRecordAssist* a = Instance(); a && a->Current(flow)) a->Complete(false);
        },
        [flow](Popup* opened) {
          auto* popup = dynamic_cast<WorldRecordPopup*>(opened);
          if (!popup) return;
          engine::Ref<WorldRecordPopup> ref(popup);
          if (WorldRecordAssist* a = Instance(); a && a->Current(flow)) a->popup_ = ref;
          // Makes the handler for one direction; the payload is the index of the page being left.
          // The pointer form of any_cast gives null for another type instead of throwing, so such
          // an event is ignored.
          const auto page = [flow, ref](bool left) {
            return [flow, ref, left](int32_t, View::Payload payload) {
              const int32_t* index = std::any_cast<int32_t>(&payload);
              WorldRecordAssist* a = Instance();
              if (a && index && ref) a->OnPage(flow, ref.get(), *index, left);
            };
          };
          popup->RemoveEvent(WorldRecordPopup::EVENT::Left);  // a reused popup keeps its handlers
          popup->BindEvent(WorldRecordPopup::EVENT::Left, page(true));
          popup->RemoveEvent(WorldRecordPopup::EVENT::Right);  // a reused popup keeps its handlers
          popup->BindEvent(WorldRecordPopup::EVENT::Right, page(false));
          popup->RemoveEvent(WorldRecordPopup::EVENT::AllClose);  // a reused popup keeps its handlers
          popup->BindEvent(WorldRecordPopup::EVENT::AllClose, [flow, ref] {
            SoundFx::Play(AssetControl::SOUND_CANCEL);
            if (WorldRecordPopup* shown = ref.get()) shown->Abort();
            // This is the one place that answers with true, which tells the caller to close
            // everything and not only this popup.
            if (WorldRecordAssist* a = Instance(); a && a->Current(flow)) a->Complete(true);
          });
        },
        true);
  });
}

void WorldRecordAssist::OnPage(int32_t flow, WorldRecordPopup* popup, int32_t pageIndex, bool left) {
  if (!Current(flow)) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const int32_t index = left ? pageIndex - 1 : pageIndex + 1;
  // The ends of the list stop here, after the sound has played. With three pages, left from 0
  // gives -1 and right from 2 gives 3, and nothing is loaded.
  if (index < 0 || index >= static_cast<int32_t>(codes_.size())) return;
  engine::Ref<WorldRecordPopup> ref(popup);
  // The popup turns its page only when the records and pictures of the new one are ready. It may
  // be gone by then, hence the ref.
  LoadPage(flow, codes_[static_cast<size_t>(index)], [ref, left] {
    // Done before the popup is checked, so the indicator also comes down when the popup has closed
    // meanwhile.
    LoadingIndicator::Complete();
    WorldRecordPopup* shown = ref.get();
    if (!shown) return;
    if (left) shown->OnLeft();
    else shown->OnRight();
    shown->Refresh();
  });
}

// Loads one page while the popup stays up. When the own record cannot be fetched, done is not
// called and no member has been changed yet, so the shown page still matches its data.
void WorldRecordAssist::LoadPage(int32_t flow, int16_t code, std::function<void()> done) {
  const auto after = [flow, code, done] {
    WorldRecordAssist* self = Instance();
    if (!self || !self->Current(flow)) return;
    // Set only after both loads, and before the preload, which collects the pictures of the new
    // tiles.
    self->SetRewardParams(code);
    self->SetPeriod(code);
    Preload(self->GetPreloadTexturePath(), done);
  };
  // The page without an event has no own record to request, as in Start.
  if (code == -1) {
    SetMyRecord(std::nullopt, -1, 0, false);
    LoadingIndicator::Active();
    SetWorldRecord(after, -1, std::nullopt);
    return;
  }
  LoadingIndicator::Active();
  RecordControl::GetMyWorldRecords(
      [flow, code, after](int32_t result, const std::optional<std::vector<MyRecord>>& list, int32_t rank, int32_t count) {
        WorldRecordAssist* self = Instance();
        if (!self || !self->Current(flow)) return;
        if (result != 1000 || !list) {
          // The popup stays on its page.
          LoadingIndicator::Complete();
          ViewControl::OpenGetRecordErrorPopup();
          return;
        }
        const std::optional<MyRecord> own = list->empty() ? std::nullopt : std::optional<MyRecord>(list->front());
        self->SetMyRecord(own, rank, count, true);
        self->SetWorldRecord(after, code, own);
      },
      musicData_ ? musicData_->Code() : int16_t{-1}, code);
}

}  // namespace gn
