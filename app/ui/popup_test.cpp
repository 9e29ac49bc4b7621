/*
 * Drives popups through their life from code: opening by name, building at the first frame,
 * closing by button, back key or call, and reuse shortly after. Tests open them through
 * ViewControl or the fixture's Open, whose extra frame lets the popup start and build, and an
 * Outcome records what the result callback received. Buttons are pressed by invoking their click
 * event, so no touch is involved. Small popup subclasses and hand-made templates cover what the
 * notice templates lack. Sounds and show listeners are static state, so the tests that set them
 * undo this at their end.
 */
#include "app/ui/popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

using ui_test::LockRecorder;
using Params = Popup::Params;
// Both names leave out the "Prefabs/Popup/" prefix, which direct calls to Resources have to spell
// out. This notice has OK alone; kTwo puts a Cancel beside it.
constexpr const char* kOne = "System/Popup_Notice_1Btn";
constexpr const char* kTwo = "System/Popup_Notice_2Btn";

// A popup that notes its build and its hooks.
class JournalPopup : public engine::ComponentOf<JournalPopup, Popup> {
 public:
  void OnBuild() override {
    // The base build runs first, so a "build" entry means the popup's parts have been filled.
    Popup::OnBuild();
    journal->push_back("build");
  }
  void OnStart() override { journal->push_back("start"); }
  // Static because the template creates the component without arguments. It has to be set before a
  // JournalPopup starts or builds, since both hooks write through it unchecked; the fixture's
  // SetUp does that.
  static inline std::vector<std::string>* journal = nullptr;
};

// Records the last result and counts the calls, so one Outcome can serve several popups when just
// the total matters.
struct Outcome {
  int calls = 0;
  bool isOk = false, isX = false, isUserAction = false;
  bool hadPopup = false;
  bool closedWhenCalled = false;
  Popup::OnResultCallback Callback() {
    // The callback keeps a pointer to this Outcome, so the object must stay in place for as long
    // as a popup may still report to it.
    return [this](Popup* pop, Popup::Result& r) {
      ++calls;
      isOk = r.isOk;
      isX = r.isX;
      isUserAction = r.isUserAction;
      hadPopup = pop != nullptr;
      // Taken at the moment of the call: a popup already has to read as closed when its callback
      // runs. It stays false when no popup is passed.
      closedWhenCalled = pop && !pop->IsOpened();
    };
  }
};

// Makes new parameters on each call, so no two openings share them. The edit comes last and can
// override any of the texts; an empty one is skipped.
std::shared_ptr<Params> Notice(std::function<void(Params&)> edit = {}) {
  auto p = std::make_shared<Params>();
  p->title = "Notice";
  p->message = "Message";
  p->btnOkText = "OK";
  p->btnCancelText = "Cancel";
  if (edit) edit(*p);
  return p;
}

class PopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    JournalPopup::journal = &journal;
    engine::Resources::RegisterTemplate("Prefabs/Popup/Custom/Popup_Journal", [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      root.AddComponent<JournalPopup>();
    });
    // This template loads but carries no Popup component, which gives a failure later than that of
    // an unknown name.
    engine::Resources::RegisterTemplate("Prefabs/Popup/Custom/Popup_NotAPopup",
                                        [](engine::GameObject& root) { root.AddComponent<engine::RectTransform>(); });
  }
  // Opens a popup and lets it start.
  Popup* Open(const char* name, std::shared_ptr<Params> p, Outcome& out) {
    Popup* pop = ViewControl::OpenPopup(name, std::move(p), out.Callback());
    // A popup opened before its start builds when it starts, so this frame is what makes its parts
    // readable for the caller.
    Frame();
    return pop;
  }
  // The same for a popup destroyed when it closes, with edited notice parameters.
  Popup* OpenUnrecycled(const char* name, const std::function<void(Params&)>& edit, Outcome& out) {
    return Open(name, Notice([&](Params& p) {
                  // Set before the caller's edit, so an edit can still turn recycling on. Loops
                  // use this helper so that each row gets a new popup and not the one the row
                  // before has closed.
                  p.recycle = false;
                  if (edit) edit(p);
                }),
                out);
  }
  // The test framework makes a new fixture for each test, so the journal starts empty every time.
  std::vector<std::string> journal;
};

