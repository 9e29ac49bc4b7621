/*
 * Builds small canvas screens, draws one frame and compares the findings of the screen check with
 * what each fixture should give. Each fixture test goes through Check, which draws before it runs
 * the check and keeps one rule's findings, so objects and hooks must be in place before that call.
 * The hooks are static and outlive a test, so the fixture clears them on both sides of it. Most
 * rules get a screen that must be reported and a near twin that must not. The last test needs no
 * canvas and calls the path and contrast helpers directly.
 */
#include "engine/ui/screen_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

// Fixture screens on a 640 x 360 canvas drawn into 320 x 180 pixels.
class ScreenCheckTest : public ui_test::UiTest {
 protected:
  // The backdrop fills the canvas with an opaque colour, so a text placed straight on the canvas
  // has a full background to be judged against. It takes no touches, so it can't become the target
  // of a touch.
  void SetUp() override {
    UiTest::SetUp();
    ScreenCheck::SetHooks({});
    canvas_ = MakeCanvas();
    Image* back = MakeRect(canvas_, "Back", {0, 0}, {640, 360})->AddComponent<Image>();
    back->SetColor(Color(0.1f, 0.1f, 0.15f, 1));
    back->SetRaycastTarget(false);
  }
  // Hooks go first: a lambda set by a test may hold a pointer to an object of that test's canvas,
  // and must not stay installed for the next one.
  void TearDown() override {
    ScreenCheck::SetHooks({});
    UiTest::TearDown();
  }

  // The one image is both the button's look and its touch surface, so its colour is also the
  // background that a label on it is judged against.
  GameObject* MakeButton(GameObject* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* go = MakeRect(parent, name, at, size);
    Image* image = go->AddComponent<Image>();
    image->SetColor(Color(0.2f, 0.4f, 0.8f, 1));
    go->AddComponent<Button>()->SetTargetGraphic(image);
    return go;
  }
  Text* MakeText(GameObject* parent, const char* name, Vector2 at, Vector2 size, std::string_view value,
                 int fontSize = 24) {
    Text* text = MakeRect(parent, name, at, size)->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText(value);
    return text;
  }

  // Draws a new frame on each call, because Run judges the last drawn one. A test can therefore
  // change a text or a hook and call this again to see the effect.
  std::vector<ScreenFinding> Check(ScreenRule rule) {
    Frame();
    std::vector<ScreenFinding> all = ScreenCheck::Run(), of;
    for (auto& f : all)
      if (f.rule == rule) of.push_back(f);
    return of;
  }
  // Matches from the end of the path, so "Count" finds "Canvas/Count".
  static bool Names(const std::vector<ScreenFinding>& findings, std::string_view path) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const ScreenFinding& f) { return ScreenCheck::PathMatches(f.path, path); });
  }

  GameObject* canvas_ = nullptr;
};

// Arena spans x -50 to 70 and so holds Event's centre at 0, and as the later sibling it draws on
// top. It is a plain image with no click handler, so Event alone is reported.
TEST_F(ScreenCheckTest, ACoveredButtonIsFoundWithTheElementOverIt) {
  MakeButton(canvas_, "Event", {0, 0}, {120, 60});
  MakeRect(canvas_, "Arena", {10, 0}, {120, 60})->AddComponent<Image>()->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  const auto findings = Check(ScreenRule::Covered);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].path, "Canvas/Event");
  EXPECT_NE(findings[0].what.find("Canvas/Arena"), std::string::npos) << findings[0].what;
  EXPECT_NE(findings[0].Line().find("covered"), std::string::npos);
}

