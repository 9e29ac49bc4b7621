/*
 * Runs the context and the sequencer against the real library, on a small chart that the fixture
 * writes to a temporary folder. Some tests replace single entry points in qsv::Plug with lambdas
 * that count calls, record arguments or force a result. Those lambdas capture nothing, so what
 * they share with a test lives in static variables. The replacements outlast the test body, so
 * RestoreAll has to run before the next test.
 */
#include "native/chart_sequencer/qsv_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/native/native_glue.h"
#include "native/chart_sequencer/qsv_sequencer.h"
#include "native/native_test_support.h"
#include "qsv/writer/chart_writer.h"

namespace gn::QSV {
namespace {

// Two channels; channel 1 has events 1 and 2, channel 0 event 0.
::qsv::ChartSource SmallChart(int32_t tickLength = 385) {
  ::qsv::ChartSource s;
  // The default of 385 is odd, so half of it is 192.5 and the seek test can tell cutting from
  // rounding up.
  s.tickLength = tickLength;
  s.channelProperties = {0, 0};
  // Event 2 starts at tick 96 and lasts 48 ticks, which gives the tickEnd of 144 checked in the
  // memory test.
  s.events = {{0, 0, 0, -1, 0}, {48, 0, 1, -1, 0}, {96, 48, 1, -1, 11}};
  return s;
}

class QsvReal : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BindNativeLibraries({});
    qsv::qsv_open(2, 2, 2);
    // A fatal failure in SetUp skips the test body, so no test runs without its chart file.
    ASSERT_TRUE(::qsv::WriteChartFile(SmallChart(), folder.File("chart.qsv")));
  }
  void TearDown() override {
    // Runs after a failed assertion as well, so a replaced entry point cannot leak into the next
    // test.
    qsv::Plug().RestoreAll();
    qsv::qsv_close();
  }
  test::TempFolder folder{"qsv"};
};

// Returns a fixed text when nothing is thrown, so a missing error shows up as a mismatched
// message. Exceptions other than QsvError pass through and fail the test.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const QsvError& e) {
    return e.what();
  }
  return "no error";
}

TEST_F(QsvReal, FailedOpensNameTheCallAndItsResult) {
  QsvContext context;
  const std::string uri = folder.Uri("missing.qsv");
  const std::string path = folder.File("missing.qsv");
  struct Case {
    std::function<void()> open;
    std::string prefix;
  };
  // The prefixes stop before the result, because the negative number is the library's choice. The
  // text length counts one more than size(): a path of 20 bytes is reported as 21.
  const Case cases[] = {
      {[&] { context.OpenFromUri(uri); },
       "qsv.qsv_context_open_from_uri(" + std::to_string(uri.size() + 1) + ", " + uri + ") = "},
      {[&] { context.Open(path); },
       "qsv.qsv_context_open_from_file(" + std::to_string(path.size() + 1) + ", " + path + ") = "},
      {[&] { context.OpenFromMemory(std::vector<uint8_t>{}); }, "qsv.qsv_context_open_advanced(1, 4096, 0, 0, 0) = "},
      {[&] { context.Open(7); }, "qsv.qsv_context_open(7) = "},
  };
  for (const Case& c : cases) {
    std::string message = MessageOf(c.open);
    // ContextId supplies the expected number, which also proves that the failed open stored its
    // result before throwing.
    EXPECT_EQ(message, c.prefix + std::to_string(context.ContextId()));
    EXPECT_LT(context.ContextId(), 0);
    EXPECT_FALSE(context.IsOpened());
  }

  // A failed context closes nothing in the library.
  static int closes = 0;
  // The comma operator counts the call and then returns 0 as the close result.
  qsv::Plug().qsv_context_close.Override([](int32_t) { return ++closes, 0; });
  context.Close();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(context.ContextId(), -1);
}

