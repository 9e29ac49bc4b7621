// The chart library through its C interface, on the engine's manual clock.
#include "qsv/qsv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/time/clock.h"
#include "qsv/writer/chart_writer.h"

namespace {

// 48 ticks a beat; 120 BPM for the first measure (192 ticks = 2 s), then 150 BPM.
qsv::ChartSource TwoTempoChart() {
  // Base data for most of the tests below, which open it as it stands or break one thing in it.
  // Their expected ids, ticks and seconds are worked out from these values, so a change here
  // shifts them.
  qsv::ChartSource s;
  s.type = 107;
  s.path = "charts/song_7k.qsv";
  s.tempos = {{0, 120.0, 4}, {192, 150.0, 4}};
  s.channelProperties = {0, 0, 5};
  // Object 0 carries no data. Object 1 holds 12 characters without a zero byte, so reading it back
  // as a C string relies on the zero the library adds after the data.
  s.objects = {{0, {}}, {1, {'s', 'o', 'n', 'g', '.', 'a', '.', 'b', 'y', 't', 'e', 's'}}};
  // Each row is tick, duration, channel, object (-1 for none) and property. The rows are not in
  // tick order, while ids follow the ticks: 0, 48, 96, 96, 192, 288, 480 become ids 0 to 6, and
  // the first row here turns into event 5.
  s.events = {{288, 0, 1, -1, 0}, {0, 0, 0, -1, 0}, {48, 96, 1, -1, 11}, {96, 0, 0, -1, 0},
              {96, 0, 2, 1, 0},   {192, 0, 0, -1, 0}, {480, 0, 0, -1, 0}};
  s.tickLength = 576;  // 192 + two measures at 150 BPM
  return s;
}

// Opens a chart from bytes in memory. For a memory stream the path argument carries the data
// pointer, so the path length stays 0. An empty vector is passed as null explicitly, since data()
// of an empty vector may or may not be null and the expected error depends on it.
int32_t OpenMemory(const std::vector<uint8_t>& bytes) {
  return qsv_context_open_advanced(QSV_STREAM_TYPE_MEM, QSV_STREAM_OPTION_EXTERNAL, 0,
                                   static_cast<int32_t>(bytes.size()), 0, bytes.empty() ? nullptr : bytes.data());
}

// Gives each test a freshly opened library with room for two contexts and two sequencers, a clock
// that moves only when the test advances it, and a temporary package folder. The capacities
// matter: the tests for full tables count on them.
class QsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::UseManual(true);
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("gn_qsv_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "media");
    qsv_gn_host host{&engine::Clock::NowMicros, folder.c_str()};
    ASSERT_EQ(qsv_gn_bind(&host), QSV_OK);
    // Closing first drops whatever an earlier user in this process left open; otherwise the open
    // below would answer QSV_ERROR_OPEN_ALREADY.
    qsv_close();
    ASSERT_EQ(qsv_open(2, 2, 2), QSV_OK);
  }
  // Closes the library before the folder goes. One test ends with the library already closed, so
  // this close also has to work when nothing is open.
  void TearDown() override {
    qsv_close();
    std::filesystem::remove_all(folder);
  }
  // Writes the chart into the fixture's member, not a local, so the bytes outlast this call.
  // Calling it again replaces them. Returns the context id, or the negative error code when the
  // open fails.
  int32_t OpenChart() {
    chart = qsv::WriteChart(TwoTempoChart());
    return OpenMemory(chart);
  }
  std::filesystem::path folder;
  std::vector<uint8_t> chart;
};