TEST_F(PopupTest, TapsAndTheBackKeyCloseOnceWithTheirResultFlags) {
  struct Row {
    const char* name;
    std::function<void(Popup&)> act;
    std::function<void(Params&)> edit;
    bool isOk, isX, isUserAction;
  };
  // Turns a button member into an action that invokes its click event. This path sets
  // isUserAction: tapping OK reports isOk and isUserAction, while calling OnOk directly reports
  // isOk alone.
  auto tap = [](ButtonCache Popup::*b) { return [b](Popup& p) { (p.*b).button->onClick().Invoke(); }; };
  const Row rows[] = {
      {"tap OK", tap(&Popup::btnOk), {}, true, false, true},
      {"tap X", tap(&Popup::btnX), {}, false, true, true},
      {"tap Cancel", tap(&Popup::btnCancel), {}, false, false, true},
      {"back key", [](Popup& p) { p.OnBack(); }, {}, false, true, false},
      {"back key as OK", [](Popup& p) { p.OnBack(); }, [](Params& p) { p.backBtnIsOk = true; }, true, false, false},
      {"OnOk from code", [](Popup& p) { p.OnOk(); }, {}, true, false, false},
      {"Close from code", [](Popup& p) { p.Close(); }, {}, false, false, false},
  };
  for (const Row& row : rows) {
    Outcome out;
    Popup* pop = OpenUnrecycled(kTwo, row.edit, out);
    ASSERT_NE(pop, nullptr) << row.name;
    row.act(*pop);
    pop->Close();  // a second close reports nothing
    EXPECT_EQ(out.calls, 1) << row.name;
    EXPECT_EQ(out.isOk, row.isOk) << row.name;
    EXPECT_EQ(out.isX, row.isX) << row.name;
    EXPECT_EQ(out.isUserAction, row.isUserAction) << row.name;
    EXPECT_TRUE(out.closedWhenCalled) << row.name;
  }
}

TEST_F(PopupTest, EachButtonPlaysItsSound) {
  std::vector<std::string> played;
  // The hook is static and writes into the local list, so it has to be removed before the test
  // returns.
  Popup::PlaySound = [&](std::string_view name) { played.emplace_back(name); };
  Popup::DecideSound = "decide.a.bytes";
  Popup::SelectSound = "easy.a.bytes";
  Popup::CancelSound = Popup::CloseSound = "cancel.a.bytes";
  struct Row {
    const char* popup;
    ButtonCache Popup::*button;
    const char* sound;
  };
  // OK appears twice because its sound depends on the popup: with kTwo it plays DecideSound, with
  // kOne, which has no Cancel, SelectSound.
  const Row rows[] = {
      {kTwo, &Popup::btnOk, "decide.a.bytes"},  // OK beside a Cancel decides
      {kOne, &Popup::btnOk, "easy.a.bytes"},
      {kTwo, &Popup::btnCancel, "cancel.a.bytes"},
      {kOne, &Popup::btnX, "cancel.a.bytes"},
  };
  for (const Row& row : rows) {
    // Cleared before the popup opens and not just before the tap, so a sound made by the opening
    // would fail the comparison too.
    played.clear();
    Outcome out;
    Popup* pop = OpenUnrecycled(row.popup, {}, out);
    (pop->*row.button).button->onClick().Invoke();
    EXPECT_EQ(played, std::vector<std::string>{row.sound}) << row.popup << " " << row.sound;
  }
  Popup::DecideSound = Popup::SelectSound = Popup::CancelSound = Popup::CloseSound = "";
  Popup::PlaySound = nullptr;
}

TEST_F(PopupTest, ALockedBackKeyKeepsThePopupOpen) {
  Outcome out;
  Popup* pop = Open(kOne, Notice([](Params& p) { p.backBtnLock = true; }), out);
  // With backBtnLock set this call must change nothing: no close, no callback, and the popup keeps
  // the focus.
  pop->OnBack();
  EXPECT_TRUE(pop->IsOpened());
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(Popup::Focused(), pop);
}