TEST_F(QsvReal, ReopeningClosesTheOldChartFirstEvenWhenTheNewOpenFails) {
  QsvContext context;
  context.OpenFromUri(folder.Uri("chart.qsv"));
  const int32_t first = context.ContextId();
  ASSERT_GE(first, 0);
  ASSERT_NE(context.Info(), nullptr);
  EXPECT_EQ(context.Info()->tickLength, 385);
  EXPECT_EQ(context.Info()->eventCount, 3);

  EXPECT_THROW(context.OpenFromUri(folder.Uri("missing.qsv")), QsvError);
  // The old id is already closed although the new open failed, since Reset runs before the library
  // is asked to open anything.
  EXPECT_EQ(qsv::Plug().qsv_context_is_opened(first), 0);

  context.Open(folder.File("chart.qsv"));
  EXPECT_TRUE(context.IsOpened());
  // The chart runs at 96 ticks a second: 120 beats a minute is two beats a second, at 48 ticks
  // each.
  EXPECT_NEAR(context.TickToSec(96), 1.0f, 1e-6f);
  EXPECT_EQ(context.SecToTick(1.0f), 96);
  context.Close();
  EXPECT_FALSE(context.IsOpened());
  // After Close the lookup passes -1, and the library answers with null.
  EXPECT_EQ(context.Info(), nullptr);
}

TEST_F(QsvReal, EventsOfAChannelByIndex) {
  QsvContext context;
  context.OpenFromUri(folder.Uri("chart.qsv"));
  const QSVEvent* first = context.GetEventFromChannel(1, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->eventId, 1);
  // Compares pointers: the channel's list and the lookup by id lead to the same record, not to
  // equal copies.
  EXPECT_EQ(context.GetEventFromChannel(1, 1), context.GetEvent(2));
  EXPECT_EQ(context.GetEventFromChannel(1, -1), nullptr);
  EXPECT_EQ(context.GetEventFromChannel(1, 2), nullptr);  // the channel's eventCount
  EXPECT_EQ(context.GetEventFromChannel(9, 0), nullptr);
  // The chart has three events, so 2 is the last valid id.
  EXPECT_EQ(context.GetEvent(3), nullptr);
  ASSERT_NE(context.GetTempo(0), nullptr);
  EXPECT_EQ(context.GetTempo(0)->tickPerMeasure, 192);
}

TEST_F(QsvReal, AMemoryChartKeepsItsBytesUntilClose) {
  QsvContext context;
  {
    std::vector<uint8_t> bytes = ::qsv::WriteChart(SmallChart());
    context.OpenFromMemory(std::move(bytes));
  }
  // The caller's array is gone; the context still reads its chart.
  ASSERT_TRUE(context.IsOpened());
  ASSERT_NE(context.GetEvent(2), nullptr);
  EXPECT_EQ(context.GetEvent(2)->tickEnd, 144);

  auto shared = std::make_shared<const std::vector<uint8_t>>(::qsv::WriteChart(SmallChart(192)));
  // A weak_ptr watches the block without keeping it alive, so expired() tells whether the context
  // still holds a share.
  std::weak_ptr<const std::vector<uint8_t>> watch = shared;
  context.OpenFromMemory(shared);
  shared.reset();
  EXPECT_FALSE(watch.expired());
  // The length 192 differs from the first chart's 385, so this reads the newly opened chart.
  EXPECT_EQ(context.Info()->tickLength, 192);
  context.Close();
  // The test gave up its own share earlier, so the block dies as soon as Close drops the
  // context's.
  EXPECT_TRUE(watch.expired());
}

