// The loading's chart steps on real charts through the real chart library:
// the content tool's sample charts batched as the loading runs them against
// the play view's stand-alone path, the batch reports, the containers'
// capacities, play channels, special notes, score data and broken charts.

#include "play/loading/ingame_chart_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/client.h"
#include "content/tool/media_writer.h"
#include "features/card/card_test_support.h"
#include "foundation/coroutine_task_manager.h"
#include "platform/engine/core/game_object.h"
#include "engine/native/native_glue.h"
#include "foundation/system_extension.h"
#include "native/chart_sequencer/qsv.h"
#include "play/loading/ingame_note_rules.h"
#include "play/play_test_support.h"
#include "qsv/writer/chart_writer.h"

namespace gn {
namespace {

using PLAYMODE = GameControl::PLAYMODE_TYPE;
using SPECIAL = Note::SPECIAL_TYPE;

class ChartLoadingTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    engine::BindNativeLibraries({});
    QSV::qsv::qsv_open(2, 2, 2);
    Ext::SystemExtension::RandomSeed(11);
  }
  void TearDown() override {
    view_.Unload();
    datas_.Clear();
    QSV::qsv::qsv_close();
    PlayWorld::TearDown();
  }

  std::string DataFile(const std::string& name) const {
    return (std::filesystem::path(engine::Folders::DataPath()) / name).string();
  }
  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The chart of a sample song as the content tool writes it.
  std::string WriteSample(int32_t code, int32_t keys) {
    const bool dense = code == content::kDenseSongCode && keys == 13;
    const int32_t step = keys == 4 ? 48 : keys == 7 ? 24 : dense ? 6 : 12;
    const std::string path = DataFile(std::to_string(code) + "_" + std::to_string(keys) + ".qsv");
    WriteBytes(path, content::MakePlayChart(content::SongBpm(code), content::SongBeats(code),
                                            *content::FindKeyMode(keys), step, std::to_string(code) + ".a.bytes",
                                            dense));
    return path;
  }
  // A chart of the events (a song start at tick 0 first when asked).
  std::string WriteChart(std::vector<::qsv::ChartEventSource> events, int32_t type = 113, bool songStart = false) {
    ::qsv::ChartSource chart;
    chart.type = type;
    chart.channelProperties.assign(32, 0);
    chart.objects = {{}, {}};
    if (songStart) events.insert(events.begin(), {0, 0, IngameView::MUSIC_START_ID, 1, 0});
    chart.events = std::move(events);
    const std::string path = DataFile("chart.qsv");
    EXPECT_TRUE(::qsv::WriteChartFile(chart, path));
    return path;
  }
  static std::vector<::qsv::ChartEventSource> Taps(int32_t n, int32_t channel = 0) {
    std::vector<::qsv::ChartEventSource> events;
    for (int32_t i = 0; i < n; ++i) events.push_back({48 * (i + 1), 0, channel, 0, 0});
    return events;
  }

  // Steps 7 to 12 as the loading runs them, one batch per call; the reports
  // of steps 10 and 11.
  bool RunSteps(const std::string& path, std::vector<float>* playReports = nullptr,
                std::vector<float>* longReports = nullptr) {
    chart_.ResetChart();
    if (!chart_.OpenChart(path) || !chart_.OpenSequencer() || !chart_.NoteCapacity()) return false;
    while (auto r = chart_.PlayNotes(IngameView::NoteSyncSec(), IngameView::CalibrationSec(), 10)) {
      if (playReports) playReports->push_back(*r);
    }
    chart_.SpecialNotes(PLAYMODE::Game, 0, false, 0);
    while (auto r = chart_.LongNotes()) {
      if (longReports) longReports->push_back(*r);
    }
    while (chart_.IngameData(5, 0, 0, 1)) {
    }
    return true;
  }

  IngameLoadingDatas datas_;
  IngameChartLoading chart_{datas_};
  IngameView view_;
};

int32_t IdOf(const Note* note) { return note ? note->Id : -1; }