// Pins the binary layout that callers of the C interface read directly. Sizes alone are not
// enough: swapping two fields of equal width keeps the size, and only the offsets below reveal it.
TEST(QsvRecords, SizesAndOffsets) {
  EXPECT_EQ(sizeof(QSVInfo), 80u);
  EXPECT_EQ(sizeof(QSVTempo), 120u);
  EXPECT_EQ(sizeof(QSVObject), 24u);
  EXPECT_EQ(sizeof(QSVChannel), 24u);
  // Twelve four-byte fields, padding included, make 48 bytes.
  EXPECT_EQ(sizeof(QSVEvent), 48u);
  EXPECT_EQ(sizeof(QSVMeasure), 24u);
  struct Row {
    const char* field;
    size_t actual, expected;
  } rows[] = {
      {"info.secLength", offsetof(QSVInfo, secLength), 8},      {"info.beatPerTick", offsetof(QSVInfo, beatPerTick), 24},
      {"info.tempoCount", offsetof(QSVInfo, tempoCount), 32},   {"info.type", offsetof(QSVInfo, type), 56},
      {"info.pathLen", offsetof(QSVInfo, pathLen), 64},         {"info.path", offsetof(QSVInfo, path), 72},
      {"tempo.sec", offsetof(QSVTempo, sec), 8},                {"tempo.beatPerMinute", offsetof(QSVTempo, beatPerMinute), 16},
      {"tempo.measurePerBeat", offsetof(QSVTempo, measurePerBeat), 32},
      {"tempo.tickPerMeasure", offsetof(QSVTempo, tickPerMeasure), 48},
      {"tempo.beatPerSec", offsetof(QSVTempo, beatPerSec), 56}, {"tempo.secPerMeasure", offsetof(QSVTempo, secPerMeasure), 96},
      {"tempo.measureStart", offsetof(QSVTempo, measureStart), 104}, {"tempo.tempoId", offsetof(QSVTempo, tempoId), 112},
      {"object.data", offsetof(QSVObject, data), 8},            {"object.objectId", offsetof(QSVObject, objectId), 16},
      {"channel.channelId", offsetof(QSVChannel, channelId), 8}, {"channel.events", offsetof(QSVChannel, events), 16},
      {"event.eventId", offsetof(QSVEvent, eventId), 24},       {"event.sec", offsetof(QSVEvent, sec), 32},
      {"event.indexInChannel", offsetof(QSVEvent, indexInChannel), 40},
      {"measure.eventStartId", offsetof(QSVMeasure, eventStartId), 12},
      {"measure.eventCount", offsetof(QSVMeasure, eventCount), 16},
  };
  for (const auto& r : rows) EXPECT_EQ(r.actual, r.expected) << r.field;
}

TEST_F(QsvTest, RecordsOfAChart) {
  int32_t id = OpenChart();
  ASSERT_GE(id, 0);
  const QSVInfo* info = qsv_context_get_info(id);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->layout, 101);
  EXPECT_EQ(info->type, 107);
  EXPECT_EQ(info->tickLength, 576);
  // The first 192 ticks take 2 s. The other 384 run at 150 BPM, which is 2.5 beats or 120 ticks a
  // second, so they take 3.2 s and the chart lasts 5.2 s.
  EXPECT_DOUBLE_EQ(info->secLength, 2.0 + 384 / 120.0);
  EXPECT_EQ(info->tempoCount, 2);
  EXPECT_EQ(info->eventCount, 7);
  // One measure of 192 ticks in the first tempo and 384 / 192 = 2 in the second; 576 / 48 gives
  // the 12 beats.
  EXPECT_EQ(info->measureCount, 3);
  EXPECT_EQ(info->beatCount, 12);
  // The record's pathLen is 18 here and leaves out the zero byte, unlike the lengths passed to the
  // open functions, which count it.
  EXPECT_EQ(std::string(info->path, static_cast<size_t>(info->pathLen)), "charts/song_7k.qsv");

  // Events are in tick order, with their times and their place in the channel.
  const QSVEvent* longNote = qsv_context_get_event(id, 1);
  ASSERT_NE(longNote, nullptr);
  EXPECT_EQ(longNote->tick, 48);
  EXPECT_EQ(longNote->tickEnd, 144);
  // At 120 BPM a second holds 96 ticks, so tick 48 falls at 0.5 s and the end, 48 + 96 = 144, at
  // 1.5 s.
  EXPECT_FLOAT_EQ(longNote->sec, 0.5f);
  EXPECT_FLOAT_EQ(longNote->secEnd, 1.5f);
  EXPECT_EQ(longNote->indexInChannel, 0);
  EXPECT_EQ(longNote->property, 11);
  const QSVChannel* ch1 = qsv_context_get_channel(id, 1);
  ASSERT_NE(ch1, nullptr);
  ASSERT_EQ(ch1->eventCount, 2);
  // The channel points at the same record the event lookup returns, not at a copy, so the
  // addresses must be equal.
  EXPECT_EQ(ch1->events[0], longNote);
  EXPECT_EQ(ch1->events[1]->tick, 288);
  EXPECT_EQ(ch1->events[1]->indexInChannel, 1);
  const QSVObject* song = qsv_context_get_object(id, 1);
  ASSERT_NE(song, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(song->data), "song.a.bytes");
  const QSVMeasure* m1 = qsv_context_get_measure(id, 1);
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->tempoId, 1);
  EXPECT_EQ(m1->tick, 192);
  // Measure 1 spans ticks 192 up to 384. Events 4 (tick 192) and 5 (tick 288) start in it; event 6
  // at 480 belongs to measure 2.
  EXPECT_EQ(m1->eventStartId, 4);
  EXPECT_EQ(m1->eventCount, 2);

  // Ids the chart lacks give null.
  EXPECT_EQ(qsv_context_get_event(id, 7), nullptr);
  EXPECT_EQ(qsv_context_get_event(id, -1), nullptr);
  EXPECT_EQ(qsv_context_get_tempo(id, 2), nullptr);
  EXPECT_EQ(qsv_context_get_channel(id, 3), nullptr);
  EXPECT_EQ(qsv_context_get_info(id + 1), nullptr);
}

