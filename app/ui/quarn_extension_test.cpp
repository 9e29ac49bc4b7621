/*
 * Checks the UI helpers against a manually driven engine, mostly through small tables of inputs
 * and expected results. The fixture gives each test its own engine, in which Node builds the named
 * hierarchies that the search and component tests walk. The time of the last release is static in
 * the code under test and the screen size is global, so both outlive a single test.
 */
#include "app/ui/quarn_extension.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/time/clock.h"

namespace gn {
namespace {

// Carries no data: the finder tests compare addresses to tell which object's component came back.
struct Mark : engine::ComponentOf<Mark> {};

engine::Transform* Node(const char* name, engine::Transform* parent = nullptr) {
  return engine::GameObject::Create(name, parent)->transform();
}

class QuarnExtensionTest : public ::testing::Test {
 protected:
  // Constructed before the test body and destroyed after it, so the objects a test creates have a
  // running engine throughout.
  engine::ManualEngine engine;
};

TEST_F(QuarnExtensionTest, OffsetHideMovesOnceAndRestoresWithinFloatPrecision) {
  struct Row {
    float y;
    float shownAgain;
  };
  // Near 1,100,000 neighbouring floats lie 0.125 apart. 123.456 therefore becomes 1,100,123.5 when
  // hidden and returns as 123.5, while 2.125 and -40 are multiples of 0.125 and come back exactly.
  const Row rows[] = {{123.456f, 123.5f}, {2.125f, 2.125f}, {-40.0f, -40.0f}};
  for (const Row& row : rows) {
    engine::Transform* t = Node("n");
    t->SetLocalPosition({7, row.y, 3});
    QuarnExtension::HideTransform(t);
    // The repeated call must find y past the threshold and leave it; a second offset would put the
    // node near 2,200,000 and fail the check on y below.
    QuarnExtension::HideTransform(t);
    EXPECT_TRUE(QuarnExtension::IsHideTransform(t));
    EXPECT_FLOAT_EQ(t->localPosition().y, row.y + 1'100'000.0f);
    QuarnExtension::ShowTransform(t);
    // Likewise, a second show must not subtract the offset again from a node that is already back.
    QuarnExtension::ShowTransform(t);
    EXPECT_FALSE(QuarnExtension::IsHideTransform(t));
    EXPECT_FLOAT_EQ(t->localPosition().y, row.shownAgain) << row.y;
    EXPECT_EQ(t->localPosition().x, 7);
    EXPECT_EQ(t->localPosition().z, 3);
  }
  // The threshold itself counts as hidden, even for a node placed there directly. Showing it
  // subtracts the full offset, 1,000,000 - 1,100,000 = -100,000, because no earlier position is
  // remembered.
  engine::Transform* placed = Node("placed");
  placed->SetLocalPosition({0, 1'000'000.0f, 0});
  EXPECT_TRUE(QuarnExtension::IsHideTransform(placed));
  QuarnExtension::ShowTransform(placed);
  EXPECT_FLOAT_EQ(placed->localPosition().y, -100'000.0f);
  EXPECT_TRUE(QuarnExtension::IsHideTransform(nullptr));

  // The two ways of hiding have separate checks: a node hidden by the second does not count as
  // hidden for the first, so calls must be paired.
  engine::Transform* sideways = Node("sideways");
  QuarnExtension::HideTransformVer2(sideways);
  EXPECT_TRUE(QuarnExtension::IsHideTransformVer2(sideways));
  EXPECT_FALSE(QuarnExtension::IsHideTransform(sideways));
}

// The deeper match sits under the first child, so a plain depth-first walk would meet it before
// the direct child that is expected here.
TEST_F(QuarnExtensionTest, SearchPrefersADirectChildOverADeeperMatch) {
  engine::Transform* root = Node("root");
  engine::Transform* first = Node("first", root);
  engine::Transform* deep = Node("target", first);
  engine::Transform* direct = Node("target", root);
  Node("target_b", direct);
  EXPECT_EQ(QuarnExtension::Search(root, "target"), direct);
  EXPECT_EQ(QuarnExtension::Search(first, "target"), deep);
  // The starting node is not a candidate for its own search.
  EXPECT_EQ(QuarnExtension::Search(root, "root"), nullptr);
  EXPECT_EQ(QuarnExtension::SearchPartial(root, "_b")->gameObject()->name(), "target_b");
  // FindAll stops at direct children and finds one, whereas SearchAll also goes deeper and lists
  // the direct child first. The partial search adds target_b, which makes three.
  EXPECT_EQ(QuarnExtension::FindAll(root, "target").size(), 1u);
  EXPECT_EQ(QuarnExtension::SearchAll(root, "target"), (std::vector<engine::Transform*>{direct, deep}));
  EXPECT_EQ(QuarnExtension::SearchPartialAll(root, "target").size(), 3u);
}

TEST_F(QuarnExtensionTest, ComponentFinders) {
  engine::Transform* root = Node("Root");
  engine::Transform* a = Node("A", root);
  engine::Transform* c = Node("C", a);
  Mark* rootMark = root->gameObject()->AddComponent<Mark>();
  Mark* aMark = a->gameObject()->AddComponent<Mark>();
  Mark* cMark = c->gameObject()->AddComponent<Mark>();
  engine::Transform* off = Node("off", root);
  // This mark is on an active object under an inactive parent, so it shows whether a finder takes
  // inactive branches into account.
  Node("inner", off)->gameObject()->AddComponent<Mark>();
  off->gameObject()->SetActive(false);

  EXPECT_EQ(QuarnExtension::FindComponent<Mark>(root->gameObject()), rootMark);
  EXPECT_EQ(QuarnExtension::FindComponent<Mark>(root->gameObject(), "A/C"), cMark);
  EXPECT_EQ(QuarnExtension::FindComponent<Mark>(root->gameObject(), "A/B"), nullptr);
  // The topmost mark wins, although C and A carry nearer ones.
  EXPECT_EQ(QuarnExtension::GetComponentInParentRoot<Mark>(c), rootMark);
  // With the second argument true the root's own mark is left out, and the walk ends at the first
  // mark of a branch, so C's mark below A's is not listed. A true third argument adds the mark
  // under the inactive node. With the second argument false the root's mark ends the walk at once.
  EXPECT_EQ(QuarnExtension::GetComponentsInFirstChildren<Mark>(root, true, false), std::vector<Mark*>{aMark});
  EXPECT_EQ(QuarnExtension::GetComponentsInFirstChildren<Mark>(root, true, true).size(), 2u);
  EXPECT_EQ(QuarnExtension::GetComponentsInFirstChildren<Mark>(root, false, true), std::vector<Mark*>{rootMark});

  struct Row {
    int skip;
    const char* path;
  };
  // The skip count drops names from the root end, but the last name stays: skipping 5 of 3 still
  // gives C.
  for (const Row& row : {Row{0, "Root/A/C"}, Row{1, "A/C"}, Row{2, "C"}, Row{5, "C"}})
    EXPECT_EQ(QuarnExtension::GetHirarchyPath(c, row.skip), row.path) << row.skip;
  EXPECT_EQ(QuarnExtension::GetHirarchyPath(root, 0), "Root");
}

TEST_F(QuarnExtensionTest, ValueHelpers) {
  struct FloorRow {
    float f;
    int digits;
    float expected;
  };
  // Rounding goes towards negative infinity, not towards zero, so -1.231 gives -1.24. Negative
  // digits round left of the decimal point: -2 takes 1234.5 down to 1200.
  for (const FloorRow& row : {FloorRow{1.239f, 2, 1.23f}, FloorRow{-1.231f, 2, -1.24f}, FloorRow{1234.5f, -2, 1200}})
    EXPECT_FLOAT_EQ(QuarnExtension::Floor(row.f, row.digits), row.expected) << row.f;

  struct ColorRow {
    const char* text;
    engine::Color32 expected;
  };
  // Eight digits read as red, green, blue, alpha. Six digits fill the value from its low end, as
  // 00FFFFFF would, so red is 0 and alpha 255.
  for (const ColorRow& row : {ColorRow{"FF000080", {255, 0, 0, 128}}, ColorRow{"FFFFFF", {0, 255, 255, 255}}})
    EXPECT_EQ(QuarnExtension::ToColor32(std::string_view(row.text)), row.expected) << row.text;
  EXPECT_EQ(QuarnExtension::ToColor32(std::nullopt), engine::Color32(0, 0, 0, 0));
  // These are text that is not hexadecimal, nine digits, which exceed 32 bits, and an empty
  // string; a missing value is no error and gives all zeros.
  for (const char* bad : {"XYZ", "1FF000080", ""})
    EXPECT_THROW(QuarnExtension::ToColor32(std::string_view(bad)), std::invalid_argument) << bad;
}

TEST_F(QuarnExtensionTest, BuiltInPathsReplaceTheDataOrCacheFolder) {
  const std::string& builtIn = engine::Folders::BuiltInPath();
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(engine::Folders::DataPath() + "/a/b.bytes"), builtIn + "/a/b.bytes");
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(engine::Folders::TemporaryPath() + "/c.png"), builtIn + "/c.png");
  // A path already in the built-in folder passes through unchanged; one outside the known folders
  // yields no path, and its URL is the bare scheme.
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(builtIn + "/x"), builtIn + "/x");
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(std::string_view("/elsewhere/x")), std::nullopt);
  EXPECT_EQ(QuarnExtension::ToBuiltInUrl(std::string_view("/elsewhere/x")), "file:///");
}

