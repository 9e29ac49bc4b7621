#include "features/select_music/scene/select_music_view_template.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"
#include "features/select_music/scene/favorite_music_popup.h"
#include "features/select_music/scene/rehearsal_toggle.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_templates.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

const Color kPanel(0.1f, 0.12f, 0.18f, 0.85f);
// The two rows of controls below the top bar (which ends 96 below the
// screen's top): the back button, the listing toggle, the qualifying score,
// the league and the group first; the sort and filter choices, the
// rehearsal switch and the favourites second. The song list lies below them,
// above the bottom row's difficulty and ranking buttons.
constexpr float kRowOneY = -100;
constexpr float kRowTwoY = -150;
// The list drawn at this scale fits between the rows and the bottom row.
constexpr float kSlotScale = 0.84f;
// The difficulties' colours, each deep enough for a white label (3:1 and more).
const Color kLevel[3] = {Color(0.22f, 0.55f, 0.27f, 1), Color(0.3f, 0.5f, 0.9f, 1), Color(0.9f, 0.35f, 0.4f, 1)};

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, std::string_view text = "") {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, text);
  t->SetRaycastTarget(false);
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

GameObject* Panel(GameObject& parent, std::string name, const Place& place) {
  GameObject* panel = ui::MakeImage(parent, std::move(name), place, ui::Look::Of(kPanel))->gameObject();
  return panel;
}

std::shared_ptr<engine::AnimationClip> Clip(std::string name, float length, engine::AnimatedProperty property,
                                            float from, float to) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name), length);
  clip->SetWrapMode(engine::WrapMode::Once);
  clip->AddCurve({"", property, {{0, from}, {length, to}}, false});
  return clip;
}

SelectMusicRecordView* RecordBox(GameObject& parent, std::string name, const Place& place, const char* caption) {
  GameObject* box = Panel(parent, std::move(name), place);
  auto* view = box->AddComponent<SelectMusicRecordView>();
  Label(*box, "Caption", Place::Anchored({0.5f, 1}, {300, 24}, {0, -4}), 16, caption);
  view->profile = ui::MakeRawImage(*box, "Profile", Place::Anchored({0, 0.5f}, {36, 36}, {6, -11}), nullptr);
  view->nickname = Label(*box, "Nickname", Place::Anchored({0, 0.5f}, {260, 24}, {50, -2}), 18);
  view->score = Label(*box, "Score", Place::Anchored({0, 0.5f}, {260, 24}, {50, -20}), 20);
  view->noRecord = Label(*box, "NoRecord", Place::Anchored({0, 0.5f}, {260, 24}, {50, -20}), 18);
  view->loading = ui::MakeImage(*box, "Loading", Place::Anchored({1, 0.5f}, {30, 30}, {-24, 0}),
                                ui::Look::Of(Color(1, 1, 1, 0.6f)))
                      ->gameObject();
  return view;
}