TEST_F(PopupTest, AbortAndCloseAllAbortedCallNothing) {
  Outcome a, b, c;
  Popup* first = Open(kOne, Notice(), a);
  first->Abort();
  EXPECT_FALSE(first->IsOpened());
  Open(kOne, Notice(), b);
  Open(kTwo, Notice(), c);
  // The argument chooses between aborting and closing: true drops the callbacks, while the false
  // further down runs each of them once.
  Popup::CloseAll(true);
  EXPECT_EQ(a.calls + b.calls + c.calls, 0);
  EXPECT_EQ(Popup::OpenCount(), 0);

  // Reused within 0.1 s, the aborted popups are registered again.
  Outcome d, e;
  // The popup that comes back was last opened with recycling on; the parameters belong to the
  // opening, not to the object, so it can be turned off now.
  Open(kOne, Notice([](Params& p) { p.recycle = false; }), d);
  Open(kTwo, Notice([](Params& p) { p.recycle = false; }), e);
  Popup::CloseAll(false);
  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(e.calls, 1);
}

TEST_F(PopupTest, OpeningAnOpenPopupReportsTheOldResultFirst) {
  Outcome first, second;
  Popup* pop = Open(kOne, Notice(), first);
  // The popup has already started, so this call reports the old result, builds anew and returns
  // with the OK button ready; no frame is needed before the tap below.
  pop->Open(Notice(), second.Callback());
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_TRUE(pop->IsOpened());
  pop->btnOk.button->onClick().Invoke();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.isOk);
}

TEST_F(PopupTest, AClosedPopupIsReusedWithinATenthOfASecondOnly) {
  Outcome out;
  Popup* pop = Open(kOne, Notice(), out);
  const int32_t id = pop->GetInstanceID();
  pop->OnX();
  EXPECT_EQ(Popup::Recycles().size(), 1u);
  EXPECT_FALSE(PopupRoot::Instance()->IsPopup());
  // Load alone moves the popup from the recycle list back to the root's list, before it is opened
  // again.
  Popup* again = Popup::Load(kOne);
  EXPECT_EQ(again, pop);
  EXPECT_TRUE(Popup::Recycles().empty());
  EXPECT_TRUE(PopupRoot::Instance()->IsPopup());

  again->Open(Notice(), out.Callback());
  again->OnX();
  // A Ref turns false once its object is destroyed, which a raw pointer cannot show.
  engine::Ref<Popup> old(again);
  Frame(10);  // past 0.1 s: the recycled popup is destroyed
  EXPECT_FALSE(old);
  Popup* fresh = Popup::Load(kOne);
  ASSERT_NE(fresh, nullptr);
  // Instance IDs are compared and not addresses, because a new object could be given the memory of
  // the old one.
  EXPECT_NE(fresh->GetInstanceID(), id);
  EXPECT_EQ(fresh->gameObject()->name(), kOne);

  // Without recycling the popup goes at once.
  Outcome other;
  engine::Ref<Popup> once(Open(kTwo, Notice([](Params& p) { p.recycle = false; }), other));
  once->OnX();
  EXPECT_FALSE(once);
}

TEST_F(PopupTest, AnUnknownNameIsReportedAtOnceWithAClearedResultAndNoPopup) {
  // The two names fail at different points: the first has no template at all, the second has one
  // without a Popup on it. The caller must see the same outcome, and without waiting for a frame.
  for (const char* name : {"System/Popup_Missing", "Custom/Popup_NotAPopup"}) {
    Outcome out;
    EXPECT_EQ(ViewControl::OpenPopup(name, Notice(), out.Callback()), nullptr) << name;
    EXPECT_EQ(out.calls, 1) << name;
    EXPECT_FALSE(out.hadPopup || out.isOk || out.isX || out.isUserAction) << name;
  }
  EXPECT_EQ(Popup::OpenCount(), 0);
  // The shared template of the failed load is kept.
  engine::GameObject* prefab = engine::Resources::Load("Prefabs/Popup/Custom/Popup_NotAPopup");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(prefab->IsAlive());
}

TEST_F(PopupTest, TheLoadedCallbackRunsOnceAfterTheBuild) {
  int loaded = 0;
  // Writes into the same journal as the hooks, so its place after "build" can be checked.
  auto onLoaded = [&](Popup*) {
    ++loaded;
    journal.push_back("loaded");
  };
  // The parameters are null and the result callback is empty, so this also shows that an opening
  // needs neither.
  Popup* pop = ViewControl::OpenPopup("Custom/Popup_Journal", nullptr, {}, onLoaded);
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(journal.empty());  // opened before its start: built at the start
  Frame(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "build", "loaded"}));
  // Once started, a new opening builds and calls back inside Open.
  journal.clear();
  pop->Open(nullptr, {}, onLoaded);
  EXPECT_EQ(journal, (std::vector<std::string>{"build", "loaded"}));
  EXPECT_EQ(loaded, 2);
}

