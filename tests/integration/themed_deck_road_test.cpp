// A themed deck on the road, headless on the manual clock against the
// stand-in server run as its own process with the sample's seeded members:
// the member whose deck of group 3 holds five cards of one theme logs in on
// a new device, the login loads her cards as the server keeps them, the
// music selection's deck box shows the deck, the play's theme-bonus intro
// lays out the five cards at theme level 3 and starts the play in the top
// fever, and the play's score starts from the deck's bonuses as the rules
// compute them from the sample master data; her second deck, of group 1,
// stands at theme level 2. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/scene_control.h"
#include "content/tool/content_builder.h"
#include "data/locale_control.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "play/render/ingame_card_object.h"
#include "play/session/game_control.h"
#include "play/view/ingame_scene.h"
#include "play/view/ingame_theme_bonus.h"
#include "play/view/ingame_view.h"
#include "play/view/score_data.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using integration::ReadJson;

constexpr int16_t kDeckGroup = 3;
constexpr int16_t kDeckTheme = 32;
constexpr int16_t kGroupSongs[] = {103, 106, 109, 112};  // the songs of group 3

// The bonuses of the member's deck of a group (its equipped cards of that
// group) as the card rules compute them, read straight from the sample
// master data and the seeded member's file.
struct DeckBonus {
  int32_t gradeCode = -1, themeLevel = 0, gradeBonus = 0, memberCountBonus = 0;
};
DeckBonus ExpectedDeckBonus(int32_t groupCode, int32_t members, int32_t themeCode) {
  const std::string source = content::DefaultSourceFolder();
  std::map<int32_t, const rapidjson::Value*> config;
  const rapidjson::Document configRows = ReadJson(source + "/GameConfigData.json");
  for (const auto& row : configRows.GetArray()) config[row["code"].GetInt()] = &row;
  const auto integer = [&](int32_t key) { return config.count(key) ? (*config[key])["integerValue"].GetInt() : 0; };
  const rapidjson::Document grades = ReadJson(source + "/CardGradeBonusData.json");
  const rapidjson::Document players = ReadJson(source + "/../players/players.json");
  const rapidjson::Document cards = ReadJson(source + "/CardData.json");
  std::map<int32_t, std::pair<int32_t, int32_t>> groupAndThemeOf;
  for (const auto& card : cards.GetArray())
    groupAndThemeOf[card["code"].GetInt()] = {card["groupID"].GetInt(), card["theme"].GetInt()};

  double gradeSum = 0;
  int32_t themed = 0;
  for (const auto& card : players[0]["cards"].GetArray()) {
    if (!card.HasMember("equip") || !card["equip"].GetBool()) continue;
    const auto [group, theme] = groupAndThemeOf[card["card"].GetInt()];
    if (group != groupCode) continue;
    for (const auto& g : grades.GetArray())
      if (g["code"].GetInt() == card["grade"].GetInt()) gradeSum += g["gradeValue"].GetDouble();
    if (theme == themeCode) ++themed;
  }
  DeckBonus want;
  const double average = gradeSum / members;
  for (const auto& g : grades.GetArray()) {
    const double min = g["minGradeValue"].GetDouble(), max = g["maxGradeValue"].GetDouble();
    if ((min < average || min == -1) && (average <= max || max == -1)) want.gradeCode = g["code"].GetInt();
  }
  const int32_t maxThemeLevel = integer(10103);
  want.themeLevel = static_cast<int32_t>(std::floor(static_cast<double>(maxThemeLevel) / members * themed));
  want.gradeBonus = integer(15901 + want.themeLevel + (want.gradeCode + 1) * (maxThemeLevel + 1));
  rapidjson::Document list;
  list.Parse((*config[38])["stringValue"].GetString());
  const int32_t index = std::min<int32_t>(themed, static_cast<int32_t>(list.Size())) - 1;
  if (index >= 0) want.memberCountBonus = static_cast<int32_t>(list[index].GetDouble() * 0.01 * want.gradeBonus + 0.5);
  return want;
}

class ThemedDeckRoad : public integration::LobbyRoad {
 protected:
  ThemedDeckRoad() : LobbyRoad("gn_themed_deck_road") {
    serverFlags_ = SamplePlayers();
  }
  bool Shot(const std::string& name) { return Then("shot " + name); }
};

