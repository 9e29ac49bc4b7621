/*
 * Builds the object tree of a ranking row and fills it from Params. The row holds four frames
 * stacked on one another, one per TYPE, plus a profile, a card and a reward box that the frames
 * share. Refresh shows the frame the type names, lets RefreshFrame write rank, emblem, nickname
 * and score into it, and then uses the place to decide between card and reward. A row can be
 * refreshed again with other params, so RefreshFrame sets visibility both ways.
 * BuildRankingItemParts must have added the frames before Refresh can fill them.
 */
#include "features/result/rankings/ranking_item.h"

#include <utility>

#include "app/ui/kit/canvas/text_ext.h"
#include "data/tuning_values.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/account/player/special_user_control.h"
#include "features/card/card_view.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/emblem.h"
#include "features/reward/providable_item_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

using SE = Ext::String::StringExtension;
using Cash = PaymentCategoryControl::PaymentCash;

void SetShown(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}
template <class T>
void SetShown(const engine::Ref<T>& ref, bool on) {
  if (T* t = ref.get()) SetShown(t->gameObject(), on);
}
void SetShown(const engine::Ref<engine::GameObject>& ref, bool on) { SetShown(ref.get(), on); }

int32_t RankingSeparate() {
  return TuningValues::Get<int32_t>("GlintnovaLeagueControl.RankingSeparate");
}

}  // namespace

// --- RewardObj ------------------------------------------------------------------------

void RankingItem::RewardObj::Show(int32_t icon, int32_t quantity) {
  // An icon of -1 matches no index and hides all icons. The text object stays on, but a quantity
  // below 1 leaves it empty; 5 gives "X 5".
  for (size_t i = 0; i < rewardObj.size(); ++i) SetShown(rewardObj[i], static_cast<int32_t>(i) == icon);
  if (engine::Text* text = quantityText.get()) {
    SetShown(text->gameObject(), true);
    text->SetText(quantity < 1 ? std::string() : Format("X {0}", SE::ToCommaSeparatedStringI(quantity, 3)));
  }
}

void RankingItem::RewardObj::SetReward(int32_t providableIndex, int32_t quantity) {
  // These numbers are positions in rewardObj, filled by BuildRankingItemParts as diamond, rhythm
  // point, headphone, coin. An item outside the four shows its quantity without an icon.
  int32_t icon = -1;
  switch (static_cast<ProvidableItem_Cash>(providableIndex)) {
    case ProvidableItem_Cash::FREE_DIAMOND: icon = 0; break;
    case ProvidableItem_Cash::FREE_RHYTHM_POINT: icon = 1; break;
    case ProvidableItem_Cash::FREE_HEADPHONE: icon = 2; break;
    case ProvidableItem_Cash::FREE_VINTRECOIN: icon = 3; break;
    default: break;
  }
  Show(icon, quantity);
}

void RankingItem::RewardObj::SetReward(PaymentCategory type, int32_t quantity) {
  int32_t icon = -1;
  if (Cash::IsPaymentDiamond(type)) icon = 0;
  else if (Cash::IsPaymentRhythmPoint(type)) icon = 1;
  else if (Cash::IsPaymentHeadphone(type)) icon = 2;
  else if (Cash::IsPaymentVintreCoin(type)) icon = 3;
  Show(icon, quantity);
}

// --- RankingItem ----------------------------------------------------------------------

void RankingItem::Params::Dispose() {
  rank = 0;
  type = TYPE::None;
  emblemPath.reset();
  profilePath.reset();
  specialUserCode = 0;
  nickname.clear();
  score = 0;
  noRecord.clear();
  cardParams = CardSmallView::Params{};
  color.reset();
  is1stEffect = false;
}

RankingItem::Params& RankingItem::GetParam() {
  // One buffer serves all calls: the next GetParam() resets it through Dispose(), so a reference
  // from an earlier call sees its values change.
  if (!paramBuffer_) paramBuffer_ = std::make_shared<Params>();
  else paramBuffer_->Dispose();
  return *paramBuffer_;
}

std::string RankingItem::RankText(int32_t rank, double rate) {
  // Ranks count from 0, and the comparison is strict: if RankingSeparate() gave 100, rank 100
  // would still read as 101, and rank 101 would show the rate when that is above 0.
  if (rate > 0 && rank > RankingSeparate()) return Format(kRatePattern, rate);
  return SE::ToCommaSeparatedStringI(rank + 1, 3);
}

namespace {
const engine::Color kOnLaurel(0.1f, 0.1f, 0.12f, 1);
}  // namespace

