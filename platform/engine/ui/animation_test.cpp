/*
 * Plays hand-built clips on a small object tree and checks what the animation did to it after a
 * counted number of frames. The fixture steps a manual engine at 60 frames a second, so frame
 * counts read as clip time: 30 frames are 0.5 s. The shared clip lasts one second, moves a child
 * from x 0 to 100, fades its alpha from 1 to 0 and fires one event halfway. Results are read back
 * from the rect, the image, the received messages and the animation's own state. Tolerances allow
 * for about one frame of drift.
 */
#include "engine/ui/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

class Messages : public ComponentOf<Messages> {
 public:
  // Stores each call as "method:value", so one vector comparison checks the names, the arguments
  // and the order together.
  bool OnMessage(std::string_view method, std::string_view value) override {
    got.push_back(std::string(method) + ":" + std::string(value));
    return true;
  }
  std::vector<std::string> got;
};

// A colour of another UI layer, not an engine graphic.
class Tinted : public ComponentOf<Tinted>, public ColorAnimationTarget {
 public:
  Color AnimatedColor() const override { return color; }
  void SetAnimatedColor(Color c) override { color = c; }
  Color color{0.2f, 0.4f, 0.6f, 1};
};

TEST(AnimationCurveTest, EvaluatesLinearlyOrInStepsAndHoldsTheEnds) {
  AnimationCurve c;
  c.keys = {{0, 0}, {1, 10}, {2, 30}};
  struct Case {
    float t;
    float linear, stepped;
  };
  // The interesting rows are the ones off the keys. At 1.5 the curve is halfway between 10 and 30,
  // so linear gives 20 while stepped still holds the 10 of the key at 1. Times -1 and 9 lie
  // outside the keys and take the first and last values.
  const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 5, 0}, {1, 10, 10}, {1.5f, 20, 10}, {2, 30, 30}, {9, 30, 30}};
  for (const Case& k : cases) {
    c.stepped = false;
    EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.linear) << k.t;
    c.stepped = true;
    EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.stepped) << k.t;
  }
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : engine_(60) {}
  void SetUp() override {
    root_ = GameObject::Create("Root");
    child_ = GameObject::Create("Child", root_->transform());
    rect_ = child_->AddComponent<RectTransform>();
    image_ = child_->AddComponent<Image>();
    messages_ = root_->AddComponent<Messages>();
    clip_ = std::make_shared<AnimationClip>("slide");
    AnimationCurve x;
    x.path = "Child";
    x.property = AnimatedProperty::AnchoredPositionX;
    // The clip is built without a length, and its last key at 1 s makes it one second long, which
    // the later length check relies on.
    x.keys = {{0, 0}, {1, 100}};
    clip_->AddCurve(x);
    AnimationCurve a;
    a.path = "Child";
    a.property = AnimatedProperty::ColorA;
    a.keys = {{0, 1}, {1, 0}};
    clip_->AddCurve(a);
    clip_->AddEvent({0.5f, "OnHalf", "x"});
  }
  Animation* Make(bool autoPlay) {
    auto* anim = root_->AddComponent<Animation>();
    anim->SetPlayAutomatically(autoPlay);
    anim->AddClip(clip_);
    return anim;
  }
  float X() const { return rect_->anchoredPosition().x; }

  // Declared first, so the engine exists before SetUp creates objects and is destroyed after the
  // clip pointer below.
  ManualEngine engine_;
  GameObject* root_ = nullptr;
  GameObject* child_ = nullptr;
  RectTransform* rect_ = nullptr;
  Image* image_ = nullptr;
  Messages* messages_ = nullptr;
  std::shared_ptr<AnimationClip> clip_;
};

TEST_F(AnimationTest, OncePlaysToItsEndFiresEventsAndStopsRewound) {
  Animation* anim = Make(false);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_TRUE(anim->Play("slide"));
  // A failed Play must not disturb the clip already running: "slide" is still expected to be
  // playing 30 frames later.
  EXPECT_FALSE(anim->Play("missing"));
  // Half a second in, x is 100 * 0.5 = 50 and alpha is 1 - 0.5. One frame moves x by about 1.7 and
  // alpha by about 0.017, just inside the tolerances.
  engine_.RunFrames(30);
  EXPECT_NEAR(X(), 50, 2);
  EXPECT_NEAR(image_->color().a, 0.5f, 0.02f);
  EXPECT_EQ(messages_->got, (std::vector<std::string>{"OnHalf:x"}));
  EXPECT_TRUE(anim->IsPlaying("slide"));
  engine_.RunFrames(40);
  EXPECT_FLOAT_EQ(X(), 100);  // the last frame stays
  EXPECT_FALSE(anim->isPlaying());
  // Ending rewinds the clip's time but not the object: the time is 0 while x stays at 100.
  EXPECT_FLOAT_EQ(anim->GetState("slide")->time(), 0);
  EXPECT_EQ(messages_->got.size(), 1u);
}

