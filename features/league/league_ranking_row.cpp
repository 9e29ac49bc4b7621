#include "features/league/league_ranking_row.h"

#include <utility>

#include "engine/scene/resources.h"
#include "engine/render/text_generator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_view.h"
#include "features/card/card_widget_templates.h"
#include "features/league/glintnova_league_control.h"
#include "foundation/format.h"

namespace gn {

std::string LeagueRankingRow::PlaceText(int32_t rank, double rate, int32_t rankingSeparate) {
  if (rate > 0 && rank > rankingSeparate) return Format("{0:F1}<size=20>%</size>", rate);
  return std::to_string(static_cast<int64_t>(rank) + 1);
}

void LeagueRankingRow::Refresh(const Params& params) {
  param_ = params;
  // The nova rows carry their rate; the others are ranked by place alone.
  if (rankText) rankText->SetText(params.rank < 0 ? std::string("-") : PlaceText(params.rank, params.rate, GlintnovaLeagueControl::RankingSeparate));
  if (nickname) nickname->SetText(engine::EscapeRichText(params.nickname));
  if (score) score->SetText(params.score > 0 ? Format("{0:N0}", params.score) : params.noRecord);
  if (reward) {
    const int32_t paid = params.rewardInfo ? params.rewardQuantity : 0;
    reward->SetText(paid > 0 ? "x " + Format("{0:N0}", paid) : std::string());
  }
  if (CardSmallView* view = card.get()) {
    // Only a row whose person has a leader card shows one; the lobby's
    // weekly list shows the tier's reward in its place.
    const bool hasCard = params.place != static_cast<int32_t>(PLACE::LOBBY_RANK) && params.cardParams.photoPath != nullptr;
    view->gameObject()->SetActive(hasCard);
    // The widget copies the shared paths in; none is made per redraw.
    if (hasCard) view->Refresh(&params.cardParams);
  }
  if (background) {
    using T = RankingItemParams::TYPE;
    // The own row's amber is deep enough for its white texts to read.
    engine::Color c = params.type == T::My        ? engine::Color(0.6f, 0.4f, 0.05f, 0.95f)
                      : params.type == T::Promote ? engine::Color(0.25f, 0.55f, 0.9f, 0.8f)
                      : params.type == T::Degrade ? engine::Color(0.8f, 0.3f, 0.3f, 0.8f)
                                                  : engine::Color(0.15f, 0.15f, 0.2f, 0.8f);
    if (params.color) c = *params.color;
    background->SetColor(c);
  }
}

LeagueRankingRow* MakeLeagueRankingRow(engine::GameObject& parent, std::string name, float width, engine::Vector2 position,
                                       float height) {
  namespace ui = engine::ui;
  using ui::Place;
  auto* bg = ui::MakeImage(parent, std::move(name), Place::Center({width, height}, position),
                           ui::Look::Of(engine::Color(0.15f, 0.15f, 0.2f, 0.8f)));
  engine::GameObject& row = *bg->gameObject();
  auto* item = row.AddComponent<LeagueRankingRow>();
  item->background = bg;
  // Texts and the place column scale with the row's height (90 the popups' rows).
  const float k = height / 90;
  auto text = [&](engine::GameObject& parent, const char* n, const Place& place, int size, engine::TextAnchor a) {
    const int scaled = static_cast<int>(static_cast<float>(size) * k + 0.5f);
    engine::Text* t = ui::MakeText(parent, n, place, {.size = scaled, .alignment = a}, "");
    t->SetRaycastTarget(false);
    return t;
  };
  auto label = [&](const char* n, float x, float w, int size, engine::TextAnchor a) {
    return text(row, n, Place::Center({w, height - 10 * k}, {x, 0}), size, a);
  };
  const float left = -width / 2;
  item->rankText = label("Rank", left + 50 * k, 90 * k, 30, engine::TextAnchor::MiddleCenter);
  // The leader card beside the place, at nine tenths of the row's height;
  // the nickname starts after it.
  if (const engine::GameObject* cardTemplate = engine::Resources::Load(CardWidgetTemplateNames::kCardSmall)) {
    engine::GameObject* cardObject = engine::Object::Instantiate(cardTemplate, row.transform());
    cardObject->SetName("Card");
    const float scale = height * 0.9f / CardSmallView::BasicSize.y;
    ui::SetPlace(*cardObject, Place::Center(CardSmallView::BasicSize, {left + 100 * k + 32 * k, 0}));
    cardObject->transform()->SetLocalScale({scale, scale, 1});
    item->card = cardObject->GetComponent<CardSmallView>();
    cardObject->SetActive(false);
  }
  const float nameLeft = 162 * k, nameRight = width * 0.62f;
  // A name longer than its box stays on one line, cut at the box's edge
  // rather than drawn over the score.
  engine::GameObject* nameRoom = ui::MakeChild(
      row, "NicknameRoom", Place::Center({nameRight - nameLeft, height - 10 * k}, {left + (nameLeft + nameRight) / 2, 0}));
  nameRoom->AddComponent<engine::RectMask2D>();
  item->nickname = text(*nameRoom, "Nickname", Place::Fill(), 24, engine::TextAnchor::MiddleLeft);
  item->nickname->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  item->score = label("Score", left + width * 0.7375f, width * 0.215f, 24, engine::TextAnchor::MiddleRight);
  item->reward = label("Reward", left + width * 0.92f, width * 0.14f, 20, engine::TextAnchor::MiddleRight);
  return item;
}

}  // namespace gn
