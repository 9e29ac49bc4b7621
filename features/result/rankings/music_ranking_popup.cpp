/*
 * Fills a popup with one song's album tile and a scrolling list of ranking rows, and registers the
 * builder for its object tree. OnBuild copies the params, removes rows from an earlier build and
 * makes one empty slot per param; CreateRankingItems then clones the hidden holder into the empty
 * slots. Rows are made in two stages: the popup clones the holder, and the holder's first SetItem
 * clones the row inside it. A tap runs from the holder's button to a lambda that finds the popup
 * again and calls the callback kept from the params.
 */
#include "features/result/rankings/music_ranking_popup.h"

#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "engine/core/object.h"
#include "engine/scene/resources.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/views/select_music_templates.h"

namespace gn {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// --- MusicRankingItem ---------------------------------------------------------------

void MusicRankingItem::SetItem(const RankingItem::Params& p, Callback callback) {
  RankingItem* shown = item.get();
  if (!shown) return;
  // After the first call item points at the live row, so it is refreshed and not cloned again; the
  // callback passed with a later call is dropped.
  if (isInstantiate) {
    shown->Refresh(&p);
    return;
  }
  GameObject* clone = engine::Object::Instantiate(shown->gameObject(), transform());
  clone->SetName(shown->gameObject()->name());
  clone->transform()->SetLocalScale({1, 1, 1});
  clone->transform()->SetLocalPosition({0, 0, 0});
  clone->SetActive(true);
  RankingItem* row = clone->GetComponent<RankingItem>();
  if (!row) return;
  // From here item names the clone instead of the template, which is why isInstantiate has to be
  // set along with it.
  item = row;
  row->Refresh(&p);
  isInstantiate = true;
  if (engine::Button* b = button.get()) {
    b->onClick().RemoveAllListeners();
    GameObject* holder = gameObject();
    b->onClick().AddListener([callback = std::move(callback), holder] {
      if (callback) callback(holder);
    });
  }
}

// --- MusicRankingPopup --------------------------------------------------------------

void MusicRankingPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(album, ranking, scroll, musicRankingItem, musicRankingItems);
}

void MusicRankingPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  itemParams_ = p->itemParams;
  itemClickedCallback_ = p->itemClickedCallback;
  if (AlbumItemView* tile = album.get()) tile->Refresh(p->musicParam);
  for (auto& made : musicRankingItems)
    if (MusicRankingItem* row = made.get()) engine::Object::DestroyImmediate(row->gameObject());
  // The slots must be emptied as well as resized: CreateRankingItems skips filled slots and reads
  // itemParams_ by the same index.
  musicRankingItems.assign(itemParams_.size(), {});
  CreateRankingItems();
}

void MusicRankingPopup::CreateRankingItems() {
  MusicRankingItem* row = musicRankingItem.get();
  engine::RectTransform* content = ranking.get();
  if (!row || !content) return;
  for (size_t index = 0; index < musicRankingItems.size(); ++index) {
    if (musicRankingItems[index]) continue;
    GameObject* clone = engine::Object::Instantiate(row->gameObject(), content);
    clone->SetActive(false);
    clone->SetName(std::to_string(index));
    clone->transform()->SetLocalScale({1, 1, 1});
    // Rows are placed by hand because the content has no layout: with itemSpace 95, index 2 lands
    // at y -190.
    clone->transform()->SetLocalPosition({0, -itemSpace * static_cast<float>(index), 0});
    clone->transform()->SetLocalRotation(engine::Quaternion::identity());
    clone->SetActive(true);
    MusicRankingItem* made = clone->GetComponent<MusicRankingItem>();
    musicRankingItems[index] = made;
    if (!made) continue;
    // The listener holds a Ref and not this, so a tap after the popup is gone finds null and does
    // nothing.
    engine::Ref<MusicRankingPopup> self(this);
    made->SetItem(itemParams_[index], [self](GameObject* tapped) {
      if (MusicRankingPopup* popup = self.get(); popup && popup->itemClickedCallback_)
        popup->itemClickedCallback_(popup, tapped);
    });
  }
  // The scroll range follows the content height, which has to be set here: 10 rows at 95 give 950.
  // The scroll position is a fraction of that range, so it is set afterwards, with 1 for the top.
  engine::Vector2 size = content->sizeDelta();
  size.y = itemSpace * static_cast<float>(musicRankingItems.size());
  content->SetSizeDelta(size);
  if (engine::ScrollRect* s = scroll.get()) s->SetVerticalNormalizedPosition(1);
}

