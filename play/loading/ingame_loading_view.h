#pragma once
// The screen of the play's loading: its layouts, the song header, the record
// panels, the mission box and the progress gauge.

#include <memory>
#include <string>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "data/cdn/www_file.h"
#include "play/loading/ingame_loading_record_view.h"

namespace gn {

// The song header of a layout: album picture, names, difficulty and, in the
// nova league's header, the group's emblem.
class LoadingMusicTop : public engine::ComponentOf<LoadingMusicTop, View> {
 public:
  void SetAlbum(const std::shared_ptr<WWWFile::DownloadPath>& path);
  void SetEmblem(const std::shared_ptr<WWWFile::DownloadPath>& path);
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(topBox, album, musicName, groupName, difficult, emblem, arenaBase); }

  engine::Ref<engine::Image> topBox;
  engine::Ref<engine::RawImage> album;
  engine::Ref<engine::Text> musicName;
  engine::Ref<engine::Text> groupName;
  engine::Ref<engine::Text> difficult;
  engine::Ref<engine::RawImage> emblem;  // none in the normal header
  engine::Ref<engine::Text> arenaBase;

 private:
  std::shared_ptr<RawImageTextureTarget> albumTarget_;
  std::shared_ptr<RawImageTextureTarget> emblemTarget_;
  std::shared_ptr<WWWFile::DownloadPath> albumPath_;
  std::shared_ptr<WWWFile::DownloadPath> emblemPath_;
};

class IngameLoadingView : public engine::ComponentOf<IngameLoadingView, SceneView>, public IWaitable {
 public:
  static constexpr const char* kTemplate = "IngameLoadingScene";

  // Each shows its own layout root and hides the other three.
  void ShowNormalLayout();
  void ShowVintreLayout();
  void ShowSyncLayout(bool isTutorial);
  void ShowHiddenLayout(const std::shared_ptr<WWWFile::DownloadPath>& path);

  // The gauge shown from 0.
  void StartProgress();
  // Shows the progress, clamped to 0..1; the gauge never moves back.
  void UpdateProgress(float progress);
  void HideProgress();
  float ShownProgress() const { return progressPrev; }
  void Refresh() override {}

  // Done when gone or hidden, without an album picture in the normal header,
  // or once that picture has arrived.
  bool IsDone() const override;

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  IngameLoadingRecordView* WorldRecord() const { return workdRecord.get(); }
  IngameLoadingRecordView* MyRecord() const { return myRecord.get(); }
  engine::GameObject* BottomBox() const { return bottomBox.get(); }
  engine::Text* ClearHeader() const { return clearHeader.get(); }
  engine::GameObject* ClearMissionBase() const { return clearMissionBase.get(); }
  engine::Text* ClearMission() const { return clearMission.get(); }
  engine::GameObject* ClearChallengeBase() const { return clearChallengeBase.get(); }
  engine::Text* ClearChallenge() const { return clearChallenge.get(); }
  engine::Text* ClearChallengeFooter() const { return clearChallengeFooter.get(); }
  engine::GameObject* RewardMissionBase() const { return rewardMissionBase.get(); }
  engine::Text* RewardMissionHeader() const { return rewardMissionHeader.get(); }
  engine::GameObject* RewardChallengeBase() const { return rewardChallengeBase.get(); }
  engine::Text* RewardChallengeHeader() const { return rewardChallengeHeader.get(); }

  engine::Ref<engine::GameObject> normalBase;
  engine::Ref<engine::GameObject> vintreBase;
  engine::Ref<LoadingMusicTop> normalMusicTop;
  engine::Ref<LoadingMusicTop> vintreMusicTop;
  engine::Ref<engine::Image> middleBox;
  engine::Ref<IngameLoadingRecordView> workdRecord;
  engine::Ref<IngameLoadingRecordView> myRecord;
  engine::Ref<engine::GameObject> bottomBox;
  engine::Ref<engine::Text> clearHeader;
  engine::Ref<engine::GameObject> clearMissionBase;
  engine::Ref<engine::Text> clearMission;
  engine::Ref<engine::GameObject> clearChallengeBase;
  engine::Ref<engine::Text> clearChallenge;
  engine::Ref<engine::Text> clearChallengeFooter;
  engine::Ref<engine::GameObject> rewardMissionBase;
  engine::Ref<engine::Text> rewardMissionHeader;
  engine::Ref<engine::GameObject> rewardChallengeBase;
  engine::Ref<engine::Text> rewardChallengeHeader;
  engine::Ref<engine::GameObject> syncBase;
  engine::Ref<engine::GameObject> syncTutorial;
  engine::Ref<engine::GameObject> syncCheckYour;
  engine::Ref<engine::GameObject> hiddenBase;
  engine::Ref<engine::RawImage> hidden;
  engine::Ref<engine::Image> loadingGauge;

 private:
  void ShowOnly(engine::GameObject* root);

  float progressPrev = 0.0f;
  std::shared_ptr<RawImageTextureTarget> hiddenTarget_;
  std::shared_ptr<WWWFile::DownloadPath> hiddenPath_;
};

// Registers the screen's template under IngameLoadingView::kTemplate.
void RegisterIngameLoadingTemplate();

}  // namespace gn
