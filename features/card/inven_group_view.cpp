/*
 * Fills and lays out the deck pages and feeds them to the snapping scroll list. SetData stores the
 * count and handler; on a reload the list asks GetCellView for a cell, the cell clones its page
 * once, and each refresh calls the handler for the parameters the page then draws. Presses travel
 * the other way: the page raises an event and the pager forwards it under its own number. SetData
 * and JumpToDataIndex touch the list only while the pager is active in the hierarchy, and both run
 * Awake first so that the data source is set.
 */
#include "features/card/inven_group_view.h"

#include <cmath>
#include <string>

#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

// Compares the object's own flag, not its visibility in the hierarchy, and skips the call when
// nothing would change. A null object is ignored, so optional parts of a page need no check by the
// caller.
void SetOn(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
template <class T>
void SetOn(const engine::Ref<T>& c, bool on) {
  if (c) SetOn(c->gameObject(), on);
}
void SetOn(const engine::Ref<engine::GameObject>& go, bool on) { SetOn(go.get(), on); }

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t && t->text() != s) t->SetText(s);
}

// The index written into a cell's name, without a new string when it stands.
void NameByIndex(engine::GameObject& go, int32_t index) {
  // The longest value, -2147483648, takes 11 characters and the terminator, so 16 bytes never
  // truncate and n is the full length.
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%d", index);
  if (go.name() != std::string_view(buf, static_cast<size_t>(n))) go.SetName(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace

// Decks of 3 to 6 stand in one row at y -50, larger ones in two rows with the extra member of an
// odd deck in the first. With an interval of 85 by -116, 7 members give perRow 4: the first row is
// at -127.5, -42.5, 42.5 and 127.5, the second at -85, 0 and 85, 116 lower. Any count outside 3 to
// 14 returns the origin.
engine::Vector2 InvenGroupItemView::SlotPosition(int32_t i, int32_t m, int32_t summaryCount, engine::Vector2 interval) {
  if (m < 3 || m > 14) return {0, 0};
  const int32_t perRow = (m + 1) / 2;
  const int32_t mid = perRow / 2;
  const int32_t col = i % perRow;
  const int32_t row = i / perRow;
  const float iv = interval.x, ivy = interval.y, half = iv / 2;
  const bool first = i < perRow;
  const auto fi = static_cast<float>(i), fp = static_cast<float>(perRow);
  const float x0 = iv * static_cast<float>(col) - iv * static_cast<float>(mid);
  const float y2 = ivy * static_cast<float>(row);
  switch (m) {
    case 3: {
      // With a summary the cards spread by 10 more each: the outer two move from 85 to 95 either
      // side of the centre.
      const float s = summaryCount >= 1 ? iv + 10 : iv;
      return {s * (fi - fp + 1), -50};
    }
    case 4: {
      float x = half + iv * (fi - fp);
      // Opens a gap in the middle: the left pair moves 16 left and the right pair 16 right, so the
      // inner cards go from 42.5 to 58.5 off centre.
      if (summaryCount >= 1) x += first ? -16.0f : 16.0f;
      return {x, -50};
    }
    case 5: return {iv * (fi - fp + 1), -50};
    case 6: return {half + iv * (fi - fp), -50};
    case 7:
    case 11: return {x0 + (first ? half : iv), y2};
    case 8:
    case 12: return {half + x0, y2};
    case 9: return {x0 + (first ? 0 : half), y2};
    case 10: return {x0, y2};
    case 13: return {x0 + (first ? half : iv) - 45, y2};
    default: return {half + x0 - 45, y2};  // 14
  }
}

void InvenGroupItemView::Refresh(const Params& p) {
  SetText(groupName, p.name);
  const auto slots = static_cast<int32_t>(cardList.size());
  // Three limits apply, the member count, the slots on the page and the parameters supplied,
  // because the lists can differ in length.
  for (int32_t k = 0; k < p.memberCount && k < slots; ++k)
    if (cardList[static_cast<size_t>(k)] && static_cast<size_t>(k) < p.cardParams.size())
      cardList[static_cast<size_t>(k)]->RefreshWithMark(&p.cardParams[static_cast<size_t>(k)]);
  AllocateCards(p.memberCount, p.summaryCount);
  AllocateSummary(p.summary);
  // An empty string means no change here, so the label keeps its present text.
  if (!p.autoEquipText.empty()) SetText(autoEquipText, p.autoEquipText);
  // The sub-group label decides whether the page supports sub-groups at all; without it the name
  // width and both buttons are left alone. With it, a supplied text narrows the name from 300 to
  // 220 by default and shows the buttons.
  if (selectSubGroupText) {
    const bool sub = p.selectSubGroupText.has_value();
    if (groupRect) {
      engine::Vector2 size = groupRect->sizeDelta();
      size.x = groupWidth[sub ? 1 : 0];
      groupRect->SetSizeDelta(size);
    }
    SetOn(helpButton, sub);
    SetOn(selectSubGroup, sub);
    if (sub) SetText(selectSubGroupText, *p.selectSubGroupText);
  }
  UpdateGrade(p);
  UpdateTheme(p);
}

void InvenGroupItemView::AllocateCards(int32_t memberCount, int32_t summaryCount) {
  // Walks all buttons, not just the members, since pages are reused: after a deck of 7, a deck of
  // 5 must hide buttons 5 and 6.
  for (size_t i = 0; i < cardButtonList.size(); ++i) {
    engine::Button* b = cardButtonList[i].get();
    if (!b) continue;
    const engine::Vector2 at = SlotPosition(static_cast<int32_t>(i), memberCount, summaryCount, cardInterval);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(b->transform())) rect->SetAnchoredPosition(at);
    SetOn(b->gameObject(), static_cast<int32_t>(i) < memberCount);
  }
}

void InvenGroupItemView::AllocateSummary(const std::vector<std::string>& list) {
  // Everything is hidden first so that lines from a longer list do not stay behind.
  for (auto& t : summary) SetOn(t, false);
  const auto n = static_cast<int32_t>(list.size());
  const float sx = summaryInterval.x;
  for (int32_t a = 0; a < n && static_cast<size_t>(a) < summary.size(); ++a) {
    engine::Text* t = summary[static_cast<size_t>(a)].get();
    if (!t) continue;
    const auto fa = static_cast<float>(a);
    float x = 0;
    // With the default interval of 95, two lines stand at -101 and 101, three at -95, 0 and 95,
    // and a single one at 0.
    if (n == 2) x = (sx + 6) * 2 * fa - (sx + 6);
    else if (n == 3) x = sx * fa - sx;
    SetOn(t->gameObject(), true);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t->transform())) rect->SetAnchoredPosition({x, 0});
    SetText(summary[static_cast<size_t>(a)], list[static_cast<size_t>(a)]);
  }
}

