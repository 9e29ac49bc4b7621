/*
 * Exercises the UI kit's static helpers with hand-built trees, textures and materials, and checks
 * exact results, tie-breaks and edge cases. The fixture keeps an engine alive around each test
 * body, and the node-based tests build their trees through one small factory. Many cases are rows
 * of input and expected output run by one loop, and the failing row's input is streamed into the
 * message. The clock, the screen size and the Java bridge are reached through static calls, so
 * their state is not held by a fixture member. The release test therefore first moves time on,
 * while the screen and bridge tests put their settings back at the end.
 */
#include "app/ui/kit/quarn_extension.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/device/android_bridge.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/time/clock.h"

namespace gn::Ext::Quarn3D {
namespace {

// Carries no data: the finder tests tell components apart by address, so which node a mark sits on
// is all that matters.
struct Mark : engine::ComponentOf<Mark> {};

// Builds a node under `parent` and returns its transform, which the tests use without ever
// destroying it. Siblings are created in the order the test wants them searched.
engine::Transform* Node(const char* name, engine::Transform* parent = nullptr) {
  return engine::GameObject::Create(name, parent)->transform();
}

class QuarnExtensionTest : public ::testing::Test {
 protected:
  // GoogleTest constructs a new fixture for each test, so this member is made before the test body
  // runs and destroyed after it.
  engine::ManualEngine engine;
};

TEST_F(QuarnExtensionTest, OffsetHideMovesOnceAndRestoresWithinFloatPrecision) {
  struct Row {
    float y;
    float shownAgain;
  };
  // At about 1,100,000 a float can only step by 0.125. So 123.456 is stored hidden as 1,100,123.5
  // and comes back as 123.5, while 2.125 and -40 lie on that grid and return unchanged.
  const Row rows[] = {{123.456f, 123.5f}, {2.125f, 2.125f}, {-40.0f, -40.0f}};
  for (const Row& row : rows) {
    engine::Transform* t = Node("n");
    t->SetLocalPosition({7, row.y, 3});
    QuarnExtension::HideTransform(t);
    // A second hide must change nothing; adding the offset again would leave the node out of view
    // after one show.
    QuarnExtension::HideTransform(t);
    EXPECT_TRUE(QuarnExtension::IsHideTransform(t));
    EXPECT_FLOAT_EQ(t->localPosition().y, row.y + 1'100'000.0f);
    QuarnExtension::ShowTransform(t);
    // Showing a visible node must also do nothing, or y would drop to about -1,100,000.
    QuarnExtension::ShowTransform(t);
    EXPECT_FALSE(QuarnExtension::IsHideTransform(t));
    EXPECT_FLOAT_EQ(t->localPosition().y, row.shownAgain) << row.y;
    EXPECT_EQ(t->localPosition().x, 7);
    EXPECT_EQ(t->localPosition().z, 3);
  }
  engine::Transform* placed = Node("placed");
  // Hidden is judged from y alone, and the threshold itself counts. A node merely placed at
  // 1,000,000 is thus taken as hidden, and showing it subtracts the full offset: 1,000,000 -
  // 1,100,000 = -100,000.
  placed->SetLocalPosition({0, 1'000'000.0f, 0});
  EXPECT_TRUE(QuarnExtension::IsHideTransform(placed));
  QuarnExtension::ShowTransform(placed);
  EXPECT_FLOAT_EQ(placed->localPosition().y, -100'000.0f);
  EXPECT_TRUE(QuarnExtension::IsHideTransform(nullptr));

  // The two ways of hiding are told apart: a node hidden by the second is not reported as hidden
  // by the first.
  engine::Transform* sideways = Node("sideways");
  QuarnExtension::HideTransformVer2(sideways);
  EXPECT_TRUE(QuarnExtension::IsHideTransformVer2(sideways));
  EXPECT_FALSE(QuarnExtension::IsHideTransform(sideways));
}

TEST_F(QuarnExtensionTest, SearchPrefersADirectChildOverADeeperMatch) {
  engine::Transform* root = Node("root");
  engine::Transform* first = Node("first", root);
  // Sits under the earlier sibling, so a plain depth-first walk would reach this node before the
  // direct child of the same name.
  engine::Transform* deep = Node("target", first);
  engine::Transform* direct = Node("target", root);
  Node("target_b", direct);
  EXPECT_EQ(QuarnExtension::Search(root, "target"), direct);
  EXPECT_EQ(QuarnExtension::Search(first, "target"), deep);
  // The start node is not a candidate for its own search.
  EXPECT_EQ(QuarnExtension::Search(root, "root"), nullptr);
  EXPECT_EQ(QuarnExtension::SearchPartial(root, "_b")->gameObject()->name(), "target_b");
  // The Find variant stops at direct children, so the deeper node is left out. The Search variant
  // below goes through all levels and lists the direct child first.
  EXPECT_EQ(QuarnExtension::FindAll(root, "target").size(), 1u);
  EXPECT_EQ(QuarnExtension::SearchAll(root, "target"), (std::vector<engine::Transform*>{direct, deep}));
  // Both nodes named target and target_b match. The last lies under a match, so collecting has to
  // continue below nodes already taken.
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
  Node("inner", off)->gameObject()->AddComponent<Mark>();
  // Only the parent is switched off. Its child stays active itself, so skipping that child's mark
  // depends on the walk stopping at the inactive parent.
  off->gameObject()->SetActive(false);

  EXPECT_EQ(QuarnExtension::FindComponent<Mark>(root->gameObject()), rootMark);
  EXPECT_EQ(QuarnExtension::FindComponent<Mark>(root->gameObject(), "A/C"), cMark);
  EXPECT_EQ(QuarnExtension::FindComponent<Mark>(root->gameObject(), "A/B"), nullptr);
  EXPECT_EQ(QuarnExtension::GetComponentInParentRoot<Mark>(c), rootMark);
  // A's mark ends the walk on that branch, so C's is not listed, and the inactive branch is
  // skipped. With inactive nodes included, the mark under it becomes the second result.
  EXPECT_EQ(QuarnExtension::GetComponentsInFirstChildren<Mark>(root, true, false), std::vector<Mark*>{aMark});
  EXPECT_EQ(QuarnExtension::GetComponentsInFirstChildren<Mark>(root, true, true).size(), 2u);
  // With the start node included, its own mark ends the walk at once.
  EXPECT_EQ(QuarnExtension::GetComponentsInFirstChildren<Mark>(root, false, true), std::vector<Mark*>{rootMark});

  struct Row {
    int skip;
    const char* path;
  };
  // Skipping removes names from the root end, but the node's own name always stays: skipping 5 of
  // 3 names still gives C.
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
  // Rounding goes toward negative infinity, not toward zero, so -1.231 becomes -1.24. Negative
  // digits round left of the decimal point: -2 keeps whole hundreds, and 1234.5 becomes 1200.
  for (const FloorRow& row : {FloorRow{1.239f, 2, 1.23f}, FloorRow{-1.231f, 2, -1.24f}, FloorRow{1234.5f, -2, 1200}})
    EXPECT_FLOAT_EQ(QuarnExtension::Floor(row.f, row.digits), row.expected) << row.f;

  struct ColorRow {
    const char* text;
    engine::Color32 expected;
  };
  // Short text is read as a number, not padded on the right: FFFFFF is 0x00FFFFFF, so red is 0 and
  // alpha 255.
  for (const ColorRow& row : {ColorRow{"FF000080", {255, 0, 0, 128}}, ColorRow{"FFFFFF", {0, 255, 255, 255}}})
    EXPECT_EQ(QuarnExtension::ToColor32(std::string_view(row.text)), row.expected) << row.text;
  EXPECT_EQ(QuarnExtension::ToColor32(std::nullopt), engine::Color32(0, 0, 0, 0));
  // 1FF000080 has only valid digits, but nine of them need 33 bits.
  for (const char* bad : {"XYZ", "1FF000080", ""})
    EXPECT_THROW(QuarnExtension::ToColor32(std::string_view(bad)), std::invalid_argument) << bad;
}

TEST_F(QuarnExtensionTest, BuiltInPathsReplaceTheDataOrCacheFolder) {
  const std::string& builtIn = engine::Folders::BuiltInPath();
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(engine::Folders::DataPath() + "/a/b.bytes"), builtIn + "/a/b.bytes");
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(engine::Folders::TemporaryPath() + "/c.png"), builtIn + "/c.png");
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(builtIn + "/x"), builtIn + "/x");
  EXPECT_EQ(QuarnExtension::ToBuiltInPath(std::string_view("/elsewhere/x")), std::nullopt);
  // With no built-in path to append, the URL is just its prefix.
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
  // The gaps add up since the last release: 0.5 s is too soon, then 0.5 + 0.6 = 1.1 s is enough. A
  // refused call must therefore not restart the interval.
  for (const Row& row : {Row{0.5, false}, Row{0.6, true}, Row{1.5, true}}) {
    engine::Clock::AdvanceSeconds(row.advance);
    // A wall time that moved back must not hold the release.
    DateTime wall(DateTime::MinValue.Ticks() + tick++);
    QuarnExtension::UnloadUnusedAndGC(wall);
    // Every row passes a different wall time, so finding it stored shows that this very call
    // released.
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
  // On a plain transform the size is written into the local scale, and z goes from 4 to 0.
  EXPECT_EQ(t->localScale(), engine::Vector3(5, 3, 0));
  QuarnExtension::SetHeight(t, 6);
  EXPECT_EQ(t->localScale(), engine::Vector3(5, 6, 0));

  engine::GameObject* asleep = engine::GameObject::Create("on");
  QuarnExtension::ForceAwake(asleep);
  EXPECT_TRUE(asleep->activeSelf());
}

TEST_F(QuarnExtensionTest, PerAxisMultiplyLeavesTheOtherComponents) {
  engine::Transform* parent = Node("parent");
  // Offsets the parent so that world and local x differ; at the origin, scaling either would give
  // the same result.
  parent->SetPosition({10, 0, 0});
  engine::Transform* t = Node("t", parent);
  t->SetLocalScale({2, 3, 4});
  t->SetLocalPosition({1, 2, 3});
  QuarnExtension::MultiplyLocalScaleXZ(t, 2, 3);
  EXPECT_EQ(t->localScale(), engine::Vector3(4, 3, 12));
  QuarnExtension::MultiplyLocalScale(t, 0.5f, 2, 1);
  EXPECT_EQ(t->localScale(), engine::Vector3(2, 6, 12));
  QuarnExtension::MultiplyLocalPositionY(t, 5);
  EXPECT_EQ(t->localPosition(), engine::Vector3(1, 10, 3));
  QuarnExtension::MultiplyWorldPositionX(t, 2);  // world x 11 becomes 22
  // World 22 less the parent's 10 leaves local 12; doubling the local value would have given 2.
  EXPECT_FLOAT_EQ(t->localPosition().x, 12);
  EXPECT_FLOAT_EQ(t->localPosition().y, 10);
  QuarnExtension::MultiplyLocalScaleY(nullptr, 2);  // nothing to do
}

TEST_F(QuarnExtensionTest, TexturesForcedUnloadingByName) {
  auto named = [](const char* name) {
    auto t = std::make_shared<engine::Texture>(2, 2);
    t->SetName(name);
    return t;
  };
  // The shared pointers keep the texture objects alive, so their widths can still be read once the
  // pixels are gone. No material uses fx_b, which must be unloaded all the same.
  auto a = named("fx_a"), b = named("fx_b"), c = named("fx_c");
  engine::Material usesA, usesC;
  usesA.SetMainTexture(a);
  usesC.SetMainTexture(c);
  QuarnExtension::TexturesForcedUnloading({"fx_a", "fx_b"});
  EXPECT_EQ(usesA.mainTexture(), nullptr);
  EXPECT_EQ(a->width(), 0);
  EXPECT_EQ(b->width(), 0);
  EXPECT_EQ(usesC.mainTexture(), c);
  EXPECT_EQ(c->width(), 2);
}

TEST_F(QuarnExtensionTest, SpriteToTexture) {
  auto source = std::make_shared<engine::Texture>(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) source->SetPixel(x, y, engine::Color32(x, y, 0, 255));
  // Covers x 2 to 6 and y 1 to 3. Moving the edges by -1, 0, 1, 1 gives x 1 to 7 and y 1 to 4,
  // hence 6 by 3 pixels. Since each source pixel stores its own coordinates, the copy's corners
  // must read (1, 1) and (6, 3).
  auto sprite = engine::Sprite::Create(source, engine::Rect(2, 1, 4, 2));
  sprite->SetName("icon");

  // Left edge 1 further left, right edge 1 further right, top edge 1 up.
  auto copy = QuarnExtension::ToTexture2D(*sprite, engine::Rect::MinMaxRect(-1, 0, 1, 1));
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->width(), 6);
  EXPECT_EQ(copy->height(), 3);
  EXPECT_EQ(copy->GetPixel(0, 0), engine::Color32(1, 1, 0, 255));
  EXPECT_EQ(copy->GetPixel(5, 2), engine::Color32(6, 3, 0, 255));

