/*
 * Runs the reward table from opening to answer. Open reads the place lists of the classes into one
 * shared State, opens the popup and hands it a callback that makes the rows, and ChangeItem then
 * fills the list of the chosen tab. Tab clicks come back as events and lead to ChangeItem again.
 * The popup's result handler resets the State through Close and only then calls the caller. Each
 * callback given to the popup carries the generation of its opening and does nothing once that
 * number has moved on.
 */
#include "features/league/league_reward_info_assist.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout.h"
#include "features/league/league_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

using Assist = LeagueRewardInfoAssist;
using Items = std::vector<engine::Ref<WeeklyRewardItems>>;
using RewardData = LeagueWeeklyRewardControl::Data;

constexpr const char* kMissing3 = "데이터 확인해주세요. > {0} / {1} / {2}";
constexpr const char* kMissing4 = "데이터 확인해주세요. > {0} / {1} / {2} / {3}";

// The table while it is open; a newer opening makes every answer of an older
// one stale.
struct State {
  // Raised by both Open and Close, so a callback that captured it can tell a closed table from its
  // own.
  int64_t generation = 0;
  bool opened = false;
  Assist::CompleteCallback completeCallback;
  // Filled by CreateItem and emptied by DestroyRows. An entry can be null, so loops over the rows
  // test each one.
  std::map<Assist::ItemType, Items> itemList;
  // Place rows by class index. The pointers are borrowed from the reward control, and only the
  // vectors belong to this map.
  std::map<int16_t, std::vector<const RewardData*>> tableData;
  Assist::TabType currentTabType = Assist::TabType::Invalid;
  // Longest place list over all the classes, which is how many detail rows CreateItem makes.
  int32_t maxDetailItemCount = 0;
  // Reset by Open but not by Close, so it can still be read after the table has closed.
  int32_t listFills = 0;
  // Set only after OpenPopup has returned, which is why the row-making callback gets its popup as
  // an argument.
  engine::Ref<LeagueRewardInfoPopup> popup;
};
State& S() {
  static State state;
  return state;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }
int32_t TypeValue(Assist::ItemType t) { return static_cast<int32_t>(t); }
LeagueWeeklyClass ClassOf(int32_t c) { return static_cast<LeagueWeeklyClass>(c); }

// The longest place list of the tier's three classes from `first`.
int32_t TierRowCount(int32_t first) {
  // With lists of 10, 12 and 11 places for classes 6, 7 and 8, the tier needs 12 rows. A class
  // without an entry counts as no places.
  size_t n = 0;
  for (int32_t c = first; c < first + 3; ++c) {
    auto found = S().tableData.find(static_cast<int16_t>(c));
    if (found != S().tableData.end()) n = std::max(n, found->second.size());
  }
  return static_cast<int32_t>(n);
}