TEST_F(QuarnExtensionTest, ReleaseRunsAtMostOnceASecondOnTheMonotonicClock) {
  engine::Clock::AdvanceSeconds(2);
  DateTime t0 = DateTime::MinValue;
  QuarnExtension::UnloadUnusedAndGC(t0);  // whatever ran before, more than a second has passed
  DateTime first = QuarnExtension::LastUnloadUnusedTime();
  EXPECT_EQ(first, t0);
  struct Row {
    double advance;
    bool released;
  };
  int64_t tick = 1;
  for (const Row& row : {Row{0.5, false}, Row{0.6, true}, Row{1.5, true}}) {
    engine::Clock::AdvanceSeconds(row.advance);
    // A wall time that moved back must not hold the release.
    DateTime wall(DateTime::MinValue.Ticks() + tick++);
    QuarnExtension::UnloadUnusedAndGC(wall);
    EXPECT_EQ(QuarnExtension::LastUnloadUnusedTime() == wall, row.released) << row.advance;
  }
}

TEST_F(QuarnExtensionTest, TransformSetters) {
  engine::GameObject* go = engine::GameObject::Create("rect");
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({1, 2});
  QuarnExtension::SetLocalPositionX(rect, 9);
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(9, 2));

  engine::Transform* t = Node("t");
  t->SetLocalScale({2, 3, 4});
  QuarnExtension::SetWidth(t, 5);
  // On a plain transform, width and height are written to the scale's x and y, and z becomes 0
  // while the other axis is kept.
  EXPECT_EQ(t->localScale(), engine::Vector3(5, 3, 0));
  QuarnExtension::SetHeight(t, 6);
  EXPECT_EQ(t->localScale(), engine::Vector3(5, 6, 0));

  engine::GameObject* asleep = engine::GameObject::Create("on");
  QuarnExtension::ForceAwake(asleep);
  EXPECT_TRUE(asleep->activeSelf());
}

TEST_F(QuarnExtensionTest, ExpandScaleGrowsOneAxisToTheScreensAspect) {
  // The size is put back at the end because it outlasts this test; EXPECT failures do not leave
  // the body, so that line is still reached.
  const int32_t w = engine::Screen::Width(), h = engine::Screen::Height();
  engine::Screen::SetSize(200, 100);
  struct Row {
    engine::Vector2 size, scale;
  };
  // The screen's aspect is 2. A 100x100 box is too narrow and doubles in width, 400x100 is too
  // flat and doubles in height, and 50x25 already matches.
  for (const Row& row : {Row{{100, 100}, {2, 1}}, Row{{400, 100}, {1, 2}}, Row{{50, 25}, {1, 1}}}) {
    EXPECT_EQ(QuarnExtension::CalcExpandAspectScale(row.size), row.scale) << row.size.x << "x" << row.size.y;
    EXPECT_EQ(QuarnExtension::CalcExpandAspectSize(row.size),
              engine::Vector2(row.size.x * row.scale.x, row.size.y * row.scale.y));
  }
  engine::Screen::SetSize(w, h);
}

}  // namespace
}  // namespace gn
