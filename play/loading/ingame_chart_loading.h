#pragma once
// The loading's chart steps, from the opened chart to the play data of the
// record: the chart and its sequencer (steps 7 and 8), the note containers
// (9), one note per event in batches of 20 a frame (10), the coin and ticket
// notes (10_2), the long-note chains in batches of 10 a frame (11), and the
// score data and fever table over two frames (12).
//
// A step that spans frames is called once per frame: each call does one
// batch and answers the progress it reports before the frame's wait, or
// nothing once the step has ended. The loading task awaits the frame between
// calls; the stand-alone path of the play view calls until the end at once.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "engine/tasks/task.h"
#include "foundation/cancellable_signal.h"
#include "play/loading/ingame_loading_datas.h"
#include "play/loading/ingame_loading_progress.h"
#include "play/loading/ingame_note_rules.h"
#include "features/card/group_item.h"
#include "play/session/game_control.h"

namespace gn {

class IngameChartLoading {
 public:
  static constexpr int32_t kPlayNotesPerFrame = 20;
  static constexpr int32_t kLongNotesPerFrame = 10;
  static constexpr int32_t kViewEventCapacity = 256;

  explicit IngameChartLoading(IngameLoadingDatas& datas) : datas_(datas) {}

  // What every loading resets before it fills the record, so that a chart
  // that does not open never leaves the previous play's summary behind.
  void ResetChart();

  // Step 7: opens the chart file, which must lie inside the data or package
  // folder. False (one error logged, the context left unopened) otherwise.
  bool OpenChart(const std::string& path);
  // Step 7 of a play: the card rotation (the song's when above 0, else 4),
  // then the chart of the difficulty from its installed file, or the
  // calibration chart "{0}/sync/sync.qsv" in the calibration play.
  bool OnLoading_7_QsvContext(const MusicControlData& md, GameControl::PLAYMODE_TYPE mode, Difficult difficult);
  static int32_t CardRotationOf(float songValue) { return songValue > 0 ? static_cast<int32_t>(songValue) : 4; }
  // The chart's file URI with a root slash; none when the song names none.
  static std::optional<std::string> ChartUri(const MusicControlData& md, GameControl::PLAYMODE_TYPE mode,
                                             Difficult difficult);
  // The file of a "file://" URI; none for any other scheme.
  static std::optional<std::string> FileOfUri(const std::string& uri);
  // Step 8: the sequencer at tick 0 with room for 256 view events. False
  // (logged) when the chart is not open or the sequencer refuses it.
  bool OpenSequencer();
  // Whether steps 7 and 8 left an open chart and sequencer to build notes from.
  bool IsChartOpened() const;

  // Step 9: the summary, tempo 0 and the containers at their final capacity.
  // False when there is no open chart with a tempo (nothing is made).
  bool NoteCapacity();
  // Step 10, one frame's batch. `musicCode` mirrors the lanes from 20000 up.
  std::optional<float> PlayNotes(float noteSync, float cali, int32_t musicCode);
  // Step 10_2: coins first (a `Game` play only), then the collect event's
  // tickets, over one shared set of used indexes.
  void SpecialNotes(GameControl::PLAYMODE_TYPE mode, int32_t novaNoteCount, bool collectEvent,
                    int32_t collectNoteCount);
  // Marks up to `max` distinct taps, never the first nor the last; gives up
  // after more than `max` collisions.
  static void SetSpecialNote(std::span<const std::shared_ptr<Note>> singles, Note::SPECIAL_TYPE type, int32_t max,
                             std::unordered_set<int32_t>& used);
  // Step 11, one frame's batch.
  std::optional<float> LongNotes();
  // Step 12, one frame's part: the score data, then the fever table.
  std::optional<float> IngameData(int32_t memberCount, int32_t gradeBonus, int32_t themeMemberCountBonus,
                                  int32_t difficult);
  // The frame tasks of steps 10, 11 and 12: one batch a frame, its report
  // into `progress`, a wait for the frame's end; at every resume the step
  // ends when the loading was cancelled and waits frame by frame, doing
  // nothing, while the request client is held. Steps 7, 8, 9 and 10_2 take
  // no frame and are plain calls.
  engine::Task OnLoading_10_PlayNotes(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                      IngameLoadingProgress& progress, int32_t musicCode);
  engine::Task OnLoading_11_LongNotes(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                      IngameLoadingProgress& progress);
  engine::Task OnLoading_12_IngameData(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                       IngameLoadingProgress& progress, int32_t memberCount, int32_t gradeBonus,
                                       int32_t themeMemberCountBonus, int32_t difficult);
  // The wait after a report: false when the step must end (cancelled).
  static engine::Task WaitFrame(std::shared_ptr<Ext::Async::CancellableSignal> signal, bool& goOn);

  // What step 12 reads of the deck. Without a deck for the song's group
  // (none found) an empty deck of the group's member count: bonuses 0.
  struct DeckValues {
    int32_t memberCount = 0;
    int32_t gradeBonus = 0;
    int32_t themeMemberCountBonus = 0;
  };
  static DeckValues DeckValuesOf(const InventoryControl::GroupItem* gi, int16_t groupCode);

  // Easy for anything but Normal and Hard.
  static IngameView::DIFFICULT_MODE ToDifficultMode(int32_t difficult);

 private:
  IngameLoadingDatas& datas_;
  IngameNoteRules::PlayChannels channels_{};
  int32_t playIndex_ = -1;  // -1: step 10 not begun
  int32_t longIndex_ = -1;  // -1: step 11 not begun
  int32_t dataPart_ = 0;
};

}  // namespace gn
