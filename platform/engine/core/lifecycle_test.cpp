/*
 * Checks which hooks run, and in what order, as objects are made, switched, updated and destroyed.
 * Recorder components write each hook into a journal shared by the test; a test acts or runs
 * frames by hand, then takes the journal and compares it with the exact list expected. Taking
 * empties it, so each comparison covers only what happened since the last one. Small components
 * defined between the tests do what a Recorder cannot, such as spawning, destroying themselves or
 * throwing from Update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/test_support.h"
#include "engine/core/world.h"
#include "engine/engine.h"

namespace engine {
namespace {

using test::Recorder;
using test::Take;
using Journal = std::vector<std::string>;

// One action and the full list of hooks it must cause; an empty list means that it must cause
// none.
struct Step {
  const char* what;
  std::function<void()> act;
  Journal expected;
};

// A mismatch is reported with the step's name and the later steps still run, each against a
// journal that starts empty.
void RunSteps(Journal& journal, const std::vector<Step>& steps) {
  for (auto& step : steps) {
    step.act();
    EXPECT_EQ(Take(journal), step.expected) << "step: " << step.what;
  }
}

TEST(Lifecycle, HookOrderOfAnActiveInstantiation) {
  // Declared before the engine, so it is destroyed after it and outlives the Recorders that hold
  // its address.
  Journal journal;
  ManualEngine run;
  GameObject* prefab = GameObject::CreateTemplate("Prefab");
  prefab->AddComponent<Recorder>(&journal, "");
  GameObject* copy = nullptr;
  // Reactivation brings OnEnable alone, since Awake and Start run once in a component's life.
  // Destroy itself records nothing; the hooks come at the end of the next frame run.
  RunSteps(journal, {
      {"template", [] {}, {}},
      {"instantiate", [&] { copy = Object::Instantiate(prefab); }, {"Awake", "OnEnable"}},
      {"first frame", [] { Engine::RunFrame(); }, {"Start", "Update", "LateUpdate"}},
      {"second frame", [] { Engine::RunFrame(); }, {"Update", "LateUpdate"}},
      {"deactivate", [&] { copy->SetActive(false); }, {"OnDisable"}},
      {"inactive frame", [] { Engine::RunFrame(); }, {}},
      {"reactivate", [&] { copy->SetActive(true); }, {"OnEnable"}},
      {"destroy", [&] { Object::Destroy(copy); }, {}},
      {"end of frame", [] { Engine::RunFrame(); }, {"OnDisable", "OnDestroy"}},
      {"gone", [] { Engine::RunFrame(); }, {}},
  });
}

TEST(Lifecycle, HookOrderOfAnInactiveInstantiation) {
  Journal journal;
  ManualEngine run;
  GameObject* prefab = GameObject::CreateTemplate("Prefab");
  prefab->AddComponent<Recorder>(&journal, "");
  // The copy inherits this switch, so instantiating it runs no hook and Awake waits for the first
  // activation.
  prefab->SetActive(false);
  GameObject* copy = nullptr;
  // The last frame gives OnDestroy without OnDisable, because the deactivation before it already
  // ran OnDisable.
  RunSteps(journal, {
      {"instantiate", [&] { copy = Object::Instantiate(prefab); }, {}},
      {"frame while inactive", [] { Engine::RunFrame(); }, {}},
      {"first activation", [&] { copy->SetActive(true); }, {"Awake", "OnEnable"}},
      {"frame", [] { Engine::RunFrame(); }, {"Start", "Update", "LateUpdate"}},
      {"deactivate", [&] { copy->SetActive(false); }, {"OnDisable"}},
      {"destroy while inactive", [&] { Object::Destroy(copy); }, {}},
      {"end of frame", [] { Engine::RunFrame(); }, {"OnDestroy"}},
  });
}

TEST(Lifecycle, NeverAwokenObjectGetsNoDestroyHook) {
  Journal journal;
  ManualEngine run;
  GameObject* object = GameObject::Create("Off");
  // Switched off before the component is added, so Attach registers the Recorder but does not
  // awake it.
  object->SetActive(false);
  object->AddComponent<Recorder>(&journal, "");
  Object::Destroy(object);
  Engine::RunFrame();
  EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
  Journal journal;
  ManualEngine run;
  GameObject* prefab = GameObject::CreateTemplate("Prefab");
  // No hook runs here, as a template is never active in the tree. The copy constructor carries the
  // enabled flag into the copy.
  prefab->AddComponent<Recorder>(&journal, "")->SetEnabled(false);
  Recorder* copy = nullptr;
  // Awake depends only on the object being active, while OnEnable and Start also need the
  // component enabled. Enabling a second time does not bring another Start.
  RunSteps(journal, {
      {"instantiate", [&] { copy = Object::Instantiate(prefab)->GetComponent<Recorder>(); }, {"Awake"}},
      {"disabled frame", [] { Engine::RunFrame(); }, {}},
      {"enable", [&] { copy->SetEnabled(true); }, {"OnEnable"}},
      {"frame", [] { Engine::RunFrame(); }, {"Start", "Update", "LateUpdate"}},
      {"disable", [&] { copy->SetEnabled(false); }, {"OnDisable"}},
      {"enable again", [&] { copy->SetEnabled(true); }, {"OnEnable"}},
  });
}

// Instantiates a copy of a template from its Update.
class Spawner : public ComponentOf<Spawner> {
 public:
  void Update() override {
    // The Ref reads false until a copy is made, so while that copy lives, later frames spawn no
    // more.
    if (!spawned) spawned = Object::Instantiate(prefab.get());
  }
  void VisitRefs(RefVisitor& v) override { v(prefab, spawned); }
  Ref<GameObject> prefab;
  Ref<GameObject> spawned;
};

TEST(Lifecycle, ObjectMadeDuringUpdateStartsInTheNextFrame) {
  Journal journal;
  ManualEngine run;
  GameObject* prefab = GameObject::CreateTemplate("Child");
  prefab->AddComponent<Recorder>(&journal, "child");
  GameObject* host = GameObject::Create("Host");
  host->AddComponent<Spawner>()->prefab = prefab;
  // The child appears after this frame's start pass, so it gets Awake and OnEnable inside
  // Instantiate but no Start, Update or LateUpdate until the next frame.
  Engine::RunFrame();
  EXPECT_EQ(Take(journal), (Journal{"child.Awake", "child.OnEnable"}));
  Engine::RunFrame();
  EXPECT_EQ(Take(journal), (Journal{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST(Lifecycle, ActivationReachesTheWholeSubtreeParentFirst) {
  Journal journal;
  ManualEngine run;
  GameObject* root = GameObject::Create("Root");
  // With the root off, the components and children added below stay silent until the root is
  // switched on.
  root->SetActive(false);
  root->AddComponent<Recorder>(&journal, "root");
  GameObject* child = GameObject::Create("Child", root->transform());
  child->AddComponent<Recorder>(&journal, "child");
  GameObject* offChild = GameObject::Create("Off", root->transform());
  offChild->SetActive(false);
  offChild->AddComponent<Recorder>(&journal, "off");
  // The child's own switch is on, yet it is inactive because its parent is off.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  // Each object finishes both of its hooks before its child begins. The "off" Recorder stays
  // silent, since its own switch still holds it back.
  root->SetActive(true);
  EXPECT_EQ(Take(journal), (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_FALSE(offChild->activeInHierarchy());
  root->SetActive(false);
  EXPECT_EQ(Take(journal), (Journal{"root.OnDisable", "child.OnDisable"}));
}

TEST(Lifecycle, AddComponentOnAnActiveObjectAwakesAtOnce) {
  Journal journal;
  ManualEngine run;
  GameObject* object = GameObject::Create("Live");
  object->AddComponent<Recorder>(&journal, "");
  EXPECT_EQ(Take(journal), (Journal{"Awake", "OnEnable"}));
  Engine::RunFrame();
  EXPECT_EQ(Take(journal), (Journal{"Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DestroyedObjectReadsAbsentAtOnceAndIsGoneAtTheEndOfTheFrame) {
  Journal journal;
  ManualEngine run;
  GameObject* object = GameObject::Create("Doomed");
  GameObject* child = GameObject::Create("Child", object->transform());
  Recorder* recorder = child->AddComponent<Recorder>(&journal, "");
  Ref<GameObject> ref = object;
  Ref<Recorder> childRef = recorder;
  Engine::RunFrame();
  // Drops the hooks of the first frame, so that the journal below shows only what the destroy
  // causes.
  Take(journal);

  Object::Destroy(object);
  EXPECT_FALSE(ref);
  // Only the parent was destroyed, but a Ref to a component on its child reads absent at once too.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  // The object itself is still there for the rest of the frame.
  EXPECT_EQ(object->name(), "Doomed");
  EXPECT_TRUE(journal.empty());

  Engine::RunFrame();
  // No Update after the destroy; OnDisable and OnDestroy at the frame's end.
  EXPECT_EQ(Take(journal), (Journal{"OnDisable", "OnDestroy"}));
  EXPECT_TRUE(Object::FindObjectsOfTypeAll<Recorder>().empty());
}

TEST(Lifecycle, DestroyAfterADelayWaitsForThatMuchScaledTime) {
  ManualEngine run;  // 60 frames a second
  Ref<GameObject> later = GameObject::Create("Later");
  Ref<GameObject> now = GameObject::Create("Now");
  Ref<GameObject> gone = GameObject::Create("Gone");
  Object::Destroy(later.get(), 0.5f);
  Object::Destroy(now.get(), 0);
  // Due after 12 frames, but destroyed by hand below, so the timer runs out on an object that is
  // already dead.
  Object::Destroy(gone.get(), 0.2f);
  EXPECT_TRUE(later);
  EXPECT_FALSE(now);
  Object::Destroy(gone.get());  // destroyed before its time: nothing more happens
  // 20 frames are about 0.33 s, short of the 0.5 s delay; the 15 after them bring the total to
  // about 0.58 s.
  Engine::RunFrames(20);
  EXPECT_TRUE(later);
  Engine::RunFrames(15);
  EXPECT_FALSE(later);
}

// Destroys its own object from Update.
class SelfDestroyer : public ComponentOf<SelfDestroyer> {
 public:
  void Update() override {
    // The object is only marked dead here. Its memory has to last until this Update returns, as
    // the next line still reads its name.
    Object::Destroy(gameObject());
    stillReadable = gameObject()->name() == "Self";
  }
  bool stillReadable = false;
};

TEST(Lifecycle, DestroyFromOwnUpdateIsSafe) {
  ManualEngine run;
  GameObject* object = GameObject::Create("Self");
  Ref<SelfDestroyer> ref = object->AddComponent<SelfDestroyer>();
  // Taken while the object is alive, since the Ref gives null once it is destroyed.
  SelfDestroyer* raw = ref.get();
  Engine::RunFrame();
  EXPECT_TRUE(raw != nullptr);
  EXPECT_FALSE(ref);
  Engine::RunFrame();
}

TEST(Lifecycle, DestroyImmediateRunsTheHooksNow) {
  Journal journal;
  ManualEngine run;
  GameObject* object = GameObject::Create("Now");
  object->AddComponent<Recorder>(&journal, "");
  Take(journal);
  Object::DestroyImmediate(object);
  EXPECT_EQ(Take(journal), (Journal{"OnDisable", "OnDestroy"}));
  // A further frame must not run the destroy hooks a second time.
  Engine::RunFrame();
  EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Journal journal;
  ManualEngine run;
  GameObject* object = GameObject::Create("Host");
  Recorder* a = object->AddComponent<Recorder>(&journal, "a");
  object->AddComponent<Recorder>(&journal, "b");
  Engine::RunFrame();
  Take(journal);
  Object::Destroy(a);
  // Lookups skip the dead component at once, so both calls give b although a still sits in the
  // list.
  EXPECT_EQ(object->GetComponent<Recorder>(), object->GetComponents<Recorder>().front());
  EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
  Engine::RunFrame();
  // Being dead, a gets no Update in this frame; its two destroy hooks come at the frame's end,
  // after all of b's.
  EXPECT_EQ(Take(journal), (Journal{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(object->componentCount(), 2);  // transform and b
}

// Throws in every Update, so each frame run gives one exception record.
class Thrower : public ComponentOf<Thrower> {
 public:
  void Update() override { throw std::runtime_error("update failed"); }
};

// The frame passes walk only the components whose class has an Update or a
// LateUpdate of its own (or a base's), in the order they were made.
class Quiet : public ComponentOf<Quiet> {};
// Overrides LateUpdate alone, so it belongs on the late-update list and not on the update list.
class OnlyLate : public ComponentOf<OnlyLate> {
 public:
  void LateUpdate() override { ++late; }
  int late = 0;
};
class Counting : public ComponentOf<Counting> {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};
// Overrides nothing itself. The type of &CountingChild::Update names Counting and not Component,
// so the inherited Update still counts as a frame hook.
class CountingChild : public ComponentOf<CountingChild, Counting> {};

TEST(Lifecycle, OnlyComponentsWithAFrameHookOfTheirOwnAreWalkedEachFrame) {
  ManualEngine run;
  GameObject* object = GameObject::Create("Obj");
  object->AddComponent<Quiet>();
  auto* late = object->AddComponent<OnlyLate>();
  auto* counting = object->AddComponent<Counting>();
  // Copies a live object with its three components, so there are now two of each; the child added
  // next exists on the copy only.
  GameObject* copy = Object::Instantiate(object);
  auto* child = copy->AddComponent<CountingChild>();
  // A reference, so the checks after the destroy see the lists as they are then.
  const auto& world = detail::GetWorld();
  auto on = [](const std::vector<Component*>& list, const Component* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  };
  EXPECT_EQ(world.updates.size(), 3u);  // both Countings and the child
  // One OnlyLate on each of the two objects.
  EXPECT_EQ(world.lateUpdates.size(), 2u);
  EXPECT_TRUE(on(world.updates, child));
  EXPECT_TRUE(on(world.lateUpdates, late));
  EXPECT_FALSE(on(world.updates, object->GetComponent<Quiet>()));
  EXPECT_FALSE(on(world.updates, late));
  // Three on the original, three on the copy and the added child make seven.
  EXPECT_EQ(world.behaviours.size(), 7u);  // every component but the transforms gets the notices
  Engine::RunFrames(2);
  EXPECT_EQ(counting->updates, 2);
  EXPECT_EQ(child->updates, 2);
  EXPECT_EQ(late->late, 2);
  Object::Destroy(copy);
  Engine::RunFrame();
  // The copy's Counting and CountingChild have left the list, which takes it from three to one.
  EXPECT_EQ(world.updates.size(), 1u);
  EXPECT_EQ(world.lateUpdates.size(), 1u);
}

TEST(Lifecycle, ExceptionInOneUpdateDoesNotStopTheOthers) {
  Journal journal;
  ManualEngine run;
  test::LogCollector log;
  GameObject::Create("A")->AddComponent<Recorder>(&journal, "a");
  // Stands between the two Recorders, so c.Update in the journal shows that the pass went on after
  // the throw.
  GameObject::Create("B")->AddComponent<Thrower>();
  GameObject::Create("C")->AddComponent<Recorder>(&journal, "c");
  Take(journal);
  Engine::RunFrames(2);
  // Each pass covers all components before the next begins: starts, then updates, then late
  // updates. The second frame has no starts.
  EXPECT_EQ(Take(journal), (Journal{"a.Start", "c.Start", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate",
                                    "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
  // An ASSERT, because the lines below read the first record and must not run when there is none.
  ASSERT_EQ(log.Count(LogType::Exception), 2);
  EXPECT_NE(log.records[0].text.find("update failed"), std::string::npos);
  EXPECT_FALSE(log.records[0].trace.empty());
}

}  // namespace
}  // namespace engine