TEST_F(ScreenCheckTest, AButtonWithItsOwnLabelOrUnderAPopupsBlindIsNotCovered) {
  GameObject* button = MakeButton(canvas_, "Event", {0, 0}, {120, 60});
  MakeText(button, "Label", {0, 0}, {120, 60}, "Go");  // takes touches, but is the button's own
  // An image over it that lets touches through.
  MakeRect(canvas_, "Glow", {0, 0}, {140, 80})->AddComponent<Image>()->SetRaycastTarget(false);
  EXPECT_TRUE(Check(ScreenRule::Covered).empty());
  // A popup: its blind over the whole screen, its frame over the button.
  GameObject* popup = MakeRect(canvas_, "Popup", {0, 0}, {640, 360});
  // The blind is what silences the finding: Frame does sit over Event's centre, but a screen-wide
  // touch-taking layer lies between the two. BtnOk is drawn after Frame, so it is the top target
  // at its own centre.
  MakeRect(popup, "Blind", {0, 0}, {640, 360})->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));
  MakeRect(popup, "Frame", {0, 0}, {300, 200})->AddComponent<Image>();
  MakeButton(popup, "BtnOk", {0, -60}, {100, 40});
  const auto findings = Check(ScreenRule::Covered);
  // The streamed message is evaluated only when the expectation fails, so findings[0] isn't read
  // on an empty list.
  EXPECT_TRUE(findings.empty()) << findings[0].Line();
}

TEST_F(ScreenCheckTest, AnInvisibleLockOrALayerTheHookNamesCoversOnPurpose) {
  GameObject* bar = MakeRect(canvas_, "TopView", {0, 140}, {640, 80});
  MakeButton(bar, "Profile", {-200, 0}, {80, 60});
  // The bar's own lock while a result counts up: invisible, no handler.
  MakeRect(bar, "TouchLock", {0, 0}, {640, 80})->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
  MakeButton(canvas_, "Start", {0, -60}, {120, 60});
  MakeRect(canvas_, "PopupFrame", {0, -60}, {200, 100})->AddComponent<Image>();
  auto findings = Check(ScreenRule::Covered);
  // The count of one also proves that Profile under its lock was not reported.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].path, "Canvas/Start");
  ScreenCheckHooks hooks;
  hooks.coversOnPurpose = [](const GameObject&, const GameObject& over) { return over.name() == "PopupFrame"; };
  ScreenCheck::SetHooks(hooks);
  findings = Check(ScreenRule::Covered);
  EXPECT_TRUE(findings.empty()) << findings[0].Line();
}

TEST_F(ScreenCheckTest, AButtonScrolledOutOfItsMaskOrSwitchedOffIsNotJudged) {
  GameObject* view = MakeRect(canvas_, "View", {0, 0}, {200, 100});
  view->AddComponent<RectMask2D>();
  // The cell spans y 60 to 120 while the mask ends at 50.
  MakeButton(view, "Cell", {0, 90}, {200, 60});  // its centre is above the mask
  MakeRect(canvas_, "Header", {0, 140}, {640, 80})->AddComponent<Image>();
  GameObject* off = MakeButton(canvas_, "Off", {-200, 0}, {80, 40});
  off->GetComponent<Button>()->SetInteractable(false);
  // Lies exactly over Off, so only the switched-off button keeps this from being a finding.
  MakeRect(canvas_, "OverOff", {-200, 0}, {80, 40})->AddComponent<Image>();
  EXPECT_TRUE(Check(ScreenRule::Covered).empty());
}

TEST_F(ScreenCheckTest, ATextShorterThanOneLineNeverDrawsAndIsFound) {
  // The box is 12 units high for a font size of 24, so not even the first line is kept.
  Text* text = MakeText(canvas_, "Title", {0, 0}, {300, 12}, "Monthly record");
  auto findings = Check(ScreenRule::TextCut);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].path, "Canvas/Title");
  EXPECT_NE(findings[0].what.find("never draws"), std::string::npos) << findings[0].what;
  // Two lines in a box of one keep one.
  text->rectTransform()->SetSizeDelta({120, 40});
  text->SetText("Monthly record of the week");
  findings = Check(ScreenRule::TextCut);
  ASSERT_EQ(findings.size(), 1u);
  // The total is left out of the expected words because the number of wrapped lines depends on the
  // font's widths.
  EXPECT_NE(findings[0].what.find("keeps 1 of"), std::string::npos) << findings[0].what;
}

