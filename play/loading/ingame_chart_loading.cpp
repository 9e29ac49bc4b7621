/*
 * Loads a play's chart in steps that share datas_ and three progress markers. The chart is opened
 * first, then the sequencer on the same context; NoteCapacity sizes the lists, PlayNotes fills
 * them, and the special notes, long notes and score data build on that result. The long steps are
 * cut into slices: each slice returns its progress or, once finished, nullopt, and the OnLoading
 * coroutines wait a frame between slices. ResetChart must run before another chart goes through
 * the slices, because the markers otherwise stay at their end.
 */
#include "play/loading/ingame_chart_loading.h"

#include <algorithm>
#include <exception>

#include "client/client.h"
#include "data/asset/asset_control.h"
#include "foundation/uri_helpers.h"
#include "platform/engine/device/folders.h"
#include "foundation/debug_x.h"
#include "foundation/system_extension.h"

namespace gn {

// The value -1 marks a note pass that has not begun; PlayNotes relies on it to work out the
// channels anew for the chart. The note lists are left alone here, as NoteCapacity replaces them.
void IngameChartLoading::ResetChart() {
  datas_.LoadedSequenceInfo = {};
  datas_.LoadedTempo = {};
  datas_.LoadedPlayNoteCount = 0;
  playIndex_ = -1;
  longIndex_ = -1;
  dataPart_ = 0;
}

bool IngameChartLoading::OpenChart(const std::string& path) {
  // A new context for each opening means that whoever still shares the previous one keeps it
  // untouched.
  datas_.LoadedContext = std::make_shared<QSV::QsvContext>();
  try {
    if (!IngameStandaloneLoader::IsInsideAllowedFolders(path)) {
      // Thrown inside the try so that a refused path ends like a failed Open: context closed,
      // message logged, false returned.
      throw QSV::QsvError("the chart is outside the data and package folders: " + path);
    }
    datas_.LoadedContext->Open(path);
    return true;
  } catch (const std::exception& e) {
    datas_.LoadedContext->Close();
    Ext::DebugX::LogError(std::string_view("IngameLoading: the chart did not open: " + std::string(e.what())));
    return false;
  }
}

std::optional<std::string> IngameChartLoading::FileOfUri(const std::string& uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.size() <= scheme.size() || uri.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  return uri.substr(scheme.size());
}

std::optional<std::string> IngameChartLoading::ChartUri(const MusicControlData& md, GameControl::PLAYMODE_TYPE mode,
                                                        Difficult difficult) {
  // The calibration plays one fixed chart, so the song and the difficulty are ignored. Its folder
  // depends on whether the package data sits in an Android OBB.
  if (mode == GameControl::PLAYMODE_TYPE::AutoSync) {
    const std::string folder =
        AssetControl::IsAndroidOBBPath() ? engine::Folders::DataPath() : engine::Folders::BuiltInPath();
    return MakeFileUrl::Rebuild(folder + "/sync/sync.qsv", true);
  }
  // Any difficulty other than hard or normal takes the easy chart.
  const auto& path = difficult == Difficult::HARD     ? md.QsvDownloadPathHard()
                     : difficult == Difficult::NORMAL ? md.QsvDownloadPathNormal()
                                                      : md.QsvDownloadPathEasy();
  return WWWFile::DownloadPath::GetFileInstalledUri(path.get(), true);
}

bool IngameChartLoading::OnLoading_7_QsvContext(const MusicControlData& md, GameControl::PLAYMODE_TYPE mode,
                                                Difficult difficult) {
  // Set before the chart is looked for, so the rotation belongs to this song even when the opening
  // fails.
  IngameView::CardRotation = CardRotationOf(md.model().cardRotation);
  const auto uri = ChartUri(md, mode, difficult);
  // Only a file URI inside the data or package folder is opened; a built-in
  // path's URI or any other scheme is a failed open.
  const auto file = uri ? FileOfUri(*uri) : std::nullopt;
  if (!file) {
    // Replaces the context of an earlier play, so that the later steps do not go on with the wrong
    // chart.
    datas_.LoadedContext = std::make_shared<QSV::QsvContext>();
    Ext::DebugX::LogError(std::string_view("IngameLoading: the chart has no file URI: " + uri.value_or("")));
    return false;
  }
  return OpenChart(*file);
}

bool IngameChartLoading::OpenSequencer() {
  // Created before the context is checked, so after a failure the pointer is set but the sequencer
  // is not open. IsChartOpened therefore asks for both the pointer and its opened state.
  datas_.LoadedSequencer = std::make_unique<QSV::QsvSequencer>();
  if (!datas_.LoadedContext || !datas_.LoadedContext->IsOpened()) return false;
  try {
    datas_.LoadedSequencer->Open(datas_.LoadedContext, 0, kViewEventCapacity);
    return true;
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string_view("IngameLoading: the sequencer did not open: " + std::string(e.what())));
    return false;
  }
}