  // A rectangle as wide as the texture is the texture itself.
  EXPECT_EQ(QuarnExtension::ToTexture2D(*sprite, engine::Rect::MinMaxRect(-2, 5, 2, 5)), source);

  // The top edge moves from 3 to 8 in a texture 4 high. The width stays 4, not the texture's 8, so
  // the source is not simply returned and the copy has to fail.
  try {
    QuarnExtension::ToTexture2D(*sprite, engine::Rect::MinMaxRect(0, 0, 0, 5));
    FAIL() << "a rectangle past the texture's top was copied";
  } catch (const SpriteCopyError& e) {
    const std::string text = e.what();
    const std::string expected =
        "icon, W:4, H:7, R:(x:2.00, y:1.00, width:4.00, height:7.00), MIN:(2.00, 1.00), MAX:(6.00, 8.00)\nE:";
    // Only the start is compared; the text after E: is left open.
    EXPECT_TRUE(text.starts_with(expected)) << text;
  }
}

TEST_F(QuarnExtensionTest, JavaArraysThroughTheBridge) {
  using engine::AndroidBridge;
  using engine::JavaMember;
  using engine::JavaObject;
  using engine::JavaValue;
  // Has to come before the handlers are registered, while the bridge still has nothing to answer
  // the call.
  EXPECT_THROW(QuarnExtension::StringArrayToJava({"a"}), engine::AndroidBridgeError);  // no Java on the desktop

  std::vector<std::string> made;
  std::vector<std::pair<int32_t, std::string>> stored;
  const JavaObject array("[Ljava.lang.String;");
  AndroidBridge::Register(JavaMember::StaticMethod, "java.lang.Class", "forName",
                          [](const JavaObject&, std::span<const JavaValue> args) -> JavaValue {
                            // Puts the requested name into the returned object, so the next
                            // handler can check that this class reached the array creation.
                            return JavaObject("java.lang.Class:" + std::get<std::string>(args[0]));
                          });
  AndroidBridge::Register(JavaMember::StaticMethod, "java.lang.reflect.Array", "newInstance",
                          [&](const JavaObject&, std::span<const JavaValue> args) -> JavaValue {
                            EXPECT_EQ(std::get<JavaObject>(args[0]).ClassName(), "java.lang.Class:java.lang.String");
                            // Reading an argument as another type than the one passed makes
                            // std::get throw, so this also fixes the length as a 32-bit integer.
                            EXPECT_EQ(std::get<int32_t>(args[1]), 2);
                            return array;
                          });
  AndroidBridge::Register(JavaMember::Constructor, "java.lang.String", "",
                          [&](const JavaObject&, std::span<const JavaValue> args) -> JavaValue {
                            made.push_back(std::get<std::string>(args[0]));
                            return JavaObject("java.lang.String:" + made.back());
                          });
  AndroidBridge::Register(JavaMember::StaticMethod, "java.lang.reflect.Array", "set",
                          [&](const JavaObject&, std::span<const JavaValue> args) -> JavaValue {
                            EXPECT_EQ(std::get<JavaObject>(args[0]), array);
                            stored.emplace_back(std::get<int32_t>(args[1]), std::get<JavaObject>(args[2]).ClassName());
                            return {};
                          });
  EXPECT_EQ(QuarnExtension::StringArrayToJava({"x", "y"}), array);
  EXPECT_EQ(made, (std::vector<std::string>{"x", "y"}));
  const std::vector<std::pair<int32_t, std::string>> expected{{0, "java.lang.String:x"}, {1, "java.lang.String:y"}};
  EXPECT_EQ(stored, expected);
  // The handlers refer to this test's local variables and must not stay registered after they are
  // gone.
  AndroidBridge::ResetToDesktopDefaults();
}

TEST_F(QuarnExtensionTest, ExpandScaleGrowsOneAxisToTheScreensAspect) {
  // Remembered so that the last line can restore the size for later tests.
  const int32_t w = engine::Screen::Width(), h = engine::Screen::Height();
  engine::Screen::SetSize(200, 100);
  struct Row {
    engine::Vector2 size, scale;
  };
  // The screen's aspect is 2. A 100x100 size has aspect 1, so x doubles; 400x100 has 4, so y
  // doubles; 50x25 already fits. No axis ever shrinks.
  for (const Row& row : {Row{{100, 100}, {2, 1}}, Row{{400, 100}, {1, 2}}, Row{{50, 25}, {1, 1}}}) {
    EXPECT_EQ(QuarnExtension::CalcExpandAspectScale(row.size), row.scale) << row.size.x << "x" << row.size.y;
    EXPECT_EQ(QuarnExtension::CalcExpandAspectSize(row.size),
              engine::Vector2(row.size.x * row.scale.x, row.size.y * row.scale.y));
  }
  engine::Screen::SetSize(w, h);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