void RankingItem::RefreshFrame(DetailInfo& frame, const Params& p) {
  // Switched off first, because the code below can only turn it on, for rank 0 with is1stEffect; a
  // reused row would keep it otherwise.
  SetShown(frame.effect1stObj, false);
  const bool worldRecord = p.place == PLACE::WORLD_RECORD;
  if (p.rank < 0) {
    SetShown(frame.noRanking, true);
    SetShown(frame.laurel, false);
    SetShown(frame.count, false);
  } else if (p.rank <= 2) {
    SetShown(frame.noRanking, false);
    SetShown(frame.laurel, true);
    if (engine::Image* laurel = frame.laurel.get(); laurel && static_cast<size_t>(p.rank) < frame.laurelSprites.size())
      laurel->SetSprite(frame.laurelSprites[static_cast<size_t>(p.rank)]);
    // The laurel alone marks the top three, except in WORLD_RECORD, where rank 1 also prints 2
    // over it.
    SetShown(frame.count, worldRecord);
    if (worldRecord && frame.count) {
      frame.count->SetText(std::to_string(p.rank + 1));
      // Dark over the bright laurel.
      frame.count->SetColor(kOnLaurel);
    }
    if (p.rank == 0 && p.is1stEffect) SetShown(frame.effect1stObj, true);
  } else {
    SetShown(frame.noRanking, false);
    SetShown(frame.laurel, false);
    SetShown(frame.count, true);
    if (frame.count) {
      frame.count->SetText(RankText(p.rank, p.rate));
      // Restores white, as the same text may still have kOnLaurel from an earlier top-three
      // refresh.
      frame.count->SetColor(engine::Color::white());
    }
  }
  if (Emblem* emblem = frame.emblem.get()) emblem->UpdateEmblem(p.emblemPath.get(), Emblem::DIRECTION::Center);
  if (NickName* nickname = frame.nickname.get())
    nickname->SetNickName(SpecialUserControl::GetNickNameParam(p.nickname, p.specialUserCode), false, 0);
  // A score of 0 prints as 0 when noRecord is empty; with a noRecord text, that text replaces it.
  // A score above 0 wins over the text.
  const bool showScore = p.score > 0 || p.noRecord.empty();
  SetShown(frame.score, showScore);
  SetShown(frame.noRecord, !showScore);
  if (showScore && frame.score) frame.score->SetText(SE::ToCommaSeparatedStringL(p.score, 3));
  if (!showScore && frame.noRecord) frame.noRecord->SetText(p.noRecord);
}

void RankingItem::Refresh(const Params* p) {
  if (!p) return;
  // A wrong frame count ends in a log entry, not a return: profile, card and reward are still
  // refreshed.
  if (typeList.size() != kTypeCount) {
    Ext::DebugX::LogError(kFramesError);
  } else {
    const auto shown = static_cast<size_t>(p->type);
    for (size_t i = 0; i < typeList.size(); ++i) SetShown(typeList[i].root, i == shown);
    // A type outside the list has hidden all frames by now, and the check keeps it from being used
    // as an index; a negative one became a huge size_t.
    if (shown < typeList.size()) RefreshFrame(typeList[shown], *p);
  }
  if (Profile* face = profile.get()) face->UpdateFace(p->profilePath);

  // LOBBY_RANK hides the card further down, so a row reused for another place needs it turned on
  // again.
  SetShown(card, true);
  const auto fillCard = [&] {
    CardSmallView* view = card.get();
    if (!view) return;
    CardSmallView::Params& c = view->GetParam();
    c = p->cardParams;
    view->Refresh(&c);
  };
  // LOBBY_RANK shows the reward in place of the card, LOBBY_RANK_ARENA shows both, and other
  // places show the card. WORLD_RECORD does not touch the reward box, which the template builds
  // hidden.
  switch (p->place) {
    case PLACE::LOBBY_RANK:
      SetShown(reward.parentObj, true);
      if (p->rewardInfo) reward.SetReward(p->rewardInfo->itemType, p->rewardInfo->quantity);
      else reward.SetReward(0, 0);
      SetShown(card, false);
      break;
    case PLACE::LOBBY_RANK_ARENA:
      SetShown(reward.parentObj, true);
      if (p->rewardArenaInfo)
        reward.SetReward(static_cast<PaymentCategory>(p->rewardArenaInfo->itemCategory), p->rewardArenaInfo->rewardValue);
      else reward.SetReward(0, 0);
      fillCard();
      break;
    case PLACE::WORLD_RECORD:
      fillCard();
      break;
    default:
      SetShown(reward.parentObj, false);
      fillCard();
      break;
  }
  if (p->isTransformRefresh) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
      // Offsets count from the anchors: with both on the parent's top edge, 0 above and
      // -kRowHeight below make a row exactly kRowHeight high and as wide as the anchors span. With
      // other anchors the size would differ.
      rect->SetOffsetMax({0, 0});
      rect->SetOffsetMin({0, -kRowHeight});
    }
  }
}

