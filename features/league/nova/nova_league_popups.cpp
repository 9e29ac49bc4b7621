/*
 * Builds and fills three nova league popups: a scrolling reward table, a price and one ranking
 * row. RegisterNovaLeagueTemplates ties each resource name to a Build function, which makes the
 * objects and stores references to them in the popup component; OnBuild then fills those from the
 * popup's parameters. For the reward table, OnBuild copies a hidden row template per entry and
 * leaves its filling to a callback. RewardItems draws such a row: it sets rank and slots at once,
 * then asks for the icons and counts the answers, which IsDone reads.
 */
#include "features/league/nova/nova_league_popups.h"

#include <algorithm>
#include <utility>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/league/league_class_view.h"
#include "features/league/league_ranking_row.h"
#include "foundation/format.h"

namespace gn {

// --- RewardItems ---------------------------------------------------------------------

std::optional<std::string> RewardItems::RankText(const Params& p) {
  // A rankGradeMax below 1 means the row is given as a percent range. A maximum of 0 or less gives
  // no text, 10 to 10 gives 10%, and 5 to 10 gives both ends with the signs in a smaller size.
  if (p.rankGradeMax < 1) {
    if (p.rankRangeMax <= 0) return std::nullopt;
    if (p.rankRangeMin == p.rankRangeMax) return std::to_string(p.rankRangeMax) + "%";
    return Format("{0}<size=18>% ~ </size>{1}<size=18>%</size>", p.rankRangeMin, p.rankRangeMax);
  }
  // In a range rankGradeMin is exclusive: 3 to 10 reads 4 ~ 10, so neighbouring rows can share a
  // bound. Equal ends name a single place and are shown as they are.
  if (p.rankGradeMin == p.rankGradeMax) return std::to_string(p.rankGradeMax);
  return Format("{0}<size=18> ~ </size>{1}", p.rankGradeMin + 1, p.rankGradeMax);
}

std::string RewardItems::ValueText(int32_t value) { return value < 1 ? std::string() : "X " + Format("{0:N0}", value); }

// Shrinks a picture to fit the bound with its proportions kept, and never enlarges it. A 200 x 100
// picture in a 50 x 50 bound scales by 0.25 to 50 x 25; a 20 x 10 one keeps its size. A picture
// without a size takes the whole bound.
engine::Vector2 RewardItems::FitIcon(engine::Vector2 picture, engine::Vector2 bound) {
  if (picture.x <= 0 || picture.y <= 0) return bound;
  const float scale = std::min({1.0f, bound.x / picture.x, bound.y / picture.y});
  return {picture.x * scale, picture.y * scale};
}

void RewardItems::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(rankTop, rankOther, rankImage, lightImage, rankText);
  for (auto& r : rewardItem) v(r);
  for (auto& r : rewardIcons) v(r);
  for (auto& r : rewardValues) v(r);
}