TEST_F(PopupTest, TheDefaultBuildFillsThePartsFromTheParameters) {
  // The edit changes the notice parameters before the popup opens; the check reads the popup after
  // the frame in which it was built.
  struct Row {
    const char* name;
    std::function<void(Params&)> edit;
    std::function<void(Popup&)> check;
  };
  const Row rows[] = {
      {"a message shows line 0", [](Params& p) { p.message = "Hello"; },
       [](Popup& pop) {
         EXPECT_TRUE(pop.MessageVisible());
         EXPECT_EQ(pop.GetMessageString(0), "Hello");
         EXPECT_FALSE(pop.GetMessageText(1)->gameObject()->activeSelf());
       }},
      {"an empty message hides the area", [](Params& p) { p.message.clear(); },
       [](Popup& pop) { EXPECT_FALSE(pop.MessageVisible()); }},
      {"a list fills the lines it has",
       [](Params& p) {
         p.messageList = {"one", "two", "three"};
       },
       [](Popup& pop) {
         EXPECT_TRUE(pop.MessageVisible());
         EXPECT_EQ(pop.GetMessageString(0), "one");
         EXPECT_EQ(pop.GetMessageString(1), "two");
         // Three strings meet the two text objects of the template. The popup makes no third one,
         // so "three" is not shown.
         EXPECT_EQ(pop.MessageTextCount(), 2);
       }},
      {"buttons follow their texts",
       [](Params& p) {
         p.btnOkText.clear();
         p.btnCancelText = "Later";
       },
       [](Popup& pop) {
         EXPECT_FALSE(pop.BtnOkVisible());
         EXPECT_TRUE(pop.BtnCancelVisible());
         EXPECT_EQ(pop.BtnCancelString(), "Later");
       }},
      {"an image button shows without a text",
       [](Params& p) {
         p.btnOkText.clear();
         p.btnOkIsImage = true;
       },
       [](Popup& pop) { EXPECT_TRUE(pop.BtnOkVisible()); }},
      {"defaults: X, no blind, title shown",
       {},
       [](Popup& pop) {
         EXPECT_TRUE(pop.BtnXVisible());
         EXPECT_FALSE(pop.Blind());
         EXPECT_TRUE(pop.TitleVisible());
         EXPECT_EQ(pop.TitleString(), "Notice");
       }},
      {"no X, a blind, no title",
       [](Params& p) {
         p.useBtnX = false;
         p.useBlind = true;
         p.title.clear();
       },
       [](Popup& pop) {
         EXPECT_FALSE(pop.BtnXVisible());
         EXPECT_TRUE(pop.Blind());
         EXPECT_FALSE(pop.TitleVisible());
       }},
      {"an unknown icon stays hidden", [](Params& p) { p.icon = "icon_none"; },
       [](Popup& pop) {
         EXPECT_FALSE(pop.IconVisible());
         EXPECT_EQ(pop.IconName(), "");
       }},
      {"contentsHeight sizes the frame", [](Params& p) { p.contentsHeight = 400; },
       [](Popup& pop) {
         EXPECT_FLOAT_EQ(pop.ContentsHeight(), 400);
         // The template's frame is 360 high. The opening resizes it to 400, but the default height
         // still answers 360.
         EXPECT_FLOAT_EQ(pop.ContentsDefaultHeight(), 360);
       }},
  };
  for (const Row& row : rows) {
    Outcome out;
    Popup* pop = OpenUnrecycled(kTwo, row.edit, out);
    ASSERT_NE(pop, nullptr) << row.name;
    SCOPED_TRACE(row.name);
    row.check(*pop);
    // Whatever the parameters, the build has to leave the popup's base in view.
    EXPECT_FALSE(QuarnExtension::IsHideTransform(pop->popupBase->transform()));
    pop->Abort();
  }
}