bool IngameChartLoading::IsChartOpened() const {
  return datas_.LoadedContext && datas_.LoadedContext->IsOpened() && datas_.LoadedSequencer &&
         datas_.LoadedSequencer->IsOpened();
}

// Must follow a successful opening and precede PlayNotes, which takes its note total from the size
// of LoadedNotes and its channels from LoadedSequenceInfo. A chart without info or without a first
// tempo is refused before the lists are touched.
bool IngameChartLoading::NoteCapacity() {
  datas_.LoadedPlayNoteCount = 0;
  if (!datas_.LoadedContext || !datas_.LoadedContext->IsOpened()) return false;
  const QSV::QSVInfo* info = datas_.LoadedContext->Info();
  const QSV::QSVTempo* tempo = datas_.LoadedContext->GetTempo(0);
  if (info == nullptr || tempo == nullptr) return false;
  datas_.LoadedSequenceInfo = *info;
  datas_.LoadedTempo = *tempo;
  // A negative event count is treated as an empty chart instead of turning into a huge size_t.
  const size_t n = static_cast<size_t>(std::max(info->eventCount, 0));
  // Fresh containers at their final capacity (a cleared list keeps the
  // previous play's storage).
  datas_.LoadedNotes = std::vector<std::shared_ptr<Note>>();
  datas_.LoadedNotes.reserve(n);
  datas_.LoadedBottomNotes = std::vector<Note*>();
  datas_.LoadedBottomNotes.reserve(n);
  datas_.LoadedLongNotes = std::vector<std::shared_ptr<LongNoteInfo>>();
  // Room for one long note per two events, and at least 4: 100 events reserve 50, 6 events reserve
  // 4.
  datas_.LoadedLongNotes.reserve(std::max<size_t>(4, n / 2));
  datas_.LoadedSingleNotes = std::vector<std::shared_ptr<Note>>();
  datas_.LoadedSingleNotes.reserve(n);
  // Fills the list with null pointers, so PlayNotes can store each note at its event id. The other
  // lists are just reserved and grow by appending.
  datas_.LoadedNotes.resize(n);
  return true;
}

// Makes notes from playIndex_ on until a slice ends, and returns the share done; nullopt means
// that all notes exist. An empty chart returns nullopt at once.
std::optional<float> IngameChartLoading::PlayNotes(float noteSync, float cali, int32_t musicCode) {
  const int32_t nMax = static_cast<int32_t>(datas_.LoadedNotes.size());
  // Runs on the first slice only; the later ones reuse the channels.
  if (playIndex_ < 0) {
    channels_ = IngameNoteRules::MakePlayChannels(datas_.LoadedSequenceInfo.type);
    playIndex_ = 0;
  }
  for (; playIndex_ < nMax; ++playIndex_) {
    const int32_t i = playIndex_;
    auto note = IngameNoteRules::MakeNote(*datas_.LoadedContext, i, channels_, noteSync, cali, musicCode, nullptr);
    if (note->IsPlayNote) {
      ++datas_.LoadedPlayNoteCount;
      // Single notes are the candidates for the special types, so long notes and events outside
      // the play channels stay out. The pointer is shared with LoadedNotes, hence the copy before
      // the move below.
      if (!note->IsLongNote) datas_.LoadedSingleNotes.push_back(note);
    }
    datas_.LoadedNotes[static_cast<size_t>(i)] = std::move(note);
    // Index 0 also meets this test, so the first slice makes one note and reports 0. The index is
    // advanced by hand because the return skips the loop's own increment; without it the same note
    // would be made again.
    if (i % kPlayNotesPerFrame == 0) {
      ++playIndex_;
      return static_cast<float>(i) / static_cast<float>(nMax);
    }
  }
  return std::nullopt;
}