TEST_F(QsvReal, SeeksByFractionAndFractionalTickCutTowardZero) {
  static std::vector<int32_t> seeks;
  // The static vector outlives the test, so a repeated run in the same process would otherwise
  // start with old entries.
  seeks.clear();
  auto context = std::make_shared<QsvContext>();
  context->OpenFromUri(folder.Uri("chart.qsv"));
  QsvSequencer sequencer;
  sequencer.Open(context, 0, 16);
  qsv::Plug().qsv_sequencer_seek.Override([](int32_t, int32_t tick) { return seeks.push_back(tick), 0; });
  // Fractions are limited to the chart: -0.5 seeks to 0 and 1.5 to the full 385, while 0.5 gives
  // 192.5, cut to 192.
  for (double t : {-0.5, 1.5, 0.5}) sequencer.SetNormalizedTime(t);
  // 10.9 is cut to 10, and -0.5 ends at 0.
  for (double t : {10.9, -0.5}) sequencer.SetTickReal(t);
  EXPECT_THAT(seeks, ::testing::ElementsAre(0, 385, 192, 10, 0));

  // Seconds convert through the tempo map; one the map cannot place leaves the position.
  seeks.clear();
  sequencer.SetSec(1.0f);
  // Half a second at 96 ticks a second is tick 48.
  sequencer.SetMs(500);
  // With the conversion forced to -1, the next SetSec must add no seek, so the list stays at two
  // entries.
  qsv::Plug().qsv_calc_convert_sec_to_tick.Override([](int32_t, float) { return -1; });
  sequencer.SetSec(2.0f);
  EXPECT_THAT(seeks, ::testing::ElementsAre(96, 48));
}

