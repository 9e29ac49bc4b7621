#include "play/loading/ingame_note_rules.h"

#include <filesystem>
#include <system_error>

#include "data/asset/asset_control.h"
#include "foundation/debug_x.h"
#include "platform/engine/device/folders.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {

IngameNoteRules::PlayChannels IngameNoteRules::MakePlayChannels(int32_t type) {
  PlayChannels channels{};
  const int32_t stride = type == 113 ? 1 : type == 107 ? 2 : 4;
  for (int32_t c = 0; c < 13; c += stride) channels[static_cast<size_t>(c)] = true;
  return channels;
}

std::shared_ptr<Note> IngameNoteRules::MakeNote(const QSV::QsvContext& context, int32_t index,
                                                const PlayChannels& channels, float noteSync, float cali,
                                                int32_t musicCode, NoteDelegate* delegate) {
  const QSV::QSVEvent& raw = *context.GetEvent(index);
  return std::make_shared<Note>(context, raw, IsPlayChannel(channels, raw.channelId), noteSync, cali, delegate,
                                musicCode);
}

std::vector<std::shared_ptr<Note>> IngameNoteRules::MakeNotes(const QSV::QsvContext& context, float noteSync,
                                                             float cali, int32_t musicCode, NoteDelegate* delegate,
                                                             int32_t& playNoteCount) {
  const QSV::QSVInfo& info = *context.Info();
  const PlayChannels channels = MakePlayChannels(info.type);
  std::vector<std::shared_ptr<Note>> notes;
  notes.reserve(static_cast<size_t>(std::max(info.eventCount, 0)));
  playNoteCount = 0;
  for (int32_t i = 0; i < info.eventCount; ++i) {
    notes.push_back(MakeNote(context, i, channels, noteSync, cali, musicCode, delegate));
    if (notes.back()->IsPlayNote) ++playNoteCount;
  }
  return notes;
}

void IngameNoteRules::ChainLongNotes(std::span<const std::shared_ptr<Note>> notes) {
  for (const auto& note : notes) {
    if (note->IsLongStart()) LongNoteInfo::Create(*note, notes);
  }
}

bool IngameStandaloneLoader::IsInsideAllowedFolders(const std::string& path) {
  std::error_code ec;
  const auto file = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  for (const std::string& folder : {engine::Folders::DataPath(), engine::Folders::BuiltInPath()}) {
    if (folder.empty()) continue;
    const auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) continue;
    const auto rel = file.lexically_relative(root);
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
  try {
    if (!IsInsideAllowedFolders(options.chartPath)) {
      throw QSV::QsvError("the chart is outside the data and package folders: " + options.chartPath);
    }
    auto context = std::make_shared<QSV::QsvContext>();
    context->Open(options.chartPath);
    const QSV::QSVInfo& info = *context->Info();
    const QSV::QSVTempo* tempo = context->GetTempo(0);
    if (tempo == nullptr) throw QSV::QsvError("the chart has no tempo: " + options.chartPath);
    auto sequencer = std::make_unique<QSV::QsvSequencer>();
    sequencer->Open(context, 0, IngameView::VIEW_EVENT_CAPACITY);

    int32_t playNotes = 0;
    auto notes = IngameNoteRules::MakeNotes(*context, IngameView::NoteSyncSec(), IngameView::CalibrationSec(),
                                            options.musicCode, nullptr, playNotes);
    IngameNoteRules::ChainLongNotes(notes);

    view.Context = std::move(context);
    view.Sequencer = std::move(sequencer);
    view.SequenceType = info.type;
    view.Tempo = *tempo;
    view.Notes = std::move(notes);
    view.PlayNoteCount = playNotes;
    if (GameControl::IsBluetooth()) view.ApplyBluetoothShift(GameControl::BluetoothEarphonesDelayTime());
    view.Score = std::make_shared<ScoreData>(playNotes, options.memberCount, static_cast<int32_t>(view.Difficult), 0, 0);
    view.FeverTable = std::make_shared<IngameView::FeverTableData>(playNotes);
  } catch (const std::exception& e) {
    view.Sequencer.reset();
    view.Context.reset();
    view.Notes.clear();
    Ext::DebugX::LogError(std::string_view("IngameView: the test chart did not load: " + std::string(e.what())));
  }
  if (view.Sequencer && !options.songPath.empty()) {
    if (IsInsideAllowedFolders(options.songPath)) {
      auto song = std::make_unique<TuneWeaveCS>();
      if (song->Open("file://" + options.songPath, false)) view.Audio = std::move(song);
    }
    if (!view.Audio) Ext::DebugX::LogError(std::string_view("IngameView: the test song did not open: " + options.songPath));
  }
  LoadSfxs(view);
  view.LoadTrackInfo(0);
  view.LoadLastSetup();
  return view.Sequencer != nullptr;
}

}  // namespace gn