// The sample charts batched as the loading runs them give the same notes,
// chains and play data as the stand-alone path, and the containers never
// grow past the capacities step 9 gave them.
TEST_F(ChartLoadingTest, SampleChartsMatchTheStandalonePath) {
  for (const auto& [code, keys] : std::vector<std::pair<int32_t, int32_t>>{{101, 13}, {101, 4}, {112, 13}}) {
    SCOPED_TRACE(std::to_string(code) + "_" + std::to_string(keys));
    const std::string path = WriteSample(code, keys);
    std::vector<float> playReports, longReports;
    ASSERT_TRUE(RunSteps(path, &playReports, &longReports));
    const size_t n = static_cast<size_t>(datas_.LoadedSequenceInfo.eventCount);
    ASSERT_EQ(datas_.LoadedNotes.size(), n);
    EXPECT_EQ(datas_.LoadedNotes.capacity(), n);
    EXPECT_EQ(datas_.LoadedSingleNotes.capacity(), n);
    EXPECT_EQ(datas_.LoadedBottomNotes.capacity(), n);
    EXPECT_EQ(datas_.LoadedLongNotes.capacity(), std::max<size_t>(4, n / 2));
    EXPECT_EQ(playReports.size(), (n + 19) / 20);
    EXPECT_EQ(longReports.size(), (n + 9) / 10);
    EXPECT_TRUE(IngameLoadingDatas::IsSucceed(&datas_));

    IngameStandaloneLoader::Options options;
    options.chartPath = path;
    options.memberCount = 5;
    view_.Difficult = IngameView::DIFFICULT_MODE::Normal;
    ASSERT_TRUE(IngameStandaloneLoader::Load(view_, options));
    ASSERT_EQ(view_.Notes.size(), n);
    EXPECT_EQ(view_.PlayNoteCount, datas_.LoadedPlayNoteCount);
    EXPECT_EQ(view_.SequenceType, datas_.LoadedSequenceInfo.type);
    EXPECT_EQ(view_.Tempo.tick, datas_.LoadedTempo.tick);
    EXPECT_EQ(view_.Score->NoteCount, datas_.LoadedScore->NoteCount);
    EXPECT_GT(datas_.LoadedPlayNoteCount, 0);
    int32_t taps = 0;
    for (size_t i = 0; i < n; ++i) {
      const Note& a = *datas_.LoadedNotes[i];
      const Note& b = *view_.Notes[i];
      ASSERT_EQ(a.Id, static_cast<int32_t>(i));
      ASSERT_EQ(a.Id, b.Id);
      ASSERT_EQ(a.NoteType, b.NoteType);
      ASSERT_EQ(a.IsPlayNote, b.IsPlayNote);
      ASSERT_EQ(a.IsLongNote, b.IsLongNote);
      ASSERT_EQ(a.Tick, b.Tick);
      ASSERT_EQ(a.Sec, b.Sec);
      ASSERT_EQ(IdOf(a.LongNext), IdOf(b.LongNext));
      ASSERT_EQ(IdOf(a.LongPrev), IdOf(b.LongPrev));
      if (a.IsPlayNote && !a.IsLongNote) ++taps;
    }
    EXPECT_EQ(static_cast<int32_t>(datas_.LoadedSingleNotes.size()), taps);
    view_.Unload();
    datas_.Clear();
  }
}

// Step 10 reports after each index that is a multiple of 20; an empty chart
// ends both batched steps in their first call.
TEST_F(ChartLoadingTest, BatchReports) {
  std::vector<float> play, longs;
  ASSERT_TRUE(RunSteps(WriteChart(Taps(41)), &play, &longs));
  EXPECT_EQ(play, (std::vector<float>{0.0f, 20.0f / 41, 40.0f / 41}));
  EXPECT_EQ(longs.size(), 5u);
  EXPECT_EQ(longs[1], 10.0f / 41);
  EXPECT_EQ(datas_.LoadedPlayNoteCount, 41);
  datas_.Clear();

  play.clear();
  longs.clear();
  ASSERT_TRUE(RunSteps(WriteChart({}), &play, &longs));
  EXPECT_TRUE(play.empty());
  EXPECT_TRUE(longs.empty());
  EXPECT_EQ(datas_.LoadedNotes.size(), 0u);
  EXPECT_EQ(datas_.LoadedLongNotes.capacity(), 4u);
}

TEST_F(ChartLoadingTest, LongNoteCapacity) {
  for (const auto& [events, capacity] : std::vector<std::pair<int32_t, size_t>>{{5, 4}, {100, 50}}) {
    ASSERT_TRUE(RunSteps(WriteChart(Taps(events))));
    EXPECT_EQ(datas_.LoadedLongNotes.capacity(), capacity) << events;
    datas_.Clear();
  }
}