TEST_F(ThemedDeckRoad, TheSampleMembersThemedDeckShowsInTheMusicSelectionAndStartsThePlayInFever) {
  const DeckBonus want = ExpectedDeckBonus(kDeckGroup, 5, kDeckTheme);
  ASSERT_EQ(want.themeLevel, 3) << "the sample deck holds five cards of one theme";
  ASSERT_GE(want.gradeBonus, 1);

  Start("themed_deck_member.txt");
  // The first-visit helps count as seen on this new device: the run is about the deck.
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);

  // The login's card step: the member's cards, each as the server keeps it.
  const int64_t me = UserControl::ObjectID();
  ASSERT_EQ(InventoryControl::CardMapCount(), ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {me}));
  ASSERT_EQ(InventoryControl::CardMapCount(), 10);
  for (const auto& card : InventoryControl::Cards()) {
    SCOPED_TRACE(card->ObjectID());
    const auto column = [&](const char* name) {
      return ServerInt((std::string("SELECT ") + name + " FROM card WHERE object_id = ? AND owner = ?").c_str(),
                       {card->ObjectID(), me});
    };
    EXPECT_EQ(column("card_id"), card->CardID());
    EXPECT_EQ(column("grade"), static_cast<int64_t>(card->Grade()));
    EXPECT_EQ(column("level"), card->Level());
    EXPECT_EQ(column("score"), card->Score());
    EXPECT_EQ(column("energy"), card->Energy());
    EXPECT_EQ(column("is_equip"), card->IsEquip() ? 1 : 0);
    EXPECT_EQ(column("is_lock"), card->IsLock() ? 1 : 0);
  }
  const auto deck = InventoryControl::FindToGroupItem(kDeckGroup);
  ASSERT_NE(deck, nullptr);
  ASSERT_EQ(deck->CardItemList.size(), 5u);
  for (const auto& slot : deck->CardItemList) {
    ASSERT_NE(slot, nullptr) << "every slot of the deck is filled";
    EXPECT_EQ(slot->ThemeCode(), kDeckTheme);
    EXPECT_EQ(slot->ThemeLevel(), 3);
  }
  EXPECT_EQ(deck->ThemeCode, kDeckTheme);
  EXPECT_EQ(deck->GradeCode, want.gradeCode);
  EXPECT_EQ(deck->ThemeLevel, want.themeLevel);
  EXPECT_EQ(deck->GradeBonusValue, want.gradeBonus);
  EXPECT_EQ(deck->ThemeMemberCountBonusValue, want.memberCountBonus);
  // Her deck of group 1: two of its three cards of theme 11, theme level 2.
  const DeckBonus second = ExpectedDeckBonus(1, 3, 11);
  ASSERT_EQ(second.themeLevel, 2);
  const auto group1 = InventoryControl::FindToGroupItem(1);
  ASSERT_NE(group1, nullptr);
  EXPECT_EQ(group1->ThemeCode, 11);
  EXPECT_EQ(group1->GradeCode, second.gradeCode);
  EXPECT_EQ(group1->ThemeLevel, 2);
  EXPECT_EQ(group1->GradeBonusValue, second.gradeBonus);
  EXPECT_EQ(group1->ThemeMemberCountBonusValue, second.memberCountBonus);

  // The music selection on a song of the deck's group shown on screen: the deck box.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\nframes 240")) << Where();
  ASSERT_TRUE(Shot("10_select_music.png")) << Where();
  // A song of the group whose cell a finger can reach: the topmost graphic
  // at the cell's centre is the cell's own (the selected song's album panel
  // opens over its neighbours and takes their touches).
  int16_t groupSong = 0;
  engine::Vector2 at;
  for (const int16_t code : kGroupSongs) {
    const int32_t row = SelectMusicControl::FindMusicIndex(code);
    const engine::GameObject* cell =
        row < 0 ? nullptr : engine::GameObject::Find("SelectMusicScene/SlotView/Scroller/Viewport/Content/" + std::to_string(row));
    const auto centre = cell ? engine::InputScript::ScreenCentre(*cell) : std::nullopt;
    if (!centre || centre->x < 0 || centre->x > 1280) continue;
    const engine::Graphic* top = engine::GraphicRaycaster::RaycastTop(*centre);
    if (!top || !top->transform()->IsChildOf(cell->transform())) continue;
    bool underPanel = false;
    for (const engine::Transform* t = top->transform(); t != cell->transform(); t = t->parent())
      underPanel = underPanel || t->gameObject()->name() == "AlbumInfo";
    if (underPanel) continue;
    groupSong = code;
    at = *centre;
    break;
  }
  ASSERT_NE(groupSong, 0) << "a song of the deck's group is on screen within reach";
  engine::Input::InjectTouchDown(9, at);
  engine::Host::Step();
  engine::Input::InjectTouchUp(9, at);
  ASSERT_TRUE(Then("frames 60")) << Where();
  ASSERT_EQ(GameControl::SelectedMusicCode(), groupSong);
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  SelectMusicInfoView* box = scene->View()->InfoView();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->cardListBase->activeInHierarchy());
  EXPECT_EQ(box->grade->text(), "+" + std::to_string(want.gradeBonus + want.memberCountBonus));
  EXPECT_EQ(box->theme->text(), LocaleControl::GetString(10600103));
  ASSERT_GE(box->cardList.size(), 5u);
  for (size_t i = 0; i < box->cardList.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(box->cardList[i].get(), nullptr);
    EXPECT_EQ(box->cardList[i]->gameObject()->activeInHierarchy(), i < 5) << "a card per member";
    if (i < 5) {
      const CardView::Params& shown = box->cardList[i]->paramBuffer();
      EXPECT_EQ(shown.tier, static_cast<int32_t>(deck->CardItemList[i]->Grade()));
      EXPECT_TRUE(shown.photoPath != nullptr) << "the card's picture";
    }
  }
  ASSERT_TRUE(Shot("11_deck_box.png")) << Where();

  // The play: the theme-bonus intro lays out the five cards, all of the
  // deck's theme, then the play starts in the top fever.
  ASSERT_TRUE(Then("tap SelectMusicScene/Start")) << Where();
  ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; })) << Where();
  const std::shared_ptr<IngameView> play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(Run([&] { return play->PopupThemeBonus && play->PopupThemeBonus->IsOpened(); })) << Where();
  IngameThemeBonus& intro = *play->PopupThemeBonus;
  EXPECT_EQ(intro.ThemeLevel, 3);
  ASSERT_TRUE(Run([&] { return intro.State >= IngameThemeBonus::STATE::ThemeCardLoop1; })) << Where();
  ASSERT_TRUE(Then("frames 10")) << Where();
  ASSERT_EQ(intro.Cards.size(), 5u);
  ASSERT_EQ(intro.ThemeFxs.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(intro.Cards[i]->gameObject()->activeInHierarchy());
    EXPECT_TRUE(intro.ThemeFxs[i]->gameObject()->activeInHierarchy()) << "a card of the deck's theme is highlighted";
  }
  ASSERT_TRUE(Shot("20_theme_bonus_cards.png")) << Where();
  ASSERT_TRUE(Run([&] { return play->State == IngameView::STATE::Running; })) << Where();
  // The intro closes after its ending; its state stays at that ending.
  EXPECT_FALSE(intro.IsOpened());
  EXPECT_EQ(intro.State, IngameThemeBonus::STATE::Outro);
  EXPECT_EQ(IngameView::CurrentFeverState, IngameView::FEVER::FeverFinal) << "theme level 3 starts the top fever";

  // The play's cards by member: the deck's, each of the deck's theme.
  ASSERT_EQ(play->Cards.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(play->Cards[i].has_value());
    const auto& card = *deck->CardItemList[i];
    EXPECT_EQ(play->Cards[i]->Grade, static_cast<int32_t>(card.Grade()));
    EXPECT_EQ(play->Cards[i]->Level, card.Level());
    EXPECT_EQ(play->Cards[i]->Score, card.Score());
    EXPECT_EQ(play->Cards[i]->Energy, card.Energy());
    EXPECT_TRUE(play->Cards[i]->IsRaveBonusEffect);
  }
  // The score starts from the deck's grade bonus and member-count bonus.
  ASSERT_NE(play->Score, nullptr);
  EXPECT_EQ(play->Score->StartGradeBonus, want.gradeBonus + want.memberCountBonus);
  EXPECT_EQ(play->Score->SelectedMember, play->CardFrontIndex()) << "the front card's member scores";
  EXPECT_EQ(play->Score->MemberScores.Count(), 5);
  ASSERT_TRUE(Then("frames 30")) << Where();
  ASSERT_TRUE(Shot("21_play_card_panel.png")) << Where();
}

}  // namespace
}  // namespace gn
