#include "client/model/recent_provide.h"

#include <array>
#include <utility>

namespace gn {
namespace {

using CONTEXT = RecentProvide::CONTEXT;

// The kinds whose context holds records other than cards. They are looked
// up first: a limited card selection (62) lies among the card-pack numbers
// but its context is the card choice, not cards.
constexpr std::array kContextKinds = {
    std::pair{PaymentCategory::SELECT_CARD, CONTEXT::ConsumableItem},
    std::pair{PaymentCategory::SELECT_ARTIST, CONTEXT::ConsumableItem},
    std::pair{PaymentCategory::SELECT_GROUP, CONTEXT::ConsumableItem},
    std::pair{PaymentCategory::JUMPUP_TICKET, CONTEXT::ConsumableItem},
    std::pair{PaymentCategory::PROFILE, CONTEXT::Profile},
    std::pair{PaymentCategory::LIMITED_CARD_SELECT, CONTEXT::PointRewardSelect},
};

// The card-pack kinds, whose context holds the cards the grant created, as
// ranges of numbers; 40 to 49 have no member but are reserved for yearly
// packs and count as card kinds.
constexpr std::array<std::pair<int32_t, int32_t>, 8> kCardKindRanges = {{
    {0, 2}, {8, 8}, {15, 15}, {17, 21}, {29, 31}, {38, 50}, {54, 55}, {62, 63},
}};

template <class T>
std::optional<std::vector<T>> ReadContext(const RecentProvide& grant, CONTEXT wanted, std::string* error) {
  if (RecentProvide::ContextOf(grant.item) != wanted || grant.context.empty()) return std::nullopt;
  std::vector<T> list;
  if (!Json::TryRead(grant.context.text, list, error)) return std::nullopt;
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace

RecentProvide::CONTEXT RecentProvide::ContextOf(PaymentCategory kind) {
  for (const auto& [k, context] : kContextKinds) {
    if (k == kind) return context;
  }
  const auto n = static_cast<int32_t>(kind);
  for (const auto& [lo, hi] : kCardKindRanges) {
    if (lo <= n && n <= hi) return CONTEXT::Card;
  }
  return CONTEXT::None;
}

std::optional<std::vector<Card>> RecentProvide::ContextCards(std::string* error) const {
  return ReadContext<Card>(*this, CONTEXT::Card, error);
}

std::optional<std::vector<ConsumableItemCount>> RecentProvide::ContextConsumableItems(std::string* error) const {
  return ReadContext<ConsumableItemCount>(*this, CONTEXT::ConsumableItem, error);
}

std::optional<std::vector<ProfileContext>> RecentProvide::ContextProfiles(std::string* error) const {
  return ReadContext<ProfileContext>(*this, CONTEXT::Profile, error);
}

std::optional<std::vector<PointRewardSelectContext>> RecentProvide::ContextPointRewardSelects(
    std::string* error) const {
  return ReadContext<PointRewardSelectContext>(*this, CONTEXT::PointRewardSelect, error);
}

bool RecentProvide::IsTakeAttachment() const { return tag.find("takeAttachment") != std::string::npos; }

}  // namespace gn