// --- The templates ------------------------------------------------------------------

namespace {

// A child the frame lacks is passed over silently.
void Move(GameObject& contents, std::string_view child, const Place& place) {
  if (engine::Transform* t = contents.transform()->Find(child)) ui::SetPlace(*t->gameObject(), place);
}

void BuildPopup(GameObject& root) {
  auto* pop = root.AddComponent<MusicRankingPopup>();
  BuildRecordPopupFrame(root, *pop, {980, 600});
  GameObject& c = *pop->contentsBase;
  pop->album = MakeAlbumTile(c, Place::Anchored({0, 1}, {180, 250}, {40, -110}), 0.8f);
  ui::ScrollViewParts list =
      ui::MakeScrollView(c, "Ranking", Place::Anchored({1, 1}, {740, 430}, {-30, -90}), true, ui::ContentLayout::None,
                         ui::Look::Of(Color(0, 0, 0, 0.2f)));
  pop->scroll = list.scroll;
  pop->ranking = list.content;
  pop->itemSpace = RankingItem::kRowHeight;

  // The holder template: a button over the row template, made inactive.
  GameObject* holder = ui::MakeChild(c, "MusicRankingItem", Place::Anchored({0.5f, 1}, {740, RankingItem::kRowHeight - 5}));
  holder->transform()->SetLocalPosition({0, 0, 0});
  auto* item = holder->AddComponent<MusicRankingItem>();
  // Nearly transparent, yet it gives the button a surface to be hit; the row's own frames and
  // labels have raycasts turned off.
  ui::AddImage(*holder, ui::Look::Of(Color(1, 1, 1, 0.01f)));
  item->button = holder->AddComponent<engine::Button>();
  // The row stretches along the holder's top: its reset offsets make it 95 high.
  ui::Place top;
  top.anchorMin = {0, 1};
  top.anchorMax = {1, 1};
  top.pivot = {0.5f, 1};
  top.size = {0, RankingItem::kRowHeight};
  RankingItem* row = BuildRankingItem(*holder, "RankingItem", top);
  // Both templates stay inactive. A cloned holder brings this hidden row with it, and SetItem puts
  // the visible clone beside it.
  row->gameObject()->SetActive(false);
  item->item = row;
  holder->SetActive(false);
  pop->musicRankingItem = item;
}

}  // namespace

void BuildRecordPopupFrame(GameObject& root, Popup& popup, engine::Vector2 size) {
  BuildPopupFrame(root, popup, false, 0);
  GameObject& c = *popup.contentsBase;
  ui::SetPlace(c, Place::Center(size));
  // Children are placed from the centre: for 980 by 600, top is 300 and right 490, so the title
  // sits at y 260, X at (454, 264) and OK at y -256.
  const float top = size.y / 2, right = size.x / 2;
  Move(c, "TitleBase", Place::Center({size.x - 160, 56}, {0, top - 40}));
  Move(c, "IconBase", Place::Center({0, 0}, {-size.x / 2 + 60, top - 40}));
  Move(c, "BtnX", Place::Center({52, 52}, {right - 36, top - 36}));
  Move(c, "BtnOk", Place::Center({240, 64}, {0, -top + 44}));
  if (engine::Transform* m = c.transform()->Find("MessageBase")) m->gameObject()->SetActive(false);
}

AlbumItemView* MakeAlbumTile(GameObject& parent, const Place& place, float scale) {
  const GameObject* tileTemplate = engine::Resources::Load(SelectMusicTemplateNames::kAlbumItem);
  if (!tileTemplate) return nullptr;
  GameObject* tile = engine::Object::Instantiate(tileTemplate, parent.transform());
  tile->SetName("Album");
  ui::SetPlace(*tile, place);
  tile->transform()->SetLocalScale({scale, scale, 1});
  tile->SetActive(true);
  return tile->GetComponent<AlbumItemView>();
}

void RegisterMusicRankingTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(MusicRankingPopup::kResource), &BuildPopup);
}

}  // namespace gn
