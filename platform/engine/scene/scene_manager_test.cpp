/*
 * Runs loads against a real engine stepped by hand with RunFrame. Two small scenes are registered
 * for each test, a recorder in each writes its hooks to a journal, and a listener notes every
 * finished load with its mode. The tests compare those two records with what can be found in the
 * world, which pins down both the result of a load and its order.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/test_support.h"
#include "engine/engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Looks for a sibling root made later by the same builder.
class Seeker : public ComponentOf<Seeker> {
 public:
  // True only if hooks wait for the whole builder, since "Second" is created after this component.
  void Awake() override { found = GameObject::Find("Second") != nullptr; }
  bool found = false;
};

// Registration order fixes the build indices the tests use: First is 0 and Second is 1.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::RegisterScene("First", [this](Scene) {
      GameObject::Create("FirstRoot")->AddComponent<test::Recorder>(&journal, "first");
    });
    SceneManager::RegisterScene("Second", [this](Scene scene) {
      // Keeps the handle the builder was given, to compare it later with the active scene.
      built = scene;
      GameObject* root = GameObject::Create("SecondRoot");
      root->AddComponent<Seeker>();
      root->AddComponent<test::Recorder>(&journal, "second");
      GameObject::Create("Child", root->transform());
      // Named like its scene but a plain root object; it is the one Seeker looks for.
      GameObject::Create("Second");
    });
    SceneManager::AddSceneLoaded([this](Scene scene, LoadSceneMode mode) {
      loads.push_back(scene.name() + (mode == LoadSceneMode::Single ? "/single" : "/additive"));
    });
  }
  // Declared first, so the engine shuts down (with hooks) before they go.
  Journal journal;
  Journal loads;
  Scene built;
  ManualEngine run;
};

TEST_F(Scenes, SingleLoadKeepsOnlyKeptObjects) {
  SceneManager::LoadScene("First");
  GameObject* kept = GameObject::Create("Kept");
  Object::DontDestroyOnLoad(kept->transform());
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer could not.
  Ref<GameObject> plain = GameObject::Create("Plain");
  Ref<GameObject> firstRoot = GameObject::Find("FirstRoot");
  ASSERT_TRUE(firstRoot);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_EQ(plain->scene().name(), "First");
  Engine::RunFrame();
  // Empties the journal of First's start-up hooks, so the comparisons below see only what the
  // second load causes.
  test::Take(journal);

  SceneManager::LoadScene(1);
  // Both references are false right after the load, although the old recorder's OnDisable and
  // OnDestroy come only with the next frame.
  EXPECT_FALSE(firstRoot);
  EXPECT_FALSE(plain);
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene(), built);
  // One, although two scenes exist: the one holding the kept object is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(loads, (Journal{"First/single", "Second/single"}));
  EXPECT_EQ(GameObject::Find("Kept"), kept);

  // The new scene's objects woke up after the builder was done; the old ones
  // go at the end of the frame.
  EXPECT_EQ(test::Take(journal), (Journal{"second.Awake", "second.OnEnable"}));
  EXPECT_TRUE(GameObject::Find("SecondRoot")->GetComponent<Seeker>()->found);
  Engine::RunFrame();
  EXPECT_EQ(test::Take(journal), (Journal{"second.Start", "second.Update", "second.LateUpdate", "first.OnDisable",
                                          "first.OnDestroy"}));
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  // Child has a parent and so is not among the roots; the two that remain come in creation order.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "SecondRoot");
  EXPECT_EQ(roots[1]->name(), "Second");
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::LoadScene("First");
  SceneManager::LoadScene("Second", LoadSceneMode::Additive);
  EXPECT_NE(GameObject::Find("FirstRoot"), nullptr);
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Second")));
  // An object created without a parent goes into the active scene, which shows that the switch
  // took effect.
  EXPECT_EQ(GameObject::Create("New")->scene().name(), "Second");
  EXPECT_EQ(loads, (Journal{"First/single", "Second/additive"}));
}

// Follows progress over two frames: 0 when asked, 0.9 after the first with the old scene
// untouched, 1 after the second with the scenes exchanged.
TEST_F(Scenes, AsynchronousLoadCompletesOnALaterFrame) {
  SceneManager::LoadScene("First");
  Engine::RunFrame();
  AsyncOperation op = SceneManager::LoadSceneAsync("Second");
  EXPECT_TRUE(op.IsValid());
  EXPECT_FALSE(op.isDone());
  EXPECT_FLOAT_EQ(op.progress(), 0);
  Engine::RunFrame();
  EXPECT_FALSE(op.isDone());
  EXPECT_FLOAT_EQ(op.progress(), 0.9f);
  EXPECT_EQ(GameObject::Find("SecondRoot"), nullptr);
  EXPECT_NE(GameObject::Find("FirstRoot"), nullptr);
  Engine::RunFrame();
  EXPECT_TRUE(op.isDone());
  EXPECT_FLOAT_EQ(op.progress(), 1);
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
  // The listener also hears of a background load, once and with its mode.
  EXPECT_EQ(loads, (Journal{"First/single", "Second/single"}));
}

TEST_F(Scenes, UnknownSceneChangesNothing) {
  test::LogCollector log;
  SceneManager::LoadScene("First");
  SceneManager::LoadScene("Nowhere");
  // Only indices 0 and 1 are registered, so 7 takes the path for an unknown index.
  SceneManager::LoadScene(7);
  AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_FALSE(op.IsValid());
  EXPECT_TRUE(op.isDone());  // a waiter does not hang
  // One error each for the unknown name, the unknown index and the background request.
  EXPECT_EQ(log.Count(LogType::Error), 3);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_NE(GameObject::Find("FirstRoot"), nullptr);
}

TEST_F(Scenes, DontDestroyOnLoadOfAChildKeepsItsWholeTree) {
  SceneManager::LoadScene("Second");
  GameObject* child = GameObject::Find("SecondRoot/Child");
  ASSERT_NE(child, nullptr);
  // Called on the child and not on its root: the root has to move along, or the single load below
  // would destroy it and the child with it.
  Object::DontDestroyOnLoad(child);
  SceneManager::LoadScene("First");
  EXPECT_TRUE(child->IsAlive());
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
  // Counts registrations, not loaded scenes, so the loads have no effect on it.
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

}  // namespace
}  // namespace engine