TEST_F(PopupTest, TheScreenLockFollowsTheSwitchOnlyWhilePopupsLive) {
  LockRecorder lock(Popup::SCREEN_LOCK);
  Outcome out;
  Popup* pop = Open(kOne, Notice(), out);
  pop->OnX();
  EXPECT_TRUE(lock.values.empty());  // openings and closings announce nothing
  // The lock holds while the switch is on and a popup lives, and is announced only when it
  // changes. Nothing has been announced yet, so this switch-off adds no value; the next on adds
  // true and the next off false. Further down, on adds true again, and Purge, which ends the last
  // living popup, adds false.
  Popup::SetIsActive(false);
  Popup::SetIsActive(true);  // the recycled popup still lives
  Popup::SetIsActive(false);
  EXPECT_EQ(lock.values, (std::vector<bool>{true, false}));
  // Switching off moves the root out of view as well; switching on, checked at the end, brings it
  // back.
  EXPECT_TRUE(QuarnExtension::IsHideTransform(PopupRoot::Instance()->transform()));
  Popup::SetIsActive(true);
  Popup::Purge();
  EXPECT_EQ(lock.values, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(QuarnExtension::IsHideTransform(PopupRoot::Instance()->transform()));
  EXPECT_FALSE(Popup::ScreenLocked());
}

// Counts the scene's hides the way the scene switcher does (never below 0),
// and notes a show that had no hide to undo.
struct SceneHides {
  int count = 0;
  int unpaired = 0;
  void operator()(bool hide) {
    if (hide)
      ++count;
    else if (count > 0)
      --count;
    else
      ++unpaired;
  }
};

TEST_F(PopupTest, SceneHidesAndShowsStayPaired) {
  SceneHides hides;
  // Passed by reference, since a copied listener would keep its own counts and leave the ones
  // checked here at 0.
  int64_t id = Popup::AddPopupShowListener(std::ref(hides));
  // The scene switcher's own counted hides, as the top bar asks for them.
  int64_t scene =
      Popup::AddPopupShowListener([](bool hide) { hide ? SceneControl::HideScene() : SceneControl::ShowScene(); });
  auto noHide = [](Params& p) { p.hideScene = false; };
  Outcome o;

  Popup* a = Open(kOne, Notice(), o);
  Popup* b = Open(kTwo, Notice(noHide), o);
  EXPECT_EQ(hides.count, 1);
  b->OnX();  // it never hid the scene, so it shows nothing
  EXPECT_EQ(hides.count, 1);
  EXPECT_TRUE(SceneControl::IsHideScene());
  // Each open popup that hid the scene now shows it, which takes the count from 1 to 0.
  Popup::SetIsActive(false);
  EXPECT_EQ(hides.count, 0);
  Popup* c = Open("Custom/Popup_Journal", Notice(), o);  // built while switched off
  EXPECT_EQ(hides.count, 0);
  Popup::SetIsActive(true);
  EXPECT_EQ(hides.count, 2);        // a and c hide again, the recycled b does not
  a->Open(Notice(), o.Callback());  // a re-open keeps one hide
  EXPECT_EQ(hides.count, 2);
  a->Open(Notice(noHide), o.Callback());  // ... or gives it up when it no longer hides
  EXPECT_EQ(hides.count, 1);
  // The opening just before asked for no hide, so closing has nothing to give back; the 1 that
  // remains belongs to c.
  a->OnX();
  EXPECT_EQ(hides.count, 1);
  Popup::SetIsActive(false);
  c->Abort();  // closing while switched off: it gave its hide up already
  Popup::SetIsActive(true);
  Open(kOne, Notice(), o);
  // An abort runs no result callback but must still undo the hide: the opening took the count to
  // 1, this takes it to 0.
  Popup::CloseAll(true);
  EXPECT_EQ(hides.count, 0);
  EXPECT_EQ(hides.unpaired, 0);
  EXPECT_FALSE(SceneControl::IsHideScene());
  Popup::RemovePopupShowListener(id);
  Popup::RemovePopupShowListener(scene);
}

TEST_F(PopupTest, TheRootClosesEveryListedPopupWithItsCallback) {
  Outcome a, b;
  Open(kOne, Notice(), a);
  Open(kTwo, Notice(), b);
  EXPECT_EQ(PopupRoot::Instance()->PopupList().size(), 2u);
  // Unlike CloseAll(true), this closes the popups in the ordinary way, so both results are
  // reported.
  PopupRoot::Instance()->ClosePopupForce();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_FALSE(PopupRoot::Instance()->IsPopup());
}

TEST_F(PopupTest, FocusFollowsCreationOrder) {
  Outcome o;
  Popup* a = Open(kOne, Notice(), o);
  Popup* b = Open(kTwo, Notice(), o);
  EXPECT_EQ(Popup::Focused(), b);
  b->OnX();
  EXPECT_EQ(Popup::Focused(), b);  // recycled, still alive
  b->OnBack();                     // closed: nothing
  EXPECT_EQ(o.calls, 1);
  // Ten frames outlast the reuse time. Once b is destroyed the focus falls back to a, which is
  // still open.
  Frame(10);
  EXPECT_EQ(Popup::Focused(), a);
}

// A popup whose 600 x 300 frame scrolls in a 200 high view when its message is
// taller than a given height.
void RegisterScrollingPopup(const std::string& path, float fixedHeight) {
  // The height is captured by value because the template function is kept and runs after this
  // function has returned.
  engine::Resources::RegisterTemplate(path, [fixedHeight](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto* pop = root.AddComponent<Popup>();
    auto* contents = engine::GameObject::Create("Contents", root.transform());
    contents->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 300});
    auto* view = engine::GameObject::Create("Scroll", contents->transform());
    view->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 200});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = engine::GameObject::Create("Content", view->transform());
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // The content is 300 high in a view of 200, so it has room to scroll once the scroller is
    // enabled.
    contentRect->SetSizeDelta({600, 300});
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    auto* line = engine::GameObject::Create("Message0", content->transform());
    line->AddComponent<engine::RectTransform>()->SetSizeDelta({500, 300});
    auto* text = line->AddComponent<engine::Text>();
    text->SetFontSize(30);
    pop->contentsBase = contents;
    // The message area is the scrolled content itself, so the text moves with it.
    pop->messageBase = content;
    pop->messageText.push_back(text);
    pop->scroller = scroll;
    pop->fixedHeight = fixedHeight;
  });
}