TEST_F(QsvTest, TempoMapConvertsBothWaysAtTheBoundary) {
  int32_t id = OpenChart();
  ASSERT_GE(id, 0);
  const QSVTempo* t0 = qsv_context_get_tempo(id, 0);
  const QSVTempo* t1 = qsv_context_get_tempo(id, 1);
  ASSERT_NE(t1, nullptr);
  // A tempo's end is the next one's start, and the shared tick 192 counts as part of the later
  // tempo.
  EXPECT_EQ(t0->tickEnd, 192);
  EXPECT_FLOAT_EQ(t0->secEnd, 2.0f);
  EXPECT_EQ(t1->tick, 192);
  EXPECT_FLOAT_EQ(t1->sec, 2.0f);
  EXPECT_DOUBLE_EQ(t1->tickPerSec, 120.0);
  EXPECT_EQ(t1->measureStart, 1);
  EXPECT_EQ(t1->tempoId, 1);
  // The rows sit on both sides of the boundary, where one tick changes from 1/96 s to 1/120 s:
  // tick 191 is 191 / 96 s, tick 193 is 2 + 1 / 120 s.
  struct Row {
    int32_t tick;
    float sec;
  } rows[] = {{0, 0.0f}, {96, 1.0f}, {191, 1.98958333f}, {192, 2.0f}, {193, 2.00833333f}, {288, 2.8f}, {576, 5.2f}};
  for (const auto& r : rows) {
    EXPECT_FLOAT_EQ(qsv_calc_convert_tick_to_sec(id, r.tick), r.sec) << r.tick;
    // The way back has to round to the nearest tick. A float second can lie slightly below the
    // exact value, and cutting off the fraction could then answer one tick too few.
    EXPECT_EQ(qsv_calc_convert_sec_to_tick(id, r.sec), r.tick) << r.sec;
  }
  // Every event's own times agree with the conversion.
  for (int32_t i = 0; i < 7; ++i) {
    const QSVEvent* e = qsv_context_get_event(id, i);
    EXPECT_EQ(qsv_calc_convert_sec_to_tick(id, e->sec), e->tick);
  }
  // Both a second before the chart and an unknown context answer with a negative number, so
  // callers need to check the sign before using the tick.
  EXPECT_LT(qsv_calc_convert_sec_to_tick(id, -1.0f), 0);
  EXPECT_LT(qsv_calc_convert_sec_to_tick(id + 1, 1.0f), 0);
}

