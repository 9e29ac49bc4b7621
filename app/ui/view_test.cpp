/*
 * Tests View and its relatives: event handlers bound by key, child views listed under tags,
 * hiding, waking, prefab copies and a scene's canvases. Each test creates a ManualEngine before
 * any game object and builds its views with Make. The tree tests share a fixture with a fixed set
 * of seven views, and compare walks by the names they visit, so both membership and order count.
 */
#include "app/ui/view.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

namespace gn {
namespace {

enum class EVENT : int32_t { More = 0, Help = 1, Attendance = 2 };

// Adds nothing to View; it exists so that typed walks have a second type to pick out.
class Tagged : public engine::ComponentOf<Tagged, View> {};

// A view whose completion the test controls, used to hold back IsDoneHierarchy.
class Loader : public engine::ComponentOf<Loader, View>, public IWaitable {
 public:
  bool IsDone() const override { return done; }
  bool done = false;
};

// Counts Awake calls over all instances; the count is static and not reset, so a second test that
// uses it has to allow for earlier calls.
struct Woken : engine::ComponentOf<Woken> {
  void Awake() override { ++count; }
  static inline int count = 0;
};

// Creates a new root object that carries one component of the given view type.
template <class V = View>
V* Make(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<V>();
}

std::vector<std::string> Names(const std::vector<View*>& views) {
  std::vector<std::string> out;
  for (View* v : views) out.push_back(v->name());
  return out;
}
using Strings = std::vector<std::string>;

TEST(ViewEvents, OneHandlerPerKeyGivenTheKeysIntegerAndThePayload) {
  engine::ManualEngine engine;
  View* view = Make("View");
  view->DoEvent(EVENT::Help);  // nothing bound: no table is made
  EXPECT_EQ(view->Events(), nullptr);

  std::vector<std::pair<int32_t, int>> calls;
  // A missing payload is recorded as -1, so it cannot be mistaken for the values sent here.
  view->BindEvent(EVENT::Help, [&](int32_t key, const std::any& payload) {
    calls.emplace_back(key, payload.has_value() ? std::any_cast<int>(payload) : -1);
  });
  view->DoEvent(EVENT::Help, 7);
  view->DoEvent(EVENT::More, 8);
  // The key arrives as its integer, 1 for Help. The More event with payload 8 has no handler and
  // is dropped without an error.
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int>>{{1, 7}}));

  EXPECT_THROW(view->BindEvent(EVENT::Help, [] {}), std::invalid_argument);
  view->DoEvent(1, 9);  // the plain integer shares the member's slot; the first handler stayed
  EXPECT_EQ(calls.back(), std::make_pair(1, 9));
  EXPECT_TRUE(view->FindEvent(EVENT::Help));
  EXPECT_FALSE(view->FindEvent(EVENT::More));

  EXPECT_FALSE(view->RemoveEvent(EVENT::More));
  EXPECT_TRUE(view->RemoveEvent(EVENT::Help));
  EXPECT_EQ(view->Events(), nullptr);  // the last removal drops the table
  EXPECT_FALSE(view->RemoveEvent(EVENT::Help));
  view->BindEvent(EVENT::Help, [] {});  // free again
  EXPECT_TRUE(view->RaiseEvent(EVENT::Help));
}

TEST(ViewEvents, NViewRefusesASecondHandlerToo) {
  engine::ManualEngine engine;
  NView* view = Make<NView>("NView");
  engine::GameObject* seen = nullptr;
  view->AddEvent(10001, [&](int32_t, engine::GameObject* go) { seen = go; });
  // The refused handler must not replace the first, which still receives the event sent next.
  EXPECT_THROW(view->AddEvent(10001, [] {}), std::invalid_argument);
  view->DoEvent(10001, view->gameObject());
  EXPECT_EQ(seen, view->gameObject());
  EXPECT_TRUE(view->RemoveEvent(10001));
  EXPECT_EQ(view->Events(), nullptr);
}

// Tags A (a1, a2) and B (b1); a1 holds x under A; b1 holds y under A and z under B.
class ViewTree : public ::testing::Test {
 protected:
  // The order of the AddView calls is the order the walks are expected to follow. Of these views
  // a2, x and y are of type Tagged, and a1, the parent of x, is not.
  void SetUp() override {
    root = Make("root");
    a1 = Make("a1");
    a2 = Make<Tagged>("a2");
    b1 = Make("b1");
    x = Make<Tagged>("x");
    y = Make<Tagged>("y");
    z = Make("z");
    root->AddView("A", a1);
    root->AddView("A", a2);
    root->AddView("B", b1);
    a1->AddView("A", x);
    b1->AddView("A", y);
    b1->AddView("B", z);
  }
  // A member, so it is constructed before SetUp creates the first object.
  engine::ManualEngine engine;
  View *root, *a1, *a2, *b1, *x, *y, *z;
};