// A 4-key chart: an event on channel 2 is a None note outside the count; the
// song start stays at its index and is no play note.
TEST_F(ChartLoadingTest, PlayChannelsOfTheKeyMode) {
  ASSERT_TRUE(RunSteps(WriteChart({{48, 0, 0, 0, 0}, {96, 0, 2, 0, 0}, {144, 0, 4, 0, 0}}, 104, true)));
  ASSERT_EQ(datas_.LoadedNotes.size(), 4u);
  EXPECT_EQ(datas_.LoadedNotes[0]->ObjectId, 1);
  EXPECT_FALSE(datas_.LoadedNotes[0]->IsPlayNote);
  EXPECT_EQ(datas_.LoadedNotes[2]->NoteType, Note::NOTE_TYPE::None);
  EXPECT_FALSE(datas_.LoadedNotes[2]->IsPlayNote);
  EXPECT_EQ(datas_.LoadedPlayNoteCount, 2);
  EXPECT_EQ(datas_.LoadedSingleNotes.size(), 2u);
  EXPECT_EQ(datas_.LoadedScore->NoteCount, 2);
}

// Which taps receive a special kind, by tap count and by play.
TEST_F(ChartLoadingTest, SpecialNotes) {
  struct Row {
    int32_t taps;
    PLAYMODE mode;
    int32_t coins;
    bool collect;
    int32_t tickets;
    std::vector<SPECIAL> expected;  // by tap
  };
  const SPECIAL M = SPECIAL::Max, G = SPECIAL::Glintnova, C = SPECIAL::CollectEvent;
  const std::vector<Row> rows = {
      {3, PLAYMODE::Game, 5, false, 0, {M, G, M}},  // gives up after six collisions
      {2, PLAYMODE::Game, 5, false, 0, {M, G}},
      {1, PLAYMODE::Game, 5, false, 0, {M}},
      {0, PLAYMODE::Game, 5, false, 0, {}},
      {3, PLAYMODE::AutoSync, 5, false, 0, {M, M, M}},
      {3, PLAYMODE::HiddenGame, 5, true, 0, {M, M, M}},
      {3, PLAYMODE::Game, 0, true, 4, {M, C, M}},
      {3, PLAYMODE::Game, 1, true, 4, {M, G, M}},  // one shared set: the tap keeps its coin
      {3, PLAYMODE::Game, -1, false, 0, {M, M, M}},
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    SCOPED_TRACE(r);
    ASSERT_TRUE(RunSteps(WriteChart(Taps(row.taps))));
    chart_.SpecialNotes(row.mode, row.coins, row.collect, row.tickets);
    ASSERT_EQ(datas_.LoadedSingleNotes.size(), row.expected.size());
    for (size_t i = 0; i < row.expected.size(); ++i) EXPECT_EQ(datas_.LoadedSingleNotes[i]->SpecialType, row.expected[i]);
    datas_.Clear();
  }
  // Many taps: exactly the asked count, never the first nor the last.
  ASSERT_TRUE(RunSteps(WriteChart(Taps(200))));
  chart_.SpecialNotes(PLAYMODE::Game, 6, true, 4);
  int32_t coins = 0, tickets = 0;
  for (const auto& note : datas_.LoadedSingleNotes) {
    coins += note->SpecialType == G;
    tickets += note->SpecialType == C;
  }
  EXPECT_EQ(coins, 6);
  EXPECT_EQ(tickets, 4);
  EXPECT_FALSE(datas_.LoadedSingleNotes.front()->IsSpecial());
  EXPECT_FALSE(datas_.LoadedSingleNotes.back()->IsSpecial());
}