TEST_F(QsvTest, SequencerFollowsTheClockAndPausesWithoutDrift) {
  int32_t ctx = OpenChart();
  int32_t seq = qsv_sequencer_open(ctx, 0, 16);
  ASSERT_GE(seq, 0);
  EXPECT_EQ(qsv_sequencer_state(seq), QSV_STATE_STOP);
  EXPECT_EQ(qsv_sequencer_play(seq), QSV_OK);
  engine::Clock::AdvanceSeconds(1.5);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 0);  // the position moves at updates only
  EXPECT_EQ(qsv_sequencer_update(seq), QSV_STATE_PLAYING);
  // 1.5 s at 96 ticks a second is tick 144, which is 3 beats and 144 / 192 = 0.75 of a measure.
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 144);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_sec(seq), 1.5f);
  EXPECT_EQ(qsv_sequencer_get_cur_ms(seq), 1500);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_beat(seq), 3.0f);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_measure(seq), 0.75f);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_measure_timing_01(seq), 0.75f);
  EXPECT_EQ(qsv_sequencer_get_cur_tick_in_measure(seq), 144);

  engine::Clock::AdvanceSeconds(0.25);
  // Pausing takes in the 0.25 s since the last update by itself, so the tick moves from 144 to 168
  // without an update call.
  EXPECT_EQ(qsv_sequencer_pause(seq), QSV_OK);  // holds the position of the pause
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 168);
  engine::Clock::AdvanceSeconds(10.0);
  EXPECT_EQ(qsv_sequencer_update(seq), QSV_STATE_PAUSED);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 168);
  // Playing again counts from this moment. If the 10 s of the pause were included, the next update
  // would run past the chart's end instead of reaching tick 192.
  EXPECT_EQ(qsv_sequencer_play(seq), QSV_OK);
  engine::Clock::AdvanceSeconds(0.25);  // to 2.0 s of music: the tempo boundary
  qsv_sequencer_update(seq);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 192);
  EXPECT_EQ(qsv_sequencer_get_cur_tempo_id(seq), 1);
  engine::Clock::AdvanceSeconds(0.8);  // 96 ticks at 150 BPM
  qsv_sequencer_update(seq);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 288);
  EXPECT_EQ(qsv_sequencer_get_cur_tick_in_tempo(seq), 96);
  // One whole measure from the first tempo plus 96 / 192 of the second. The same 96 ticks are
  // exactly two beats, so the position within the beat is 0.
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_measure(seq), 1.5f);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_beat_timing_01(seq), 0.0f);
  EXPECT_DOUBLE_EQ(qsv_sequencer_get_cur_normalized_time(seq), 0.5);

  // To the end: the clock stops there and the tick is at least the length.
  engine::Clock::AdvanceSeconds(3.0);
  // The position was 2.8 s, and 3 s more goes beyond the 5.2 s length. The update itself stops the
  // sequencer, with no stop call from the host.
  EXPECT_EQ(qsv_sequencer_update(seq), QSV_STATE_STOP);
  EXPECT_GE(qsv_sequencer_get_cur_tick(seq), 576);
  EXPECT_EQ(qsv_sequencer_state(seq), QSV_STATE_STOP);
}

// A sequencer can run on a clock of its own (the song's heard position);
// without one it runs on the library's clock.
TEST_F(QsvTest, SequencerRunsOnItsOwnClockWhenGivenOne) {
  int32_t ctx = OpenChart();
  int32_t seq = qsv_sequencer_open(ctx, 0, 16);
  ASSERT_GE(seq, 0);
  // The lambda below captures nothing, as a plain function pointer requires, and reaches the time
  // through the user pointer. The static variable keeps that pointer valid beyond the test body,
  // and the assignment resets it when the test is repeated.
  static int64_t song = 0;
  song = 5'000'000;
  ASSERT_EQ(qsv_sequencer_set_clock(seq, [](void* user) { return *static_cast<int64_t*>(user); }, &song), QSV_OK);
  // The clock already reads 5 s when play starts, so the position must come from differences
  // between readings and not from the reading itself.
  EXPECT_EQ(qsv_sequencer_play(seq), QSV_OK);
  engine::Clock::AdvanceSeconds(3.0);  // the wall clock no longer moves it
  qsv_sequencer_update(seq);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 0);
  song += 1'500'000;
  qsv_sequencer_update(seq);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_sec(seq), 1.5f);
  song -= 100'000;  // a clock that steps back holds the position
  qsv_sequencer_update(seq);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_sec(seq), 1.5f);
  // Back on the library's clock, from where it stands.
  ASSERT_EQ(qsv_sequencer_set_clock(seq, nullptr, nullptr), QSV_OK);
  // The wall clock had gone 3 s ahead while the other clock was in charge. Only the time after the
  // switch counts, so 1.5 s becomes 2.0 s.
  engine::Clock::AdvanceSeconds(0.5);
  qsv_sequencer_update(seq);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_sec(seq), 2.0f);
  EXPECT_EQ(qsv_sequencer_set_clock(99, nullptr, nullptr), QSV_ERROR_SEQUENCER_BAD_ID);
}