TEST_F(ViewTree, WalksGoDepthFirstAParentBeforeItsChildren) {
  EXPECT_EQ(Names(root->Views(false)), (Strings{"a1", "a2", "b1"}));
  EXPECT_EQ(Names(root->Views(true)), (Strings{"a1", "x", "a2", "b1", "y", "z"}));
  EXPECT_EQ(Names(root->ViewsByTag("A", false)), (Strings{"a1", "a2"}));
  // The deep walk by tag also looks below children with another tag: y is found under b1, which is
  // itself listed under B, while z is left out.
  EXPECT_EQ(Names(root->ViewsByTag("A", true)), (Strings{"a1", "x", "a2", "y"}));
  EXPECT_EQ(Names(root->ViewsByTag("C", false)), Strings{});
  EXPECT_EQ(Names(root->ViewsByTag("C", true)), Strings{});
  // Typed walks descend through children of other types.
  std::vector<std::string> tagged;
  root->ForEachView<Tagged>(true, [&](Tagged& t) { tagged.push_back(t.name()); });
  EXPECT_EQ(tagged, (Strings{"x", "a2", "y"}));
  tagged.clear();
  root->ForEachViewByTag<Tagged>("A", true, [&](Tagged& t) { tagged.push_back(t.name()); });
  EXPECT_EQ(tagged, (Strings{"x", "a2", "y"}));
  // A visitor can stop the walk.
  int visited = 0;
  // Returning false ends the whole walk, so 2 of the 6 views are visited.
  root->ForEachView(true, [&](View&) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
}

TEST_F(ViewTree, DestroyedViewsHideTheirSubtreeUntilCountedAndDropped) {
  engine::Object::Destroy(b1->gameObject());
  engine::Object::Destroy(x->gameObject());
  // y and z are still alive but can be reached only through the destroyed b1, so they vanish from
  // the walk with it.
  EXPECT_EQ(Names(root->Views(true)), (Strings{"a1", "a2"}));
  EXPECT_EQ(Names(root->ViewsByTag("A", true)), (Strings{"a1", "a2"}));
  EXPECT_NE(root->FindViews("B"), nullptr);  // still listed until purged
  // Counts the dropped entries, b1 and x; y and z are not counted, since their parent's entry is
  // what went.
  EXPECT_EQ(root->UpdateRemovedViews(true), 2);
  EXPECT_EQ(root->FindViews("B"), nullptr);  // its only view went, so did the tag
  EXPECT_FALSE(a1->HasViewMap());            // x was its only child
  EXPECT_EQ(root->UpdateRemovedViews(true), 0);
}

TEST(ViewChildren, MapsAreMadeLazilyAndDroppedWhenEmptied) {
  engine::ManualEngine engine;
  View* root = Make("root");
  View* gone = Make("gone");
  engine::Object::Destroy(gone->gameObject());
  // Adding a destroyed view does nothing, so not even the map is created.
  root->AddView("A", gone);
  EXPECT_FALSE(root->HasViewMap());
  // An empty list does create its tag, unlike the destroyed view above; FindViews then returns an
  // empty list and not null.
  root->AddViews("E", std::vector<View*>{});
  ASSERT_NE(root->FindViews("E"), nullptr);
  EXPECT_TRUE(root->FindViews("E")->empty());
  View* v = Make("v");
  root->AddView("A", v);
  EXPECT_FALSE(root->RemoveView("A", gone));
  EXPECT_TRUE(root->RemoveView("A", v));
  EXPECT_EQ(root->FindViews("A"), nullptr);
  EXPECT_TRUE(root->RemoveViews("E"));
  // Removing the last tag drops the map as well, so a later removal reports false.
  EXPECT_FALSE(root->HasViewMap());
  EXPECT_FALSE(root->RemoveViews("E"));
}

TEST(ViewChildren, IsDoneHierarchyWaitsForEveryWaitableBelow) {
  engine::ManualEngine engine;
  View* root = Make("root");
  EXPECT_TRUE(root->IsDoneHierarchy());
  View* child = Make("child");
  Loader* grandchild = Make<Loader>("grandchild");
  root->AddView("A", child);
  child->AddView("A", grandchild);
  // The child between them is no waitable itself, so the answer has to come from two levels down.
  EXPECT_FALSE(root->IsDoneHierarchy());
  grandchild->done = true;
  EXPECT_TRUE(root->IsDoneHierarchy());
}

TEST(ViewChildren, HidingMovesTheNodeUpAndShowingBack) {
  engine::ManualEngine engine;
  View* view = Make("view");
  view->transform()->SetLocalPosition({5, 7, 0});
  view->Hide();
  // Hiding adds 1,100,000 to y, so 7 becomes 1,100,007. A second Hide must not add it again, or
  // the single Show below would not bring the view back to 7.
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 1'100'007.0f);
  view->Hide();  // already hidden
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 1'100'007.0f);
  view->Show();
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 7.0f);
}