TEST_F(QsvReal, SequencerRunsOverItsChartAndViewsEvents) {
  auto context = std::make_shared<QsvContext>();
  context->OpenFromUri(folder.Uri("chart.qsv"));
  QsvSequencer sequencer;
  sequencer.Open(context, 0, 2);
  EXPECT_TRUE(sequencer.IsStopped());
  EXPECT_FALSE(sequencer.IsEnd());

  ASSERT_TRUE(sequencer.ViewEvent(0, 100, false, 1));
  const QsvSequencer::EventIdList* list = sequencer.ViewEventList();
  // Fatal on purpose of the indexing below, which needs two entries.
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ((*list)[0], 1);
  EXPECT_EQ((*list)[1], 2);

  // 385 is the chart's tickLength, the position at which IsEnd turns true.
  sequencer.SetTick(385);
  EXPECT_TRUE(sequencer.IsEnd());

  // Reopening keeps the one list, empty, with the larger storage.
  sequencer.Open(context, 0, 64);
  EXPECT_EQ(sequencer.ViewEventList(), list);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_GE(list->Capacity(), 64);

  qsv::Plug().qsv_sequencer_view_event.Override([](int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; });
  EXPECT_FALSE(sequencer.ViewEvent(0, 100, false, 0));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(QsvReal, AFailedSequencerOpenKeepsThePreviousContext) {
  auto context = std::make_shared<QsvContext>();
  context->OpenFromUri(folder.Uri("chart.qsv"));
  QsvSequencer sequencer;
  sequencer.Open(context, 0, 8);
  // Never opened, so its id is -1, the first number in the expected message.
  auto closed = std::make_shared<QsvContext>();
  std::string message = MessageOf([&] { sequencer.Open(closed, 0, 16); });
  EXPECT_EQ(message, "qsv.qsv_sequencer_open(-1, 0, 16) = " + std::to_string(sequencer.QsvId()));
  EXPECT_LT(sequencer.QsvId(), 0);
  // Only the sequencer's id records the failure; the context from the earlier open stays attached.
  EXPECT_EQ(sequencer.Context(), context);
}

// Wrappers made by Link hold ids that others opened: letting go of them
// leaves the library's context and sequencer open.
TEST_F(QsvReal, LinkedWrappersLeaveWhatTheyDoNotOwnOpen) {
  auto context = std::make_shared<QsvContext>();
  context->OpenFromUri(folder.Uri("chart.qsv"));
  QsvSequencer sequencer;
  sequencer.Open(context, 0, 4);
  // The temporary pointer is the sole owner, so reset() runs the wrapper's destructor right here,
  // before the checks below.
  QsvContext::Link(context->ContextId()).reset();
  QsvSequencer::Link(sequencer.QsvId()).reset();
  EXPECT_EQ(qsv::Plug().qsv_context_is_opened(context->ContextId()), 1);
  EXPECT_EQ(qsv::Plug().qsv_sequencer_is_opened(sequencer.QsvId()), 1);
  ASSERT_NE(context->Info(), nullptr);
}

// The play binds the sequencer to the song's position: the sequencer follows
// that clock, also after it is opened again; an empty clock gives the wall
// clock back.
TEST_F(QsvReal, SequencerFollowsTheClockItIsGiven) {
  auto context = std::make_shared<QsvContext>();
  context->OpenFromUri(folder.Uri("chart.qsv"));
  QsvSequencer sequencer;
  int64_t song = 0;
  sequencer.SetClock([&song] { return song; });
  sequencer.Open(context, 0, 4);
  ASSERT_TRUE(sequencer.Play());
  song = 1'000'000;  // one second: 96 ticks at the default 120 beats a minute
  sequencer.Update();
  EXPECT_EQ(sequencer.Tick(), 96);
  // Reopening starts again from tick 0, so the next half second leads to 48 and not to 96 + 48 =
  // 144.
  sequencer.Open(context, 0, 4);
  ASSERT_TRUE(sequencer.Play());
  song += 500'000;
  sequencer.Update();
  EXPECT_EQ(sequencer.Tick(), 48);
  sequencer.SetClock(nullptr);
  // Ten seconds on the dropped clock would carry the position well past 48; hardly any wall time
  // passes, so it stays.
  song += 10'000'000;
  sequencer.Update();
  EXPECT_EQ(sequencer.Tick(), 48);
}

TEST_F(QsvReal, ANeverOpenedSequencerAnswersWithoutAContext) {
  QsvSequencer sequencer;
  EXPECT_FALSE(sequencer.Stop());
  EXPECT_FALSE(sequencer.IsEnd());
  EXPECT_TRUE(sequencer.IsStopped());
  // These two calls have no result to check; the test passes if they return without needing a
  // context.
  sequencer.SetNormalizedTime(0.5);
  sequencer.SetSec(1.0f);
  EXPECT_EQ(sequencer.ViewEventList(), nullptr);
  EXPECT_EQ(QsvSequencer::Link(-1), nullptr);
  EXPECT_EQ(QsvContext::Link(-3), nullptr);
}

TEST(QsvStatic, StatesAndTests) {
  static int32_t state = 0;
  // Answers in place of the library, which this test never opens, so IsStopped can be checked for
  // chosen states.
  qsv::Plug().qsv_sequencer_state.Override([](int32_t) { return state; });
  QsvSequencer sequencer;
  // Zero and the negative state count as stopped, the positive ones do not.
  const std::pair<int32_t, bool> cases[] = {{0, true}, {-201, true}, {1, false}, {2, false}};
  for (auto [s, stopped] : cases) {
    state = s;
    EXPECT_EQ(sequencer.IsStopped(), stopped) << s;
  }
  // There is no fixture here to undo the override, so the test does it itself.
  qsv::Plug().RestoreAll();
  // Checks both sides of the limit: 100000 is the first warning code, 99999 is not one.
  EXPECT_TRUE(qsv::qsv_is_warning(100000));
  EXPECT_FALSE(qsv::qsv_is_warning(99999));
  EXPECT_TRUE(qsv::qsv_is_ok(0));
  EXPECT_TRUE(qsv::qsv_is_error(-1));
  EXPECT_EQ(qsv::QSV_STREAM_SIZE_MAX, 2147483647u);
  EXPECT_EQ(qsv::QSV_ERROR_ARRAY_INDEX_OVER, -804);
}

}  // namespace
}  // namespace gn::QSV
