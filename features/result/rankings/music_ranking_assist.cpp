/*
 * Runs the song ranking from request to closed popup and then answers the caller. Open starts a
 * flow on the single instance: Start loads the selected song's ranking, OnRanking refreshes the
 * song screen's record panels and preloads the profile pictures, and OpenPopup shows the rows.
 * Each step is a callback that looks the instance up again and carries the flow number, so an
 * answer to a replaced flow is dropped. The loaded ranking stays in rankData_, which a click on a
 * row reads by index.
 */
#include "features/result/rankings/music_ranking_assist.h"

#include "features/settings/info_assist.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "engine/core/game_object.h"
#include "engine/render/text_generator.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_view_data.h"
#include "features/result/records/record_control.h"
#include "features/result/rankings/music_ranking_popup.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Empty while the assist is closed, so callbacks must test Instance() before using it.
std::unique_ptr<MusicRankingAssist>& InstanceSlot() {
  static std::unique_ptr<MusicRankingAssist> instance;
  return instance;
}

// The popup's texts: a popup text record's icon and title.
void SetTexts(Popup::Params& p, int32_t icon, int32_t title, int32_t ok) {
  p.icon = ViewControl::Text(icon);
  p.title = ViewControl::Text(title);
  p.btnOkText = ViewControl::Text(ok);
  p.useBtnX = true;
}

}  // namespace

// A replaceable hook that may be set to null; the click handler then just shows its popup again.
MusicRankingAssist::PlayerInfoOpener MusicRankingAssist::OpenPlayerInfo = &InfoAssist::OpenMusicRanking;

MusicRankingAssist* MusicRankingAssist::Instance() { return InstanceSlot().get(); }

// An instance already there is reused, so a second Open reaches Start, which answers the earlier
// caller first.
void MusicRankingAssist::Open(CompleteCallback callback) {
  if (!InstanceSlot()) InstanceSlot() = std::make_unique<MusicRankingAssist>();
  InstanceSlot()->Start(std::move(callback));
}

// As long as it stays closed, answers still on their way find no instance and do nothing.
void MusicRankingAssist::Close() { InstanceSlot().reset(); }

void MusicRankingAssist::Complete() {
  // Taken out first: the callback may open the assist again.
  CompleteCallback callback = std::move(completeCallback_);
  // A move leaves the member in an unspecified state, so it is emptied by hand. A further Complete
  // then calls nothing.
  completeCallback_ = nullptr;
  if (callback) callback();
}

// A negative or unknown code gives null, which stands for no picture.
RankingItem::PathPtr MusicRankingAssist::ProfilePath(int32_t profileCode) {
  const ProfileControl::Data* profile = profileCode < 0 ? nullptr : ProfileControl::Find(profileCode);
  return profile ? profile->ProfileImagePath() : nullptr;
}

RankingItem::PathPtr MusicRankingAssist::EmblemPath(int16_t groupCode) {
  const GroupControl::Data* group = groupCode < 0 ? nullptr : GroupControl::Find(groupCode);
  return group ? group->EmblemImagePath : nullptr;
}

// Answers the caller at once when no song is selected; otherwise the answer comes when the popup
// closes or the screen has changed.
void MusicRankingAssist::Start(CompleteCallback callback) {
  if (IsRunning()) Complete();
  completeCallback_ = std::move(callback);
  // Marks the answers that belong to this start. If flow 4 is loading and a new start makes it 5,
  // the late answer carrying 4 no longer matches and is ignored.
  const int32_t flow = ++flow_;
  const auto& song = GameControl::SelectedMusic();
  if (!song) {
    Complete();
    return;
  }
  // Remembered now, so that OnRanking can tell whether the scene changed while the ranking loaded.
  const int32_t generation = SceneControl::Generation();
  const int16_t event = RecordControl::GetCurrentWorldRecordCode();
  LoadingIndicator::Active();
  MusicRankingControl::LoadRankData(
      song->Code(), event, false, MusicRankingControl::MusicRank::Type::Full,
      [flow, generation](MusicRankingControl::DataPtr data) {
        // The callback captures numbers and no pointer, since the assist may be closed before the
        // answer comes.
        if (MusicRankingAssist* self = Instance()) self->OnRanking(flow, generation, std::move(data));
      },
      false);
}