// Marks up to max randomly chosen taps with the type. Fewer than two taps get none, and the
// indexes in used are skipped, so a tap marked earlier keeps its type.
void IngameChartLoading::SetSpecialNote(std::span<const std::shared_ptr<Note>> singles, Note::SPECIAL_TYPE type,
                                        int32_t max, std::unordered_set<int32_t>& used) {
  const int32_t c = static_cast<int32_t>(singles.size());
  if (c < 2) return;
  int32_t collisions = 0;
  int32_t placed = 0;
  while (placed < max) {
    // 1 .. c - 2: never the first nor the last tap.
    const int32_t k = c == 2 ? 1 : Ext::SystemExtension::RandomRange(1, c - 1);
    if (used.contains(k)) {
      // Collisions are counted over the whole call, which ends the loop when free taps run short.
      // With 3 taps and max 3 only index 1 can be drawn: it is marked once, three repeats are
      // tolerated and the fourth ends the call with one note placed.
      if (++collisions > max) return;
      continue;
    }
    singles[static_cast<size_t>(k)]->SetSpecial(type);
    used.insert(k);
    ++placed;
  }
}

void IngameChartLoading::SpecialNotes(GameControl::PLAYMODE_TYPE mode, int32_t novaNoteCount, bool collectEvent,
                                      int32_t collectNoteCount) {
  // Shared by both calls, so a tap chosen as a nova note cannot be turned into a collect note. The
  // nova notes choose first, and just in the normal play mode.
  std::unordered_set<int32_t> used;
  if (mode == GameControl::PLAYMODE_TYPE::Game) {
    SetSpecialNote(datas_.LoadedSingleNotes, Note::SPECIAL_TYPE::Glintnova, novaNoteCount, used);
  }
  if (collectEvent) SetSpecialNote(datas_.LoadedSingleNotes, Note::SPECIAL_TYPE::CollectEvent, collectNoteCount, used);
}

// Needs every entry of LoadedNotes filled, since each is dereferenced and Create receives the
// whole list to build a chain from its start note. The slices work as in PlayNotes, with a marker
// and a step size of their own.
std::optional<float> IngameChartLoading::LongNotes() {
  const int32_t nMax = static_cast<int32_t>(datas_.LoadedNotes.size());
  if (longIndex_ < 0) longIndex_ = 0;
  for (; longIndex_ < nMax; ++longIndex_) {
    const int32_t n = longIndex_;
    Note& note = *datas_.LoadedNotes[static_cast<size_t>(n)];
    if (note.IsLongStart()) LongNoteInfo::Create(note, datas_.LoadedNotes);
    if (n % kLongNotesPerFrame == 0) {
      ++longIndex_;
      return static_cast<float>(n) / static_cast<float>(nMax);
    }
  }
  return std::nullopt;
}

IngameChartLoading::DeckValues IngameChartLoading::DeckValuesOf(const InventoryControl::GroupItem* gi,
                                                                 int16_t groupCode) {
  DeckValues values;
  if (gi != nullptr) {
    // With a deck only its own group counts: if that is missing the member count is 0, and
    // groupCode is not tried. Without a deck the group found by code gives the member count, and
    // the bonuses keep their initial values.
    const GroupControl::Data* group = gi->Group();
    values.memberCount = group ? group->MemberCount() : 0;
    values.gradeBonus = gi->GradeBonusValue;
    values.themeMemberCountBonus = gi->ThemeMemberCountBonusValue;
  } else if (const GroupControl::Data* group = GroupControl::Find(groupCode)) {
    values.memberCount = group->MemberCount();
  }
  return values;
}