void InvenGroupItemView::UpdateGrade(const Params& p) {
  SetText(gradeHeader, p.gradeHeader);
  SetOn(gradeEmpty, false);
  SetOn(grade, false);
  SetOn(gradeLight, false);
  // A theme level alone is enough, so a score of 0 with theme level 2 still lights the bonus and
  // writes the number instead of the dash.
  if (p.gradeScore > 0 || p.themeLevel > 0) {
    if (gradeText) {
      // "+{0}" with the score in comma groups, written only when it changes.
      const std::string digits = Ext::String::StringExtension::ToCommaSeparatedStringI(p.gradeScore, 3);
      const std::string& now = gradeText->text();
      // Compares length, sign and digits in place, which avoids building the joined string on an
      // unchanged refresh: "+12,345" has 7 characters against 6 digits and commas.
      if (now.size() != digits.size() + 1 || now[0] != '+' || now.compare(1, std::string::npos, digits) != 0)
        gradeText->SetText("+" + digits);
    }
    SetOn(gradeLight, true);
  } else {
    SetText(gradeText, "-");
  }
  // Only -1 means no grade. Another value without a sprite shows the grade image with the sprite
  // it already has.
  if (p.gradeValue == -1) {
    SetOn(gradeEmpty, true);
    SetText(gradeEmpty, p.gradeEmpty);
  } else if (grade) {
    SetOn(grade, true);
    if (p.gradeValue >= 0 && static_cast<size_t>(p.gradeValue) < gradeSprites.size())
      grade->SetSprite(gradeSprites[static_cast<size_t>(p.gradeValue)]);
  }
}

