// The loading task of the play's loading scene: the queue of steps that fills
// the loading record, the gauge's pacing against the minimum duration, and
// the way into the play (or back out when the loading fails).

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <string>

#include "app/shell/local_config.h"
#include "app/shell/math_helper.h"
#include "app/shell/time_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "data/cdn/download_path.h"
#include "data/cdn/urls_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "features/card/card_item.h"
#include "features/card/group_item.h"
#include "features/mission/event/collect_event_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "client/client.h"
#include "data/asset/asset_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/uri_helpers.h"
#include "platform/engine/device/folders.h"
#include "platform/engine/time/time.h"
#include "play/loading/ingame_card_loading.h"
#include "play/loading/ingame_loading_final_step.h"
#include "play/loading/ingame_loading_scene.h"

#include "engine/scene/scene_manager.h"
#include "play/loading/ingame_loading_async_auto_sync_obj.h"
#include "play/loading/ingame_loading_async_resources.h"
#include "play/loading/ingame_loading_view.h"

namespace gn {

namespace {

// The collect notes a play of that difficulty carries (the configuration's count).
int32_t CollectNoteCount(Difficult difficult) {
  // The cast to an unsigned type turns a negative difficulty into a very large number, so the one
  // test against 3 keeps both ends from reaching the array. A difficulty of 3 or more carries no
  // collect notes, and a negative configured count is raised to 0.
  const auto d = static_cast<size_t>(difficult);
  return d < 3 ? std::max(0, CollectEventControl::NoteCount[d]) : 0;
}

using Signal = Ext::Async::CancellableSignal;
using STEP = IngameLoadingScene::LOADING_STEP;

// The queue in step order with the progress at which each step is meant to
// end; the calibration object's entry is queued in the calibration play only.
constexpr std::array<IngameLoadingScene::LoadingData, 15> kLoadingTable{{
    {0.025f, STEP::CardTexture_Request},
    {0.2f, STEP::LoadScene},
    {0.35f, STEP::CardTexture_WaitAndBind},
    {0.375f, STEP::CardTexture_RandomSorting},
    {0.6f, STEP::SoundFx},
    {0.7f, STEP::Bgm},
    {0.725f, STEP::QsvContext},
    {0.75f, STEP::QsvSequencer},
    {0.76f, STEP::NoteCapacity},
    {0.775f, STEP::PlayNotes},
    {0.775f, STEP::SpecialNotes},
    {0.79f, STEP::LongNotes},
    {0.8f, STEP::IngameData},
    {0.9f, STEP::AutoSyncObject},
    {0.95f, STEP::FinalCleanup},
}};

// The ten effect sounds of the play, by the view's sound index.
constexpr std::array<const char*, 10> kSoundFxFiles{
    AssetControl::SOUND_RAVE1,    AssetControl::SOUND_RAVE2,      AssetControl::SOUND_RAVE3,
    AssetControl::SOUND_RAVE4,    AssetControl::SOUND_RAVEFAIL,   AssetControl::SOUND_PAUSE,
    AssetControl::SOUND_RESUMEBEEP, AssetControl::SOUND_SELECT, AssetControl::SOUND_CANCEL,
    AssetControl::SOUND_GAMEOVER,
};

// The package's media folder: the data folder when the media lie in an
// expansion file, else the built-in folder.
std::string MediaRoot() {
  // Both the effect sounds and the calibration song are looked up under this root, so a change
  // here moves the two together.
  return AssetControl::IsAndroidOBBPath() ? engine::Folders::DataPath() : engine::Folders::BuiltInPath();
}

// The wait at every resume: false when the loading was left.
engine::Task ResumeCheck(std::shared_ptr<Signal> signal, bool& goOn) {
  // The answer goes out through the reference, which must outlive the await; the callers keep it
  // in their own coroutine frame. It starts as false so that each early return means stop.
  // Cancellation is tested before the hold and again after each held frame, so a loading that is
  // left while the client is held ends instead of waiting for the release.
  goOn = false;
  if (Signal::IsCanceled(signal)) co_return;
  while (Client::instance().isPaused()) {
    co_await engine::EndOfFrame{};
    if (Signal::IsCanceled(signal)) co_return;
  }
  goOn = true;
}

}  // namespace

// The table's order is kept, because later steps use what earlier ones stored. The calibration
// play gets all 15 entries and the other modes get 14; OnLoading finds the last entry by its
// position, so both lengths work.
std::vector<IngameLoadingScene::LoadingData> IngameLoadingScene::MakeLoadingQueue(GameControl::PLAYMODE_TYPE mode) {
  std::vector<LoadingData> queue;
  queue.reserve(kLoadingTable.size());
  for (const LoadingData& entry : kLoadingTable) {
    if (entry.step == STEP::AutoSyncObject && mode != GameControl::PLAYMODE_TYPE::AutoSync) continue;
    queue.push_back(entry);
  }
  return queue;
}

// The result can be null, and the loading goes on without a deck: the steps hand the raw pointer
// on or test it first.
InventoryControl::GroupPtr IngameLoadingScene::LoadingDeck(const MusicControl::Data& md) {
  if (GameControl::RehearsalModeState() && GameControl::SelectedRehearsalDeck() == RehearsalDeck::SPECIAL) {
    return InventoryControl::CreateRehearsalCard(md.GroupCode());
  }
  return InventoryControl::FindToGroupItem(md.GroupCode());
}

void IngameLoadingScene::Loading(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  // The coroutine works on this scene's members after its resumes, so the signal has to be
  // cancelled before the scene goes away. The tests that follow each awaited frame rest on that.
  CoroutineTaskManager::AddTask(OnLoading(std::move(signal)));
  AddStateTask(SceneTask::Of<&IngameLoadingScene::UpdateLoadingView>(this));
}

void IngameLoadingScene::UpdateLoadingView() {
  if (auto view = SceneViewComponent.As<IngameLoadingView>()) view->UpdateProgress(Progress());
}

// Used for a missing song and for a failed step, not for a cancelled loading, which simply returns
// without a notice. The record is emptied before the notice is raised, so nothing half loaded is
// left in it while the player reads.
void IngameLoadingScene::FailLoading(std::string_view why) {
  Ext::DebugX::LogError(std::string_view("IngameLoading: the loading failed: " + std::string(why)));
  Datas.Clear();
  // The player is told with a one-button notice, whose OK takes the way back.
  GiveUpLoading();
}

engine::Task IngameLoadingScene::OnLoading(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  // The count goes up before the first cancellation test, so a loading that is left at once is
  // counted too. It stops at 99999999: 99999998 still becomes 99999999, and from there it is no
  // longer written.
  if (const int32_t count = GameControl::PlayCount(); count < 99999999) GameControl::SetPlayCount(count + 1);
  bool goOn = false;
  co_await ResumeCheck(signal, goOn);
  if (!goOn) co_return;

  // Set-up.
  loadingTime_ = engine::Time::time();
  // Song, mode and difficulty are read once and kept in members, so a selection that changes
  // during the loading cannot mix two songs in one record. The failure flag and the chart are
  // reset here as well, since they live in the scene and would otherwise carry over from an
  // earlier run.
  md_ = GameControl::SelectedMusic();
  mode_ = GameControl::PlayMode();
  difficult_ = GameControl::SelectedDifficult();
  chartFailed_ = false;
  chart_.ResetChart();
  // The steps dereference the song without testing it again, so this check has to come before the
  // deck lookup and the queue.
  if (!md_) {
    FailLoading("no song is selected");
    co_return;
  }
  gi_ = LoadingDeck(*md_);
  loadTextureList_.clear();
  loadTextureList_.reserve(kTextureListCapacity);
  float atsValue = kStartAtsValue;
  const std::vector<LoadingData> tasks = MakeLoadingQueue(mode_);

  bool failed = false;
  std::string failure;
  for (size_t i = 0; i < tasks.size(); ++i) {
    const LoadingData& entry = tasks[i];
    const bool last = i + 1 == tasks.size();
    // Each result is handed to the next call: the first step passes 0.025, the second passes
    // whatever the first call returned, and so on. The last entry passes the fixed 0.95 instead.
    // The start time and the 4 second figure are the same ones the final step receives.
    atsValue = MathHelper::CalculateATS(loadingTime_, kDelayManual, entry.progressEnd, last ? 0.95f : atsValue);
    SetupProgress(atsValue);
    // A failure a step does not catch fails the loading instead of leaving
    // the loading screen up for ever.
    try {
      co_await MakeStep(entry.step, signal);
    } catch (const std::exception& e) {
      failed = true;
      failure = e.what();
    } catch (...) {
      failed = true;
      failure = "an unknown failure";
    }
    // Cancellation is tested before the failure, so a step that throws in a loading already left
    // ends quietly, without a log entry or a notice to a player who has moved on.
    if (Signal::IsCanceled(signal)) co_return;
    if (failed) break;
    // The chart steps report trouble through this flag instead of throwing, so it has to be read
    // after the step and before the next one, which would build on a chart that is not there.
    if (chartFailed_) {
      failed = true;
      failure = "the chart did not open";
      break;
    }
    // Some steps finish without a frame or a hold check of their own. This call makes sure that a
    // held client also stops the queue between such steps.
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  }
  if (failed) {
    FailLoading(failure);
    co_return;
  }

  SetupProgress(0.95f);
  SetupProgress(1.0f);
  // The last leg is complete: the gauge shows 1.0 before the play opens.
  UpdateSubProgress(1.0f);
  // This frame gives the per-frame view task the chance to draw the full gauge. The loading can
  // still be left during it, so the signal is tested once more before the state changes.
  co_await engine::EndOfFrame{};
  if (Signal::IsCanceled(signal)) co_return;
  SetStateGoToIngame();
}

// Builds the task that OnLoading awaits straight away. The song must be set by then. Steps that
// are not listed here fall through to OnLoading_Chart, and a new step that is listed in neither
// switch would pass as done without doing anything.
engine::Task IngameLoadingScene::MakeStep(LOADING_STEP step, std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  switch (step) {
    case STEP::CardTexture_Request: return OnLoading_0_CardTexture_Request(std::move(signal));
    case STEP::LoadScene: return OnLoading_1_LoadScene(std::move(signal));
    case STEP::CardTexture_WaitAndBind: return OnLoading_2_CardTexture_WaitAndBind(std::move(signal));
    case STEP::CardTexture_RandomSorting: return OnLoading_3_CardTexture_RandomSorting(std::move(signal));
    case STEP::SoundFx: return OnLoading_5_SoundFx(std::move(signal));
    case STEP::Bgm: return OnLoading_6_Bgm(std::move(signal));
    case STEP::PlayNotes: return chart_.OnLoading_10_PlayNotes(std::move(signal), progress, md_->Code());
    case STEP::LongNotes: return chart_.OnLoading_11_LongNotes(std::move(signal), progress);
    case STEP::IngameData: {
      const auto deck = IngameChartLoading::DeckValuesOf(gi_.get(), md_->GroupCode());
      return chart_.OnLoading_12_IngameData(std::move(signal), progress, deck.memberCount, deck.gradeBonus,
                                            deck.themeMemberCountBonus, static_cast<int32_t>(difficult_));
    }
    case STEP::AutoSyncObject: return OnLoading_13_AutoSyncObject(std::move(signal));
    case STEP::FinalCleanup:
      return IngameLoadingFinalStep::OnLoading_N_FinalCleanup(std::move(signal), loadingTime_, kDelayManual, progress,
                                                              isNetworkDone);
    default: return OnLoading_Chart(step);
  }
}

// The steps that take no frame of their own.
engine::Task IngameLoadingScene::OnLoading_Chart(LOADING_STEP step) {
  // A false result only raises the flag; OnLoading turns it into the failure once the step has
  // returned. The special notes have no such result and cannot fail the loading from here.
  switch (step) {
    case STEP::QsvContext:
      if (!chart_.OnLoading_7_QsvContext(*md_, mode_, difficult_)) chartFailed_ = true;
      break;
    case STEP::QsvSequencer:
      if (!chart_.OpenSequencer()) chartFailed_ = true;
      break;
    case STEP::NoteCapacity:
      if (!chart_.NoteCapacity()) chartFailed_ = true;
      break;
    case STEP::SpecialNotes:
      chart_.SpecialNotes(mode_, Client::starNoteCount(), IngameView::EnableCollectEvent,
                          CollectNoteCount(difficult_));
      break;
    default: break;
  }
  // This makes the function a coroutine although no branch waits, so these steps can be awaited
  // like the others.
  co_return;
}

// The calibration's objects come from their own scene, loaded beside this one;
// the holder stays out of sight until the play moves the controller in.
engine::Task IngameLoadingScene::OnLoading_13_AutoSyncObject(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  engine::AsyncOperation load =
      engine::SceneManager::LoadSceneAsync(IngameLoadingAsyncAutoSyncObj::kSceneName, engine::LoadSceneMode::Additive);
  if (!load.IsValid()) throw std::runtime_error("the calibration scene is not registered");
  UpdateSubProgress(load.progress());
  // Only cancellation is tested in this loop. A held client does not stop the scene load; the hold
  // is met by OnLoading's check after the step.
  while (!load.isDone()) {
    co_await engine::EndOfFrame{};
    if (Signal::IsCanceled(signal)) co_return;
    UpdateSubProgress(load.progress());
  }
  // The root object is found by the scene's own name, so the two names have to stay equal. The
  // same holds for the resource scene of step 1.
  engine::GameObject* root = engine::GameObject::Find(IngameLoadingAsyncAutoSyncObj::kSceneName);
  auto* holder = root ? root->GetComponent<IngameLoadingAsyncAutoSyncObj>() : nullptr;
  // The check stands before the writes to the record, so a scene without a calibration leaves none
  // of its fields half set. The exception is caught in OnLoading and becomes a failed loading.
  if (!holder || !holder->Obj) throw std::runtime_error("the calibration scene holds no calibration");
  Datas.LoadedIngameAutoSyncObj = root;
  root->transform()->SetLocalScale({0, 0, 0});
  Datas.LoadedIngameAutoSync = holder->Obj;
  holder->Obj->SetLanguage(LocaleControl::LanguageBuiltInType());
}

// The play screen's atlases come from their own scene, loaded beside this
// one; its holder outlives this scene and goes with the record's Clear.
engine::Task IngameLoadingScene::OnLoading_1_LoadScene(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  // A holder a loading left behind before its play goes first, so that the
  // one found below is this loading's.
  if (Datas.LoadedIngameResources) engine::Object::Destroy(Datas.LoadedIngameResources->gameObject());
  // Emptied at once, because the waits below may end this step early, and the record must not go
  // on naming a holder that has been destroyed.
  Datas.LoadedIngameResources.Reset();
  bool goOn = false;
  // The atlas's picture is decoded on a worker first and held while the
  // scene builds, so that no frame of the loading decodes it.
  const auto picture = IngameLoadingAsyncResources::PictureDecode::Start();
  // The member is only a weak reference. The local pointer in this coroutine's frame is what keeps
  // the decoded picture alive until the scene has loaded, and leaving the step drops it.
  atlasDecode = picture;
  while (!picture->IsCompleted()) {
    co_await engine::EndOfFrame{};
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  }
  engine::AsyncOperation load =
      engine::SceneManager::LoadSceneAsync(IngameLoadingAsyncResources::kSceneName, engine::LoadSceneMode::Additive);
  if (!load.IsValid()) throw std::runtime_error("the play's resource scene is not registered");
  // The test comes last, so at least one frame passes even when the load is done immediately. This
  // step reports no progress of its own.
  do {
    co_await engine::EndOfFrame{};
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  } while (!load.isDone());
  engine::GameObject* root = engine::GameObject::Find(IngameLoadingAsyncResources::kSceneName);
  auto* holder = root ? root->GetComponent<IngameLoadingAsyncResources>() : nullptr;
  // Stored before the atlas check on purpose: if the check throws, the holder is already in the
  // record, and the Clear in FailLoading can take it away. Only the fourth atlas is required,
  // since the card pictures are copied into it; the others are taken as they are.
  if (holder) Datas.LoadedIngameResources = holder;
  if (!holder || !holder->IngameAtlas4 || !holder->IngameAtlas4->texture())
    throw std::runtime_error("the play's resource scene holds no card atlas");
  Datas.LoadedIngameAtlas1 = holder->IngameAtlas1;
  Datas.LoadedIngameAtlas2 = holder->IngameAtlas2;
  Datas.LoadedIngameAtlas3 = holder->IngameAtlas3;
  Datas.LoadedIngameAtlas4 = holder->IngameAtlas4;
  Datas.LoadedIngameAtlas5 = holder->IngameAtlas5;
  Datas.LoadedIngameAtlas6 = holder->IngameAtlas6;
  Datas.LoadedIngameAtlas7 = holder->IngameAtlas7;
}

engine::Task IngameLoadingScene::OnLoading_3_CardTexture_RandomSorting(
    std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  // This is the same test that LoadingDeck used to choose the deck at set-up. The two must stay
  // alike, or the bonus would be worked out for another kind of deck than the one loaded.
  const bool special =
      GameControl::RehearsalModeState() && GameControl::SelectedRehearsalDeck() == RehearsalDeck::SPECIAL;
  Datas.LoadedRaveBonus = IngameCardLoading::RaveBonusOf(gi_.get(), special);
  const int32_t slots = IngameCardLoading::SlotCount(gi_.get(), md_->GroupCode());
  IngameCardLoading::MakeCardList(gi_.get(), slots, Datas.LoadedCardList);
  IngameCardLoading::MakeRandomList(slots, Datas.LoadedCardRandomList);
  const UIAtlas* atlas = Datas.LoadedIngameAtlas4.get();
  bool goOn = false;
  // The gauge runs once over both lists, so that it never moves back.
  int32_t done = 0;
  for (auto [letter, list] : {std::pair{'c', &Datas.LoadedCardAtlasSprites}, std::pair{'g', &Datas.LoadedTierAtlasSprites}}) {
    list->Clear();
    for (int32_t i = 0; i < slots; ++i) {
      // Without an atlas or a sprite the entry is still added, so an index in either list stays
      // the slot number.
      list->Add(atlas ? atlas->GetSprite(IngameCardLoading::PlaceName(letter, i)) : nullptr);
      // With 5 slots the card list reports 0/10 to 4/10 and the grade list goes on with 5/10 to
      // 9/10. With no slots the body never runs, so the division by zero does not arise.
      UpdateSubProgress(static_cast<float>(done++) / static_cast<float>(2 * slots));
      co_await engine::EndOfFrame{};
      co_await ResumeCheck(signal, goOn);
      if (!goOn) co_return;
    }
  }
}

namespace {

using PathIf = WWWFile_DownloadPathExternalInterface;

// A picture without a path goes in with an empty file path instead of being skipped, so the caller
// can still add one entry per slot.
WWWFile::ResultPtr RequestPicture(const WWWFile::DownloadPath* path, uint32_t options) {
  return URLsControl::LoadFrom_File_or_Location(WWWFile::TYPE::Texture, PathIf::FilePath(path).value_or(""),
                                                PathIf::Version(path), PathIf::Locations(path), options,
                                                WWWFile::ORDER::Default, {});
}

}  // namespace

engine::Task IngameLoadingScene::OnLoading_0_CardTexture_Request(
    std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  Datas.LoadedMissionValue = GameControl::GetGoalsValue(md_.get(), static_cast<int32_t>(difficult_));
  gradeTextureStart = 0;
  const int32_t slots = IngameCardLoading::SlotCount(gi_.get(), md_->GroupCode());
  const GroupControl::Data* group = GroupControl::Find(md_->GroupCode());
  // Gives null for a missing deck, for a slot past the deck's end and for an empty place, so the
  // two loops below need no checks of their own for these.
  auto cardOf = [&](int32_t i) -> const InventoryControl::CardItem* {
    if (!gi_ || static_cast<size_t>(i) >= gi_->CardItemList.size()) return nullptr;
    return gi_->CardItemList[static_cast<size_t>(i)].get();
  };
  bool goOn = false;
  for (int32_t i = 0; i < slots; ++i) {
    // The card's small picture, or the artist's placeholder for an empty slot.
    const WWWFile::DownloadPath* path = nullptr;
    if (const auto* card = cardOf(i); card && card->Card()) {
      path = card->Card()->SmallImagePath().get();
    } else if (group && static_cast<size_t>(i) < group->ArtistList().size()) {
      if (const auto* artist = ArtistControl::Find(group->ArtistList()[static_cast<size_t>(i)])) {
        path = artist->SmallEmptyImagePath().get();
      }
    }
    loadTextureList_.push_back(RequestPicture(path, WWWFile::OPTION_AUTO_DELETE));
    co_await engine::EndOfFrame{};
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  }
  // Marks where the grade frames begin. With 5 slots, entries 0 to 4 are cards, 5 to 9 grade
  // frames, 10 the background and 11 the icon. The reserved 32 entries cover up to 15 slots, as 2
  // * 15 + 2 = 32.
  gradeTextureStart = static_cast<int32_t>(loadTextureList_.size());
  for (int32_t i = 0; i < slots; ++i) {
    // The card's small grade frame; an empty slot's request fails.
    std::shared_ptr<WWWFile::DownloadPath> path;
    if (const auto* card = cardOf(i); card && card->Card() && card->Card()->ThemeType()) {
      path = card->Card()->ThemeType()->GetGradeImagePath(static_cast<int32_t>(card->Grade()),
                                                          ThemeTypeControl::TYPE::Small);
    }
    loadTextureList_.push_back(RequestPicture(path.get(), WWWFile::OPTION_AUTO_DELETE));
    co_await engine::EndOfFrame{};
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  }
  // The background: extra resource 1004 in the calibration play, else the song's picture.
  if (mode_ == GameControl::PLAYMODE_TYPE::AutoSync) {
    const ExtraResourceControl::Data* extra = ExtraResourceControl::Find(int16_t{1004});
    std::optional<WWWFile::LocationList> locations =
        extra ? PathIf::Locations(extra->DownloadPath().get()) : std::nullopt;
    loadTextureList_.push_back(
        URLsControl::LoadFrom_Location(WWWFile::TYPE::Texture, locations, 0, WWWFile::ORDER::Default, {}));
  } else {
    loadTextureList_.push_back(RequestPicture(md_->ImagePath().get(), 0));
  }
  // The collect event's ticket picture; without collect notes (or a picture)
  // the request has no path and fails, and its place keeps what it held.
  if (const auto icon = CollectEventControl::IconPath(); icon && IngameView::EnableCollectEvent) {
    loadTextureList_.push_back(RequestPicture(icon.get(), WWWFile::OPTION_AUTO_DELETE));
  } else {
    loadTextureList_.push_back(URLsControl::LoadFrom_File_or_Location(
        WWWFile::TYPE::Bytes, "", std::nullopt, std::nullopt, WWWFile::OPTION_AUTO_DELETE, WWWFile::ORDER::Default, {}));
  }
}

void IngameLoadingScene::BindPicture(size_t index, const WWWFile::Data& data, std::vector<engine::Color32>& pixels,
                                     int32_t width, int32_t height) {
  // The size is a valid reference point during step 2 because finished requests are reset in place
  // and not erased.
  const size_t count = loadTextureList_.size();
  std::shared_ptr<engine::Texture> picture = data.Texture();
  if (!picture) return;  // not an image: its place keeps what it held
  // The last two places are tested before the grade range, since their indices also lie above its
  // start: of 12 entries, 10 is the background and 11 the icon, yet both exceed 5. The background
  // is kept as a texture of its own, so it is stored even when there is no card atlas.
  if (index + 2 == count) {
    Datas.LoadedBG = std::move(picture);
    return;
  }
  std::string place;
  int32_t w = 0, h = 0;
  if (index + 1 == count) {
    place = "collect_icon";
    w = h = IngameCardLoading::kCollectIconSize;
  } else if (static_cast<int32_t>(index) >= gradeTextureStart) {
    place = IngameCardLoading::PlaceName('g', static_cast<int32_t>(index) - gradeTextureStart);
    w = IngameCardLoading::kTierWidth;
    h = IngameCardLoading::kTierHeight;
  } else {
    place = IngameCardLoading::PlaceName('c', static_cast<int32_t>(index));
    w = IngameCardLoading::kCardWidth;
    h = IngameCardLoading::kCardHeight;
  }
  UIAtlas* atlas = Datas.LoadedIngameAtlas4.get();
  const UIAtlas::SpritePtr sprite = atlas ? atlas->GetSprite(place) : nullptr;
  if (!sprite || pixels.empty()) return;
  const auto [x, y] = IngameCardLoading::PlaceOrigin(sprite->outer.xMin(), sprite->outer.yMax(), height);
  // The block size comes from the constants above, not from the sprite, and the copy goes into the
  // caller's pixel buffer. The texture itself is unchanged until step 2 uploads the buffer.
  IngameCardLoading::CopyBlockClipped(pixels, width, height, x, y, w, h, picture->GetPixels32(), picture->width(),
                                      picture->height());
}

engine::Task IngameLoadingScene::OnLoading_2_CardTexture_WaitAndBind(
    std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  // The atlas's pixels are copied into once and uploaded once at the end.
  std::vector<engine::Color32> pixels;
  int32_t width = 0, height = 0;
  std::shared_ptr<engine::Texture> texture;
  if (UIAtlas* atlas = Datas.LoadedIngameAtlas4.get()) texture = atlas->texture();
  if (texture) {
    texture->GetPixels32(pixels);
    width = texture->width();
    height = texture->height();
  }
  const auto count = static_cast<float>(std::max<size_t>(1, loadTextureList_.size()));
  bool goOn = false;
  while (true) {
    // Each pass counts afresh; an empty entry is one that an earlier pass has dealt with. The step
    // ends when a pass has found all entries finished.
    int32_t finished = 0;
    for (size_t i = 0; i < loadTextureList_.size(); ++i) {
      WWWFile::ResultPtr& request = loadTextureList_[i];
      if (!request) {
        ++finished;
        continue;
      }
      const WWWFile::DataPtr& data = request->data();
      // Only a request that is still running is waited for. One that failed or has no data is
      // closed and counted like the rest, without binding, so a missing picture cannot hold the
      // loading up.
      if (data && !data->IsDone) continue;
      if (data && data->IsSucceed) BindPicture(i, *data, pixels, width, height);
      request->Close();
      // The data reference may point into the request, so it must not be read after this reset.
      // The frame awaited below spreads the copying, with at most one picture bound per frame.
      request.reset();
      ++finished;
      UpdateSubProgress(static_cast<float>(finished) / count);
      co_await engine::EndOfFrame{};
      co_await ResumeCheck(signal, goOn);
      if (!goOn) co_return;
    }
    UpdateSubProgress(static_cast<float>(finished) / count);
    co_await engine::EndOfFrame{};
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
    if (static_cast<size_t>(finished) == loadTextureList_.size()) break;
  }
  // A loading that is left during the waits never gets here, so the atlas receives the pictures
  // together or not at all.
  if (texture) {
    texture->SetPixels32(pixels);
    texture->Apply();
  }
  // The requests are let go before the clean-up call, so that this list no longer holds on to
  // anything it could release.
  loadTextureList_.clear();
  QuarnExtension::UnloadUnusedAndGC(TimeControl::CurrentTime());
}

std::unique_ptr<TuneWeaveCS> IngameLoadingScene::OnLoading_5_SoundFx_Func(const std::string& folder,
                                                                        std::string_view file) {
  const std::string uri = MakeFileUrl::Rebuild((std::filesystem::path(folder) / file).generic_string(), true);
  std::unique_ptr<TuneWeaveCS> sound = TuneWeaveCS::OpenOneshot(uri, false);
  if (!sound) {
    Ext::DebugX::LogWarning(std::string_view("IngameLoading: the effect sound did not open: " + uri));
    return nullptr;
  }
  sound->Play(0.0f, 0.5f, 0.0f, false);  // the silent first play
  return sound;
}

std::string IngameLoadingScene::SongUri(const MusicControl::Data& md, GameControl::PLAYMODE_TYPE mode) {
  if (mode == GameControl::PLAYMODE_TYPE::AutoSync) return MakeFileUrl::Rebuild(MediaRoot() + "/sync/sync.a.bytes", true);
  // A song without an installed file gives an empty address here instead of an error; step 6 then
  // treats a song that does not open as a warning.
  return WWWFile::DownloadPath::GetFileInstalledUri(md.SoundDownloadPath().get(), true).value_or("");
}

engine::Task IngameLoadingScene::OnLoading_5_SoundFx(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  Datas.LoadedIngameSfxs.clear();
  Datas.LoadedIngameSfxs.reserve(IngameLoadingDatas::kSfxCapacity);
  const std::string folder = (std::filesystem::path(MediaRoot()) / "soundfx").generic_string();
  for (size_t index = 0; index < kSoundFxFiles.size(); ++index) {
    // An unopened sound still takes its place as an empty slot. If the first one fails, the resume
    // beep stays at index 6, where the table has it.
    Datas.LoadedIngameSfxs.push_back(OnLoading_5_SoundFx_Func(folder, kSoundFxFiles[index]));
    UpdateSubProgress(static_cast<float>(index + 1) / static_cast<float>(kSoundFxFiles.size()));
    co_await engine::EndOfFrame{};
    bool goOn = false;
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  }
}

engine::Task IngameLoadingScene::OnLoading_6_Bgm(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  const std::string uri = SongUri(*md_, mode_);
  // The loading keeps its share only while it runs; a loading that was left
  // drops it, and the worker then closes the late song itself.
  std::shared_ptr<IngameSongDecode> decode = IngameSongDecode::Start(
      uri, LocalConfig::ENABLE_STREAMING_MODE ? std::optional<std::string>(AssetControl::SoundDirectory()) : std::nullopt);
  songDecode = decode;
  const float start = engine::Time::time();
  constexpr float kDisplayLength = 3.0f;
  while (!decode->IsCompleted()) {
    // The gauge follows the clock here, not the worker: 1.5 seconds show as 0.5, and from 3
    // seconds on it stays at 1.0. The 3 seconds are no time limit; the loop ends when the worker
    // completes or the loading is left.
    UpdateSubProgress(std::min(1.0f, (engine::Time::time() - start) / kDisplayLength));
    co_await engine::EndOfFrame{};
    bool goOn = false;
    co_await ResumeCheck(signal, goOn);
    if (!goOn) co_return;
  }
  Datas.LoadedAudio = decode->Take();
  if (!Datas.LoadedAudio) {
    // The play then runs on the chart's clock without a song.
    Ext::DebugX::LogWarning(std::string_view("IngameLoading: the song did not open: " + uri));
  }
}

}  // namespace gn