IngameView::DIFFICULT_MODE IngameChartLoading::ToDifficultMode(int32_t difficult) {
  switch (difficult) {
    case 1: return IngameView::DIFFICULT_MODE::Normal;
    case 2: return IngameView::DIFFICULT_MODE::Hard;
    default: return IngameView::DIFFICULT_MODE::Easy;
  }
}

std::optional<float> IngameChartLoading::IngameData(int32_t memberCount, int32_t gradeBonus,
                                                    int32_t themeMemberCountBonus, int32_t difficult) {
  // Each call does one part and moves on: the score data, then the fever table, then nullopt. Both
  // parts read LoadedPlayNoteCount, so PlayNotes must have finished.
  switch (dataPart_++) {
    case 0:
      // A grade bonus below 1 is passed as 0, while the theme bonus goes through unchanged.
      datas_.LoadedScore =
          std::make_shared<ScoreData>(datas_.LoadedPlayNoteCount, memberCount,
                                      static_cast<int32_t>(ToDifficultMode(difficult)),
                                      gradeBonus >= 1 ? gradeBonus : 0, themeMemberCountBonus);
      return 0.45f;
    case 1:
      datas_.LoadedFeverTable = std::make_shared<IngameView::FeverTableData>(datas_.LoadedPlayNoteCount);
      return 0.9f;
    default:
      return std::nullopt;
  }
}

// Waits at least one frame, and longer while the client is paused. The answer comes back through
// goOn, which lives in the awaiting coroutine's frame: false after a cancel, true when the next
// slice may run.
engine::Task IngameChartLoading::WaitFrame(std::shared_ptr<Ext::Async::CancellableSignal> signal, bool& goOn) {
  co_await engine::EndOfFrame{};
  goOn = false;
  if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  while (Client::instance().isPaused()) {
    co_await engine::EndOfFrame{};
    // Asked again after every paused frame, so a cancel during a pause ends the wait without a
    // resume.
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  }
  goOn = true;
}

// Leaves early on a cancel, with LoadedNotes partly null; the caller has to look at the signal
// before it starts a step that reads the notes.
engine::Task IngameChartLoading::OnLoading_10_PlayNotes(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                                        IngameLoadingProgress& progress, int32_t musicCode) {
  // The offsets are read once for the whole step.
  const float noteSync = IngameView::NoteSyncSec();
  const float cali = IngameView::CalibrationSec();
  while (const auto report = PlayNotes(noteSync, cali, musicCode)) {
    progress.UpdateSubProgress(*report);
    bool goOn = false;
    co_await WaitFrame(signal, goOn);
    if (!goOn) co_return;
  }
}

engine::Task IngameChartLoading::OnLoading_11_LongNotes(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                                        IngameLoadingProgress& progress) {
  // The last slice returns nullopt, so the step ends without a final report or an extra frame.
  while (const auto report = LongNotes()) {
    progress.UpdateSubProgress(*report);
    bool goOn = false;
    co_await WaitFrame(signal, goOn);
    if (!goOn) co_return;
  }
}

engine::Task IngameChartLoading::OnLoading_12_IngameData(std::shared_ptr<Ext::Async::CancellableSignal> signal,
                                                         IngameLoadingProgress& progress, int32_t memberCount,
                                                         int32_t gradeBonus, int32_t themeMemberCountBonus,
                                                         int32_t difficult) {
  // Two reports, 0.45 and 0.9, each followed by a frame, so the score data and the fever table are
  // built in different frames.
  while (const auto report = IngameData(memberCount, gradeBonus, themeMemberCountBonus, difficult)) {
    progress.UpdateSubProgress(*report);
    bool goOn = false;
    co_await WaitFrame(signal, goOn);
    if (!goOn) co_return;
  }
}

}  // namespace gn