void InvenGroupItemView::UpdateTheme(const Params& p) {
  SetText(themeHeader, p.themeHeader);
  SetOn(themeEmpty, false);
  SetOn(theme, false);
  SetOn(themeLevel, false);
  SetOn(themeLight, false);
  // The hidden picture and its record are kept, so returning to the same path object needs no new
  // load.
  if (p.themeLevel < 1) {
    SetOn(themeEmpty, true);
    SetText(themeEmpty, p.themeEmpty);
    SetText(themeText, "-");
    return;
  }
  if (theme) {
    SetOn(theme, true);
    // The picture shown stays; only another path loads.
    if (p.themePath && p.themePath.get() != themeLoad_.shown) {
      if (!themeLoad_.target) themeLoad_.target = std::make_shared<RawImageTextureTarget>(theme.get());
      URLsControl::SetCdnTexture(themeLoad_.target, p.themePath.get(), nullptr, nullptr, false, true, nullptr);
      // Recorded when the load is requested, not when it ends, so refreshes in between do not
      // request it again. The comparison is by address of the path object, not by its text.
      themeLoad_.shown = p.themePath.get();
    }
  }
  SetOn(themeLevel, true);
  SetText(themeLevel, "Lv " + std::to_string(p.themeLevel));
  SetOn(themeLight, true);
  SetText(themeText, p.themeText);
}

void InvenGroupItemView::Awake() {
  engine::Ref<InvenGroupItemView> self(this);
  auto wire = [&self](engine::Button* button, void (InvenGroupItemView::*press)(engine::GameObject*)) {
    if (!button) return;
    // The listener holds a Ref and looks the view up on each press, so a press after the view is
    // gone does nothing.
    button->onClickObject().AddListener([self, press](engine::GameObject* go) {
      if (InvenGroupItemView* v = self.get()) (v->*press)(go);
    });
  };
  for (const auto& slot : cardButtonList) wire(slot.get(), &InvenGroupItemView::OnCardItem);
  wire(autoEquipButton.get(), &InvenGroupItemView::OnAutoEquip);
  if (helpButton) wire(helpButton->GetComponent<engine::Button>(), &InvenGroupItemView::OnClickHelp);
  if (selectSubGroup) wire(selectSubGroup->GetComponent<engine::Button>(), &InvenGroupItemView::OnSelectSubGroup);
}

void InvenGroupItemView::OnDestroy() {
  if (theme) theme->SetTexture(nullptr);
  themeLoad_.target.reset();
  // Forgetting the path goes with clearing the texture; otherwise the same path would count as
  // still shown.
  themeLoad_.shown = nullptr;
}

void InvenGroupCellView::SetItem(const Handler* handler, const Created& callback) {
  if (!item) return;
  // After the first call, item refers to the clone rather than the template, so cloning again
  // would copy a live page. Later calls only redraw, and their handler and callback arguments are
  // ignored.
  if (isInstantiate) {
    RefreshCellView();
    return;
  }
  engine::GameObject* made = engine::Object::Instantiate(item.get(), transform());
  made->SetName(item->name());
  made->SetActive(true);
  made->transform()->SetLocalScale({1, 1, 1});
  if (auto* rect = dynamic_cast<engine::RectTransform*>(made->transform())) rect->SetAnchoredPosition({0, 0});
  InvenGroupItemView* view = made->GetComponent<InvenGroupItemView>();
  if (!view) return;
  view_ = view;
  item = made;
  onEventListener_ = handler;
  isInstantiate = true;
  RefreshCellView();
  if (callback) callback(*view);
}

void InvenGroupCellView::RefreshCellView() {
  InvenGroupItemView* view = view_.get();
  // Calling an empty std::function throws, so the function behind the pointer is tested as well as
  // the pointer.
  if (!view || !onEventListener_ || !*onEventListener_) return;
  view->Refresh((*onEventListener_)(*view, dataIndex));
}

