// The play scene's writer of the results record: the play view's counts, the
// score with its anniversary bonus, each card's share in three orders, the
// leader card, the rhythm points, the stars and the song's local record.

#include <algorithm>

#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card/group_item.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "play/session/game_control.h"
#include "play/view/ingame_scene.h"

namespace gn {
namespace {

// Best first: the higher score, then a slot with a card before one without, then the higher grade,
// the higher level and the artist's name. A 500 without a card comes before a 400 with one, but at
// 500 each the card wins. Equal entries give false both ways, as std::sort requires.
bool ByScoreThenCard(const CardScore& a, const CardScore& b) {
  if (a.Score != b.Score) return a.Score > b.Score;
  if (static_cast<bool>(a.CardItem) != static_cast<bool>(b.CardItem)) return static_cast<bool>(a.CardItem);
  if (a.CardItem && b.CardItem) {
    if (a.CardItem->Grade() != b.CardItem->Grade()) return a.CardItem->Grade() > b.CardItem->Grade();
    if (a.CardItem->Level() != b.CardItem->Level()) return a.CardItem->Level() > b.CardItem->Level();
  }
  const std::string an = a.ArtistData ? a.ArtistData->Name() : std::string();
  const std::string bn = b.ArtistData ? b.ArtistData->Name() : std::string();
  return an < bn;
}

// Lowest index first, with the artist's name deciding between equal ones, so the order doesn't
// depend on how the sort treats ties.
bool ByOrderIndex(const CardScore& a, const CardScore& b) {
  if (a.OrderIndex() != b.OrderIndex()) return a.OrderIndex() < b.OrderIndex();
  const std::string an = a.ArtistData ? a.ArtistData->Name() : std::string();
  const std::string bn = b.ArtistData ? b.ArtistData->Name() : std::string();
  return an < bn;
}

}  // namespace

// Fills the record in order of dependence: the total needs the bonus, the leader card needs the
// sorted shares, and the points need the total. The callback comes last because it leads to
// NextScene, which unloads the view read here.
void IngameScene::WriteResultData(bool isCleared, int32_t /*ForceClear*/, bool isClearedChallenge,
                                  std::function<void()> callback) {
  const IngameView& view = *view_;
  const auto& song = GameControl::SelectedMusic();
  // Without a selected song the group code is 0, and the steps that need the song itself, stars
  // and finishing, are skipped.
  const int16_t groupCode = song ? song->GroupCode() : int16_t{0};
  // 1. The deck.
  const InventoryControl::GroupPtr deck =
      GameControl::RehearsalModeState() && GameControl::SelectedRehearsalDeck() == RehearsalDeck::SPECIAL
          ? InventoryControl::CreateRehearsalCard(groupCode)
          : InventoryControl::FindToGroupItem(groupCode);

  // 2, 3.
  GameControl::Results& r = GameControl::OpenResults();
  r.IsStageClear = isCleared;
  r.IsChallengeMode = isClearedChallenge;
  // The counts are indexed from worst to best: 0 miss, 1 good, 2 perfect, 3 super perfect; the
  // special counts below use the same order.
  r.MissCount = view.JudgementCount[0];
  r.GoodCount = view.JudgementCount[1];
  r.PerfectCount = view.JudgementCount[2];
  r.SPerfectCount = view.JudgementCount[3];
  r.RehearsalMiss = view.RehearsalMissCount;
  r.NoteCount = view.PlayNoteCount;
  // Notes that got no judgement: of 500 notes with 10 misses, 40 goods, 200 perfects and 240 super
  // perfects, 10 remain. NoteCount and the four counts must be set before this line.
  r.NoneCount = r.NoteCount - r.MissCount - r.GoodCount - r.PerfectCount - r.SPerfectCount;
  r.MaxCombo = static_cast<int32_t>(view.ComboCountMax);
  r.LongExceptCount = view.LongExceptCount;
  r.NovaMissCount = view.SpecialJudgementCount[1][0];
  r.NovaGoodCount = view.SpecialJudgementCount[1][1];
  r.NovaPerfectCount = view.SpecialJudgementCount[1][2];
  r.NovaSPerfectCount = view.SpecialJudgementCount[1][3];
  r.IsCollectEvent = IngameView::EnableCollectEvent;
  r.CollectCount = view.Score ? view.Score->CollectNoteCount() : 0;
  r.LongNoteCombo = view.LongNoteCombo;

  // 4 to 7.
  int32_t cardScore = 0, total = 0, rave = 0;
  // Stays empty without a score, and the totals above then stay 0.
  std::vector<double> memberScores;
  if (view.Score) {
    view.Score->CalcIngameScore(cardScore, total, rave);
    for (int32_t i = 0; i < view.Score->MemberScores.Count(); ++i) memberScores.push_back(view.Score->MemberScores[i]);
  }
  const std::vector<int32_t> cardScores = GameControl::CardScoresOf(memberScores);
  r.AnniversaryBonusValue = GameControl::AnniversaryBonusValue();
  r.AnniversaryBonusScore = GameControl::AnniversaryBonusScoreOf(r.AnniversaryBonusValue, total);
  // From here on the total includes the bonus, and the leader card and the rhythm points below are
  // worked out from it: 100000 with a bonus of 5000 counts as 105000.
  r.TotalScore = total + r.AnniversaryBonusScore;

  // 8, 9. Each position's share, with its artist and card.
  const GroupControl::Data* group = GroupControl::Find(groupCode);
  // One index ties the share, the group's artist and the deck's card together, so the three lists
  // must keep the same position order. A group or deck shorter than the shares leaves the artist
  // or card null for the rest.
  for (size_t i = 0; i < cardScores.size(); ++i) {
    std::shared_ptr<const ArtistControlData> artist;
    if (group && i < group->ArtistList().size()) {
      if (const ArtistControl::Data* a = ArtistControl::Find(group->ArtistList()[i]))
        artist = std::make_shared<const ArtistControlData>(*a);
    }
    InventoryControl::CardPtr card = deck && i < deck->CardItemList.size() ? deck->CardItemList[i] : nullptr;
    r.CardScoresWithOrderIndex.emplace_back(cardScores[i], artist, card);
    r.CardScoresWithScore.emplace_back(cardScores[i], artist, card);
    // Only slots with a card go into the third list, so its front is a real card whenever it isn't
    // empty.
    if (card) r.CardScoresWithExistsCard.emplace_back(cardScores[i], artist, card);
  }
  std::sort(r.CardScoresWithOrderIndex.begin(), r.CardScoresWithOrderIndex.end(), ByOrderIndex);
  std::sort(r.CardScoresWithScore.begin(), r.CardScoresWithScore.end(), ByScoreThenCard);
  std::sort(r.CardScoresWithExistsCard.begin(), r.CardScoresWithExistsCard.end(), ByScoreThenCard);
  // Runs after the sort, so the grades line up with the slots by order index; a slot without a
  // card keeps its place as an empty value.
  for (const auto& slot : r.CardScoresWithOrderIndex)
    r.CardGrades.push_back(slot.CardItem ? std::optional<int32_t>(static_cast<int32_t>(slot.CardItem->Grade()))
                                         : std::nullopt);

  // 10. The leader card the play reports.
  const InventoryControl::CardPtr candidate =
      r.CardScoresWithExistsCard.empty() ? nullptr : r.CardScoresWithExistsCard.front().CardItem;
  // The candidate is the card with the highest share, as the list was sorted best first; it is
  // null when no slot has a card.
  r.LeaderCard = GameControl::CalcLeaderCard(r.TotalScore, candidate);
  // A rehearsal leaves the player's own leader card as it was.
  if (UserControl::IsOpened() && !GameControl::RehearsalModeState())
    UserControl::SetLeaderCard(r.LeaderCard ? GameControl::ToLeaderCard(r.LeaderCard->Raw) : LeaderCard{});

  // 11 to 13.
  const double rate = GameControl::JudgementRateOf(r.GoodCount, r.PerfectCount, r.SPerfectCount);
  // The rate is built from goods, perfects and super perfects; misses are not passed in.
  std::tie(r.GameMoneyLevelBonus, r.GameMoney) =
      GameControl::RhythmPointsOf(r.TotalScore, rate, GameControl::SelectedDifficult());
  if (song) r.StarCount = GameControl::StarCountOf(r.MissCount, r.NoteCount, *song);

  // 14, 15.
  isChallengeMission = false;
  // Comes after all the fields above, since it receives the filled record.
  if (song) GameControl::FinishResults(r, *song, GameControl::SelectedDifficult());
  // 16.
  if (callback) callback();
}

}  // namespace gn