// Step 12 over two frames: the score data, then the fever table that makes
// the loading a success.
TEST_F(ChartLoadingTest, ScoreDataAndFeverTable) {
  struct Row {
    int32_t grade, difficult;
    int32_t expectedDifficulty;
  };
  for (const Row& row : std::vector<Row>{{0, 0, 0}, {-3, 1, 1}, {2, 2, 2}, {1, 3, 0}, {1, -1, 0}}) {
    SCOPED_TRACE(row.difficult);
    chart_.ResetChart();
    ASSERT_TRUE(chart_.OpenChart(WriteChart(Taps(10))) && chart_.OpenSequencer() && chart_.NoteCapacity());
    while (chart_.PlayNotes(0, 0, 10)) {
    }
    EXPECT_EQ(chart_.IngameData(4, row.grade, 7, row.difficult), 0.45f);
    EXPECT_FALSE(IngameLoadingDatas::IsSucceed(&datas_));
    const ScoreData expected(10, 4, row.expectedDifficulty, std::max(row.grade, 0), 7);
    EXPECT_EQ(datas_.LoadedScore->NoteCount, 10);
    EXPECT_EQ(datas_.LoadedScore->SelectedDifficultyBonus, expected.SelectedDifficultyBonus);
    EXPECT_EQ(datas_.LoadedScore->StartGradeBonus, expected.StartGradeBonus);
    EXPECT_EQ(chart_.IngameData(4, row.grade, 7, row.difficult), 0.9f);
    EXPECT_TRUE(IngameLoadingDatas::IsSucceed(&datas_));
    EXPECT_EQ(chart_.IngameData(4, row.grade, 7, row.difficult), std::nullopt);
    datas_.Clear();
  }
}

// A chart that does not open (truncated, unknown layout, missing, outside
// the folders) leaves nothing of the previous chart behind.
TEST_F(ChartLoadingTest, ChartsThatDoNotOpen) {
  const std::string good = WriteSample(101, 13);
  std::vector<uint8_t> bytes(std::filesystem::file_size(good));
  std::ifstream(good, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::string truncated = DataFile("truncated.qsv");
  WriteBytes(truncated, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)});
  std::vector<uint8_t> layout = bytes;
  for (size_t i = 0; i < 4; ++i) layout[i] = 0xEE;
  const std::string unknown = DataFile("layout.qsv");
  WriteBytes(unknown, layout);
  const std::string outside = (std::filesystem::temp_directory_path() / "gn_outside_chart.qsv").string();
  WriteBytes(outside, bytes);

  for (const std::string& path : {truncated, unknown, DataFile("missing.qsv"), outside}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(RunSteps(good));
    datas_.Clear();
    EXPECT_NE(datas_.LoadedSequenceInfo.eventCount, 0);  // Clear keeps the summary
    EXPECT_FALSE(RunSteps(path));
    EXPECT_FALSE(chart_.IsChartOpened());
    EXPECT_EQ(datas_.LoadedSequenceInfo.eventCount, 0);
    EXPECT_EQ(datas_.LoadedTempo.tick, 0);
    EXPECT_TRUE(datas_.LoadedNotes.empty());
    EXPECT_FALSE(IngameLoadingDatas::IsSucceed(&datas_));
    datas_.Clear();
  }
  std::filesystem::remove(outside);
}

// The record: its start values, the hand-over of the same objects to the
// view, and a Clear that may run twice.
TEST_F(ChartLoadingTest, RecordHandOverAndClear) {
  const IngameLoadingDatas fresh;
  EXPECT_EQ(fresh.LoadedCardList.capacity(), IngameLoadingDatas::kCardCapacity);
  EXPECT_EQ(fresh.LoadedCardRandomList.capacity(), IngameLoadingDatas::kCardCapacity);
  EXPECT_EQ(fresh.LoadedSpeed, 1.0f);
  EXPECT_EQ(fresh.LoadedMissionValue, -1);
  EXPECT_EQ(fresh.LoadedRaveBonus, -1);
  EXPECT_FALSE(IngameLoadingDatas::IsSucceed(&fresh));
  EXPECT_FALSE(IngameLoadingDatas::IsSucceed(nullptr));

  ASSERT_TRUE(RunSteps(WriteSample(101, 7)));
  const QSV::QsvContext* context = datas_.LoadedContext.get();
  const QSV::QsvSequencer* sequencer = datas_.LoadedSequencer.get();
  const Note* first = datas_.LoadedNotes.front().get();
  const ScoreData* score = datas_.LoadedScore.get();
  const int32_t count = datas_.LoadedPlayNoteCount;
  datas_.LoadedMissionValue = 3;
  datas_.HandOver(view_);
  EXPECT_EQ(view_.Context.get(), context);
  EXPECT_EQ(view_.Sequencer.get(), sequencer);
  EXPECT_EQ(view_.Notes.front().get(), first);
  EXPECT_EQ(view_.Score.get(), score);
  EXPECT_EQ(view_.PlayNoteCount, count);
  EXPECT_EQ(view_.SequenceType, 107);
  EXPECT_TRUE(view_.Context->IsOpened());
  EXPECT_FALSE(datas_.LoadedContext || datas_.LoadedSequencer || datas_.LoadedScore || datas_.LoadedFeverTable);
  EXPECT_TRUE(datas_.LoadedNotes.empty());
  EXPECT_EQ(datas_.LoadedMissionValue, -1);
  datas_.Clear();
  datas_.Clear();

  ASSERT_TRUE(RunSteps(WriteSample(101, 4)));
  auto kept = datas_.LoadedContext;
  datas_.Clear();
  EXPECT_FALSE(kept->IsOpened());
  EXPECT_FALSE(datas_.LoadedContext);
  EXPECT_EQ(datas_.LoadedPlayNoteCount, 0);
  EXPECT_EQ(datas_.LoadedCardList.capacity(), IngameLoadingDatas::kCardCapacity);
  datas_.Clear();
}

