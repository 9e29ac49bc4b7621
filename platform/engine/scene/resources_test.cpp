/*
 * Checks templates and asset files through the public Resources calls. The template tests count
 * builder runs and compare the template with its live copy; the file tests work in a temporary
 * folder and rewrite files on disk to tell a cached asset from a fresh read.
 */
#include "engine/scene/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/test_support.h"
#include "engine/engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Carries the two things an instance must get right: whether Awake ran, and a reference to a child
// that VisitRefs exposes.
class Marker : public ComponentOf<Marker> {
 public:
  void Awake() override { awoken = true; }
  void VisitRefs(RefVisitor& v) override { v(label); }
  bool awoken = false;
  Ref<GameObject> label;
};

TEST(Resources, TemplatesAreBuiltOnceAndInstantiatedAsLiveCopies) {
  ManualEngine run;
  int builds = 0;
  Resources::RegisterTemplate("System/Popup_Notice_1Btn", [&](GameObject& root) {
    ++builds;
    auto* marker = root.AddComponent<Marker>();
    marker->label = GameObject::Create("Label", root.transform());
  });
  EXPECT_TRUE(Resources::HasTemplate("System/Popup_Notice_1Btn"));
  // Registering alone must not run the builder; the count reaches 1 at the first Load and stays
  // there.
  EXPECT_EQ(builds, 0);
  GameObject* prefab = Resources::Load("System/Popup_Notice_1Btn");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->name(), "Popup_Notice_1Btn");
  EXPECT_TRUE(prefab->isTemplate());
  EXPECT_FALSE(prefab->GetComponent<Marker>()->awoken);
  EXPECT_EQ(Resources::Load("System/Popup_Notice_1Btn"), prefab);
  EXPECT_EQ(Resources::Load<Marker>("System/Popup_Notice_1Btn"), prefab->GetComponent<Marker>());
  EXPECT_EQ(builds, 1);
  // The template is loaded at this point, yet a lookup by name must not find it. Once a copy is
  // live, the same lookup yields the copy.
  EXPECT_EQ(GameObject::Find("Popup_Notice_1Btn"), nullptr);

  Marker* copy = Object::Instantiate(Resources::Load<Marker>("System/Popup_Notice_1Btn"));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->awoken);
  // The label must be the copy's own child; a reference still aimed at the template's label would
  // have another parent.
  EXPECT_EQ(copy->label->transform()->parent(), copy->transform());
  EXPECT_EQ(GameObject::Find("Popup_Notice_1Btn"), copy->gameObject());

  EXPECT_EQ(Resources::Load("System/Missing"), nullptr);
}

TEST(Resources, FailingTemplateBuilderLoadsNothing) {
  ManualEngine run;
  test::LogCollector log;
  Resources::RegisterTemplate("Bad", [](GameObject&) { throw std::runtime_error("no parts"); });
  EXPECT_EQ(Resources::Load("Bad"), nullptr);
  EXPECT_EQ(log.Count(LogType::Exception), 1);
  // No Transform is left, so the root made before the builder threw is gone too.
  EXPECT_TRUE(Object::FindObjectsOfTypeAll<Transform>().empty());
}

// Points the resource root at a folder named after the process id, so test processes running side
// by side do not share files.
class AssetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Resources::Root();
    root_ = fs::temp_directory_path() / ("engine_resources_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Data");
    Write("Data/build.txt", "v1");
    // The length is given because the data holds a zero byte: without it the string would end
    // after one byte instead of three.
    Write("Data/locale.bytes", std::string("\x01\x00\x02", 3));
    Write("secret.txt", "outside");
    // A root may itself contain ".."; only the requested path is checked for it.
    Resources::SetRoot(root_ / "Data/..");
  }
  void TearDown() override {
    // The root outlives the engine run, so the old one has to be put back for later tests.
    Resources::SetRoot(previous_);
    fs::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& data) { std::ofstream(root_ / name, std::ios::binary) << data; }
  ManualEngine run;
  fs::path root_;
  fs::path previous_;
};

TEST_F(AssetFiles, ReadsAssetsByPathWithAnyExtension) {
  auto text = Resources::LoadTextAsset("Data/build");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "v1");
  auto bytes = Resources::LoadTextAsset("Data/locale");
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->bytes().size(), 3u);
  EXPECT_EQ(bytes->bytes()[2], 2);
  EXPECT_NE(Resources::LoadTextAsset("Data/build.txt"), nullptr);
  // "Data/../secret" would lead to the existing secret.txt, so its null comes from the ".." check
  // and not from a missing file.
  for (const char* bad : {"Data/missing", "", "/etc/passwd", "Data/../secret", "..\\secret"})
    EXPECT_EQ(Resources::LoadTextAsset(bad), nullptr) << bad;
}

TEST_F(AssetFiles, UnusedAssetsAreDroppedHeldOnesStay) {
  auto held = Resources::LoadTextAsset("Data/build");
  // The result is dropped at once, leaving the cache as the only holder; the unload below removes
  // this asset but not the held one.
  Resources::LoadTextAsset("Data/locale");
  Write("Data/build.txt", "v2");
  Write("Data/locale.bytes", "new");
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::LoadTextAsset("Data/build"), held);  // still cached: someone holds it
  EXPECT_EQ(Resources::LoadTextAsset("Data/locale")->text(), "new");
  held.reset();
  Resources::UnloadUnusedAssets();
  // Letting go of the asset is not enough: "v2" is read only because the unload has emptied the
  // cache entry.
  EXPECT_EQ(Resources::LoadTextAsset("Data/build")->text(), "v2");
}

}  // namespace
}  // namespace engine