// Fills the list of the tab, hides the rows it does not need, then sets the header and the height
// of the scroll content. Rows are reused between tier tabs, not made anew.
void ChangeItem(LeagueRewardInfoPopup* popup, Assist::TabType tabType) {
  if (tabType == Assist::TabType::Invalid || !popup) return;
  State& s = S();
  s.currentTabType = tabType;
  ++s.listFills;
  const int32_t tab = static_cast<int32_t>(tabType);
  // First class of the tier: tab 3 gives 6, so classes 6 to 8. The total tab gives -3, which
  // SetHeader does not read for that list.
  const int32_t first = 3 * tab - 3;
  const bool total = tabType == Assist::TabType::Total;
  const Assist::ItemType kind = total ? Assist::ItemType::Total : Assist::ItemType::Detail;
  Items& rows = s.itemList[kind];
  int32_t shown = 0;
  WeeklyRewardItems* firstShown = nullptr;
  if (total) {
    // This order decides which class each row shows. Rows past its end are switched off.
    const std::vector<int16_t> classes = LeagueWeeklyRewardControl::GetAllClassIndex(true);
    for (size_t i = 0; i < rows.size(); ++i) {
      WeeklyRewardItems* row = rows[i].get();
      if (!row) continue;
      const bool on = i < classes.size();
      row->gameObject()->SetActive(on);
      if (!on) continue;
      row->Refresh(Assist::GetItemParams(kind, classes[i], -1));
      if (!firstShown) firstShown = row;
      ++shown;
    }
  } else {
    const int32_t n = TierRowCount(first);
    for (size_t i = 0; i < rows.size(); ++i) {
      WeeklyRewardItems* row = rows[i].get();
      if (!row) continue;
      const bool on = static_cast<int32_t>(i) < n;
      row->gameObject()->SetActive(on);
      if (!on) continue;
      // One row covers the same place in all three classes, so the tier's first class is enough
      // here.
      row->Refresh(Assist::GetItemParams(kind, static_cast<int16_t>(first), static_cast<int32_t>(i)));
      if (!firstShown) firstShown = row;
      ++shown;
    }
  }
  std::array<std::string, 3> titles;
  if (!total)
    for (size_t i = 0; i < 3; ++i)
      titles[i] = LeagueWeeklyRewardControl::GetClassName(ClassOf(first + static_cast<int32_t>(i)));
  popup->SetHeader(TypeValue(kind), first, titles);

  // The grid does not size its content, so the height is worked out here from the first shown row:
  // 15 rows of 60 with gaps of 6 give 15 * 60 + 14 * 6 = 984. With no row it is 0, not a negative
  // gap. Setting y to 0 returns the list to its top after a tab switch.
  if (engine::RectTransform* content = popup->GetScrollContent(TypeValue(kind))) {
    const engine::GridLayoutGroup* grid = popup->GetGrid(TypeValue(kind));
    const float h = firstShown ? firstShown->GetHeight() : 0;
    const float spacing = grid ? grid->gridSpacing.y : 0;
    const float k = static_cast<float>(shown);
    const float height = shown > 0 ? h * k + spacing * (k - 1) : 0;
    content->SetSizeDelta({content->sizeDelta().x, height});
    content->SetAnchoredPosition({content->anchoredPosition().x, 0});
  }
}

// Makes the rows of both lists from the two templates.
void CreateItem(LeagueRewardInfoPopup* popup, const LeagueRewardInfoPopup::Origins& origins) {
  // Needs maxDetailItemCount and currentTabType, so Open sets both before it opens the popup. A
  // missing template leaves its list without rows.
  State& s = S();
  const int32_t counts[2] = {LeagueWeeklyRewardControl::GetTotalTierCount() * 3, s.maxDetailItemCount};
  const Assist::ItemType kinds[2] = {Assist::ItemType::Total, Assist::ItemType::Detail};
  for (size_t k = 0; k < 2; ++k) {
    WeeklyRewardItems* origin = origins[k];
    if (!origin) continue;
    engine::GameObject* source = origin->gameObject();
    engine::Transform* parent = source->transform()->parent();
    Items& list = s.itemList[kinds[k]];
    for (int32_t i = 0; i < counts[k]; ++i) {
      engine::GameObject* copy = engine::Object::Instantiate(source, parent);
      if (!copy) continue;
      copy->SetName(std::to_string(i));
      copy->transform()->SetLocalScale({1, 1, 1});
      // The template is switched off below and may already be off when the popup is reused, so the
      // copy is switched on explicitly.
      copy->SetActive(true);
      list.emplace_back(copy->GetComponent<WeeklyRewardItems>());
    }
    // The template shares this parent. Numbering the copies from 0 puts them in list order ahead
    // of it.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]) list[i]->transform()->SetSiblingIndex(static_cast<int>(i));
    source->SetActive(false);
  }
  ChangeItem(popup, s.currentTabType);
}

// The map is cleared as well because CreateItem appends: rows left in it would stand before the
// new ones.
void DestroyRows() {
  for (auto& [kind, rows] : S().itemList)
    for (auto& row : rows)
      if (row) engine::Object::Destroy(row->gameObject());
  S().itemList.clear();
}

}  // namespace