// The batched steps as frame tasks: one batch a frame, the cancel test and
// the client's hold at every resume.
TEST_F(ChartLoadingTest, FrameTasksReportEachFrameStopWhenCancelledAndHoldForTheClient) {
  engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
  auto signal = Ext::Async::CancellableSignal::Create();
  IngameLoadingProgress progress;
  progress.SetupProgress(0.5f);
  chart_.ResetChart();
  ASSERT_TRUE(chart_.OpenChart(WriteChart(Taps(41))) && chart_.OpenSequencer() && chart_.NoteCapacity());

  auto task = CoroutineTaskManager::AddTask(chart_.OnLoading_10_PlayNotes(signal, progress, 10));
  ASSERT_TRUE(task);
  EXPECT_EQ(progress.progressSubTask, 0.0f);  // event 0 built in the first call
  EXPECT_TRUE(datas_.LoadedNotes[0] && !datas_.LoadedNotes[1]);
  Client::instance().pause(true);
  engine_->RunFrames(3);
  EXPECT_FALSE(datas_.LoadedNotes[1]);  // held: nothing is done
  Client::instance().pause(false);
  engine_->RunFrames(1);
  EXPECT_EQ(progress.progressSubTask, 20.0f / 41);
  EXPECT_EQ(progress.Progress(), 0.5f * 20 / 41);
  EXPECT_TRUE(datas_.LoadedNotes[20] && !datas_.LoadedNotes[21]);
  engine_->RunFrames(1);
  EXPECT_EQ(progress.progressSubTask, 40.0f / 41);
  EXPECT_FALSE(task.isDone());
  engine_->RunFrames(1);
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ(datas_.LoadedPlayNoteCount, 41);

  // Cancelled between two batches of step 11: it ends at the next resume.
  progress.SetupProgress(0.8f);
  task = CoroutineTaskManager::AddTask(chart_.OnLoading_11_LongNotes(signal, progress));
  engine_->RunFrames(1);
  EXPECT_EQ(progress.progressSubTask, 10.0f / 41);
  Ext::Async::CancellableSignal::Cancel(signal);
  engine_->RunFrames(1);
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ(progress.progressSubTask, 10.0f / 41);

  // Step 12 over two frames: 0.45, then 0.9 with the fever table.
  Ext::Async::CancellableSignal::Reset(signal);
  task = CoroutineTaskManager::AddTask(chart_.OnLoading_12_IngameData(signal, progress, 5, 0, 0, 0));
  EXPECT_EQ(progress.progressSubTask, 0.45f);
  EXPECT_FALSE(IngameLoadingDatas::IsSucceed(&datas_));
  engine_->RunFrames(1);
  EXPECT_EQ(progress.progressSubTask, 0.9f);
  EXPECT_TRUE(IngameLoadingDatas::IsSucceed(&datas_));
  engine_->RunFrames(1);
  EXPECT_TRUE(task.isDone());
}