TEST_F(ScreenCheckTest, ATextThatFitsOrIsMadeToClipIsNotCut) {
  MakeText(canvas_, "Fits", {0, 100}, {300, 50}, "Monthly record");
  // A one-line text wider than its box in a clipping room of its parent (a marquee).
  GameObject* room = MakeRect(canvas_, "Room", {0, 0}, {100, 50});
  room->AddComponent<RectMask2D>();
  Text* marquee = MakeText(room, "Marquee", {0, 0}, {100, 50}, "A song name far longer than its room");
  marquee->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  // A text the game cuts to fit by its own means.
  Text* cut = MakeText(canvas_, "Cut", {0, -100}, {300, 12}, "Cut to fit");
  // First shows that Cut is reported without the hook, so the empty result below is the hook's
  // doing.
  EXPECT_FALSE(Check(ScreenRule::TextCut).empty());
  ScreenCheckHooks hooks;
  // Compares addresses, so the hook excuses this one object and no other text that overflows.
  hooks.textFitsByDesign = [cut](const Text& t) { return &t == cut; };
  ScreenCheck::SetHooks(hooks);
  const auto findings = Check(ScreenRule::TextCut);
  EXPECT_TRUE(findings.empty()) << findings[0].Line();
}

TEST_F(ScreenCheckTest, ATextRunningSidewaysPastItsBoxIsFound) {
  Text* text = MakeText(canvas_, "Sort", {0, 0}, {80, 50}, "Sort by level");
  // Without wrapping the words stay on one line, which runs past the 80-unit box instead of
  // dropping lines.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  const auto findings = Check(ScreenRule::TextCut);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].what.find("sideways"), std::string::npos) << findings[0].what;
}

TEST_F(ScreenCheckTest, ALabelInTheColourOfItsButtonIsFound) {
  GameObject* button = MakeButton(canvas_, "Go", {0, 0}, {200, 80});
  Text* label = MakeText(button, "Label", {0, 0}, {200, 80}, "Go");
  // Each channel is only 0.05 above the button's, which gives a ratio of about 1.2 against the
  // required 3. The finding must also name the button as the background.
  label->SetColor(Color(0.25f, 0.45f, 0.85f, 1));
  const auto findings = Check(ScreenRule::Contrast);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].path, "Canvas/Go/Label");
  EXPECT_NE(findings[0].what.find("Canvas/Go"), std::string::npos) << findings[0].what;
}

TEST_F(ScreenCheckTest, AReadableLabelAndTheImagesOwnPixelsAreNotFound) {
  GameObject* button = MakeButton(canvas_, "Go", {-150, 0}, {200, 80});
  MakeText(button, "Label", {0, 0}, {200, 80}, "Go")->SetColor(Color::white());
  // A white image whose sprite is dark: the label is read against the dark pixels.
  std::vector<Color32> dark(16, Color32(20, 20, 30));
  auto sprite = Sprite::Create(std::make_shared<Texture>(4, 4, dark), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 100, {});
  GameObject* panel = MakeRect(canvas_, "Panel", {150, 0}, {200, 80});
  Image* image = panel->AddComponent<Image>();
  image->SetSprite(sprite);
  MakeText(panel, "Caption", {0, 0}, {200, 80}, "Caption")->SetColor(Color::white());
  const auto findings = Check(ScreenRule::Contrast);
  EXPECT_TRUE(findings.empty()) << findings[0].Line();
}

TEST_F(ScreenCheckTest, AnElementPartlyOffTheScreenIsFound) {
  // Spans x 250 to 350 with the screen's edge at 320: 30 units out, which is 15 pixels at this
  // half-size drawing and well over the 2-pixel allowance.
  MakeButton(canvas_, "More", {300, 0}, {100, 60});  // its right half past the edge
  // The box runs from -430 to -230, but a text is judged by its glyphs. Centred on -330, they
  // straddle the edge at -320.
  MakeText(canvas_, "Band", {-330, 120}, {200, 40}, "Server notice");
  const auto findings = Check(ScreenRule::OffScreen);
  EXPECT_TRUE(Names(findings, "Canvas/More"));
  EXPECT_TRUE(Names(findings, "Canvas/Band"));
}

