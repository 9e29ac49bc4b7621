/*
 * Drives the loading screen after its objects exist: one of four layout roots is switched on at a
 * time, and pictures are fetched from the CDN into raw images. Each picture keeps its target and
 * path in members, which the teardown methods release. The gauge runs from StartProgress through
 * UpdateProgress to HideProgress, with progressPrev as the floor it may not fall below. IsDone
 * tells a waiter whether the screen still has a picture to wait for.
 */
#include "play/loading/ingame_loading_view.h"

#include <algorithm>

#include "data/cdn/download_path.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play/loading/ingame_loading_record_view.h"

namespace gn {
namespace {

// Skips null objects, so callers can pass references that a template left unset, and calls
// SetActive only on a real change.
void ShowObject(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

// The target is made on the first load and reused afterwards. The path is a raw pointer, so
// callers store its shared pointer in a member before calling.
void LoadPicture(engine::RawImage* image, std::shared_ptr<RawImageTextureTarget>& target,
                 WWWFile::DownloadPath* path) {
  if (!image) return;
  if (!target) target = std::make_shared<RawImageTextureTarget>(image);
  URLsControl::SetCdnTexture(target, path, nullptr, {}, false, true, {});
}

}  // namespace

void LoadingMusicTop::SetAlbum(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  albumPath_ = path;
  LoadPicture(album.get(), albumTarget_, albumPath_.get());
}

// A null path hides the emblem instead of loading. A header without an emblem ignores the call.
void LoadingMusicTop::SetEmblem(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (!emblem) return;
  emblemPath_ = path;
  ShowObject(emblem->gameObject(), path != nullptr);
  if (path) LoadPicture(emblem.get(), emblemTarget_, emblemPath_.get());
}

void LoadingMusicTop::OnDestroy() {
  albumTarget_.reset();
  emblemTarget_.reset();
  View::OnDestroy();
}

void IngameLoadingView::Awake() {
  // The record panels count towards the screen's readiness; the gauge waits
  // hidden at 0 until the loading starts.
  if (workdRecord) AddView("rank", workdRecord.get());
  if (myRecord) AddView("rank", myRecord.get());
  progressPrev = 0;
  if (loadingGauge) {
    loadingGauge->SetFillAmount(0);
    ShowObject(loadingGauge->gameObject(), false);
  }
}

void IngameLoadingView::OnDestroy() {
  // The hidden game's picture goes with the screen.
  if (hidden) hidden->SetTexture(nullptr);
  hiddenTarget_.reset();
  hiddenPath_.reset();
  SceneView::OnDestroy();
}

void IngameLoadingView::VisitRefs(engine::RefVisitor& v) {
  SceneView::VisitRefs(v);
  v(normalBase, vintreBase, normalMusicTop, vintreMusicTop, middleBox, workdRecord, myRecord, bottomBox, clearHeader,
    clearMissionBase, clearMission, clearChallengeBase, clearChallenge, clearChallengeFooter, rewardMissionBase,
    rewardMissionHeader, rewardChallengeBase, rewardChallengeHeader, syncBase, syncTutorial, syncCheckYour,
    hiddenBase, hidden, loadingGauge);
}

// A null root matches no existing base and so hides every layout.
void IngameLoadingView::ShowOnly(engine::GameObject* root) {
  for (engine::GameObject* base : {normalBase.get(), vintreBase.get(), syncBase.get(), hiddenBase.get()})
    ShowObject(base, base == root);
}

void IngameLoadingView::ShowNormalLayout() { ShowOnly(normalBase.get()); }
void IngameLoadingView::ShowVintreLayout() { ShowOnly(vintreBase.get()); }

void IngameLoadingView::ShowSyncLayout(bool isTutorial) {
  ShowOnly(syncBase.get());
  ShowObject(syncTutorial.get(), isTutorial);
  ShowObject(syncCheckYour.get(), !isTutorial);
}

void IngameLoadingView::ShowHiddenLayout(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  ShowOnly(hiddenBase.get());
  hiddenPath_ = path;
  LoadPicture(hidden.get(), hiddenTarget_, hiddenPath_.get());
}

// Resetting progressPrev is what lets a second loading start from 0 again; UpdateProgress alone
// would refuse the lower value.
void IngameLoadingView::StartProgress() {
  progressPrev = 0;
  if (!loadingGauge) return;
  loadingGauge->SetFillAmount(0);
  ShowObject(loadingGauge->gameObject(), true);
}

// After 0.4, a call with 0.3 changes nothing, and 1.7 is shown as 1.
void IngameLoadingView::UpdateProgress(float progress) {
  const float value = std::clamp(progress, 0.0f, 1.0f);
  if (value <= progressPrev) return;
  progressPrev = value;
  if (loadingGauge) loadingGauge->SetFillAmount(value);
}

void IngameLoadingView::HideProgress() {
  if (loadingGauge) ShowObject(loadingGauge->gameObject(), false);
}

bool IngameLoadingView::IsDone() const {
  // A screen that is gone or inactive counts as done, so a waiter doesn't hang on it.
  if (!IsAlive() || !gameObject()->activeInHierarchy()) return true;
  const engine::RawImage* album = normalMusicTop ? normalMusicTop->album.get() : nullptr;
  return !album || album->enabled();
}

}  // namespace gn