// Step 7: the card rotation and the chart's file by play and difficulty.
TEST_F(ChartLoadingTest, ChartOfTheSongAndTheCalibrationPlay) {
  for (const auto& [value, expected] : std::vector<std::pair<float, int32_t>>{{0, 4}, {-1, 4}, {6, 6}, {2.5f, 2}}) {
    EXPECT_EQ(IngameChartLoading::CardRotationOf(value), expected) << value;
  }
  EXPECT_EQ(IngameChartLoading::FileOfUri("file:///a/b.qsv"), "/a/b.qsv");
  EXPECT_EQ(IngameChartLoading::FileOfUri("jar:file:///app.apk!/b.qsv"), std::nullopt);
  EXPECT_EQ(IngameChartLoading::FileOfUri("https://cdn/b.qsv"), std::nullopt);
  EXPECT_EQ(IngameChartLoading::FileOfUri("file://"), std::nullopt);

  auto model = std::make_shared<MusicData>();
  model->code = 101;
  model->cardRotation = 0;
  model->qsvEasy = "101_4.qsv";
  model->qsvNormal = "101_7.qsv";
  model->qsvHard = "101_13.qsv";
  const MusicControlData md(model);
  EXPECT_EQ(IngameChartLoading::ChartUri(md, PLAYMODE::AutoSync, Difficult::HARD),
            "file://" + engine::Folders::BuiltInPath() + "/sync/sync.qsv");
  for (const auto& [difficult, keys] :
       std::vector<std::pair<Difficult, int32_t>>{{Difficult::EASY, 104}, {Difficult::NORMAL, 107}, {Difficult::HARD, 113}}) {
    const auto uri = IngameChartLoading::ChartUri(md, PLAYMODE::Game, difficult);
    ASSERT_TRUE(uri);
    const auto file = IngameChartLoading::FileOfUri(*uri);
    ASSERT_TRUE(file) << *uri;
    IngameView::CardRotation = 0;
    WriteBytes(*file, content::MakePlayChart(120, 40, *content::FindKeyMode(keys - 100), 48, "101.a.bytes", false));
    chart_.ResetChart();
    ASSERT_TRUE(chart_.OnLoading_7_QsvContext(md, PLAYMODE::Game, difficult)) << *uri;
    EXPECT_EQ(IngameView::CardRotation, 4);
    ASSERT_TRUE(chart_.OpenSequencer() && chart_.NoteCapacity());
    EXPECT_EQ(datas_.LoadedSequenceInfo.type, keys);
    datas_.Clear();
  }
}

// Step 12's deck values; no deck for the group gives an empty deck of the
// group's member count.
TEST_F(ChartLoadingTest, DeckValuesAndTheEmptyDeck) {
  cardtest::Groups(R"([{"code":5,"equipableSlot":4}])");
  GroupControl::Open();
  InventoryControl::CardMap map;
  InventoryControl::GroupItem gi(5, map, nullptr);
  gi.GradeBonusValue = 3;
  gi.ThemeMemberCountBonusValue = 2;
  auto eq = [](IngameChartLoading::DeckValues v, int32_t m, int32_t g, int32_t t) {
    return v.memberCount == m && v.gradeBonus == g && v.themeMemberCountBonus == t;
  };
  EXPECT_TRUE(eq(IngameChartLoading::DeckValuesOf(&gi, 5), 4, 3, 2));
  EXPECT_TRUE(eq(IngameChartLoading::DeckValuesOf(nullptr, 5), 4, 0, 0));
  EXPECT_TRUE(eq(IngameChartLoading::DeckValuesOf(nullptr, 99), 0, 0, 0));
  GroupControl::Close();
  Storage<int16_t, GroupData>::Close();
}

TEST(IngameLoadingProgressTest, LegsAndClamping) {
  IngameLoadingProgress p;
  p.SetupProgress(0.2f);
  p.UpdateSubProgress(0.5f);
  EXPECT_FLOAT_EQ(p.Progress(), 0.1f);
  p.SetupProgress(0.3f);  // the next leg starts where the gauge stands
  EXPECT_FLOAT_EQ(p.progressBegin, 0.1f);
  p.UpdateSubProgress(2.0f);
  EXPECT_FLOAT_EQ(p.Progress(), 0.3f);
  p.UpdateSubProgress(-1.0f);
  EXPECT_FLOAT_EQ(p.Progress(), 0.1f);
  p.ClearProgress();
  EXPECT_EQ(p.Progress(), 0.0f);
}

}  // namespace
}  // namespace gn
