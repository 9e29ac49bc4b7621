/*
 * Runs the input and toggle popups through the real open, click and close path of ViewControl.
 * SetUp registers two small templates, one with two fields and a verify text, one with three
 * toggles, and each test opens them by path. The tests then look at the OK state, the confirm
 * check, the handlers' lifetime and the state of a reopened popup. Expected values depend on these
 * counts of two fields and three toggles.
 */
#include "app/ui/input_popup.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr const char* kInput = "Custom/Popup_Test_Input";
constexpr const char* kToggle = "Custom/Popup_Test_Toggle";

ButtonCache Button(GameObject& root, const char* name) {
  return ButtonCache(MakePopupButton(root, name, ui::Place::Center({100, 50}), ui::Look::Of(engine::Color::white())));
}

class InputPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    // The path is built from the popup base path plus the short name, while OpenPopup is given the
    // short name alone.
    engine::Resources::RegisterTemplate(std::string(Popup::basePath) + kInput, [](GameObject& root) {
      ui::SetPlace(root, ui::Place::Fill());
      auto* pop = root.AddComponent<InputPopup>();
      pop->popupBase = &root;
      pop->btnOk = Button(root, "BtnOk");
      pop->btnCancel = Button(root, "BtnCancel");
      // The order of the names fixes the indices: Input0 is field 0 and Input1 is field 1.
      for (const char* name : {"Input0", "Input1"})
        pop->input.push_back(ui::MakeInputField(root, name, ui::Place::Center({300, 50}),
                                                ui::Look::Of(engine::Color::white()), {}, "type here")
                                 .field);
      pop->verifyBase = ui::MakeChild(root, "VerifyBase", ui::Place::Fill());
      pop->verify = ui::MakeText(*pop->verifyBase.get(), "Verify", ui::Place::Fill(), {}, "");
    });
    engine::Resources::RegisterTemplate(std::string(Popup::basePath) + kToggle, [](GameObject& root) {
      ui::SetPlace(root, ui::Place::Fill());
      auto* pop = root.AddComponent<TogglePopup>();
      pop->popupBase = &root;
      pop->btnOk = Button(root, "BtnOk");
      // The group must exist before the toggles, as each one is handed it when made.
      auto* group = root.AddComponent<engine::ToggleGroup>();
      pop->group = group;
      for (const char* name : {"T0", "T1", "T2"})
        pop->toggles.push_back(ui::MakeToggle(root, name, ui::Place::Center({50, 50}),
                                              ui::Look::Of(engine::Color::white()),
                                              ui::Look::Of(engine::Color::black()), {}, "", group)
                                   .toggle);
    });
  }
  // Opens the input popup and lets a frame pass before handing it back. When `results` is given,
  // it counts the result callbacks, so it has to outlive the popup's close.
  InputPopup* Open(std::shared_ptr<InputPopup::Params> p, int* results = nullptr) {
    auto* pop = static_cast<InputPopup*>(ViewControl::OpenPopup(kInput, std::move(p), [results](Popup*, Popup::Result&) {
      if (results) ++*results;
    }));
    Frame();
    return pop;
  }
};

TEST_F(InputPopupTest, OkIsDisabledWhileAFieldIsEmpty) {
  auto p = std::make_shared<InputPopup::Params>();
  p->isAutoDisableIfEmpty = true;
  InputPopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  // Nothing has been typed yet, so this state comes from the check OnBuild makes at its end.
  EXPECT_FALSE(pop->BtnOkEnable());
  pop->SetInputString(0, "name");
  // Field 1 is still empty; one filled field isn't enough.
  EXPECT_FALSE(pop->BtnOkEnable());
  pop->SetInputString(1, "mail");
  EXPECT_TRUE(pop->BtnOkEnable());
  pop->SetInputString(0, "");
  EXPECT_FALSE(pop->BtnOkEnable());
  pop->Close();

  auto filled = std::make_shared<InputPopup::Params>();
  filled->isAutoDisableIfEmpty = true;
  // Three defaults for two fields: the third has no field to go to and is skipped. Both real
  // fields get a text, so OK starts enabled.
  filled->defaultInputValues = {{8, "abc", "Name"}, {0, "x", std::nullopt}, {0, "ignored", std::nullopt}};
  pop = Open(filled);
  EXPECT_TRUE(pop->BtnOkEnable());
  EXPECT_EQ(pop->GetInputField(0)->characterLimit(), 8);
  EXPECT_EQ(pop->GetInputString(1), "x");
  // An index outside the fields reads as an empty string, and the field lookup gives null.
  EXPECT_EQ(pop->GetInputString(5), "");
  EXPECT_EQ(pop->GetInputField(-1), nullptr);
}