void RankingItem::OnDestroy() {
  paramBuffer_.reset();
  View::OnDestroy();
}

void RankingItem::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  // The Refs sit in nested structs, so they are listed by hand; a Ref added to DetailInfo has to
  // be added here to be visited. laurelSprites are shared pointers and need no visit to stay
  // alive.
  for (DetailInfo& d : typeList) v(d.root, d.noRanking, d.laurel, d.count, d.emblem, d.nickname, d.score, d.noRecord, d.effect1stObj);
  v(profile, card, reward.parentObj, reward.quantityText);
  for (auto& icon : reward.rewardObj) v(icon);
}

// --- The row's template ----------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using ui::Place;

std::shared_ptr<engine::Sprite> Swatch(Color32 colour) {
  return engine::Sprite::Create(engine::Texture::Filled(8, 8, colour), {0, 0, 8, 8});
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .alignment = align}, "");
  // Text must not catch taps meant for the button around the row.
  t->SetRaycastTarget(false);
  // A line taller than its box is still drawn.
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

// The frame colours of None, My, Promote and Degrade.
constexpr std::array<Color, RankingItem::kTypeCount> kFrameColours = {
    Color(0.16f, 0.18f, 0.26f, 0.92f), Color(0.22f, 0.36f, 0.62f, 0.95f), Color(0.18f, 0.42f, 0.26f, 0.95f),
    Color(0.45f, 0.2f, 0.2f, 0.95f)};
// Parallel to kFrameColours; both are read with the frame index, which Refresh compares with the
// TYPE value.
constexpr std::array<const char*, RankingItem::kTypeCount> kFrameNames = {"None", "My", "Promote", "Degrade"};

RankingItem::DetailInfo BuildFrame(GameObject& row, size_t index, const std::vector<std::shared_ptr<engine::Sprite>>& laurels) {
  RankingItem::DetailInfo d;
  engine::Image* back = ui::MakeImage(row, kFrameNames[index], Place::Fill(), ui::Look::Of(kFrameColours[index]));
  back->SetRaycastTarget(false);
  GameObject& f = *back->gameObject();
  d.root = &f;
  d.laurelSprites = laurels;
  // The dash, laurel, count and first-place effect share the position (45, 0), as RefreshFrame
  // picks which of them to show. The count is made after the laurel so that it draws on top.
  d.noRanking = Label(f, "NoRanking", Place::Anchored({0, 0.5f}, {70, 40}, {45, 0}), 26, engine::TextAnchor::MiddleCenter)
                    ->gameObject();
  d.noRanking->GetComponent<engine::Text>()->SetText("-");
  // A starting picture that RefreshFrame replaces by rank; reading laurels[0] means the list must
  // not be empty.
  d.laurel = ui::MakeImage(f, "Laurel", Place::Anchored({0, 0.5f}, {54, 54}, {45, 0}), ui::Look::Simple(laurels[0]));
  d.laurel->SetRaycastTarget(false);
  d.count = Label(f, "Count", Place::Anchored({0, 0.5f}, {90, 40}, {45, 0}), 26, engine::TextAnchor::MiddleCenter);
  d.count->SetSupportRichText(true);
  d.effect1stObj = ui::MakeImage(f, "Effect1st", Place::Anchored({0, 0.5f}, {70, 70}, {45, 0}),
                                 ui::Look::Of(Color(1, 0.9f, 0.4f, 0.35f)))
                       ->gameObject();
  d.effect1stObj->GetComponent<engine::Image>()->SetRaycastTarget(false);
  d.effect1stObj->SetActive(false);
  GameObject* emblemObject = ui::MakeChild(f, "Emblem", Place::Anchored({0, 0.5f}, {48, 48}, {200, 0}));
  auto* emblem = emblemObject->AddComponent<Emblem>();
  // Without a picture the emblem and the face show a plain placeholder.
  emblem->emblemTexture = engine::Texture::Filled(8, 8, {70, 78, 100, 255});
  emblem->emblem = ui::MakeRawImage(*emblemObject, "Image", Place::Center({48, 48}), emblem->emblemTexture);
  emblem->emblem->SetRaycastTarget(false);
  d.emblem = emblem;
  GameObject* nameObject = ui::MakeChild(f, "NickName", Place::Anchored({0, 0.5f}, {180, 36}, {390, 12}));
  auto* nick = nameObject->AddComponent<NickName>();
  nick->normal = ui::MakeChild(*nameObject, "Normal", Place::Fill());
  nick->special = ui::MakeChild(*nameObject, "Special", Place::Fill());
  // A long name stays on one line, cut at the room's edge.
  for (GameObject* holder : {nick->normal.get(), nick->special.get()}) {
    engine::Text* t = Ext::Quarn3D::UI::MakeCutText(*holder, "Text", Place::Fill(),
                                                    {.size = 24, .alignment = engine::TextAnchor::MiddleLeft});
    t->SetRaycastTarget(false);
    // Added in loop order: index 0 is the normal text and index 1 the special one.
    nick->nickname.emplace_back(t);
  }
  nick->special->SetActive(false);
  d.nickname = nick;
  d.score = Label(f, "Score", Place::Anchored({0, 0.5f}, {180, 30}, {390, -20}), 22);
  // Same place as the score, which works because RefreshFrame never shows both.
  d.noRecord = Label(f, "NoRecord", Place::Anchored({0, 0.5f}, {180, 30}, {390, -20}), 20);
  d.noRecord->gameObject()->SetActive(false);
  f.SetActive(index == 0);
  return d;
}

}  // namespace

