/*
 * Holds a loading's results until the play takes them, and frees what is left. HandOver moves or
 * copies the results into the view and then calls Clear on the remainder. Clear also destroys the
 * engine objects the record refers to, so HandOver lifts those out first and puts them back
 * afterwards. They then wait for the next Clear.
 */
#include "play/loading/ingame_loading_datas.h"

#include <utility>

#include "play/render/ingame_renderer.h"

namespace gn {

IngameLoadingDatas::IngameLoadingDatas() {
  // clear() on a vector keeps its capacity, so these reservations also serve later loadings.
  LoadedCardList.reserve(kCardCapacity);
  LoadedCardRandomList.reserve(kCardCapacity);
  LoadedIngameSfxs.reserve(kSfxCapacity);
}

void IngameLoadingDatas::Clear() {
  LoadedBG.reset();
  if (LoadedAudio) LoadedAudio->Close();
  LoadedAudio.reset();
  LoadedCardList.clear();
  LoadedCardRandomList.clear();
  LoadedCardAtlasSprites.Clear();
  LoadedTierAtlasSprites.Clear();
  for (engine::Ref<UIAtlas>* atlas : Atlases()) atlas->Reset();
  // The atlas sits under this game object and goes with it; the atlas refs were emptied just
  // above, so none is left on a destroyed object.
  if (LoadedIngameResources) engine::Object::Destroy(LoadedIngameResources->gameObject());
  LoadedIngameResources.Reset();
  for (auto& sfx : LoadedIngameSfxs) {
    if (sfx) sfx->Close();
  }
  LoadedIngameSfxs.clear();
  if (LoadedSequencer) LoadedSequencer->Close();
  LoadedSequencer.reset();
  if (LoadedContext) LoadedContext->Close();
  LoadedContext.reset();
  LoadedSpeed = 1.0f;
  LoadedScore.reset();
  LoadedFeverTable.reset();
  LoadedNotes.clear();
  LoadedBottomNotes.clear();
  LoadedLongNotes.clear();
  LoadedSingleNotes.clear();
  LoadedPlayNoteCount = 0;
  // This ref is to the game object itself. The controller's ref below is to a component, so there
  // its game object is what gets destroyed.
  if (LoadedIngameAutoSyncObj) engine::Object::Destroy(LoadedIngameAutoSyncObj.get());
  LoadedIngameAutoSyncObj.Reset();
  if (LoadedIngameAutoSync) engine::Object::Destroy(LoadedIngameAutoSync->gameObject());
  LoadedIngameAutoSync.Reset();
  LoadedMissionValue = -1;
  LoadedRaveBonus = -1;
  // LoadedSequenceInfo and LoadedTempo keep their values; the next set-up
  // resets them.
}

std::array<engine::Ref<UIAtlas>*, 7> IngameLoadingDatas::Atlases() {
  // These are the addresses of the fields, so callers can reset or assign through them; HandOver
  // relies on the order staying the same between its save and its restore.
  return {&LoadedIngameAtlas1, &LoadedIngameAtlas2, &LoadedIngameAtlas3, &LoadedIngameAtlas4,
          &LoadedIngameAtlas5, &LoadedIngameAtlas6, &LoadedIngameAtlas7};
}

void IngameLoadingDatas::HandOver(IngameView& view) {
  if (view.Renderer) view.Renderer->BindBackground(LoadedBG);
  view.Context = std::move(LoadedContext);
  view.Sequencer = std::move(LoadedSequencer);
  view.SequenceType = LoadedSequenceInfo.type;
  view.Tempo = LoadedTempo;
  view.Notes = std::move(LoadedNotes);
  view.BottomNotes = std::move(LoadedBottomNotes);
  view.LongNotes = std::move(LoadedLongNotes);
  view.PlayNoteCount = LoadedPlayNoteCount;
  view.LoadedRaveBonus = LoadedRaveBonus;
  view.Score = std::move(LoadedScore);
  view.FeverTable = std::move(LoadedFeverTable);
  // Moved only when there is a song, so an empty record does not replace the view's audio with
  // null.
  if (LoadedAudio) view.Audio = std::move(LoadedAudio);
  // Stops at the shorter of the two lists, so a view with fewer slots is not written past its end.
  for (size_t i = 0; i < LoadedIngameSfxs.size() && i < view.PreloadedIngameSfxs.size(); ++i) {
    view.PreloadedIngameSfxs[i] = std::move(LoadedIngameSfxs[i]);
  }
  LoadedIngameSfxs.clear();
  // With no cards loaded the view keeps its own lists. Both are replaced together, so they come
  // from the same loading.
  if (!LoadedCardList.empty()) {
    view.Cards.assign(LoadedCardList.begin(), LoadedCardList.end());
    view.CardRandomList.assign(LoadedCardRandomList.begin(), LoadedCardRandomList.end());
  }
  if (view.Renderer && LoadedCardAtlasSprites.Count() > 0) {
    // Cloned because the Clear further down empties the record's own lists.
    view.Renderer->CardAtlasSprites = LoadedCardAtlasSprites.Clone();
    view.Renderer->TierAtlasSprites = LoadedTierAtlasSprites.Clone();
  }
  // The calibration's objects live on into the play (whose view they drive),
  // and the atlases with the play screen that draws with them; both go with
  // the record's Clear when the play is left.
  engine::Ref<engine::GameObject> syncHolder = LoadedIngameAutoSyncObj;
  engine::Ref<IngameAutoSync> sync = LoadedIngameAutoSync;
  engine::Ref<IngameLoadingAsyncResources> resources = LoadedIngameResources;
  std::array<engine::Ref<UIAtlas>, 7> atlases;
  for (size_t i = 0; i < atlases.size(); ++i) atlases[i] = *Atlases()[i];
  // Clear destroys whatever these refs point to, so they must be null before it runs; the local
  // copies keep hold of the objects meanwhile.
  LoadedIngameAutoSyncObj.Reset();
  LoadedIngameAutoSync.Reset();
  LoadedIngameResources.Reset();
  for (engine::Ref<UIAtlas>* atlas : Atlases()) atlas->Reset();
  // Moved-from smart pointers are null, so the song, sequencer and chart that the view now owns
  // are not closed here.
  Clear();
  LoadedIngameAutoSyncObj = syncHolder;
  LoadedIngameAutoSync = sync;
  LoadedIngameResources = resources;
  for (size_t i = 0; i < atlases.size(); ++i) *Atlases()[i] = atlases[i];
}

}  // namespace gn