void RewardItems::Refresh(const Params& p) {
  // Both groups go off first, so a row refreshed from a medal place to a range shows only one of
  // them.
  if (rankTop) rankTop->SetActive(false);
  if (rankOther) rankOther->SetActive(false);
  shownMedal_ = -1;
  // rankGradeMax alone picks the medal: 1, 2 and 3 use sprites 0, 1 and 2, and a sprite list that
  // is too short leaves the picture as it was.
  if (p.rankGradeMax >= 1 && p.rankGradeMax <= 3) {
    if (rankTop) rankTop->SetActive(true);
    const size_t medal = static_cast<size_t>(p.rankGradeMax - 1);
    shownMedal_ = p.rankGradeMax - 1;
    if (rankImage && medal < rankSprites.size()) rankImage->SetSprite(rankSprites[medal]);
    if (lightImage && medal < lightSprites.size()) lightImage->SetSprite(lightSprites[medal]);
  } else {
    if (rankOther) rankOther->SetActive(true);
    if (const auto text = RankText(p); text && rankText) rankText->SetText(*text);
  }
  // The counters and amounts are set before any icon is asked for, because a slot without a path
  // calls OnIconLoaded straight from the loop below.
  itemCount = p.itemCount;
  itemDoneCount = 0;
  values_ = p.rewardValue;
  if (rewardIcons.empty() || rewardValues.empty()) return;
  targets_.assign(rewardIcons.size(), nullptr);
  for (size_t j = 0; j < rewardItem.size(); ++j) {
    const bool used = static_cast<int32_t>(j) < itemCount;
    if (rewardItem[j]) rewardItem[j]->SetActive(used);
  }
  // The callback can run after the row is gone, so it captures a Ref and checks it instead of
  // using this.
  engine::Ref<RewardItems> self(this);
  for (int32_t j = 0; j < itemCount && j < static_cast<int32_t>(rewardIcons.size()); ++j) {
    const auto& path = static_cast<size_t>(j) < p.rewardIconPath.size() ? p.rewardIconPath[static_cast<size_t>(j)]
                                                                        : nullptr;
    // An item without a picture still has to be counted, so it is reported as a failed load.
    if (!path || !rewardIcons[static_cast<size_t>(j)]) {
      OnIconLoaded(j, false, {});
      continue;
    }
    auto target = std::make_shared<RawImageTextureTarget>(rewardIcons[static_cast<size_t>(j)].get());
    targets_[static_cast<size_t>(j)] = target;
    URLsControl::SetCdnTexture(
        target, path.get(), nullptr,
        [self, j](bool ok, const WWWFile::TexturePtr& texture) {
          if (RewardItems* items = self.get())
            items->OnIconLoaded(j, ok && texture,
                                texture ? engine::Vector2{static_cast<float>(texture->width()),
                                                          static_cast<float>(texture->height())}
                                        : engine::Vector2{});
        },
        false, false, {});
  }
}

void RewardItems::OnIconLoaded(int32_t slot, bool ok, engine::Vector2 pictureSize) {
  const size_t j = static_cast<size_t>(slot);
  engine::RawImage* icon = j < rewardIcons.size() ? rewardIcons[j].get() : nullptr;
  engine::Text* value = j < rewardValues.size() ? rewardValues[j].get() : nullptr;
  // A slot whose icon failed loses its amount as well, so no number stands without its picture.
  if (!ok) {
    if (icon) icon->gameObject()->SetActive(false);
    if (value) value->gameObject()->SetActive(false);
  } else {
    const int32_t amount = j < values_.size() ? values_[j] : 0;
    float w = pictureSize.x, t = 0;
    if (icon) {
      icon->gameObject()->SetActive(true);
      if (auto* rect = icon->gameObject()->GetComponent<engine::RectTransform>()) {
        // Sized to its picture, but never past its slot: a full-size picture
        // would cover the row's place and its neighbours.
        if (pictureSize.x > 0) rect->SetSizeDelta(FitIcon(pictureSize, rewardIconBound));
        // Read back after the resize, as the centring needs the width on screen, not the picture's
        // own.
        w = rect->sizeDelta().x;
      }
    }
    if (value) {
      value->gameObject()->SetActive(amount >= 1);
      if (amount >= 1) {
        value->SetText(ValueText(amount));
        t = value->preferredWidth();
      }
    }
    // Only now are both widths known; with no amount shown t is 0 and just the icon is moved.
    const auto [iconX, textX] = CentredX(w, t);
    if (icon)
      if (auto* rect = icon->gameObject()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({iconX, rect->anchoredPosition().y});
    if (value && t > 0)
      if (auto* rect = value->gameObject()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({textX, rect->anchoredPosition().y});
  }
  // Counted on failure too, or one missing picture would keep IsDone false while the row is shown.
  ++itemDoneCount;
}

bool RewardItems::IsDone() const {
  // A row that is not on screen counts as done, so a waiting caller is not held up by it.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return true;
  return itemDoneCount == itemCount;
}

// --- the popups -------------------------------------------------------------------

void NovaLeagueRewardPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(itemBase, itemType, listContents);
  for (auto& r : items) v(r);
}

void NovaLeagueRewardPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  items.clear();
  if (itemType && itemBase) {
    // The template is hidden before it is copied, so each copy has to be switched on below.
    itemType->SetActive(false);
    for (int32_t i = 0; i < p->itemCount; ++i) {
      engine::GameObject* row = engine::Object::Instantiate(itemType.get(), itemBase->transform());
      if (!row) continue;
      row->SetName(std::to_string(i));
      row->transform()->SetLocalScale({1, 1, 1});
      // Rows run downward from the base: with an interval of 100, row 2 sits at y -200.
      row->transform()->SetLocalPosition({0, -itemInterval.y * static_cast<float>(i), 0});
      row->SetActive(true);
      items.emplace_back(row);
      // The callback gets the row already named, placed and active, and can fill in its content.
      if (p->createItemCallback) p->createItemCallback(this, i, row);
    }
  }
  // With a list, its content is stretched and the frame keeps its size while the rows scroll;
  // without one, the popup's own contents are resized.
  if (engine::GameObject* sized = listContents ? listContents.get() : contentsBase.get())
    if (auto* rect = sized->GetComponent<engine::RectTransform>())
      rect->SetSizeDelta({rect->sizeDelta().x, ContentsHeight(defaultContentsHeight, itemInterval.y, p->itemCount)});
  if (itemBase) {
    const engine::Vector3 at = itemBase->transform()->localPosition();
    itemBase->transform()->SetLocalPosition({at.x, defaultItemBasePosY, at.z});
  }
  isInit = true;
}