TEST_F(ScreenCheckTest, AnElementInAScrollViewOrWhollyHiddenIsNotOffScreen) {
  GameObject* view = MakeRect(canvas_, "View", {0, 0}, {640, 100});
  // No mask is added, so the scroll view alone must excuse the cell. Its content is not assigned
  // either, so ScrollRect::LateUpdate returns early and leaves the fixture where it was placed.
  view->AddComponent<ScrollRect>();
  GameObject* content = MakeRect(view, "Content", {0, 0}, {1200, 100});
  MakeButton(content, "Cell", {300, 0}, {100, 60});  // partly past the view's edge
  MakeButton(canvas_, "Hidden", {5000, 0}, {100, 60});  // moved out of view
  MakeButton(canvas_, "Inside", {0, 120}, {100, 60});
  const auto findings = Check(ScreenRule::OffScreen);
  EXPECT_TRUE(findings.empty()) << findings[0].Line();
}

TEST_F(ScreenCheckTest, APlaceholderOrATextCodeIsAMissingText) {
  MakeText(canvas_, "Count", {0, 100}, {400, 50}, "{0} cards collected");
  MakeText(canvas_, "Title", {0, 0}, {400, 50}, "60402001");
  // Six digits, so the eight-digit hook below must let this pass as a real number.
  MakeText(canvas_, "Score", {0, -100}, {400, 50}, "352000");
  ScreenCheckHooks hooks;
  hooks.isTextCode = [](std::string_view s) {
    return s.size() == 8 && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  ScreenCheck::SetHooks(hooks);
  const auto findings = Check(ScreenRule::MissingText);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_TRUE(Names(findings, "Count"));
  EXPECT_TRUE(Names(findings, "Title"));
}

TEST_F(ScreenCheckTest, FinishedTextsAndTheHooksFindingsAreKept) {
  MakeText(canvas_, "Count", {0, 100}, {400, 50}, "12 cards collected");
  // Braces around a letter are ordinary text; a placeholder needs a number inside.
  MakeText(canvas_, "Mixed", {0, 0}, {400, 50}, "Rank {A}");
  EXPECT_TRUE(Check(ScreenRule::MissingText).empty());
  ScreenCheckHooks hooks;
  hooks.moreFindings = [](std::vector<ScreenFinding>& out) {
    // This scene and path exist nowhere on the canvas: what a hook adds is passed on as it stands.
    out.push_back({ScreenRule::MissingText, "Lobby", "Popup/Frame", "the popup shows no text"});
  };
  ScreenCheck::SetHooks(hooks);
  const auto findings = Check(ScreenRule::MissingText);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Line(), "missing-text Lobby Popup/Frame: the popup shows no text");
}

TEST(ScreenCheckPaths, PathsMatchWholeNamesFromTheEnd) {
  EXPECT_TRUE(ScreenCheck::PathMatches("Root/Popup/BtnOk", "Popup/BtnOk"));
  EXPECT_TRUE(ScreenCheck::PathMatches("Root/Popup/BtnOk", "Root/Popup/BtnOk"));
  // "up" is only the tail of the name "Popup", and names must match whole.
  EXPECT_FALSE(ScreenCheck::PathMatches("Root/Popup/BtnOk", "up/BtnOk"));
  EXPECT_FALSE(ScreenCheck::PathMatches("Root/Popup/BtnOk", ""));
  EXPECT_TRUE(ScreenCheck::PathMatches("Root/List/Content/12/Label", "Content/*/Label"));
  EXPECT_FALSE(ScreenCheck::PathMatches("Root/List/Content/12/Label", "Content/*/Title"));
  EXPECT_FALSE(ScreenCheck::PathMatches("Label", "Content/Label"));
  // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21.
  EXPECT_NEAR(ScreenCheck::ContrastRatio(Color::white(), Color::black()), 21.0, 0.01);
  EXPECT_NEAR(ScreenCheck::ContrastRatio(Color::white(), Color::white()), 1.0, 0.01);
}

}  // namespace
}  // namespace engine
