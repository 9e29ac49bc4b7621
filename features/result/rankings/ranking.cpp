/*
 * Turns raw users and play records into the values a ranking row shows, and orders the rows. A
 * Person resolves its leader card through the card catalogue when its user is set, and ExtractPath
 * later reads CardItem for the emblem and small pictures, so the user has to be set first. A
 * record sorts its songs once, in its constructor, and the Compare functions return a negative
 * number when the left row comes first.
 */
#include "features/result/rankings/ranking.h"

#include <algorithm>

#include "data/asset/asset_path_control.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/card_item.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

Person::CardPtr LeaderCardItem(const IUser& user) {
  const LeaderCard& leader = user.GetLeaderCard();
  auto card = CardControl::FindShared(leader.cardID);
  if (!card) return nullptr;
  // The catalogue's card is shared, while grade and level are the user's own.
  return std::make_shared<InventoryControl::CardItem>(std::move(card), leader.grade, leader.level);
}

void AddPath(Person::PathList& paths, std::shared_ptr<WWWFile::DownloadPath> path) {
  if (path) paths.push_back(std::move(path));
}

template <class T>
int32_t Order(const T& l, const T& r) {
  return l < r ? -1 : (r < l ? 1 : 0);
}

// Every (music, score) pair of a record, in slot order.
std::vector<RecordInfo> Pairs(const IRecord& r) {
  return {{r.GetMusic1ID(), r.GetScore1()}, {r.GetMusic2ID(), r.GetScore2()}, {r.GetMusic3ID(), r.GetScore3()},
          {r.GetMusic4ID(), r.GetScore4()}, {r.GetMusic5ID(), r.GetScore5()}};
}
std::vector<RecordInfo> Pairs(const IArenaRecord& r) {
  return {{r.GetMusic1ID(), r.GetScore1()}, {r.GetMusic2ID(), r.GetScore2()}, {r.GetMusic3ID(), r.GetScore3()},
          {r.GetMusic4ID(), r.GetScore4()}, {r.GetMusic5ID(), r.GetScore5()}, {r.GetMusic6ID(), r.GetScore6()},
          {r.GetMusic7ID(), r.GetScore7()}, {r.GetMusic8ID(), r.GetScore8()}};
}

}  // namespace

void Person::SetData(std::shared_ptr<const IUser> user) {
  Data = std::move(user);
  if (!Data) return;
  if (auto card = LeaderCardItem(*Data)) CardItem = std::move(card);
}

void Person::ArenaSetData(std::shared_ptr<const IUser> user) {
  Data = std::move(user);
  if (!Data) return;
  if (auto card = LeaderCardItem(*Data)) ArenaCardItem = std::move(card);
}

void Person::ExtractPath(PathList& paths) const {
  if (const int32_t code = ProfileCode(); code >= 0) {
    if (const auto* profile = ProfileControl::Find(code)) {
      AddPath(paths, std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
                         profile->model->profileImage, AssetPathControl::PATH_FOLDER_IMAGE_PROFILE(),
                         std::to_string(code))));
    }
  }
  // The group comes from the leader card, so a person without CardItem adds no emblem either.
  if (const int16_t group = EmblemGroupCode(); group >= 0) {
    if (const auto* data = GroupControl::Find(group)) AddPath(paths, data->EmblemImagePath);
  }
  if (CardItem) CardItem->ExtractSmallImagePath(paths);
}

template <class Raw>
BasicRankingRecord<Raw>::BasicRankingRecord(std::shared_ptr<const Raw> raw) : raw_(std::move(raw)) {
  // Without a record the list stays empty, so TopRecord() has no value and TotalScore() is 0.
  if (!raw_) return;
  list_ = Pairs(*raw_);
  std::stable_sort(list_.begin(), list_.end(), [](const RecordInfo& l, const RecordInfo& r) {
    if (l.Score != r.Score) return l.Score > r.Score;
    // Needed because -1 would otherwise sort before real codes. Slots (-1, 0), (7, 0), (3, 500)
    // become (3, 500), (7, 0), (-1, 0).
    if ((l.MusicID == -1) != (r.MusicID == -1)) return r.MusicID == -1;
    return l.MusicID < r.MusicID;
  });
}

template <class Raw>
int32_t BasicRankingRecord<Raw>::TotalScore() const {
  int32_t total = 0;
  for (const RecordInfo& info : list_) total += info.Score;
  return total;
}

// The constructor and TotalScore() are defined in this file, so a further raw type needs its own
// instantiation here.
template class BasicRankingRecord<IRecord>;
template class BasicRankingRecord<IArenaRecord>;

DateTime RankingTime::UpdatedTime() const {
  return raw_ ? TimeExtension::MsToDateTime(raw_->GetUpdatedAt()) : DateTime::DateNone;
}

template <bool Arena>
bool BasicRanking<Arena>::IsMe() const {
  return LoginControl::IsLogined() && User && User->ObjectID() == UserControl::ObjectID() &&
         Name() == UserControl::Nickname();
}

template class BasicRanking<false>;
template class BasicRanking<true>;

int32_t Ranking::Compare(const Ranking& l, const Ranking& r) {
  if (l.Score != r.Score) return l.Score > r.Score ? -1 : 1;
  // Order puts the smaller value first, so the minus puts the later update first: 2000 against
  // 1000 gives -1.
  if (l.UpdatedTimeMs() != r.UpdatedTimeMs()) return -Order(l.UpdatedTimeMs(), r.UpdatedTimeMs());
  // A missing user counts as -1, behind ids from 0 up.
  const int64_t lid = l.User ? l.User->ObjectID() : -1;
  const int64_t rid = r.User ? r.User->ObjectID() : -1;
  return -Order(lid, rid);
}

int32_t ArenaRanking::Compare(const ArenaRanking& l, const ArenaRanking& r) {
  if (l.Score != r.Score) return l.Score > r.Score ? -1 : 1;
  // No minus here, unlike Ranking: a first play at 1000 against 2000 gives -1 and goes first.
  if (l.FirstPlayTimeMs() != r.FirstPlayTimeMs()) return Order(l.FirstPlayTimeMs(), r.FirstPlayTimeMs());
  return Order(l.SortId, r.SortId);
}

int32_t CardScore::OrderIndex() const { return ArtistData ? ArtistData->Index() : 0; }

}  // namespace gn