void NovaLeagueRewardPopup::OnClose() {
  Popup::OnClose();
  // The rows were made by OnBuild, so they are destroyed here; the check skips one that has
  // already gone.
  for (auto& row : items)
    if (row) engine::Object::Destroy(row.get());
  items.clear();
}

void NovaLeagueFeePlayPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(priceText, cashTypeImage);
}

void NovaLeagueFeePlayPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  // Category 3 uses the second sprite and any other the first, in the order BuildFeePlay fills the
  // list.
  const size_t sprite = p->PaymentCat == 3 ? 1 : 0;
  if (cashTypeImage && sprite < cashTypeSprites.size() && cashTypeSprites[sprite])
    cashTypeImage->SetSprite(cashTypeSprites[sprite]);
  if (priceText) priceText->SetText(std::to_string(p->price));
}

void NovaLeagueRankingPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(rankingItem);
}

void NovaLeagueRankingPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (p && p->itemParams && rankingItem) rankingItem->Refresh(*p->itemParams);
}

// --- the templates --------------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

GameObject& Contents(GameObject& root) {
  engine::Transform* contents = root.transform()->Find("Contents");
  return contents ? *contents->gameObject() : root;
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
  t->SetRaycastTarget(false);
  return t;
}

std::shared_ptr<engine::Sprite> Swatch(Color c) {
  // Channels are expected in 0 to 1 and are cut to whole numbers: 0.84 gives 214. The alpha of c
  // is ignored and the swatch is opaque.
  engine::Color32 px(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                     255);
  std::vector<engine::Color32> pixels(16, px);
  auto texture = std::make_shared<engine::Texture>(4, 4, pixels);
  return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
}

void MoveTo(GameObject& c, const char* path, engine::Vector2 at) {
  // A path that is not found is passed over silently, so a renamed frame part just keeps its
  // place.
  if (engine::Transform* t = c.transform()->Find(path))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(at);
}