WeeklyRewardItems::Params Assist::GetItemParams(ItemType itemType, int16_t leagueClass, int32_t grade) {
  WeeklyRewardItems::Params p;
  p.infoType = itemType;
  if (itemType == ItemType::Total) {
    // A class without a base row returns default parameters with neither totalInfo nor detailInfo
    // set.
    const RewardData* base = LeagueWeeklyRewardControl::FindClass(leagueClass);
    if (!base) {
      Ext::DebugX::LogError(kMissing3, TypeValue(itemType), leagueClass, grade);
      return {};
    }
    WeeklyRewardItems::Params::Total t;
    t.leagueClass = leagueClass;
    t.leagueName = LeagueWeeklyRewardControl::GetClassName(ClassOf(leagueClass));
    t.averageScore = LeagueControl::GetLastLeagueAverage(leagueClass);
    t.rewardQuantity = base->SumQuantity();
    t.bonusText = base->BonusReward();
    t.selected = static_cast<int32_t>(LeagueControl::LeagueClass()) == leagueClass;
    p.totalInfo = std::move(t);
    return p;
  }
  if (itemType == ItemType::Detail && grade >= 0) {
    WeeklyRewardItems::Params::Detail d;
    d.grade = grade;
    const auto mine = LeagueControl::MyRanking();
    // Rounds down to the tier's first class, so any class of the tier will do: 8 - 8 % 3 = 6.
    const int32_t first = leagueClass - leagueClass % 3;
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t k = first + i;
      const RewardData* row = LeagueWeeklyRewardControl::FindDetailInfo(ClassOf(k), grade);
      if (!row) {
        Ext::DebugX::LogError(kMissing4, TypeValue(itemType), leagueClass, grade, k);
        // Only this column keeps its defaults. The other classes of the tier are still filled in.
        continue;
      }
      const size_t c = static_cast<size_t>(i);
      d.leagueClass[c] = leagueClass;
      d.rewardTypeIndex[c] = row->ItemType();
      d.rewardQuantity[c] = row->PlaceQuantity();
      // The place is counted from 0 like `grade`, so Rank 0 lights the first row, in the column of
      // the player's class only. Without a ranking no column is lit.
      d.selected[c] = static_cast<int32_t>(LeagueControl::LeagueClass()) == k && mine && mine->Rank == grade;
    }
    p.detailInfo = d;
    return p;
  }
  // Reached by a detail request with a negative place. The result keeps its infoType but has no
  // detailInfo.
  Ext::DebugX::LogError(kMissing3, TypeValue(itemType), leagueClass, grade);
  return p;
}

void Assist::Open(std::function<void()> callback) {
  Open(CompleteCallback([callback = std::move(callback)](bool) {
    if (callback) callback();
  }));
}

