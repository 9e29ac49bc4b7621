/*
 * Tests the object tree through a ManualEngine created in each test: cloning, lookup, messages,
 * transforms, UI rectangles, references and component casts. Small component classes declared
 * between the tests serve as probes, and Linker is shared by the cloning and lookup tests. The
 * tests build a tree by passing a parent transform to GameObject::Create, change it, then compare
 * results with values worked out by hand. Positions that pass through rotations or matrices are
 * compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/rect_transform.h"
#include "engine/core/test_support.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

// Holds references into and out of its tree.
class Linker : public ComponentOf<Linker> {
 public:
  // Hands the Ref fields to the visitor so that a clone can redirect them. The plain value needs
  // no visit, as it is copied with the component.
  void VisitRefs(RefVisitor& v) override { v(child, sibling, outside, list); }
  Ref<GameObject> child;
  Ref<Linker> sibling;
  Ref<GameObject> outside;
  std::vector<Ref<Transform>> list;
  int value = 0;
};

// Panel holds Button, which holds Label. The links run down, up and out of this tree, so both the
// remapped and the kept cases are covered.
TEST(Instantiate, CopiesTheTreeAndRemapsReferencesInsideIt) {
  ManualEngine run;
  GameObject* outside = GameObject::Create("Outside");
  // A template is not active in the hierarchy, whereas the copy made from it is; both are checked
  // below.
  GameObject* prefab = GameObject::CreateTemplate("Panel");
  prefab->SetTag("UI");
  prefab->SetLayer(5);
  GameObject* button = GameObject::Create("Button", prefab->transform());
  button->transform()->SetLocalPosition({1, 2, 3});
  GameObject* label = GameObject::Create("Label", button->transform());
  // The inactive flag is set on a grandchild, to show that a clone carries it over at depth.
  label->SetActive(false);
  Linker* top = prefab->AddComponent<Linker>();
  Linker* inner = button->AddComponent<Linker>();
  top->child = button;
  top->sibling = inner;
  top->outside = outside;
  top->list = {button->transform(), label->transform(), outside->transform()};
  top->value = 7;
  // Together with top->sibling this forms a cycle between two components, so a copy must cope with
  // a link to an object it has already met or has yet to reach.
  inner->sibling = top;

  GameObject* copy = Object::Instantiate(prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, prefab);
  EXPECT_EQ(copy->name(), "Panel");
  EXPECT_EQ(copy->tag(), "UI");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(prefab->activeInHierarchy());
  // The path is looked up from the copy's own transform, so the name cannot resolve to the
  // template's Button.
  Transform* copiedButton = copy->transform()->Find("Button");
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_EQ(copiedButton->localPosition(), Vector3(1, 2, 3));
  Transform* copiedLabel = copy->transform()->Find("Button/Label");
  ASSERT_NE(copiedLabel, nullptr);
  EXPECT_FALSE(copiedLabel->gameObject()->activeSelf());

  Linker* copiedTop = copy->GetComponent<Linker>();
  Linker* copiedInner = copiedButton->GetComponent<Linker>();
  EXPECT_EQ(copiedTop->value, 7);
  // These compare addresses: a clone that still pointed at the template's button would have the
  // right name but fail here.
  EXPECT_EQ(copiedTop->child.get(), copiedButton->gameObject());
  EXPECT_EQ(copiedTop->sibling.get(), copiedInner);
  EXPECT_EQ(copiedInner->sibling.get(), copiedTop);
  EXPECT_EQ(copiedTop->outside.get(), outside);  // outside the tree: kept
  // The list mixes two inside links and one outside link, so remapping must decide element by
  // element and keep the order.
  ASSERT_EQ(copiedTop->list.size(), 3u);
  EXPECT_EQ(copiedTop->list[0].get(), copiedButton);
  EXPECT_EQ(copiedTop->list[1].get(), copiedLabel);
  EXPECT_EQ(copiedTop->list[2].get(), outside->transform());
  // The template is untouched.
  EXPECT_EQ(top->child.get(), button);
}

// Cloning through a component copies its whole object and gives back the matching component of the
// copy.
TEST(Instantiate, ComponentOverloadReturnsTheCopysComponentUnderAParent) {
  ManualEngine run;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* prefab = GameObject::CreateTemplate("Item");
  prefab->transform()->SetLocalPosition({1, 0, 0});
  Linker* original = prefab->AddComponent<Linker>();
  Linker* copy = Object::Instantiate(original, parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  // The template's local position is kept under the new parent, so the world x is 10 + 1 = 11.
  // Keeping the world position instead would give 1.
  EXPECT_EQ(copy->transform()->position(), Vector3(11, 0, 0));
  EXPECT_EQ(copy->gameObject()->scene(), parent->scene());
}

// Three Linkers carry different values: 1 on an inactive object, 2 on an active one and 3 on a
// template. The value or the count then tells which of them a lookup reached.
TEST(Find, LooksUpByNamePathAndType) {
  ManualEngine run;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", a->transform());
  GameObject* hidden = GameObject::Create("Hidden", root->transform());
  hidden->AddComponent<Linker>()->value = 1;
  hidden->SetActive(false);
  b->AddComponent<Linker>()->value = 2;
  GameObject* prefab = GameObject::CreateTemplate("Prefab");
  prefab->AddComponent<Linker>()->value = 3;

  EXPECT_EQ(GameObject::Find("B"), b);
  EXPECT_EQ(GameObject::Find("Root/A/B"), b);
  // A leading slash is accepted, and the path still starts at a root object.
  EXPECT_EQ(GameObject::Find("/Root/A"), a);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // inactive
  EXPECT_EQ(GameObject::Find("Prefab"), nullptr);  // template
  EXPECT_EQ(GameObject::Find("Missing"), nullptr);
  EXPECT_EQ(root->transform()->Find("Hidden"), hidden->transform());  // relative path finds inactive
  EXPECT_EQ(root->transform()->Find("A/Missing"), nullptr);
  // An empty path names the starting node itself.
  EXPECT_EQ(root->transform()->Find(""), root->transform());

  // Without the flag the inactive Hidden is skipped, which leaves the Linker on B.
  EXPECT_EQ(root->GetComponentInChildren<Linker>()->value, 2);
  EXPECT_EQ(root->GetComponentInChildren<Linker>(true)->value, 2);  // depth first: A/B before Hidden
  EXPECT_EQ(root->GetComponentsInChildren<Linker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Linker>(true).size(), 2u);
  // The search upwards includes the object it starts from, as B holds the Linker itself.
  EXPECT_EQ(b->transform()->GetComponentInParent<Linker>()->value, 2);
  // Neither A nor Root has a Linker. The one on B lies below and is not considered.
  EXPECT_EQ(a->GetComponentInParent<Linker>(), nullptr);
  EXPECT_EQ(a->GetComponent<Transform>(), a->transform());

  // The counts grow with the scope: 1 for active objects, 2 with inactive ones, 3 when templates
  // count as well.
  EXPECT_EQ(Object::FindObjectOfType<Linker>()->value, 2);
  EXPECT_EQ(Object::FindObjectsOfType<Linker>().size(), 1u);
  EXPECT_EQ(Object::FindObjectsOfType<Linker>(true).size(), 2u);
  EXPECT_EQ(Object::FindObjectsOfTypeAll<Linker>().size(), 3u);
}

class Listener : public ComponentOf<Listener> {
 public:
  // Returning false tells the sender that the method was not handled. The text is copied into a
  // string because a string_view does not own its characters.
  bool OnMessage(std::string_view method, std::string_view value) override {
    if (method != "OnMessage") return false;
    received = value;
    return true;
  }
  std::string received;
};

TEST(SendMessage, ReachesComponentsThatHandleTheMethod) {
  ManualEngine run;
  GameObject* object = GameObject::Create("Receiver");
  // Linker does not override OnMessage and comes first, so the message has to get past it to reach
  // the Listener.
  object->AddComponent<Linker>();
  Listener* listener = object->AddComponent<Listener>();
  EXPECT_TRUE(object->SendMessage("OnMessage", "app://x?onPause=true"));
  EXPECT_EQ(listener->received, "app://x?onPause=true");
  EXPECT_FALSE(object->SendMessage("Other", "v"));
}

// Compares with a tolerance, since rotations by quaternion and inverse matrices leave small
// rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesFollowTheParents) {
  ManualEngine run;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("Child", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  // The child's local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about z to (0, 2, 0),
  // then moved by the parent to (10, 2, 0).
  ExpectNear(child->transform()->position(), {10, 2, 0});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
  ExpectNear(child->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 0});

  // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), turned back it is (4, 0, 0),
  // and divided by the scale of 2 it is (2, 0, 0).
  child->transform()->SetPosition({10, 4, 0});
  ExpectNear(child->transform()->localPosition(), {2, 0, 0});

  // Keeping the world position when moved out, and the local one when not.
  child->transform()->SetParent(nullptr);
  ExpectNear(child->transform()->position(), {10, 4, 0});
  // The parent's scale of 2 moves into the child's own scale, so that its size in the world stays
  // the same.
  ExpectNear(child->transform()->localScale(), {2, 2, 2});
  // With false the local numbers stay as they are, so the object jumps in the world to (2, 20, 0).
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->localPosition(), {10, 4, 0});
  // A node cannot go under its own descendant.
  test::LogCollector log;
  // The refused call logs an error and changes nothing. The collector above keeps that expected
  // error off the console.
  parent->transform()->SetParent(child->transform());
  EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST(Transform, SiblingOrder) {
  ManualEngine run;
  GameObject* parent = GameObject::Create("P");
  Transform* a = GameObject::Create("a", parent->transform())->transform();
  Transform* b = GameObject::Create("b", parent->transform())->transform();
  Transform* c = GameObject::Create("c", parent->transform())->transform();
  // Joins the children's names in sibling order, so one string shows the whole order.
  auto order = [&] {
    std::string s;
    for (int i = 0; i < parent->transform()->childCount(); ++i) s += parent->transform()->GetChild(i)->name();
    return s;
  };
  EXPECT_EQ(order(), "abc");
  a->SetAsLastSibling();
  EXPECT_EQ(order(), "bca");
  // The index counts after the item is taken out: "bca" without a is "bc", and a goes in at 1 to
  // give "bac".
  a->SetSiblingIndex(1);
  EXPECT_EQ(order(), "bac");
  c->SetAsFirstSibling();
  EXPECT_EQ(order(), "cba");
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, here 2.
  b->SetSiblingIndex(99);
  EXPECT_EQ(order(), "cab");
  // Moving under another parent appends; the old parent closes the gap.
  GameObject* other = GameObject::Create("Other");
  GameObject::Create("x", other->transform());
  a->SetParent(other->transform());
  EXPECT_EQ(order(), "cb");
  // The new parent already holds x at 0, so a lands at 1.
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  // Roots have an order in their scene too.
  auto roots = parent->scene().GetRootGameObjects();
  // P and Other are the roots; the lettered objects all sit under one of them.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], parent);
  other->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->scene().GetRootGameObjects()[0], other);
}

TEST(Transform, ReparentingUnderAnInactiveParentDisables) {
  // Declared before the engine so that it is destroyed after it: the Recorder keeps a plain
  // pointer to this vector.
  std::vector<std::string> journal;
  ManualEngine run;
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  GameObject* object = GameObject::Create("Obj");
  object->AddComponent<test::Recorder>(&journal, "");
  // Drops the hooks recorded while the object was set up, so the next Take shows what the move
  // alone caused.
  test::Take(journal);
  object->transform()->SetParent(off->transform());
  // The empty label makes the Recorder write bare hook names. One entry means the object was
  // disabled once, without being destroyed or enabled again.
  EXPECT_EQ(test::Take(journal), std::vector<std::string>{"OnDisable"});
  EXPECT_FALSE(object->activeInHierarchy());
}

// One row of the table below. The text in what names the created object and also labels a failed
// check.
struct RectCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expectedRect;
  Vector3 expectedLocalPosition;
};

// Size is the parent's size times the anchor span plus the size delta: the stretched row gives 200
// * 1 - 20 = 180 wide, starting at -0.5 * 180 = -90. Position is the anchors' reference point plus
// the anchored position: the right pivot row gives 100 - 10 = 90.
TEST(RectTransform, RectAndPositionFromTheParentsRect) {
  // Parent: 200 x 100 around its centre.
  const RectCase cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {-20, -10, 40, 20}, {0, 0, 0}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0, 0}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 5}, {0, 0, 30, 30}, {-95, -45, 0}},
      {"top edge strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 10}, {0, 0}, {-100, -10, 200, 10}, {0, 50, 0}},
      {"right pivot", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 10}, {-10, 0}, {-50, -5, 50, 10}, {90, 0, 0}},
  };
  ManualEngine run;
  GameObject* parentObject = GameObject::Create("Canvas");
  auto* parent = parentObject->AddComponent<RectTransform>();
  // This parent has no RectTransform above it, so its anchors span nothing and the size delta is
  // its whole size.
  parent->SetSizeDelta({200, 100});
  for (const auto& c : cases) {
    GameObject* object = GameObject::Create(c.what, parent);
    auto* rt = object->AddComponent<RectTransform>();
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rt->rect(), c.expectedRect) << c.what;
    ExpectNear(rt->localPosition(), c.expectedLocalPosition);
    // Adding a RectTransform replaces the plain Transform, so the object's transform must now be
    // this one.
    EXPECT_EQ(object->transform(), rt) << c.what;
  }
}

TEST(RectTransform, OffsetsCornersAndParentResize) {
  ManualEngine run;
  GameObject* root = GameObject::Create("Root");
  auto* parent = root->AddComponent<RectTransform>();
  parent->SetSizeDelta({100, 100});
  // Puts the parent away from the origin, so that world corners differ from local ones.
  root->transform()->SetPosition({1000, 0, 0});
  auto* child = GameObject::Create("Child", parent)->AddComponent<RectTransform>();
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  // The two offsets are set one after the other, and each must leave the other edge alone. They
  // end as a size delta of (-40, -60) and an anchored position of (-10, -10).
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
  // The parent is 100 wide and high, so the margins leave 100 - 10 - 30 = 60 by 100 - 20 - 40 =
  // 40.
  EXPECT_EQ(child->rect().size(), Vector2(60, 40));

  Vector3 corners[4];
  child->GetWorldCorners(corners);
  ExpectNear(corners[0], {1000 - 50 + 10, -50 + 20, 0});
  ExpectNear(corners[2], {1000 + 50 - 30, 50 - 40, 0});

  // Growing the parent stretches the child and keeps its margins.
  parent->SetSizeDelta({200, 100});
  child->GetWorldCorners(corners);
  // The parent's left edge moves from 1000 - 50 to 1000 - 100, and the margin of 10 is still added
  // to it. Corner 3 is the lower right one, with its margin of 30.
  ExpectNear(corners[0], {1000 - 100 + 10, -30, 0});
  ExpectNear(corners[3], {1000 + 100 - 30, -30, 0});

  // Moving the local position moves the anchored position with it.
  Vector3 p = child->localPosition();
  child->SetLocalPosition({p.x, p.y + 1100000, 0});
  // Near 1100000 neighbouring floats are 0.125 apart, hence the wide tolerance.
  EXPECT_NEAR(child->anchoredPosition().y, -10 + 1100000, 0.5f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A base and a derived component with no members of their own, for the reference and cast tests.
class Base : public ComponentOf<Base> {};
class Derived : public ComponentOf<Derived, Base> {};

TEST(Ref, ConvertsComparesAndCastsLikeAPointer) {
  ManualEngine run;
  GameObject* object = GameObject::Create("Obj");
  Derived* derived = object->AddComponent<Derived>();
  Ref<Derived> d = derived;
  Ref<Base> b = d;  // to a base
  Ref<Base> empty;
  EXPECT_TRUE(b == d);
  EXPECT_TRUE(b == derived);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_FALSE(d == nullptr);
  EXPECT_EQ(b.As<Derived>().get(), derived);
  // A cast to a type the object does not have gives a null reference.
  EXPECT_EQ(Ref<Component>(object->transform()).As<Derived>(), nullptr);
  Base* raw = b;  // reads as a plain pointer
  EXPECT_EQ(raw, derived);
  // A clone of a derived component keeps its type.
  Base* copy = Object::Instantiate(static_cast<Base*>(derived));
  // The clone was asked for through a Base pointer, so its static type says nothing. The
  // dynamic_cast proves that a Derived was made.
  EXPECT_NE(dynamic_cast<Derived*>(copy), nullptr);
  Object::Destroy(object);
  // References read as null straight after Destroy, with no frame run in between, and then equal a
  // reference that was never set.
  EXPECT_TRUE(b == nullptr);
  EXPECT_TRUE(b == empty);
}

// Type checks walk the classes' own type links: a class, its bases made with
// ComponentOf or ComponentKindOf, and Component; interfaces and classes made
// without either still answer through the language's cast.
class Shape : public ComponentKindOf<Shape> {
 public:
  // Left pure, so Shape can't be created itself and is found through a class derived from it.
  virtual int Corners() const = 0;
};
// Not a component at all, so it has no type link and a cast to it has to use the language's own.
class Named {
 public:
  virtual ~Named() = default;
  virtual const char* Label() const = 0;
};
class Square : public ComponentOf<Square, Shape>, public Named {
 public:
  int Corners() const override { return 4; }
  const char* Label() const override { return "square"; }
};
// Derives from Component directly, so it has no type link of its own and must write its own Clone.
class Plain : public Component {
 protected:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Plain>(*this); }
};
// Has a type link, but its base Plain does not, which mixes both ways of answering in one class.
class PlainChild : public ComponentOf<PlainChild, Plain> {};

TEST(ComponentCast, ClassesTheirBasesAndInterfaces) {
  ManualEngine run;
  GameObject* object = GameObject::Create("Obj");
  Square* square = object->AddComponent<Square>();
  Derived* derived = object->AddComponent<Derived>();
  PlainChild* plain = object->AddComponent<PlainChild>();
  Component* transform = object->transform();
  EXPECT_EQ(ComponentCast<Square>(square), square);
  EXPECT_EQ(ComponentCast<Shape>(square), square);
  // Named is a second base of Square and lies at another address within it, so the expected
  // pointer needs the same conversion.
  EXPECT_EQ(ComponentCast<Named>(square), static_cast<Named*>(square));
  EXPECT_EQ(ComponentCast<Component>(square), square);
  EXPECT_EQ(ComponentCast<Base>(square), nullptr);
  EXPECT_EQ(ComponentCast<Base>(derived), derived);
  // A cast down the tree, from a pointer whose static type is the base.
  EXPECT_EQ(ComponentCast<Derived>(static_cast<Base*>(derived)), derived);
  EXPECT_EQ(ComponentCast<Shape>(derived), nullptr);
  EXPECT_EQ(ComponentCast<Plain>(plain), plain);
  EXPECT_EQ(ComponentCast<PlainChild>(plain), plain);
  EXPECT_EQ(ComponentCast<Shape>(plain), nullptr);
  EXPECT_EQ(ComponentCast<Transform>(transform), transform);
  EXPECT_EQ(ComponentCast<RectTransform>(transform), nullptr);
  // A null pointer is allowed and gives null.
  EXPECT_EQ(ComponentCast<Square>(static_cast<Component*>(nullptr)), nullptr);

  EXPECT_EQ(object->GetComponent<Shape>(), square);
  EXPECT_EQ(object->GetComponent<Named>()->Label(), std::string("square"));
  EXPECT_EQ(object->GetComponent<Base>(), derived);
  EXPECT_EQ(object->GetComponent<Plain>(), plain);
  // When several components match, the first is returned, and the transform comes before the added
  // ones.
  EXPECT_EQ(object->GetComponent<Component>(), transform);
  // The transform, Square, Derived and PlainChild.
  EXPECT_EQ(object->GetComponents<Component>().size(), 4u);
  // A clone keeps its class for the checks.
  GameObject* copy = Object::Instantiate(object);
  EXPECT_EQ(copy->GetComponent<Shape>()->Corners(), 4);
  EXPECT_NE(copy->GetComponent<Base>(), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Can be created but not copied: the copy constructor throws, which makes a clone fail partway.
class FailingCopy : public ComponentOf<FailingCopy> {
 public:
  FailingCopy() = default;
  FailingCopy(const FailingCopy&) : ComponentOf<FailingCopy>() { throw std::runtime_error("cannot copy"); }
};

TEST(Instantiate, FailedCopyLeavesNothingBehind) {
  ManualEngine run;
  GameObject* prefab = GameObject::CreateTemplate("Prefab");
  // The failing component sits on the child, so the failure comes from below the root of the tree
  // being cloned.
  GameObject::Create("Child", prefab->transform())->AddComponent<FailingCopy>();
  EXPECT_THROW(Object::Instantiate(prefab), std::runtime_error);
  Engine::RunFrame();
  // A half-built copy left in memory would raise this count above 2.
  EXPECT_EQ(Object::FindObjectsOfTypeAll<Transform>().size(), 2u);  // the template's two
  // Templates are not among the scene's roots, so a root here could only come from the failed
  // copy.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

}  // namespace
}  // namespace engine