TEST_F(PopupTest, ATallMessageScrollsFromTheTopAndAShortOneDoesNot) {
  // The two templates differ in fixedHeight alone. Twelve lines at font size 30 take roughly 360
  // units, which is over 100 but far below 5000, so the same message scrolls in the first popup
  // and not in the second.
  RegisterScrollingPopup("Prefabs/Popup/Custom/Popup_ScrollLow", 100);
  RegisterScrollingPopup("Prefabs/Popup/Custom/Popup_ScrollHigh", 5000);
  std::string tall;
  for (int i = 0; i < 12; ++i) tall += "line " + std::to_string(i) + "\n";
  for (auto [name, scrolls] :
       {std::pair{"Custom/Popup_ScrollLow", true}, std::pair{"Custom/Popup_ScrollHigh", false}}) {
    Outcome out;
    Popup* pop = Open(name, Notice([&](Params& p) { p.message = tall; }), out);
    ASSERT_NE(pop, nullptr) << name;
    Frame(2);
    EXPECT_EQ(pop->scroller->enabled(), scrolls) << name;
    if (scrolls) {
      // A normalized position of 1 is the top of the content, so reading begins at the first line.
      EXPECT_FLOAT_EQ(pop->scroller->verticalNormalizedPosition(), 1) << name;
    }
  }
}

// A popup opened from a result callback while CloseAll walks stays registered.
TEST_F(PopupTest, APopupOpenedFromACallbackDuringCloseAllStaysRegistered) {
  // With recycling the popup being closed is already reusable when its callback runs, so the
  // chained opening may get the very object CloseAll is working on. Without it the chained popup
  // is a new object added during the walk.
  for (bool recycle : {true, false}) {
    Outcome first, second;
    Popup* chained = nullptr;
    ViewControl::OpenPopup(kOne, Notice([&](Params& p) { p.recycle = recycle; }), [&](Popup*, Popup::Result&) {
      ++first.calls;
      // The same name: reused from the recycled popup when there is one.
      chained = ViewControl::OpenPopup(kOne, Notice(), second.Callback());
    });
    Frame();
    Popup::CloseAll(false);
    ASSERT_NE(chained, nullptr) << recycle;
    EXPECT_EQ(first.calls, 1) << recycle;
    EXPECT_EQ(Popup::Focused(), chained) << recycle;
    EXPECT_EQ(Popup::OpenCount(), 1) << recycle;
    // One more frame would reveal a removal that was put off until after the walk.
    Frame();
    EXPECT_TRUE(chained->IsOpened()) << recycle;
    chained->OnBack();  // the back key still reaches it
    EXPECT_EQ(second.calls, 1) << recycle;
    // The chained popup was opened with recycling on, so without this it would still be there for
    // the second round to reuse.
    Popup::Purge();
  }
}

