/*
 * Turns chart events into notes and offers a way to load a play without the loading scene. The
 * channel table is made once per chart type and then consulted for each event. The stand-alone
 * loader runs the chart steps in order, hands their result to the view, then adds song, effects
 * and the view's last set-up. A failed chart still leaves a view that has gone through that
 * set-up, but without a sequencer.
 */
#include "play/loading/ingame_note_rules.h"

#include <filesystem>
#include <system_error>

#include "data/asset/asset_control.h"
#include "foundation/debug_x.h"
#include "platform/engine/device/folders.h"
#include "play/loading/ingame_chart_loading.h"
#include "play/loading/ingame_loading_datas.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {

// The stride picks the lanes: 113 gives channels 0 to 12, 107 gives 0, 2, 4 up to 12 (seven
// lanes), and any other type gives 0, 4, 8 and 12.
IngameNoteRules::PlayChannels IngameNoteRules::MakePlayChannels(int32_t type) {
  PlayChannels channels{};
  const int32_t stride = type == 113 ? 1 : type == 107 ? 2 : 4;
  for (int32_t c = 0; c < 13; c += stride) channels[static_cast<size_t>(c)] = true;
  return channels;
}

// An event outside the play channels gets a note too, only with its play flag false. The index
// must name an existing event, as the result of GetEvent is dereferenced unchecked.
std::shared_ptr<Note> IngameNoteRules::MakeNote(const QSV::QsvContext& context, int32_t index,
                                                const PlayChannels& channels, float noteSync, float cali,
                                                int32_t musicCode, NoteDelegate* delegate) {
  const QSV::QSVEvent& raw = *context.GetEvent(index);
  return std::make_shared<Note>(context, raw, IsPlayChannel(channels, raw.channelId), noteSync, cali, delegate,
                                musicCode);
}

bool IngameStandaloneLoader::IsInsideAllowedFolders(const std::string& path) {
  std::error_code ec;
  // Resolves links and ".." before comparing; the file itself need not exist. A path that can't be
  // resolved counts as outside.
  const auto file = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  for (const std::string& folder : {engine::Folders::DataPath(), engine::Folders::BuiltInPath()}) {
    if (folder.empty()) continue;
    const auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) continue;
    const auto rel = file.lexically_relative(root);
    // With the root /data, /data/songs/a gives "songs/a" and passes, /database/a gives
    // "../database/a" and fails, and the folder itself gives "." and fails. Comparing path parts
    // avoids the false match a plain text prefix would give.
    if (!rel.empty() && *rel.begin() != ".." && rel != ".") return true;
  }
  return false;
}

void IngameStandaloneLoader::LoadSfxs(IngameView& view) {
  // RAVE1 to GAMEOVER; GEMOBTAIN has no sound.
  const char* names[] = {AssetControl::SOUND_RAVE1,     AssetControl::SOUND_RAVE2,    AssetControl::SOUND_RAVE3,
                         AssetControl::SOUND_RAVE4,     AssetControl::SOUND_RAVEFAIL, AssetControl::SOUND_PAUSE,
                         AssetControl::SOUND_RESUMEBEEP, AssetControl::SOUND_SELECT,  AssetControl::SOUND_CANCEL,
                         AssetControl::SOUND_GAMEOVER};
  const std::filesystem::path folder = std::filesystem::path(engine::Folders::DataPath()) / "soundfx";
  // The index is also the slot in PreloadedIngameSfxs, so the order of the names must not change.
  // A missing file skips its slot without shifting the later ones.
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string path = (folder / names[i]).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    auto sound = std::make_unique<TuneWeaveCS>();
    sound->Open("file://" + path, false);  // a sound that fails to open keeps no handle and plays nothing
    view.PreloadedIngameSfxs[i] = std::move(sound);
  }
}

bool IngameStandaloneLoader::Load(IngameView& view, const Options& options) {
  view.Unload();
  IngameView::Instance = &view;
  view.Sequencer.reset();
  view.Context.reset();
  view.Notes.clear();
  // The loading's own chart steps, run to their end at once.
  IngameLoadingDatas datas;
  IngameChartLoading chart(datas);
  chart.ResetChart();
  const bool opened = chart.OpenChart(options.chartPath);  // a refused chart is logged there
  // Each step builds on the one before, and the chain stops at the first failure.
  if (opened && chart.OpenSequencer() && chart.NoteCapacity()) {
    // Read once, so that all notes of the play get the same offsets.
    const float noteSync = IngameView::NoteSyncSec();
    const float cali = IngameView::CalibrationSec();
    while (chart.PlayNotes(noteSync, cali, options.musicCode)) {
    }
    while (chart.LongNotes()) {
    }
    while (chart.IngameData(options.memberCount, 0, 0, static_cast<int32_t>(view.Difficult))) {
    }
    datas.HandOver(view);
    // Shifts what the view holds, so it has to follow the hand-over.
    if (GameControl::IsBluetooth()) view.ApplyBluetoothShift(GameControl::BluetoothEarphonesDelayTime());
  } else {
    datas.Clear();
    // Logs only failures after opening, so one bad chart gives one error.
    if (opened) Ext::DebugX::LogError(std::string_view("IngameView: the test chart did not load: " + options.chartPath));
  }
  if (view.Sequencer && !options.songPath.empty()) {
    if (IsInsideAllowedFolders(options.songPath)) {
      auto song = std::make_unique<TuneWeaveCS>();
      if (song->Open("file://" + options.songPath, false)) view.Audio = std::move(song);
    }
    if (!view.Audio) Ext::DebugX::LogError(std::string_view("IngameView: the test song did not open: " + options.songPath));
  }
  LoadSfxs(view);
  if (view.IsToolVer) view.IsAutoPlay = true;
  view.LoadTrackInfo(0);
  view.SetKeyLanes();
  view.LoadLastSetup();
  return view.Sequencer != nullptr;
}

}  // namespace gn