// The flow is tested before anything is touched, so a stale answer can't end the newer flow's
// loading indicator or overwrite its data.
void MusicRankingAssist::OnRanking(int32_t flow, int32_t generation, MusicRankingControl::DataPtr data) {
  if (flow != flow_) return;
  LoadingIndicator::Complete();
  if (SceneControl::Generation() != generation) {
    // The screen that asked is gone: nothing shows, the caller is answered.
    Complete();
    return;
  }
  rankData_ = std::move(data);
  // Read again, as the selection may differ from the one at the start.
  const auto& song = GameControl::SelectedMusic();
  const std::shared_ptr<Record> record = song ? GameControl::GetRecord(song->Code()) : nullptr;
  MusicRankingControl::RankingPtr world;
  // Without ranking data `world` stays null, and the world panel gets the no-record texts.
  if (rankData_) {
    const auto& me = UserControl::Me();
    world = rankData_->CalcWorldRanker(me ? &*me : nullptr, record.get());
  }
  // Only the song selection screen has these panels; from other scenes the flow goes straight on
  // to the popup.
  if (SceneControl::SceneId() == SceneControl::SCENE_TYPE::SelectMusic) {
    engine::GameObject* root = SceneControl::SceneObject();
    if (SelectMusicView* view = root ? root->GetComponentInChildren<SelectMusicView>(true) : nullptr) {
      if (SelectMusicRecordView* panel = view->WorldRecordView()) panel->Refresh(GetWorldRecordViewData(world.get()));
      if (SelectMusicRecordView* panel = view->MyRecordView()) panel->Refresh(GetMyRecordViewData(record.get()));
    }
  }
  // `paths` holds bare pointers, while `kept` shares ownership of the same objects. Moving `kept`
  // into the callback keeps them alive until the preload has answered.
  std::vector<RankingItem::PathPtr> kept;
  std::vector<const WWWFile::DownloadPath*> paths;
  if (rankData_)
    for (const auto& row : rankData_->List)
      if (row)
        if (RankingItem::PathPtr path = ProfilePath(row->ProfileCode())) {
          kept.push_back(path);
          MusicDownload::AddPathSafe(&paths, path.get());
        }
  // Called even when no row has a picture, because the popup is opened only from this callback.
  MusicDownload::PreloadTexture(paths, [flow, kept = std::move(kept)] {
    if (MusicRankingAssist* self = Instance()) self->OpenPopup(flow);
  });
}

// Checks the flow once more, since another start may have come in during the preload.
void MusicRankingAssist::OpenPopup(int32_t flow) {
  if (flow != flow_) return;
  LoadingIndicator::Complete();
  const auto& song = GameControl::SelectedMusic();
  auto p = std::make_shared<MusicRankingPopup::Params>();
  SetTexts(*p, 80401001, 80402001, 80404001);
  if (song) GetAlbumItemViewData(*song, p->musicParam);
  // Without ranking data the popup still opens, with no rows.
  if (rankData_) {
    p->itemParams.reserve(rankData_->List.size());
    for (const auto& row : rankData_->List) {
      if (!row) {
        // A null row still takes a place. Items and List must keep the same indexes, because a
        // click finds its ranking by index: dropping row 2 would make a click on row 3 open the
        // wrong player.
        p->itemParams.emplace_back();
        continue;
      }
      p->itemParams.push_back(GetRankingItemData(*row, row->IsMe() ? RankingItem::TYPE::My : RankingItem::TYPE::None));
    }
  }
  p->itemClickedCallback = [](MusicRankingPopup* popup, engine::GameObject* row) {
    if (MusicRankingAssist* self = Instance()) self->OnMusicRankingItemClick(popup, row);
  };
  ViewControl::OpenPopup(
      MusicRankingPopup::kResource, p,
      [flow](Popup*, Popup::Result&) {
        MusicRankingAssist* self = Instance();
        // Closing the popup is what answers the caller, but only if no newer flow has started
        // since.
        if (self && flow == self->flow_) self->Complete();
      },
      {}, true);
}