TEST_F(InputPopupTest, TheConfirmCheckKeepsThePopupOpenOnlyForOk) {
  auto p = std::make_shared<InputPopup::Params>();
  int checks = 0, results = 0;
  // Refuses the first OK (1 > 1 is false) and accepts the second (2 > 1 is true).
  p->tryConfirmCallback = [&](InputPopup*) { return ++checks > 1; };
  InputPopup* pop = Open(p, &results);
  pop->btnOk.button->onClick().Invoke();
  EXPECT_TRUE(pop->IsOpened());
  // A refused OK reports no result to the opener.
  EXPECT_EQ(results, 0);
  pop->btnOk.button->onClick().Invoke();
  EXPECT_FALSE(pop->IsOpened());
  EXPECT_EQ(results, 1);

  // The next call would compare -99 > 1 and refuse, so Cancel closing the popup shows that the
  // check isn't consulted for it.
  checks = -100;  // would refuse
  pop = Open(p, &results);
  pop->btnCancel.button->onClick().Invoke();
  EXPECT_FALSE(pop->IsOpened());
  EXPECT_EQ(results, 2);
}

TEST_F(InputPopupTest, CloseDetachesTheHandlersAndEmptiesTheFields) {
  std::vector<std::string> updates, ends;
  auto p = std::make_shared<InputPopup::Params>();
  // The empty handler in slot 0 leaves field 0 without an update handler, which is why "zed" is
  // missing from the updates below.
  p->updateCallback = {nullptr, [&](InputPopup*, const std::string& t) { updates.push_back(t); }};
  p->endEditCallback = {[&](InputPopup*, const std::string& t) { ends.push_back(t); }};
  p->verify = "check your mail";
  InputPopup* pop = Open(p);
  EXPECT_TRUE(pop->VerifyVisible());
  EXPECT_EQ(pop->VerifyString(), "check your mail");
  pop->SetInputString(1, "a@b");
  pop->SetInputString(0, "zed");
  // Ends the editing of field 0, the field that has an end-edit handler.
  pop->GetInputField(0)->DeactivateInputField();
  // One entry also shows that emptying the fields during build did not reach the handler.
  EXPECT_EQ(updates, std::vector<std::string>{"a@b"});
  pop->Close();
  EXPECT_EQ(pop->GetInputString(0), "");
  EXPECT_EQ(pop->GetInputString(1), "");
  const auto before = updates.size();
  // The closed popup's field can still be written to, which makes a handler left attached show up
  // as an extra entry.
  pop->GetInputField(1)->SetText("later");
  EXPECT_EQ(updates.size(), before);

  // Reopened, the recycled popup attaches its handlers afresh, once.
  pop = Open(p);
  pop->SetInputString(1, "again");
  EXPECT_EQ(updates.back(), "again");
  // A count of two would mean that the handler from the first opening had survived the close.
  EXPECT_EQ(std::count(updates.begin(), updates.end(), "again"), 1);
}

TEST_F(InputPopupTest, ATogglePopupBuildsWithTheFirstToggleOn) {
  auto* pop = static_cast<TogglePopup*>(ViewControl::OpenPopup(kToggle, std::make_shared<Popup::Params>()));
  Frame();
  ASSERT_NE(pop, nullptr);
  // Leaves a toggle other than the first on, so the reopened popup has to reset it rather than
  // keep it.
  pop->toggles[2]->SetIsOn(true);
  pop->Close();
  pop = static_cast<TogglePopup*>(ViewControl::OpenPopup(kToggle, std::make_shared<Popup::Params>()));
  Frame();
  EXPECT_TRUE(pop->toggles[0]->isOn());
  EXPECT_FALSE(pop->toggles[2]->isOn());
  // Index 3 is the first one past the three toggles.
  EXPECT_THROW(pop->ResetToggle(3), std::out_of_range);
}

}  // namespace
}  // namespace gn