void BuildReward(GameObject& root) {
  auto* pop = root.AddComponent<NovaLeagueRewardPopup>();
  // The frame comes first: Contents and the moves below look up its parts by name.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& c = Contents(root);
  if (auto* rect = c.GetComponent<engine::RectTransform>()) rect->SetSizeDelta({760, 620});
  MoveTo(c, "TitleBase", {0, 272});
  MoveTo(c, "IconBase", {0, 272});
  MoveTo(c, "BtnX", {350, 280});
  MoveTo(c, "MessageBase", {0, 195});  // its first line sits at 225
  MoveTo(c, "BtnOk", {0, -262});
  // The rows in a clipped list between the message and OK, four rows and a
  // quarter high (the cut row shows that the table scrolls).
  ui::ScrollViewParts list = ui::MakeScrollView(c, "List", Place::Center({720, 408}, {0, -4}), true,
                                                ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  pop->listContents = list.content->gameObject();
  // Anchored to the top edge of the content, so the rows start there however tall OnBuild makes
  // it.
  GameObject* base =
      ui::MakeChild(*list.content->gameObject(), "ItemBase", Place::Anchored({0.5f, 1}, {700, 0}, {0, pop->defaultItemBasePosY}));
  pop->itemBase = base;
  // The row template: medal or range text, five reward slots.
  GameObject* row = ui::MakeChild(*base, "Item", Place::Center({700, 90}, {0, 0}));
  ui::AddImage(*row, ui::Look::Of(Color(0.15f, 0.15f, 0.22f, 0.85f)));
  GameObject* inner = ui::MakeChild(*row, "RewardItems", Place::Fill());
  auto* items = inner->AddComponent<RewardItems>();
  items->rankTop = ui::MakeChild(*inner, "RankTop", Place::Anchored({0, 0.5f}, {80, 80}, {20, 0}));
  items->lightImage = ui::MakeImage(*items->rankTop, "Light", Place::Fill(), ui::Look::Of(Color::white()));
  items->rankImage = ui::MakeImage(*items->rankTop, "Rank", Place::Center({56, 56}), ui::Look::Of(Color::white()));
  // In place order, as Refresh indexes this list and lightSprites with rankGradeMax - 1.
  items->rankSprites = {Swatch(Color(1, 0.84f, 0.2f, 1)), Swatch(Color(0.8f, 0.8f, 0.85f, 1)),
                        Swatch(Color(0.8f, 0.5f, 0.25f, 1))};
  items->lightSprites = {Swatch(Color(1, 0.95f, 0.6f, 1)), Swatch(Color(0.95f, 0.95f, 1, 1)),
                         Swatch(Color(1, 0.8f, 0.6f, 1))};
  items->rankOther = ui::MakeChild(*inner, "RankOther", Place::Anchored({0, 0.5f}, {160, 80}, {10, 0}));
  items->rankText = Label(*items->rankOther, "RankText", Place::Fill(), 26);
  // The three lists are filled together because one index names slot, icon and amount; the slots
  // stand 100 apart, from x 190 to 590.
  for (int32_t j = 0; j < 5; ++j) {
    GameObject* slot = ui::MakeChild(*inner, "Slot" + std::to_string(j),
                                     Place::Anchored({0, 0.5f}, {static_cast<float>(items->rewardItemWidth) / 1.5f, 80},
                                                     {190 + 100.0f * static_cast<float>(j), 0}));
    items->rewardItem.emplace_back(slot);
    items->rewardIcons.emplace_back(ui::MakeRawImage(*slot, "Icon", Place::Center({48, 48}), nullptr));
    items->rewardValues.emplace_back(Label(*slot, "Value", Place::Center({90, 30}, {0, -30}), 18));
  }
  pop->itemType = row;
}

void BuildFeePlay(GameObject& root) {
  auto* pop = root.AddComponent<NovaLeagueFeePlayPopup>();
  BuildPopupFrame(root, *pop, true, 1);
  GameObject& c = Contents(root);
  pop->cashTypeSprites = {Swatch(Color(0.4f, 0.8f, 1, 1)), Swatch(Color(1, 0.5f, 0.8f, 1))};
  // Starts with the first sprite, which stays if OnBuild finds no matching one.
  pop->cashTypeImage = ui::MakeImage(c, "CashType", Place::Center({40, 40}, {-40, -60}),
                                     ui::Look::Simple(pop->cashTypeSprites[0]));
  pop->priceText = Label(c, "Price", Place::Center({120, 46}, {40, -60}), 28);
}

void BuildRanking(GameObject& root) {
  auto* pop = root.AddComponent<NovaLeagueRankingPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  pop->rankingItem = MakeLeagueRankingRow(Contents(root), "RankingItem", 560, {0, 10});
}

}  // namespace

void RegisterNovaLeagueTemplates() {
  // The keys join the base path and each popup's own kResource, so a changed resource name needs
  // no edit here.
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(NovaLeagueRewardPopup::kResource), &BuildReward);
  engine::Resources::RegisterTemplate(base + std::string(NovaLeagueFeePlayPopup::kResource), &BuildFeePlay);
  engine::Resources::RegisterTemplate(base + std::string(NovaLeagueRankingPopup::kResource), &BuildRanking);
}

}  // namespace gn