// The store's popup marks itself; a popup of a similar name does not count.
class StorePopup : public engine::ComponentOf<StorePopup, Popup> {
 public:
  // Set in the constructor, so the flag holds before the popup is built. ExistStore has to go by
  // it and not by the name, which both templates below begin alike.
  StorePopup() { isStorePopup = true; }
};
class StorePopupKind : public engine::ComponentOf<StorePopupKind, Popup> {};

TEST_F(PopupTest, TheRootKnowsWhetherTheStoreIsOpen) {
  for (const char* name : {"Custom/Popup_Store", "Custom/Popup_StoreKind"}) {
    const bool store = std::string_view(name) == "Custom/Popup_Store";
    // The flag is captured by value, since the loop's variable is gone by the time the template
    // runs.
    engine::Resources::RegisterTemplate(std::string(Popup::basePath) + name, [store](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      if (store)
        root.AddComponent<StorePopup>();
      else
        root.AddComponent<StorePopupKind>();
    });
  }
  Outcome o;
  Open(kOne, Notice(), o);
  Open("Custom/Popup_StoreKind", Notice(), o);
  EXPECT_FALSE(PopupRoot::Instance()->ExistStore());
  Popup* store = Open("Custom/Popup_Store", Notice(), o);
  EXPECT_TRUE(PopupRoot::Instance()->ExistStore());
  store->Close();
  // The closed popup can still be alive for reuse, but it no longer counts as open.
  EXPECT_FALSE(PopupRoot::Instance()->ExistStore());
}

// The culler reads which children the build left on.
class CulledPopup : public engine::ComponentOf<CulledPopup, Popup> {
 public:
  void OnBuild() override {
    // The children are switched after the base build, so the culler has to run later than the
    // whole of this override to see their final state.
    Popup::OnBuild();
    hidden->SetActive(false);
    shown->SetActive(true);
  }
  void VisitRefs(engine::RefVisitor& v) override {
    // Reporting both references lets them be redirected to the copy's children when the template
    // is copied. Without this they would still point into the template, and OnBuild would switch
    // the wrong objects.
    Popup::VisitRefs(v);
    v(hidden, shown);
  }
  engine::Ref<engine::GameObject> hidden, shown;
};

TEST_F(PopupTest, TheCullerRunsAtTheEndOfTheBuild) {
  engine::Resources::RegisterTemplate("Prefabs/Popup/Custom/Popup_Culled", [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto* pop = root.AddComponent<CulledPopup>();
    auto* culler = root.AddComponent<Ext::Quarn3D::RectCulling>();
    pop->culler = culler;
    for (const char* name : {"Hidden", "Shown"}) {
      engine::GameObject* child = engine::GameObject::Create(name, root.transform());
      auto* rt = child->AddComponent<engine::RectTransform>();
      // The order of adding fixes the indexes used below: 0 is Hidden, 1 is Shown.
      culler->Add(rt);
      (std::string_view(name) == "Hidden" ? pop->hidden : pop->shown) = child;
    }
    // In the template Shown is off and Hidden is on, the reverse of what OnBuild leaves. A culler
    // that ran before the build had finished would therefore give the opposite of both expected
    // values.
    pop->shown->SetActive(false);
  });
  Outcome o;
  auto* pop = static_cast<CulledPopup*>(Open("Custom/Popup_Culled", Notice(), o));
  ASSERT_NE(pop, nullptr);
  Ext::Quarn3D::RectCulling* culler = pop->culler.get();
  ASSERT_NE(culler, nullptr);
  ASSERT_NE(culler, static_cast<Ext::Quarn3D::RectCulling*>(nullptr));
  EXPECT_EQ(culler->GetAt(0)->Target()->gameObject(), pop->hidden.get()) << "the copy's own children";
  EXPECT_FALSE(culler->GetAt(0)->IsEnabled());
  EXPECT_TRUE(culler->GetAt(1)->IsEnabled());
}

}  // namespace
}  // namespace gn
