#pragma once
// The one record a loading fills for the play that follows: the chart, its
// sequencer, the notes, the score data and the fever table, the song and the
// effect sounds. The play view takes the same objects (not copies); `Clear`
// closes and drops whatever the record still holds, and closing twice does
// nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "native/audio/tune_weave_cs.h"
#include "native/chart_sequencer/qsv_context.h"
#include "native/chart_sequencer/qsv_sequencer.h"
#include "play/loading/ingame_loading_async_resources.h"
#include "play/render/ingame_renderer_hud.h"
#include "play/view/ingame_auto_sync.h"
#include "play/view/ingame_view.h"
#include "play/view/note.h"
#include "play/view/score_data.h"

namespace gn {

class IngameLoadingDatas {
 public:
  static constexpr size_t kCardCapacity = 64;
  static constexpr size_t kSfxCapacity = 11;

  IngameLoadingDatas();

  std::shared_ptr<engine::Texture> LoadedBG;  // the song's picture, or the calibration picture
  std::unique_ptr<TuneWeaveCS> LoadedAudio;
  std::vector<std::optional<IngameView::IngameCard>> LoadedCardList;
  std::vector<int32_t> LoadedCardRandomList;
  // The card picture and the grade frame of each slot, in the card atlas.
  IngameRendererHud::SpriteList LoadedCardAtlasSprites{static_cast<int32_t>(kCardCapacity)};
  IngameRendererHud::SpriteList LoadedTierAtlasSprites{static_cast<int32_t>(kCardCapacity)};
  // The play's resource scene: its holder and its seven atlases; the fourth
  // is the card atlas the deck's pictures are copied into.
  engine::Ref<IngameLoadingAsyncResources> LoadedIngameResources;
  engine::Ref<UIAtlas> LoadedIngameAtlas1;
  engine::Ref<UIAtlas> LoadedIngameAtlas2;
  engine::Ref<UIAtlas> LoadedIngameAtlas3;
  engine::Ref<UIAtlas> LoadedIngameAtlas4;
  engine::Ref<UIAtlas> LoadedIngameAtlas5;
  engine::Ref<UIAtlas> LoadedIngameAtlas6;
  engine::Ref<UIAtlas> LoadedIngameAtlas7;
  std::vector<std::unique_ptr<TuneWeaveCS>> LoadedIngameSfxs;
  std::shared_ptr<QSV::QsvContext> LoadedContext;
  std::unique_ptr<QSV::QsvSequencer> LoadedSequencer;
  std::vector<std::shared_ptr<Note>> LoadedNotes;             // slot i: the note of event i
  std::vector<Note*> LoadedBottomNotes;                       // empty, for the play view
  std::vector<std::shared_ptr<LongNoteInfo>> LoadedLongNotes;  // empty, for the play view
  std::vector<std::shared_ptr<Note>> LoadedSingleNotes;       // the taps, in event order
  int32_t LoadedPlayNoteCount = 0;
  QSV::QSVInfo LoadedSequenceInfo{};
  QSV::QSVTempo LoadedTempo{};
  float LoadedSpeed = 1.0f;
  std::shared_ptr<ScoreData> LoadedScore;
  std::shared_ptr<IngameView::FeverTableData> LoadedFeverTable;
  int32_t LoadedMissionValue = -1;
  int32_t LoadedRaveBonus = -1;
  // The calibration play's holder and its controller (none in other plays).
  engine::Ref<engine::GameObject> LoadedIngameAutoSyncObj;
  engine::Ref<IngameAutoSync> LoadedIngameAutoSync;

  // Whether the loading reached the score data: a fever table is set.
  static bool IsSucceed(const IngameLoadingDatas* datas) { return datas != nullptr && datas->LoadedFeverTable != nullptr; }

  // Closes the song, the effect sounds, the sequencer and the chart, and
  // empties every field; the card lists keep their storage.
  void Clear();

  // Gives the chart, sequencer, notes, note lists, song, effect sounds, cards
  // and play data to the view (the same objects); the record keeps none of
  // them. The atlases and the calibration's objects stay in the record, which
  // the play screen draws with until the play is left (Clear).
  void HandOver(IngameView& view);

  // The seven atlas fields, in order.
  std::array<engine::Ref<UIAtlas>*, 7> Atlases();
};

}  // namespace gn