// Each copy of an object plays its own clips: playing the copy leaves the
// original (and its part) as it was.
TEST_F(AnimationTest, ACopyPlaysOnItsOwn) {
  Animation* original = Make(false);
  GameObject* copy = Object::Instantiate(root_);
  auto* copied = copy->GetComponent<Animation>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->Play("slide"));
  engine_.RunFrames(30);
  EXPECT_TRUE(copied->isPlaying());
  EXPECT_FALSE(original->isPlaying());
  // X() reads the original's child, so this shows that the copy's curves were bound to the copy's
  // own child by path.
  EXPECT_FLOAT_EQ(X(), 0);
  const auto* copiedChild = dynamic_cast<const RectTransform*>(copy->transform()->Find("Child"));
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_NEAR(copiedChild->anchoredPosition().x, 50, 2);
  engine_.RunFrames(40);
  EXPECT_FLOAT_EQ(copiedChild->anchoredPosition().x, 100);
  EXPECT_FALSE(copied->isPlaying());
  Object::DestroyImmediate(copy);
}

TEST_F(AnimationTest, LoopClampStopRewindAndSample) {
  Animation* anim = Make(false);
  anim->GetState("slide")->SetWrapMode(WrapMode::Loop);
  anim->Play();
  // With a one second clip, 1.5 s wraps to 0.5 s, hence x 50. The event at 0.5 s has then been
  // passed twice.
  engine_.RunFrames(90);  // 1.5 s
  EXPECT_NEAR(X(), 50, 2);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(messages_->got.size(), 2u);  // the event once per pass

  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  engine_.RunFrames(10);
  EXPECT_NEAR(X(), 50, 2);  // stopping does not move anything

  // Rewind, then sample while playing: the first frame shows at once.
  anim->GetState("slide")->SetWrapMode(WrapMode::ClampForever);
  anim->Play();
  // Setting the time alone moves nothing on screen; Sample applies the curves at that time without
  // running a frame, so 0.25 s gives exactly 25.
  anim->GetState("slide")->SetTime(0.25f);
  anim->Sample();
  EXPECT_FLOAT_EQ(X(), 25);
  anim->Rewind();
  anim->Sample();
  EXPECT_FLOAT_EQ(X(), 0);
  engine_.RunFrames(120);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_TRUE(anim->isPlaying());  // clamped at the end, still playing

  // Speed and normalised time.
  AnimationState* s = anim->GetState("slide");
  // Normalised time is a fraction of the length, so 0.5 of one second is 0.5 s.
  s->SetNormalizedTime(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  EXPECT_FLOAT_EQ(s->length(), 1.0f);
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenEnabledAndMissingPartsAreSkipped) {
  // No child has this path. The curve must be passed over while the clip's other curves still run.
  AnimationCurve ghost;
  ghost.path = "Nowhere";
  ghost.property = AnimatedProperty::LocalScaleX;
  ghost.keys = {{0, 3}};
  clip_->AddCurve(ghost);
  Animation* anim = Make(false);
  anim->SetPlayAutomatically(true);
  // Automatic play starts on enabling, and the component was enabled before its clip and flag were
  // set. Switching the object off and on enables it again with both in place.
  root_->SetActive(false);
  root_->SetActive(true);
  EXPECT_TRUE(anim->isPlaying());
  engine_.RunFrames(6);
  EXPECT_NEAR(X(), 10, 2);
  // A second clip: playing it stops the first.
  auto other = std::make_shared<AnimationClip>("hide", 0.5f);
  AnimationCurve active;
  active.path = "Child";
  active.property = AnimatedProperty::Active;
  active.stepped = true;
  active.keys = {{0, 1}, {0.25f, 0}};
  other->AddCurve(active);
  anim->AddClip(other);
  EXPECT_EQ(anim->GetClipCount(), 2);
  anim->Play("hide");
  EXPECT_FALSE(anim->IsPlaying("slide"));
  // 20 frames are 0.33 s, past the step to 0 at 0.25 s but still inside the 0.5 s clip, so the
  // child has been switched off.
  engine_.RunFrames(20);
  EXPECT_FALSE(child_->activeSelf());
}

TEST_F(AnimationTest, PlaysBackwardsAndEventsCarryTheirIntegersEitherWay) {
  // These are added after the 0.5 s event, so the expected order below comes from event times and
  // not from the order of adding.
  clip_->AddEvent({0.25f, "OnEvent", "", 1});
  clip_->AddEvent({0.75f, "OnEvent", "", 2});
  Animation* anim = Make(false);
  std::vector<int> heard;
  anim->onEvent().AddListener([&](const AnimationEvent& e) { heard.push_back(e.intParameter); });

  // Forwards once: every event in time order.
  anim->Play("slide");
  engine_.RunFrames(70);
  // An event with an empty string sends its integer as the message text, while "OnHalf" sends its
  // string. The listener sees the integer of each event, 0 for "OnHalf".
  EXPECT_EQ(messages_->got, (std::vector<std::string>{"OnEvent:1", "OnHalf:x", "OnEvent:2"}));
  EXPECT_EQ(heard, (std::vector<int>{1, 0, 2}));

  // Backwards from the end: the slide runs back, the events come latest first,
  // and the clip stops at its start.
  messages_->got.clear();
  heard.clear();
  anim->GetState("slide")->SetSpeed(-1);
  // The finished clip stands at time 0, yet with a negative speed Play starts from the end: after
  // 15 frames the time is 1 - 0.25 = 0.75, so x is 75.
  anim->Play("slide");
  engine_.RunFrames(15);
  EXPECT_NEAR(X(), 75, 2);
  engine_.RunFrames(60);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(heard, (std::vector<int>{2, 0, 1}));

  // Looping backwards wraps from the start to the end; held at the start
  // (clamped), no event fires again.
  heard.clear();
  anim->GetState("slide")->SetWrapMode(WrapMode::Loop);
  anim->Play("slide");
  // The first second runs from 1 down to 0, then the time wraps to 1 and falls to 0.667. The event
  // at 0.75 s is passed a second time on the way.
  engine_.RunFrames(80);  // 4/3 s back from the end
  EXPECT_NEAR(X(), 66.7f, 2);
  EXPECT_EQ(heard, (std::vector<int>{2, 0, 1, 2}));
  // The mode changes in mid-play without a new Play. From 0.667 s the clip passes 0.5 and 0.25,
  // adding 0 and 1, then holds at the start.
  anim->GetState("slide")->SetWrapMode(WrapMode::ClampForever);
  engine_.RunFrames(60);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(heard, (std::vector<int>{2, 0, 1, 2, 0, 1}));
  engine_.RunFrames(30);
  EXPECT_EQ(heard.size(), 6u);
}

TEST_F(AnimationTest, StatesKeepTheirAddressesWhileClipsAreAddedAndRemovedMidStep) {
  // No clip yet: the default clip set by hand gets its state on the first Play.
  auto* anim = root_->AddComponent<Animation>();
  anim->SetPlayAutomatically(false);
  auto other = std::make_shared<AnimationClip>("other", 1);
  anim->AddClip(other);
  AnimationState* held = anim->GetState("other");
  // SetClip is given a clip that was not added, and Play must create the state for it.
  anim->SetClip(clip_);
  ASSERT_TRUE(anim->Play());
  AnimationState* slide = anim->GetState("slide");
  // Enough additions to make a growing container move its elements, which would break the held
  // pointers if states were stored in it by value.
  for (int i = 0; i < 64; ++i) anim->AddClip(std::make_shared<AnimationClip>("c" + std::to_string(i), 1));
  EXPECT_EQ(anim->GetState("other"), held);
  EXPECT_EQ(anim->GetState("slide"), slide);
  EXPECT_EQ(anim->GetStateAt(0), held);
  held->SetSpeed(2);
  EXPECT_FLOAT_EQ(anim->GetState("other")->speed(), 2);

  // An event listener that adds clips and removes the playing one in the middle of a step.
  anim->onEvent().AddListener([&](const AnimationEvent&) {
    for (int i = 0; i < 32; ++i) anim->AddClip(std::make_shared<AnimationClip>("d" + std::to_string(i), 1));
    // Removes the clip whose step is firing this event, so the step must survive losing its own
    // state. The pointer slide is not used after this.
    anim->RemoveClip("slide");
  });
  engine_.RunFrames(40);
  EXPECT_EQ(anim->GetState("slide"), nullptr);
  EXPECT_EQ(anim->GetState("other"), held);
  // "other", the 64 clips added before playing and the 32 added by the listener remain; "slide" is
  // gone.
  EXPECT_EQ(anim->GetClipCount(), 1 + 64 + 32);
}

TEST_F(AnimationTest, ColourCurvesDriveAColourTargetThatIsNoGraphic) {
  GameObject* other = GameObject::Create("Tinted", root_->transform());
  auto* tinted = other->AddComponent<Tinted>();
  auto fade = std::make_shared<AnimationClip>("fade");
  fade->AddCurve({"Tinted", AnimatedProperty::ColorA, {{0, 1}, {1, 0}}});
  root_->AddComponent<Animation>()->AddClip(fade);
  root_->GetComponent<Animation>()->Play("fade");
  engine_.RunFrames(30);
  EXPECT_NEAR(tinted->color.a, 0.5f, 0.02f);
  // Green keeps its starting 0.4, so the target's colour is read and only alpha replaced before it
  // is written back.
  EXPECT_FLOAT_EQ(tinted->color.g, 0.4f);  // only the curve's channel moves
  engine_.RunFrames(40);
  EXPECT_FLOAT_EQ(tinted->color.a, 0);
}

}  // namespace
}  // namespace engine
