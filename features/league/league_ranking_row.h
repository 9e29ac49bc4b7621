#pragma once
// The league popups' simple ranking row: the place (or the rate), the row's
// leader card, the nickname, the score and the reward of the place. Other
// players' nicknames are shown as plain text.

#include <cstdint>
#include <optional>
#include <string>

#include "app/ui/view.h"
#include "features/league/ranking_item_params.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace gn {

class CardSmallView;

class LeagueRankingRow : public engine::ComponentOf<LeagueRankingRow, View> {
 public:
  using Params = RankingItemParams;
  using TYPE = RankingItemParams::TYPE;
  // Where a row is shown.
  enum class PLACE : int32_t { LOBBY_RANK = 0, LOBBY_RANK_NOVA = 1, RANKING = 2, RANKING_RESULT = 3, CHANGE_RANK = 4 };

  // The place text: the place plus one, or the rate when there is one and the
  // place lies past `rankingSeparate`.
  static std::string PlaceText(int32_t rank, double rate, int32_t rankingSeparate);

  void Refresh(const Params& params);
  const std::optional<Params>& GetParam() const { return param_; }

  void VisitRefs(engine::RefVisitor& v) override { v(rankText, nickname, score, reward, background, card); }

  engine::Ref<engine::Text> rankText, nickname, score, reward;
  engine::Ref<engine::Image> background;
  // The leader card (absent when the small card template is not registered);
  // hidden for a row without one.
  engine::Ref<CardSmallView> card;

 private:
  std::optional<Params> param_;
};

// A row view under `parent` as the league popups lay them out (width x 90), or
// at another height with its texts scaled to it (the lobby panel's rows).
LeagueRankingRow* MakeLeagueRankingRow(engine::GameObject& parent, std::string name, float width, engine::Vector2 position,
                                       float height = 90);

}  // namespace gn