std::string InvenGroupView::Count() const { return count ? count->text() : std::string(); }
void InvenGroupView::SetCount(const std::string& text) { SetText(count, text); }

void InvenGroupView::Awake() {
  // Awake is also called by SetData and JumpToDataIndex; the flag keeps the snap listener from
  // being added twice. Without a scroller the flag stays clear and a later call can still bind.
  if (bound_ || !scroller) return;
  bound_ = true;
  scroller->SetDataSource(this);
  engine::Ref<InvenGroupView> self(this);
  scroller->onSnapped().AddListener([self](int index) {
    if (InvenGroupView* v = self.get(); v && v->PageJumpComplete) v->PageJumpComplete(index);
  });
}

void InvenGroupView::SetData(int32_t countOfCells, Handler listener) {
  maxCount = countOfCells;
  // Assigned into the same member whose address the cells hold, so existing pages use the new
  // handler at their next refresh.
  onEventListener_ = std::move(listener);
  if (gameObject()->activeInHierarchy() && scroller) {
    Awake();
    scroller->ReloadData(0);
  }
}

void InvenGroupView::Refresh() {
  if (scroller) scroller->RefreshActiveCellViews();
}

void InvenGroupView::JumpToDataIndex(int32_t dataIndex, bool isTween) {
  if (!gameObject()->activeInHierarchy() || !scroller) return;
  Awake();
  const int32_t cells = scroller->NumberOfCells();
  // Stepping past either end wraps round: with 5 pages, -1 goes to 4 and 5 goes to 0.
  if (dataIndex < 0) dataIndex = cells - 1;
  if (dataIndex >= cells) dataIndex = 0;
  engine::Ref<InvenGroupView> self(this);
  std::function<void()> done;
  // A jump without a tween passes an empty callback, so completion is not reported from here.
  if (isTween)
    done = [self, dataIndex] {
      if (InvenGroupView* v = self.get(); v && v->PageJumpComplete) v->PageJumpComplete(dataIndex);
    };
  scroller->JumpToDataIndex(dataIndex, scroller->snapJumpToOffset, scroller->snapCellCenterOffset,
                            scroller->snapUseCellSpacing, scroller->snapTweenType, isTween ? pageTime : 0,
                            std::move(done));
}

int InvenGroupView::GetNumberOfCells(engine::RecyclingScrollList&) { return maxCount; }
float InvenGroupView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* InvenGroupView::GetCellView(engine::RecyclingScrollList& list, int dataIndex,
                                                       int cellIndex) {
  engine::RecyclingCellView* cell = list.GetCellView(cellViewPrefab.get());
  auto* group = dynamic_cast<InvenGroupCellView*>(cell);
  if (!group) return cell;
  NameByIndex(*group->gameObject(), dataIndex);
  // Must be set before SetItem, whose refresh passes this index to the handler.
  group->dataIndex = dataIndex;
  group->cellIndex = cellIndex;
  engine::Ref<InvenGroupView> self(this);
  group->SetItem(&onEventListener_, [self](InvenGroupItemView& item) {
    using E = InvenGroupItemView::EVENT;
    using G = InvenGroupView::EVENT;
    // Translates by name because the numbers differ: CardHelp is 4 on the page but 6 on the pager,
    // where 4 means Left. SetItem runs this callback just once per cloned page, so the events are
    // bound once.
    auto forward = [self](G to) {
      return [self, to](int32_t, std::any arg) {
        if (InvenGroupView* v = self.get()) v->DoEvent(to, std::move(arg));
      };
    };
    item.BindEvent(E::Item, forward(G::Item));
    item.BindEvent(E::AutoEquip, forward(G::AutoEquip));
    item.BindEvent(E::SelectSubGroup, forward(G::SelectSubGroup));
    item.BindEvent(E::Help, forward(G::Help));
    item.BindEvent(E::CardHelp, forward(G::CardHelp));
  });
  return cell;
}

}  // namespace gn