RankingItem::Params MusicRankingAssist::GetRankingItemData(const Ranking& ranking, RankingItem::TYPE type) {
  RankingItem::Params p;
  p.type = type;
  p.place = RankingItem::PLACE::MUSIC_RANKING;
  p.rank = ranking.Rank;
  p.isTransformRefresh = true;
  p.emblemPath = EmblemPath(ranking.GetEmblemGroupCode());
  p.profilePath = ProfilePath(ranking.ProfileCode());
  p.nickname = ranking.Name();
  p.specialUserCode = ranking.SpecialUserCode();
  p.score = ranking.Score;
  CardViewData::GetSmallCardViewData(ranking.CardItem().get(), nullptr, true, p.cardParams);
  return p;
}

// Null means nobody holds the record: the name becomes a fixed text and the score keeps its
// default.
SelectMusicRecordView::Params MusicRankingAssist::GetWorldRecordViewData(const MusicRankingControl::MusicRanking* ranking) {
  SelectMusicRecordView::Params p;
  p.isWorldRecord = true;
  p.noRecord = ViewControl::Text(80303002);
  if (ranking) {
    p.profilePath = ProfilePath(ranking->ProfileCode());
    p.nickname = ranking->Name();
    p.specialUserCode = ranking->SpecialUserCode();
    p.score = ranking->Score;
  } else {
    p.nickname = ViewControl::Text(80303001);
  }
  return p;
}

// A null record gives score 0. With the user data closed, the name falls back to the same text as
// an unheld world record.
SelectMusicRecordView::Params MusicRankingAssist::GetMyRecordViewData(const Record* record) {
  SelectMusicRecordView::Params p;
  p.isWorldRecord = false;
  if (UserControl::IsOpened()) {
    p.profilePath = ProfilePath(UserControl::ProfileCode());
    p.nickname = UserControl::Nickname();
    p.specialUserCode = UserControl::MySpecialUserType();
  } else {
    p.nickname = ViewControl::Text(80303001);
  }
  p.noRecord = ViewControl::Text(80303002);
  p.score = record ? record->highscore : 0;
  return p;
}

// Opens the clicked player's info over the ranking. The row object's name is its index in List; a
// name that isn't one is ignored.
void MusicRankingAssist::OnMusicRankingItemClick(MusicRankingPopup* popup, engine::GameObject* row) {
  if (!row || !rankData_) return;
  const std::string& name = row->name();
  int32_t index = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name has to be a number: "12" gives 12, "12a" stops at the letter and is refused,
  // "-1" is read but refused as negative, and an empty name is an error.
  if (error != std::errc() || end != name.data() + name.size() || index < 0) return;
  if (static_cast<size_t>(index) >= rankData_->List.size()) return;
  // A copy of the shared pointer, so the row survives even if rankData_ is replaced during the
  // call below.
  const MusicRankingControl::RankingPtr ranking = rankData_->List[static_cast<size_t>(index)];
  // The player's own row, a row without a user and one with the id -1 don't react.
  if (!ranking || ranking->IsMe() || !ranking->User || ranking->User->ObjectID() == -1) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // The info view answers later, when the popup may already be destroyed; the reference then reads
  // as null.
  engine::Ref<MusicRankingPopup> shown(popup);
  // Hidden and not closed, so it can come back when the player returns without changing the scene.
  if (popup) popup->Hide();
  if (!OpenPlayerInfo) {
    if (popup) popup->Show();
    return;
  }
  OpenPlayerInfo(*ranking, [shown](bool isChangeScene) {
    MusicRankingPopup* p = shown.get();
    if (!p) return;
    // On a scene change the popup closes, and its result callback then completes the flow.
    if (isChangeScene) p->Close();
    else p->Show();
  });
}

// --- The ranked player's notice --------------------------------------------------------

void OpenRankedPlayerNotice(const Ranking& row, std::function<void(bool isChangeScene)> callback) {
  auto p = std::make_shared<Popup::Params>();
  p->title = ViewControl::Text(40102002);
  // Another player's nickname is plain text.
  p->messageList = {engine::EscapeRichText(row.Name()),
                    Ext::String::StringExtension::ToCommaSeparatedStringI(row.Score, 3)};
  p->btnOkText = ViewControl::Text(80404001);
  // Taken at opening. The callback reports a scene change if one is under way at closing or the
  // generation has moved on since.
  const int32_t generation = SceneControl::Generation();
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [callback, generation](Popup*, Popup::Result&) {
    if (callback) callback(SceneControl::IsSceneChanging() || SceneControl::Generation() != generation);
  });
}

}  // namespace gn