void Assist::Open(CompleteCallback callback) {
  State& s = S();
  // The order matters: the callback and the popup are taken out first because Close clears both.
  // Close also raises the generation, so the answer Abort may cause is stale and cannot call the
  // earlier caller a second time.
  if (s.opened) {
    // One table at a time: the earlier caller hears first, not OK.
    engine::Ref<LeagueRewardInfoPopup> old = s.popup;
    auto earlier = std::exchange(s.completeCallback, nullptr);
    Close();
    if (LeagueRewardInfoPopup* pop = old.get()) pop->Abort();
    if (earlier) earlier(false);
  }
  const int64_t generation = ++s.generation;
  s.opened = true;
  s.completeCallback = std::move(callback);
  s.tableData.clear();
  s.maxDetailItemCount = 0;
  s.listFills = 0;
  const int32_t classes = LeagueWeeklyRewardControl::GetTotalTierCount() * 3;
  for (int32_t c = 0; c < classes; ++c) {
    const auto key = static_cast<int16_t>(c);
    std::vector<const RewardData*> list;
    LeagueWeeklyRewardControl::GetLeagueData(key, list);
    s.maxDetailItemCount = std::max(s.maxDetailItemCount, static_cast<int32_t>(list.size()));
    s.tableData.try_emplace(key, std::move(list));
  }
  s.currentTabType = TabType::Total;

  auto p = std::make_shared<LeagueRewardInfoPopup::Params>();
  p->icon = Text(kIcon);
  p->title = Text(kTitle);
  p->tabNames[0] = Text(kTotalTab);
  // Tab t is named after the tier of class 3 * (t - 1), so tab 3 asks with class 6.
  for (int32_t t = 1; t < LeagueRewardInfoPopup::kTabCount; ++t)
    p->tabNames[static_cast<size_t>(t)] = LeagueWeeklyRewardControl::GetTierName(ClassOf(3 * (t - 1)));
  p->innerHeader1 = Text(kTotalHeaders[0]);
  p->innerHeader2 = Text(kTotalHeaders[1]);
  p->innerHeader3 = Text(kTotalHeaders[2]);
  p->initType = static_cast<int32_t>(s.currentTabType);
  p->createItemCallback = [generation](LeagueRewardInfoPopup* popup, const LeagueRewardInfoPopup::Origins& origins) {
    if (S().generation == generation) CreateItem(popup, origins);
  };
  // The callback is moved out before Close, which would drop it, and called last. By then the
  // State is reset, so the caller may open the table again from inside it.
  Popup* opened = ViewControl::OpenPopup(LeagueRewardInfoPopup::kResource, p, [generation](Popup* popup, Popup::Result& r) {
    if (S().generation != generation) return;
    if (auto* pop = dynamic_cast<LeagueRewardInfoPopup*>(popup)) pop->RemoveEvent(LeagueRewardInfoPopup::EVENT::TabClick);
    auto callback = std::exchange(S().completeCallback, nullptr);
    const bool isOk = r.isOk;
    Close();
    if (callback) callback(isOk);
  });
  // A popup that could not load has answered already.
  auto* popup = dynamic_cast<LeagueRewardInfoPopup*>(opened);
  // If the result handler already ran inside OpenPopup, Close has raised the generation, and
  // storing the popup would tie a closed table to it.
  if (!popup || S().generation != generation) return;
  s.popup = popup;
  // A reused popup could still hold an earlier binding, so it is removed before the new one is
  // added.
  popup->RemoveEvent(LeagueRewardInfoPopup::EVENT::TabClick);
  popup->BindEvent(LeagueRewardInfoPopup::EVENT::TabClick, [generation](int32_t, View::Payload payload) {
    State& st = S();
    if (st.generation != generation) return;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing. A
    // click on the current tab ends here too, without a refill.
    const int32_t* tab = std::any_cast<int32_t>(&payload);
    if (!tab || *tab == static_cast<int32_t>(st.currentTabType)) return;
    ChangeItem(st.popup.get(), static_cast<TabType>(*tab));
  });
}

// Resets the State without answering the caller or closing the popup itself. Code that owes an
// answer has to take completeCallback out first. Raising the generation silences callbacks still
// held by the popup.
void Assist::Close() {
  State& s = S();
  DestroyRows();
  if (LeagueRewardInfoPopup* pop = s.popup.get()) pop->RemoveEvent(LeagueRewardInfoPopup::EVENT::TabClick);
  s.popup = nullptr;
  s.opened = false;
  s.completeCallback = nullptr;
  s.tableData.clear();
  s.currentTabType = TabType::Invalid;
  s.maxDetailItemCount = 0;
  ++s.generation;
}

bool Assist::IsOpened() { return S().opened; }
Assist::TabType Assist::CurrentTabType() { return S().currentTabType; }
int32_t Assist::MaxDetailItemCount() { return S().maxDetailItemCount; }
int32_t Assist::ListFills() { return S().listFills; }

const Items& Assist::Items(ItemType type) {
  // Returned for a list that was never made, so the reference stays valid. A reference to a real
  // list ends when Close clears the map. The name is qualified because Items means the method
  // inside this class.
  static const ::gn::Items none;
  auto found = S().itemList.find(type);
  return found == S().itemList.end() ? none : found->second;
}

}  // namespace gn