RankingItem* BuildRankingItem(GameObject& parent, std::string name, const Place& place) {
  GameObject* row = ui::MakeChild(parent, std::move(name), place);
  auto* item = row->AddComponent<RankingItem>();
  BuildRankingItemParts(*row, *item);
  return item;
}

void BuildRankingItemParts(GameObject& rowObject, RankingItem& rowItem) {
  GameObject* row = &rowObject;
  RankingItem* item = &rowItem;
  const std::vector<std::shared_ptr<engine::Sprite>> laurels = {
      Swatch({255, 206, 64, 255}), Swatch({200, 206, 214, 255}), Swatch({205, 127, 50, 255})};
  // Frames are appended, so a second call on the same item would leave eight, and Refresh would
  // log an error and fill none of them.
  for (size_t i = 0; i < RankingItem::kTypeCount; ++i) item->typeList.push_back(BuildFrame(*row, i, laurels));

  GameObject* face = ui::MakeChild(*row, "Profile", Place::Anchored({0, 0.5f}, {70, 70}, {130, 0}));
  auto* profile = face->AddComponent<Profile>();
  profile->faceTexture = engine::Texture::Filled(8, 8, {90, 100, 130, 255});
  profile->face = ui::MakeRawImage(*face, "Face", Place::Center({70, 70}), profile->faceTexture);
  profile->face->SetRaycastTarget(false);
  profile->imageWidth = 70;
  profile->imageHeight = 70;
  item->profile = profile;

  // The card is optional: without its template item->card stays null and Refresh passes over it.
  if (const GameObject* cardTemplate = engine::Resources::Load(CardWidgetTemplateNames::kCardSmall)) {
    GameObject* cardObject = engine::Object::Instantiate(cardTemplate, row->transform());
    cardObject->SetName("Card");
    ui::SetPlace(*cardObject, Place::Anchored({1, 0.5f}, CardSmallView::BasicSize, {-70, 0}));
    cardObject->transform()->SetLocalScale({0.62f, 0.62f, 1});
    item->card = cardObject->GetComponent<CardSmallView>();
  }

  GameObject* box = ui::MakeChild(*row, "Reward", Place::Anchored({1, 0.5f}, {170, 60}, {-180, 0}));
  item->reward.parentObj = box;
  const std::array<std::pair<const char*, Color>, 4> icons = {{{"Diamond", Color(0.4f, 0.8f, 1, 1)},
                                                                {"RhythmPoint", Color(1, 0.5f, 0.8f, 1)},
                                                                {"Headphone", Color(0.6f, 1, 0.5f, 1)},
                                                                {"Coin", Color(1, 0.85f, 0.3f, 1)}}};
  // This order defines the icon numbers that both SetReward overloads pass to Show.
  for (size_t i = 0; i < icons.size(); ++i) {
    engine::Image* icon = ui::MakeImage(*box, icons[i].first, Place::Anchored({0, 0.5f}, {40, 40}, {24, 0}),
                                        ui::Look::Of(icons[i].second));
    icon->SetRaycastTarget(false);
    icon->gameObject()->SetActive(false);
    item->reward.rewardObj[i] = icon->gameObject();
  }
  item->reward.quantityText = Label(*box, "Quantity", Place::Anchored({0, 0.5f}, {110, 36}, {108, 0}), 22);
  // Hidden until Refresh meets one of the two lobby places.
  box->SetActive(false);
}

}  // namespace gn