TEST_F(QsvTest, SeekAndOpenAtATick) {
  int32_t ctx = OpenChart();
  int32_t seq = qsv_sequencer_open(ctx, 192, 4);
  ASSERT_GE(seq, 0);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 192);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_sec(seq), 2.0f);
  EXPECT_EQ(qsv_sequencer_seek(seq, 96), QSV_OK);
  EXPECT_FLOAT_EQ(qsv_sequencer_get_cur_sec(seq), 1.0f);
  qsv_sequencer_play(seq);
  engine::Clock::AdvanceSeconds(0.5);
  qsv_sequencer_update(seq);
  // 0.5 s from tick 96 at 96 ticks a second adds 48 ticks.
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 144);
  EXPECT_EQ(qsv_sequencer_seek(seq, 0), QSV_OK);  // a seek while playing restarts the count there
  engine::Clock::AdvanceSeconds(0.5);
  qsv_sequencer_update(seq);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(seq), 48);
}

TEST_F(QsvTest, ViewEventListsExactlyTheWindow) {
  int32_t ctx = OpenChart();
  int32_t seq = qsv_sequencer_open(ctx, 0, 3);
  ASSERT_GE(seq, 0);
  auto view = [&](int32_t start, int32_t duration, int32_t skip, int32_t from) {
    std::vector<int32_t> ids;
    // A refused call becomes the marker -999, which keeps it distinct from a successful call that
    // lists nothing.
    if (!qsv_sequencer_view_event(seq, start, duration, skip, from)) return std::vector<int32_t>{-999};
    for (int32_t i = 0; i < qsv_sequencer_view_event_count(seq); ++i) ids.push_back(qsv_sequencer_view_event_id(seq, i));
    return ids;
  };
  // Event ticks by id: 0, 48, 96, 96, 192, 288, 480.
  EXPECT_EQ(view(0, 97, 0, 0), (std::vector<int32_t>{0, 1, 2}));  // capacity 3 ends the list
  // Starting from id 1 continues a list the capacity cut short: event 3 shares tick 96 with event
  // 2 and had no room before.
  EXPECT_EQ(view(0, 97, 0, 1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(view(0, 96, 0, 1), (std::vector<int32_t>{1}));  // the window's end is not in it
  EXPECT_EQ(view(96, 200, 0, 0), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(view(0, 1000, 0, 5), (std::vector<int32_t>{5, 6}));
  // A zero duration is a valid, empty window, while the negative duration below is refused and
  // also leaves the count at 0.
  EXPECT_EQ(view(0, 0, 0, 0), (std::vector<int32_t>{}));
  EXPECT_EQ(view(0, 1000, 0, 7), (std::vector<int32_t>{}));
  EXPECT_EQ(view(0, -1, 0, 0), (std::vector<int32_t>{-999}));
  EXPECT_EQ(qsv_sequencer_view_event_count(seq), 0);
  EXPECT_EQ(qsv_sequencer_view_event_get(seq, 0), nullptr);

  // Skipping leaves out what ended before the current tick (event 1 lasts to 144).
  qsv_sequencer_seek(seq, 100);
  // At tick 100, event 0 and events 2 and 3 at tick 96 are over. Event 1 is still sounding until
  // 144, and event 4 at 192 has yet to start.
  EXPECT_EQ(view(0, 200, 1, 0), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(qsv_sequencer_view_event_get(seq, 1), qsv_context_get_event(ctx, 4));

  // A view capacity of 0 is allowed at open; such a sequencer only refuses to list events. The
  // call answers 0 and the reason is read through qsv_error.
  int32_t blind = qsv_sequencer_open(ctx, 0, 0);
  ASSERT_GE(blind, 0);
  EXPECT_EQ(qsv_sequencer_view_event(blind, 0, 100, 0, 0), 0);
  EXPECT_EQ(qsv_error(), QSV_ERROR_SEQUENCER_NOT_SUPPORT_VIEW_EVENT);
}

TEST_F(QsvTest, OpensFromFilesAndUris) {
  auto source = TwoTempoChart();
  auto file = folder / "media" / "song.qsv";
  ASSERT_TRUE(qsv::WriteChartFile(source, file.string()));
  auto open = [](const std::string& text, bool uri) {
    // The length passed in includes the terminating zero, hence the added 1.
    auto len = static_cast<int32_t>(text.size() + 1);
    return uri ? qsv_context_open_from_uri(len, text.c_str()) : qsv_context_open_from_file(len, text.c_str());
  };
  int32_t a = open("file://" + file.string(), true);
  ASSERT_GE(a, 0);
  EXPECT_EQ(qsv_context_get_info(a)->eventCount, 7);
  // For a "jar:" URI the part after the assets folder is looked up in the bound package folder, so
  // this finds the media/song.qsv written above.
  int32_t b = open("jar:file:///app/base.apk!/assets/media/song.qsv", true);
  ASSERT_GE(b, 0);
  EXPECT_EQ(open(file.string(), false), QSV_ERROR_CONTEXT_FULL);
  EXPECT_EQ(qsv_context_close(a), QSV_OK);
  EXPECT_GE(open(file.string(), false), 0);
  // The chart opened just before took over the freed id, which is why closing a succeeds a second
  // time. It also leaves one place free, so the rows below cannot fail for lack of room.
  EXPECT_EQ(qsv_context_close(a), QSV_OK);

  struct Row {
    std::string text;
    bool uri;
    int32_t code;
  } rows[] = {
      {"file://" + (folder / "none.qsv").string(), true, QSV_ERROR_STREAM_NOT_FOUND},
      {"http://example.com/song.qsv", true, QSV_ERROR_STREAM_UNKNOWN_URI},
      {"jar:media/../../secret.qsv", true, QSV_ERROR_STREAM_BAD_PATH},
      {"/" + std::string(300, 'a'), false, QSV_ERROR_STREAM_BAD_PATH},
      {folder.string(), false, QSV_ERROR_STREAM_CANNOT_OPEN},
  };
  // The long path has 302 bytes with its zero, over the limit of 256. The folder exists but is a
  // directory, so it gives a different code from a missing file.
  for (const auto& r : rows) EXPECT_EQ(open(r.text, r.uri), r.code) << r.text;
  EXPECT_EQ(qsv_context_open_from_uri(0, nullptr), QSV_ERROR_STREAM_BAD_PATH);
}

// Each broken chart and the code it gets.
TEST_F(QsvTest, BrokenChartsGetTheirCodes) {
  using Mutate = std::function<void(qsv::ChartSource&)>;
  // Two codes separate the failures: BAD_FORMAT when the bytes cannot be read as a chart, and
  // BAD_FILE when they can but the values do not fit together, such as an event naming channel 3
  // of channels 0 to 2.
  struct Row {
    const char* what;
    Mutate mutate;
    int32_t code;
  } rows[] = {
      {"unknown layout", [](auto& s) { s.layout = 150; }, QSV_ERROR_STREAM_BAD_FORMAT},
      {"no tempo", [](auto& s) { s.tempos.clear(); }, QSV_ERROR_STREAM_BAD_FORMAT},
      {"path too long", [](auto& s) { s.path.assign(257, 'p'); }, QSV_ERROR_STREAM_BAD_FORMAT},
      {"first tempo late", [](auto& s) { s.tempos[0].tick = 1; }, QSV_ERROR_DATA_BAD_FILE},
      {"tempo order", [](auto& s) { s.tempos[1].tick = 0; }, QSV_ERROR_DATA_BAD_FILE},
      {"zero tempo", [](auto& s) { s.tempos[1].beatPerMinute = 0.0; }, QSV_ERROR_DATA_BAD_FILE},
      {"nan tempo", [](auto& s) { s.tempos[0].beatPerMinute = std::nan(""); }, QSV_ERROR_DATA_BAD_FILE},
      {"negative tempo", [](auto& s) { s.tempos[1].beatPerMinute = -120.0; }, QSV_ERROR_DATA_BAD_FILE},
      {"infinite tempo", [](auto& s) { s.tempos[1].beatPerMinute = HUGE_VAL; }, QSV_ERROR_DATA_BAD_FILE},
      // A beat of a denormal tempo lasts an infinite number of seconds.
      {"denormal tempo", [](auto& s) { s.tempos[1].beatPerMinute = 1e-310; }, QSV_ERROR_DATA_BAD_FILE},
      {"under a beat a minute", [](auto& s) { s.tempos[0].beatPerMinute = 0.999; }, QSV_ERROR_DATA_BAD_FILE},
      {"zero beats a measure", [](auto& s) { s.tempos[0].beatPerMeasure = 0; }, QSV_ERROR_DATA_BAD_FILE},
      {"zero ticks a beat", [](auto& s) { s.tickPerBeat = 0; }, QSV_ERROR_DATA_BAD_FILE},
      {"unknown channel", [](auto& s) { s.events[0].channelId = 3; }, QSV_ERROR_DATA_BAD_FILE},
      {"unknown object", [](auto& s) { s.events[0].objectId = 2; }, QSV_ERROR_DATA_BAD_FILE},
      {"event past the end", [](auto& s) { s.events[0].duration = 1000; }, QSV_ERROR_DATA_BAD_FILE},
      {"negative duration", [](auto& s) { s.events[0].duration = -1; }, QSV_ERROR_DATA_BAD_FILE},
      {"too many measures", [](auto& s) { s.tickPerBeat = 1; s.tempos = {{0, 120.0, 1}}; s.tickLength = 1 << 21; },
       QSV_ERROR_DATA_BAD_FILE},
  };
  // Each row starts from a new valid chart, so one mutation cannot hide behind another. For
  // example, a duration of 1000 on the event at tick 288 ends at 1288, past the length of 576, and
  // 1 << 21 one-tick measures make 2097152.
  for (const auto& r : rows) {
    auto source = TwoTempoChart();
    r.mutate(source);
    EXPECT_EQ(OpenMemory(qsv::WriteChart(source)), r.code) << r.what;
  }

  // Every truncation, one byte too many, a wrong magic, counts beyond the file.
  auto bytes = qsv::WriteChart(TwoTempoChart());
  // The size has to match the contents exactly, so each shorter prefix fails, wherever the cut
  // lands. Length 0 differs because OpenMemory then passes null.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(OpenMemory(cut), n == 0 ? QSV_ERROR_STREAM_BAD_PTR : QSV_ERROR_STREAM_BAD_FORMAT) << n;
  }
  auto longer = bytes;
  longer.push_back(0);
  EXPECT_EQ(OpenMemory(longer), QSV_ERROR_STREAM_BAD_FORMAT);
  auto magic = bytes;
  magic[0] = 'X';
  EXPECT_EQ(OpenMemory(magic), QSV_ERROR_STREAM_BAD_FORMAT);
  auto events = bytes;
  events[36] = 0xff;  // eventCount low byte
  events[39] = 0x7f;
  EXPECT_EQ(OpenMemory(events), QSV_ERROR_STREAM_BAD_FORMAT);
  auto objectSize = bytes;
  // Object 0's data length (after header, path, 2 tempos, 3 channels, its property).
  size_t at = 48 + 18 + 2 * 16 + 3 * 4 + 4;
  // The offset comes to 114, as the records follow the 18-byte path without alignment. Setting the
  // top bit of the little-endian length turns object 0's 0 into the lowest 32-bit integer.
  objectSize[at + 3] = 0x80;  // negative
  EXPECT_EQ(OpenMemory(objectSize), QSV_ERROR_STREAM_BAD_FORMAT);
  EXPECT_EQ(qsv_context_open_advanced(QSV_STREAM_TYPE_MEM, 0, -1, 4, 0, bytes.data()), QSV_ERROR_STREAM_BAD_START);
  EXPECT_EQ(qsv_context_open_advanced(QSV_STREAM_TYPE_MEM, 0, 0, -4, 0, bytes.data()), QSV_ERROR_STREAM_BAD_SIZE);
  EXPECT_EQ(qsv_context_open_advanced(5, 0, 0, 4, 0, bytes.data()), QSV_ERROR_BACKEND_INVALID_TYPE);
  EXPECT_EQ(qsv_context_open_from_stream(0), QSV_ERROR_STREAM_BAD_ID);
  EXPECT_EQ(qsv_context_open(bytes.data()), QSV_ERROR_BACKEND_INVALID_TYPE);
}

TEST_F(QsvTest, LibraryAndSequencerStateCodes) {
  EXPECT_EQ(qsv_open(2, 2, 2), QSV_ERROR_OPEN_ALREADY);
  int32_t ctx = OpenChart();
  int32_t seq = qsv_sequencer_open(ctx, 0, 8);
  ASSERT_GE(seq, 0);
  // A stopped sequencer cannot be paused, but a paused one can be stopped, as the sequence below
  // shows.
  EXPECT_EQ(qsv_sequencer_pause(seq), QSV_ERROR_SEQUENCER_NOT_PLAYING);
  EXPECT_EQ(qsv_sequencer_stop(seq), QSV_ERROR_SEQUENCER_STOP_ALREADY);
  EXPECT_EQ(qsv_sequencer_play(seq), QSV_OK);
  EXPECT_EQ(qsv_sequencer_play(seq), QSV_ERROR_SEQUENCER_PLAY_ALREADY);
  EXPECT_EQ(qsv_sequencer_pause(seq), QSV_OK);
  EXPECT_EQ(qsv_sequencer_pause(seq), QSV_ERROR_SEQUENCER_PAUSE_ALREADY);
  EXPECT_EQ(qsv_sequencer_stop(seq), QSV_OK);
  // The stopped sequencer still holds its place, so this one fills the capacity of two and the
  // next is turned away.
  EXPECT_GE(qsv_sequencer_open(ctx, 0, 8), 0);
  EXPECT_EQ(qsv_sequencer_open(ctx, 0, 8), QSV_ERROR_SEQUENCER_FULL);
  // The sequencer table is full here too, yet the answer concerns the context, so the context id
  // is checked before the free place.
  EXPECT_EQ(qsv_sequencer_open(ctx + 1, 0, 8), QSV_ERROR_CONTEXT_BAD_ID);
  EXPECT_EQ(qsv_sequencer_state(7), QSV_ERROR_SEQUENCER_BAD_ID);
  EXPECT_EQ(qsv_sequencer_get_cur_tick(-1), QSV_ERROR_SEQUENCER_BAD_ID);

  // Closing a context closes its sequencers.
  EXPECT_EQ(qsv_context_close(ctx), QSV_OK);
  EXPECT_EQ(qsv_sequencer_is_opened(seq), 0);
  EXPECT_EQ(qsv_context_close(ctx), QSV_ERROR_CONTEXT_BAD_ID);

  qsv_close();
  // With the library closed, calls report that first, before looking at the chart or the id they
  // are given.
  EXPECT_EQ(OpenChart(), QSV_ERROR_OPEN_NOT_OPENED);
  EXPECT_EQ(qsv_sequencer_play(0), QSV_ERROR_OPEN_NOT_OPENED);
  // A capacity of 0 is refused and the library stays closed.
  EXPECT_EQ(qsv_open(0, 2, 2), QSV_ERROR_ARRAY_BAD_CAPACITY);
}

// The worked example of the file layout's documentation, byte for byte.
TEST_F(QsvTest, DocumentedExample) {
  // Sets only what differs from the writer's defaults, so the expected bytes also pin those:
  // layout 101, 48 ticks a beat and a single tempo of 120 BPM with 4 beats a measure.
  qsv::ChartSource s;
  s.tickLength = 192;
  s.channelProperties = {0};
  s.events = {{96, 48, 0, -1, 0}};
  std::vector<uint8_t> bytes = qsv::WriteChart(s);
  const std::vector<uint8_t> documented = {
      0x51, 0x53, 0x56, 0x43, 0x65, 0, 0, 0, 0, 0, 0, 0, 0x30, 0, 0, 0, 0xc0, 0, 0, 0, 1, 0, 0, 0,
      0,    0,    0,    0,    1,    0, 0, 0, 1, 0, 0, 0, 0,    0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0,
      0,    0,    0,    0,    4,    0, 0, 0, 0, 0, 0, 0, 0,    0, 0x5e, 0x40, 0, 0, 0, 0, 0x60, 0, 0, 0,
      0x30, 0,    0,    0,    0,    0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
  // The 88 bytes are a 48-byte header, one tempo of 16, one channel of 4 and one event of 20.
  EXPECT_EQ(bytes, documented);
  int32_t id = OpenMemory(bytes);
  ASSERT_GE(id, 0);
  EXPECT_DOUBLE_EQ(qsv_context_get_info(id)->secLength, 2.0);
  EXPECT_EQ(qsv_context_get_info(id)->beatCount, 4);
  EXPECT_FLOAT_EQ(qsv_context_get_event(id, 0)->sec, 1.0f);
  EXPECT_FLOAT_EQ(qsv_context_get_event(id, 0)->secEnd, 1.5f);
}

TEST_F(QsvTest, PlatformTimeIsTheEngineClock) {
  uint64_t before = qsv_platform_time_ms();
  EXPECT_EQ(before, static_cast<uint64_t>(engine::Clock::NowMillis()));
  // The step is in microseconds and a whole number of milliseconds, so the result grows by exactly
  // 2500 whatever fraction of a millisecond the clock held.
  engine::Clock::Advance(2'500'000);
  EXPECT_EQ(qsv_platform_time_ms(), before + 2500);
}

}  // namespace