TEST(ForceAwakeView, WakesInactiveViewsWithoutLeavingThemOn) {
  engine::ManualEngine engine;
  auto* root = engine::GameObject::Create("root");
  auto* child = engine::GameObject::Create("child", root->transform());
  child->SetActive(false);
  auto* loader = child->AddComponent<Loader>();
  (void)loader;
  child->AddComponent<Woken>();
  // Switched off before ForceAwakeView is added, so that its work starts with the activation
  // below, when the inactive child is already in place.
  root->SetActive(false);
  root->AddComponent<ForceAwakeView>();
  root->SetActive(true);
  // The child's component has been woken exactly once although the child was inactive, and the
  // child is left switched off afterwards.
  EXPECT_EQ(Woken::count, 1);
  EXPECT_FALSE(child->activeSelf());
}

TEST(SetupPrefab, ACopyReplacesTheParentsChildOfItsName) {
  engine::ManualEngine engine;
  auto* parent = engine::GameObject::Create("parent");
  auto* prefab = engine::GameObject::Create("Cell");
  prefab->transform()->SetLocalScale({3, 3, 3});
  SetupPrefab::Info info{parent->transform(), prefab};
  // An empty name falls back to the prefab's own, "Cell". The copy takes the given position, but
  // its scale is set to 1 and not kept at the prefab's 3.
  engine::GameObject* first = info.Setup({10, 20}, "");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Cell");
  EXPECT_EQ(first->transform()->parent(), parent->transform());
  EXPECT_EQ(first->transform()->localPosition(), engine::Vector3(10, 20, 0));
  EXPECT_EQ(first->transform()->localScale(), engine::Vector3(1, 1, 1));
  // The same name under the same parent, so the earlier copy is destroyed and the new one takes
  // its place.
  engine::GameObject* second = info.Setup({0, 0}, "Cell");
  EXPECT_FALSE(first->IsAlive());
  EXPECT_TRUE(second->IsAlive());
}

TEST(SceneView, CanvasesWithAGroupFadeTheOthersSwitchOff) {
  engine::ManualEngine engine;
  auto* root = engine::GameObject::Create("Scene");
  auto* view = root->AddComponent<SceneView>();
  // Nothing has been collected yet, so there is no first canvas.
  EXPECT_EQ(view->FirstCanvas(), nullptr);
  auto* plain = engine::GameObject::Create("Plain", root->transform())->AddComponent<engine::Canvas>();
  auto* fadedObject = engine::GameObject::Create("Faded", root->transform());
  auto* faded = fadedObject->AddComponent<engine::Canvas>();
  auto* group = fadedObject->AddComponent<engine::CanvasGroup>();
  auto* off = engine::GameObject::Create("Off", root->transform());
  off->AddComponent<engine::Canvas>();
  off->SetActive(false);
  view->CollectCanvases();
  ASSERT_EQ(view->Canvases().size(), 2u);  // the inactive one is left out
  EXPECT_EQ(view->FirstCanvas(), plain);
  // A canvas with a group stays enabled and is hidden through alpha 0 with raycasts blocked no
  // longer, so it neither shows nor takes input. One without a group is disabled instead, and
  // ShowCanvases reverses both.
  view->HideCanvases();
  EXPECT_FALSE(plain->enabled());
  EXPECT_TRUE(faded->enabled());
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(group->blocksRaycasts());
  view->ShowCanvases();
  EXPECT_TRUE(plain->enabled());
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_TRUE(group->blocksRaycasts());
}

}  // namespace
}  // namespace gn
