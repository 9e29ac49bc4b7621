/*
 * Covers the special users from table row to screen: the parameters read from the tables, the
 * coloured text, the choice of effect and the shrinking name. The table tests share a fixture that
 * opens the image addresses and the special users and closes them again. The view tests build a
 * small canvas under a ManualEngine, whose frames advance only when the test runs them, so the
 * font size can be checked at an exact frame.
 */
#include "features/account/player/nick_name.h"

#include <gtest/gtest.h>

#include <string>

#include "data/asset/asset_control.h"
#include "data/cdn/www_file.h"
#include "data/extra_resource_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

namespace ui = engine::ui;

class SpecialUserTableTest : public ::testing::Test {
 protected:
  // The extra resources are opened ahead of the special users, whose image codes refer to them.
  // Both 150 and 201 have an address, so the refusal of 150 comes from the code itself and not
  // from a lacking row. User 1 is a good row; user 2 has a colour with markup in it and the image
  // code 150.
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    TableType<int16_t, ExtraResourceData> extras("ExtraResourceData", [](const ExtraResourceData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":150,"url":"https://cdn.test/x.png"},{"code":201,"url":"https://cdn.test/icon.png"}])", extras));
    ExtraResourceControl::Open();
    TableType<int16_t, SpecialUserData> kinds("SpecialUserData", [](const SpecialUserData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"nicknameColor":"FFAA00","imageCode":201,"effectCode":2},
            {"code":2,"nicknameColor":"red><b","imageCode":150,"effectCode":1}])",
        kinds));
    SpecialUserControl::Open();
  }
  // The tables are static and would outlast the test, so the controls and the storages under them
  // are all closed here.
  void TearDown() override {
    SpecialUserControl::Close();
    ExtraResourceControl::Close();
    Storage<int16_t, SpecialUserData>::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    WWWFile::DownloadPath::ClearShared();
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(SpecialUserTableTest, ParametersComeFromTheTableAndBadRowsFallBackWithAnError) {
  engine::devtest::LogRecorder log;
  const NickNameParams good = SpecialUserControl::GetNickNameParam("Mina", 1);
  EXPECT_EQ(good.nickNameColor, "FFAA00");
  EXPECT_EQ(good.effectCode, 2);
  EXPECT_TRUE(good.iconPath) << "201 is an icon";
  EXPECT_TRUE(log.texts.empty());

  const NickNameParams bad = SpecialUserControl::GetNickNameParam("Mina", 2);
  EXPECT_EQ(bad.nickNameColor, "") << "no colour that is not hexadecimal";
  EXPECT_FALSE(bad.iconPath) << "150 is no icon";
  // An ASSERT, because the next line indexes the list. The bad row logs twice, and the message
  // about the image comes first.
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_NE(log.texts[0].find("SpecialUser ImageCode Check > 150"), std::string::npos);

  const NickNameParams unknown = SpecialUserControl::GetNickNameParam("Mina", 7);
  EXPECT_EQ(unknown.nickName, "Mina");
  // A code without a row still travels on as the user type, so the view would treat this player as
  // special, only without colour or effect.
  EXPECT_EQ(unknown.specialUserType, static_cast<SPECIAL_USER_TYPE>(7));
  EXPECT_EQ(unknown.effectCode, 0);
  EXPECT_NE(log.texts.back().find("assetData"), std::string::npos);

  // Emptied so that the check below sees only what the call for code 0 logs.
  log.texts.clear();
  EXPECT_EQ(SpecialUserControl::GetNickNameParam("Mina", 0).nickNameColor, "");
  EXPECT_TRUE(log.texts.empty()) << "an ordinary user needs no table";
}

TEST(NickNameText, TheNameIsEscapedInsideTheColourAndAnInvalidColourShowsItPlain) {
  EXPECT_EQ(NickName::SpecialText("FFAA00", "Mina"), "<color=#FFAA00>Mina</color>");
  // Eight digits are accepted as well as six; the five digits at the end of this test are not.
  EXPECT_EQ(NickName::SpecialText("FFAA0080", "Mina"), "<color=#FFAA0080>Mina</color>");
  const std::string escaped = NickName::SpecialText("FFAA00", "</color><b>x");
  // The closing tag is 8 characters long. Finding it from the back and from the front at the same
  // place, 8 before the end, proves that it occurs once and is the one SpecialText added.
  EXPECT_EQ(escaped.rfind("</color>"), escaped.size() - 8);
  EXPECT_EQ(escaped.find("</color>"), escaped.size() - 8) << "the name closes no tag";
  EXPECT_EQ(NickName::SpecialText("FFAA0", "Mina"), "Mina");
}

TEST(SpecialUserEffects, ACodeOutsideTheEffectsShowsTheFirst) {
  struct Case {
    int16_t code;
    size_t effects, shown;
  } const cases[] = {{1, 3, 0}, {3, 3, 2}, {0, 3, 0}, {4, 3, 0}, {-1, 3, 0}};
  // Covers both ends of the valid codes, 1 and 3, then the values just outside them and a negative
  // one.
  for (const Case& c : cases) EXPECT_EQ(SpecialUser::EffectIndex(c.code, c.effects), c.shown) << c.code;

  engine::ManualEngine engine;
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  ui::MakeCanvasRoot(*root);
  // The view gets no icon image, so UpdateIcon passes over the icon part and only the effects are
  // under test.
  auto* view = ui::MakeChild(*root, "Special", ui::Place::Center({100, 40}))->AddComponent<SpecialUser>();
  for (int i = 0; i < 3; ++i) view->fxList.push_back(engine::GameObject::Create("fx", view->transform()));
  engine::devtest::LogRecorder log;
  // Code 4 with three effects falls back to index 0, and the last log entry names the code.
  view->UpdateIcon(nullptr, 4);
  EXPECT_TRUE(view->fxList[0]->activeSelf());
  EXPECT_FALSE(view->fxList[1]->activeSelf());
  EXPECT_NE(log.texts.back().find("effectCode:4"), std::string::npos);
  // Code 2 turns on index 1, and the effect shown by the call before must go off.
  view->UpdateIcon(nullptr, 2);
  EXPECT_FALSE(view->fxList[0]->activeSelf());
  EXPECT_TRUE(view->fxList[1]->activeSelf());
}

TEST(NickNameView, AWideSpecialNameShrinksOnePointAFrameAndAtMostTen) {
  engine::ManualEngine engine;
  // SetNickName hands the shrinking to the task manager, so the scene needs one to step the task.
  engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  ui::MakeCanvasRoot(*root);
  engine::GameObject* go = ui::MakeChild(*root, "Nick", ui::Place::Center({300, 40}));
  auto* view = go->AddComponent<NickName>();
  view->normal = ui::MakeChild(*go, "Normal", ui::Place::Center({300, 40}));
  view->special = ui::MakeChild(*go, "Special", ui::Place::Center({300, 40}));
  // The order matters: index 0 is the plain text and index 1 the special one that shrinks. Both
  // start at size 30.
  view->nickname.push_back(ui::MakeText(*view->normal, "Plain", ui::Place::Center({2000, 40}), {.size = 30}, ""));
  view->nickname.push_back(ui::MakeText(*view->special, "Colored", ui::Place::Center({2000, 40}), {.size = 30}, ""));

  NickNameParams params;
  params.nickName = "AVeryLongSpecialNickname";
  params.specialUserType = SPECIAL_USER_TYPE::SPECIAL_USER1;
  params.nickNameColor = "FFAA00";
  // With a width no size can reach, only the limit of ten points can end the shrinking.
  view->SetNickName(params, true, 10);  // no size fits 10 units
  EXPECT_FALSE(view->normal->activeSelf());
  EXPECT_TRUE(view->special->activeSelf());
  EXPECT_EQ(view->nickname[1]->text(), "<color=#FFAA00>AVeryLongSpecialNickname</color>");
  engine.RunFrames(1);
  EXPECT_EQ(view->nickname[1]->fontSize(), 29) << "one point in the first frame after the wait";
  // Far more frames than the nine points still allowed, so a missing limit would show: 30 less 10
  // is 20.
  engine.RunFrames(30);
  EXPECT_EQ(view->nickname[1]->fontSize(), 20) << "at most ten points";

  params.specialUserType = SPECIAL_USER_TYPE::NORMAL;
  params.nickName = "<b>Mina";
  // Called without the shrink arguments on the same view, which must switch back from the special
  // form to the normal one.
  view->SetNickName(params);
  EXPECT_TRUE(view->normal->activeSelf());
  EXPECT_FALSE(view->special->activeSelf());
  EXPECT_NE(view->nickname[0]->text(), "<b>Mina") << "another user's markup shows as text";
}

}  // namespace
}  // namespace gn