void BuildView(GameObject& root) {
  ui::MakeCanvasRoot(root, 0);
  auto* view = root.AddComponent<SelectMusicView>();
  view->canvases.emplace_back(root.GetComponent<engine::Canvas>());

  // Below the sort row, above the bottom row's buttons, and tall enough that
  // the chosen song, raised above the others, keeps its top.
  view->slotView = MakeSelectMusicSlotView(root, Place::Anchored({0.5f, 0.5f}, {1136 / kSlotScale, 312}, {0, -6}));
  view->slotView->transform()->SetLocalScale({kSlotScale, kSlotScale, 1});
  view->shadow = ui::MakeImage(root, "Shadow", Place::Anchored({0.5f, 0}, {1136, 176}), ui::Look::Of(Color(0, 0, 0, 0.4f)))
                     ->gameObject();
  view->shadow->GetComponent<engine::Image>()->SetRaycastTarget(false);

  // Record area at the bottom left: the player's and the world's best.
  // The bottom row, left to right without overlaps: records, deck, then the
  // difficulty buttons above the start button.
  view->recordBase = ui::MakeChild(root, "RecordBase", Place::Anchored({0, 0}, {390, 130}, {8, 8}));
  view->myRecordView = RecordBox(*view->recordBase, "MyRecord", Place::Anchored({0.5f, 1}, {390, 62}), "MY RECORD");
  view->worldRecordView =
      RecordBox(*view->recordBase, "WorldRecord", Place::Anchored({0.5f, 0}, {390, 62}, {0, 0}), "WORLD RECORD");
  auto* recordButton = view->recordBase->AddComponent<engine::Button>();
  view->AddPress(recordButton, [](SelectMusicView& v) { v.OnRecord(); });

  // Deck box at the bottom middle.
  GameObject* deck = Panel(root, "InfoView", Place::Anchored({0.5f, 0}, {400, 120}, {38, 8}));
  auto* info = deck->AddComponent<SelectMusicInfoView>();
  info->button = deck->AddComponent<engine::Button>();
  view->AddPress(info->button.get(), [](SelectMusicView& v) { v.OnInfo(); });
  info->cardListBase = ui::MakeChild(*deck, "CardList", Place::Anchored({0, 1}, {392, 60}, {4, -4}));
  for (int i = 0; i < 8; ++i) {
    GameObject* slot = ui::MakeImage(*info->cardListBase, "Card" + std::to_string(i), Place::Anchored({0, 0.5f}, {56, 56}),
                                     ui::Look::Of(Color(0.4f, 0.45f, 0.6f, 1)))
                           ->gameObject();
    info->cardBaseList.emplace_back(slot->transform());
    // The member's small card, scaled to the slot's height.
    if (const auto* widget = engine::Resources::Load(CardWidgetTemplateNames::kCardSmall)) {
      GameObject* card = engine::Object::Instantiate(widget, slot->transform());
      card->SetActive(true);
      const float scale = 56.0f / CardSmallView::BasicSize.y;
      card->transform()->SetLocalScale({scale, scale, 1});
      info->cardList.push_back(card->GetComponent<CardSmallView>());
    }
  }
  info->barBase = ui::MakeChild(*deck, "Bar", Place::Anchored({0.5f, 0}, {392, 36}, {0, 4}));
  // GRADE and its grade, THEME and its bonus's name: the name, the longest
  // ("テーマボーナス II"), has the most room.
  info->gradeIcon = Label(*info->barBase, "GradeIcon", Place::Anchored({0, 0.5f}, {52, 30}, {4, 0}), 14, "GRADE")->gameObject();
  info->gradeLight = ui::MakeImage(*info->barBase, "GradeLight", Place::Anchored({0, 0.5f}, {8, 8}, {58, 0}),
                                   ui::Look::Of(Color(1, 0.9f, 0.3f, 1)))
                         ->gameObject();
  info->grade = Label(*info->barBase, "Grade", Place::Anchored({0, 0.5f}, {96, 30}, {70, 0}), 18);
  info->themeIcon = Label(*info->barBase, "ThemeIcon", Place::Anchored({0, 0.5f}, {52, 30}, {170, 0}), 14, "THEME")->gameObject();
  info->themeLight = ui::MakeImage(*info->barBase, "ThemeLight", Place::Anchored({0, 0.5f}, {8, 8}, {224, 0}),
                                   ui::Look::Of(Color(1, 0.9f, 0.3f, 1)))
                         ->gameObject();
  info->theme = Label(*info->barBase, "Theme", Place::Anchored({0, 0.5f}, {154, 30}, {236, 0}), 16);
  view->infoView = info;

  // Qualifying score box at the top left.
  GameObject* scoreBox = Panel(root, "ScoreView", Place::Anchored({0, 1}, {300, 44}, {244, kRowOneY}));
  auto* score = scoreBox->AddComponent<SelectMusicScoreView>();
  score->normal = ui::MakeChild(*scoreBox, "Normal", Place::Fill());
  // The caption (the monthly record's score, ten characters) on the left,
  // the score on the right: side by side, each on one line.
  score->qualifyingScoreText = Label(*score->normal, "Caption", Place::Anchored({0, 0.5f}, {180, 24}, {8, 0}), 16);
  score->score = Label(*scoreBox, "Score", Place::Anchored({1, 0.5f}, {100, 28}, {-8, 0}), 20);
  score->clear = ui::MakeChild(*scoreBox, "Clear", Place::Fill());
  score->clearText = Label(*score->clear, "ClearCaption", Place::Anchored({0, 0.5f}, {180, 24}, {8, 0}), 16);
  view->scoreView = score;

  // League block at the top middle, in the row of the controls below the top bar.
  view->league = Panel(root, "League", Place::Anchored({0.5f, 1}, {300, 44}, {140, kRowOneY}));
  auto* leagueBox = view->league->AddComponent<SelectMusicLeagueView>();
  // Three texts side by side in the box: the time left, the rank and the total.
  leagueBox->remainingTime = Label(*view->league, "RemainingTime", Place::Anchored({0, 0.5f}, {112, 28}, {58, 0}), 15);
  leagueBox->ranking = Label(*view->league, "Ranking", Place::Anchored({0.5f, 0.5f}, {86, 28}, {10, 0}), 15);
  leagueBox->totalScore = Label(*view->league, "TotalScore", Place::Anchored({1, 0.5f}, {96, 28}, {-50, 0}), 15);
  view->leagueView = leagueBox;
  view->playCostIcon = ui::MakeImage(*view->league, "PlayCostIcon", Place::Anchored({1, 0}, {24, 24}, {-100, -20}),
                                     ui::Look::Of(Color::white()));
  view->playCostSprites = {SelectMusicFlatSprite(Color(0.4f, 0.8f, 1, 1)), SelectMusicFlatSprite(Color(1, 0.7f, 0.3f, 1))};
  view->playCostText = Label(*view->league, "PlayCostText", Place::Anchored({1, 0}, {60, 24}, {-50, -20}), 16);

  view->groupObject = ui::MakeChild(root, "Group", Place::Anchored({1, 1}, {260, 44}, {-8, kRowOneY}));
  // The emblem at the left, the group's name beside it (not over it).
  view->emblem = ui::MakeRawImage(*view->groupObject, "Emblem", Place::Anchored({0, 0.5f}, {44, 44}, {4, 0}), nullptr);
  view->groupName = Label(*view->groupObject, "GroupName", Place::Anchored({1, 0.5f}, {204, 30}, {-4, 0}), 18);

  // Difficulty buttons at the right: plates, standard and challenge highlights.
  GameObject* levels = ui::MakeChild(root, "Levels", Place::Anchored({1, 0}, {320, 44}, {-8, 146}));
  const char* names[3] = {"Easy", "Normal", "Hard"};
  for (int i = 0; i < 3; ++i) {
    ui::ButtonParts b = ui::MakeButton(*levels, names[i], Place::Anchored({0, 0.5f}, {100, 40}, {4.0f + 106 * i, 0}),
                                       ui::Look::Of(Color(0, 0, 0, 0)), {.size = 18}, names[i]);
    view->AddPress(b.button, [i](SelectMusicView& v) { v.OnClickLevelButton(i); });
    GameObject* plate = ui::MakeImage(*b.button->gameObject(), "Plate", Place::Fill(),
                                      ui::Look::Of(Color(kLevel[i].r * 0.4f, kLevel[i].g * 0.4f, kLevel[i].b * 0.4f, 1)))
                            ->gameObject();
    GameObject* lit = ui::MakeImage(*b.button->gameObject(), "Selected", Place::Fill(), ui::Look::Of(kLevel[i]))->gameObject();
    GameObject* litChallenge =
        ui::MakeImage(*b.button->gameObject(), "SelectedChallenge", Place::Fill(), ui::Look::Of(Color(0.95f, 0.75f, 0.2f, 1)))
            ->gameObject();
    for (GameObject* o : {plate, lit, litChallenge}) {
      o->GetComponent<engine::Image>()->SetRaycastTarget(false);
      o->transform()->SetSiblingIndex(0);
    }
    auto& set0 = view->levelButtons[0];
    auto& set1 = view->levelButtons[1];
    (i == 0 ? set0.easy : i == 1 ? set0.normal : set0.hard) = plate;
    (i == 0 ? set0.easySelected : i == 1 ? set0.normalSelected : set0.hardSelected) = lit;
    (i == 0 ? set1.easySelected : i == 1 ? set1.normalSelected : set1.hardSelected) = litChallenge;
    GameObject* mark = ui::MakeImage(*b.button->gameObject(), "Challenge", Place::Anchored({1, 1}, {16, 16}, {-4, -4}),
                                     ui::Look::Of(Color(0.95f, 0.75f, 0.2f, 1)))
                           ->gameObject();
    mark->SetActive(false);
    view->challengeIcons.emplace_back(mark);
  }

  // Start buttons, the layout, rehearsal and challenge switches, back.
  view->btnStart = ui::MakeButton(root, "Start", Place::Anchored({1, 0}, {220, 64}, {-8, 8}),
                                  ui::Look::Of(Color(0.85f, 0.35f, 0.2f, 1)), {.size = 30}, "START")
                       .button;
  view->AddPress(view->btnStart.get(), [](SelectMusicView& v) { v.OnStart(); });
  view->btnRehearsalStart = ui::MakeButton(root, "RehearsalStart", Place::Anchored({1, 0}, {220, 64}, {-8, 8}),
                                           ui::Look::Of(Color(0.6f, 0.4f, 0.95f, 1)), {.size = 26}, "REHEARSAL")
                                .button;
  view->AddPress(view->btnRehearsalStart.get(), [](SelectMusicView& v) { v.OnRehearsal(); });
  view->btnRehearsalStart->gameObject()->SetActive(false);
  view->toggle = ui::MakeToggle(root, "Layout", Place::Anchored({0, 1}, {120, 44}, {116, kRowOneY}),
                                ui::Look::Of(Color(0.25f, 0.3f, 0.4f, 1)), ui::Look::Of(Color(0.35f, 0.45f, 0.8f, 1)),
                                {.size = 18}, "GROUP")
                     .toggle;
  view->toggleRehearsal = MakeRehearsalToggle(root, Place::Anchored({1, 1}, {190, 44}, {-66, kRowTwoY}),
                                              view->standardText, view->reherarsalText);
  view->rehearsalBg = ui::MakeImage(root, "RehearsalBg", Place::Fill(), ui::Look::Of(Color(0.3f, 0.1f, 0.4f, 0.25f)))->gameObject();
  view->rehearsalBg->GetComponent<engine::Image>()->SetRaycastTarget(false);
  view->rehearsalBg->transform()->SetSiblingIndex(0);
  view->rehearsalBg->SetActive(false);
  view->btnChallenge = ui::MakeToggle(root, "ChallengeToggle", Place::Anchored({1, 0}, {150, 30}, {-8, 100}),
                                      ui::Look::Of(Color(0.25f, 0.3f, 0.4f, 1)),
                                      ui::Look::Of(Color(0.95f, 0.75f, 0.2f, 1)), {.size = 16}, "CHALLENGE")
                           .toggle;
  // The collect event's ticket button below the back button (its own
  // template, when registered); the scene shows it while plays collect tickets.
  if (const GameObject* ticket = engine::Resources::Load("Custom/CollectEventButton")) {
    GameObject* copy = engine::Object::Instantiate(ticket, root.transform());
    copy->SetName("CollectEventButton");
    // Beside the ranking button, above the records.
    ui::SetPlace(*copy, Place::Anchored({0, 0}, {200, 56}, {156, 146}));
    copy->transform()->SetLocalScale({0.75f, 0.75f, 1});
    copy->SetActive(false);
    auto* toggle = copy->AddComponent<engine::Toggle>();
    if (engine::Transform* face = copy->transform()->Find("Base"))
      toggle->SetTargetGraphic(face->gameObject()->GetComponent<engine::Image>());
    view->eventButton = toggle;
  }
  view->btnRanking = ui::MakeButton(root, "Ranking", Place::Anchored({0, 0}, {140, 40}, {8, 146}),
                                    ui::Look::Of(Color(0.25f, 0.45f, 0.75f, 1)), {.size = 18}, "RANKING")
                         .button;
  view->btnBack = ui::MakeButton(root, "Back", Place::Anchored({0, 1}, {100, 44}, {8, kRowOneY}),
                                 ui::Look::Of(Color(0.3f, 0.32f, 0.4f, 1)), {.size = 20}, "BACK")
                      .button;
  view->bluetooth = Label(root, "Bluetooth", Place::Anchored({0, 1}, {50, 30}, {474, kRowTwoY - 7}), 16, "BT")->gameObject();
  view->bluetooth->SetActive(false);

  // Sort and favourite controls at the top right.
  // The sort and filter choices on their own row at the left, clear of the
  // toggles and of the list below.
  GameObject* sort = Panel(root, "Sort", Place::Anchored({0, 1}, {460, 44}, {8, kRowTwoY}));
  sort->GetComponent<engine::Image>()->SetRaycastTarget(false);
  // The kind of the active sort above its name, left of the four choices.
  view->sortTitle = Label(*sort, "SortTitle", Place::Anchored({0, 0.5f}, {90, 22}, {0, 11}), 14, "SORT");
  view->sortName = Label(*sort, "SortName", Place::Anchored({0, 0.5f}, {90, 22}, {0, -11}), 12);
  for (int i = 0; i < 4; ++i) {
    ui::ButtonParts b = ui::MakeButton(*sort, "SortChoice" + std::to_string(i),
                                       Place::Anchored({0, 0.5f}, {88, 36}, {94.0f + 92 * i, 0}),
                                       ui::Look::Of(Color(0.25f, 0.3f, 0.4f, 1)), {.size = 13}, "");
    view->AddPress(b.button, [i](SelectMusicView& v) { v.OnSortChange(i); });
    view->sortButtonTexts[static_cast<size_t>(i)] = b.label;
    if (i < 2) continue;
    // The world filters are greyed in the group listing and with favourites
    // first; a tap still reaches the scene, which refuses it.
    engine::Image* cover = ui::MakeImage(*b.button->gameObject(), "Disabled", Place::Fill(),
                                         ui::Look::Of(Color(0.1f, 0.1f, 0.12f, 0.65f)));
    cover->SetRaycastTarget(false);
    cover->gameObject()->SetActive(false);
    view->disableWhenGroup.emplace_back(cover->gameObject());
  }
  GameObject* favorite = ui::MakeChild(root, "Favorite", Place::Anchored({1, 1}, {50, 44}, {-8, kRowTwoY}));
  auto* favoriteButton = favorite->AddComponent<engine::Button>();
  favoriteButton->SetTargetGraphic(ui::AddImage(*favorite, ui::Look::Of(Color(0, 0, 0, 0))));
  view->AddPress(favoriteButton, [](SelectMusicView& v) { v.OnFavoriteSort(); });
  const Color looks[3] = {Color(0.5f, 0.5f, 0.6f, 1), Color(1, 0.4f, 0.6f, 1), Color(0.25f, 0.25f, 0.3f, 1)};
  for (int i = 0; i < 3; ++i) {
    engine::Image* look = ui::MakeImage(*favorite, "Look" + std::to_string(i), Place::Fill(), ui::Look::Of(looks[i]));
    look->SetRaycastTarget(false);
    view->favoriteSelectCondition.emplace_back(look->gameObject());
  }
  for (int i = 0; i < 2; ++i) {
    auto* anim = view->favoriteSelectCondition[static_cast<size_t>(i)]->AddComponent<engine::Animation>();
    anim->SetPlayAutomatically(false);
    anim->AddClip(Clip("pop", 0.2f, engine::AnimatedProperty::LocalScaleX, 1.2f, 1), "pop");
    view->aniFavoriteSelectCondition.emplace_back(anim);
  }
  view->favoritePanelShowCondition = Panel(root, "FavoritePanel", Place::Anchored({1, 1}, {240, 200}, {240, -100}));
  view->animFavorite = view->favoritePanelShowCondition->AddComponent<engine::Animation>();
  view->animFavorite->SetPlayAutomatically(false);
  view->animFavorite->AddClip(Clip("favorite_open", 0.2f, engine::AnimatedProperty::AnchoredPositionX, 120, -120),
                              "favorite_open");
  view->animFavorite->AddClip(Clip("favorite_close", 0.2f, engine::AnimatedProperty::AnchoredPositionX, -120, 120),
                              "favorite_close");
  view->animFavoriteClips = {"favorite_open", "favorite_close"};

  // The cover that swallows touches during the sort animation; last, on top.
  view->touchLock = ui::MakeImage(root, "TouchLock", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)))->gameObject();
  view->touchLock->SetActive(false);
}

}  // namespace

void RegisterSelectMusicTemplates() {
  RegisterSelectMusicListTemplates();
  RegisterFavoriteMusicPopupTemplate();
  engine::Resources::RegisterTemplate(SelectMusicViewNames::kView, &BuildView);
}

}  // namespace gn
