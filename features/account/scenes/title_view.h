#pragma once
// The title scene's view: the intro with its emblem band, the terms panel
// (terms picture, check box, link and agree button), the loading panel with
// its gauge, percentage and tips in four variants, the main panel with the
// start button, the panel that waits for the download confirmation, and the
// version label. Buttons raise the view's events; the scene acts.

#include <memory>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Scene;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class TitleView : public engine::ComponentOf<TitleView, SceneView> {
 public:
  enum class EVENT : int32_t {
    LinkTerms = 0,
    CheckTerms = 1,
    UncheckTerms = 2,
    AgreeTerms = 3,
    NewGame = 4,
    DownloadConfirm = 5,
    Login = 6
  };
  enum class LOADING_TYPE : int32_t { LoadingAsset = 0, Download = 1, Updating = 2, Loading = 3 };
  static constexpr float kIntroSeconds = 1.5f;
  static constexpr float kBandSpeed = 1.5f;  // units a frame
  static constexpr float kCellScale = 0.7f;

  bool IsShowTitleIntro() const;
  bool IsIntroAnimCompleted() const;
  bool IsShowVersion() const;
  bool IsLoading() const;

  // The band's emblems (their image addresses), set up once.
  void ShowIntro(const std::vector<std::string>* emblemUrls);
  void HideIntro();
  void ShowTerms(const std::string& btnAgreeText, const std::string& checkedSpriteName,
                 const std::string& uncheckedSpriteName);
  void HideTerms();
  void ShowLoading(LOADING_TYPE type);
  void ShowLoading();
  void HideLoading();
  void StartLoadingGauge();
  void UpdateLoadingGauge(float progress);
  void ShowMain();
  void HideMain();
  void ShowWaiting();
  void HideWaiting();
  void ShowVersion(const std::string& text);
  void HideVersion();
  void SetTip(const std::string& text);
  void SetStaticTexts(const std::string& downloadWait, const std::string& download, const std::string& updating,
                      const std::string& loading, const std::string& loadingAsset);

  bool IsTermCheck() const { return isTermCheck_; }
  float CurProgress() const { return curProgress_; }
  float GaugeFill() const;
  const std::string& ShownTermsSprite() const { return shownSprite_; }
  std::string PercentText() const;
  static std::string FormatPercent(float progress);
  const std::vector<std::string>& BandEmblems() const { return band_; }

  // Button handlers.
  void OnLink();
  void OnCheck();
  void OnAgree();
  void OnStart();
  void OnDownloadConfirm();

  void Start() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> introBase, termsBase, loadingBase, mainBase, waitingBase, bandBase;
  engine::Ref<engine::GameObject> termsCheck, btnTerms, downloadTypeBase, updatingTypeBase, loadingTypeBase,
      loadingAssetTypeBase;
  engine::Ref<engine::Text> btnAgreeText, version, tip, downloadWaitText, downloadText, downloadPercent,
      updatingText, updatingPercent, loadingText, loadingAssetText, loadingAssetPercent;
  engine::Ref<engine::Image> terms, loadingGauge;
  std::vector<engine::Ref<engine::GameObject>> bandCells;

 private:
  // Draws the shown terms sprite at its own size; nothing when it is missing.
  void ShowTermsSprite();

  bool isTermCheck_ = false;
  std::string checkedSprite_, uncheckedSprite_, shownSprite_;
  float curProgress_ = -1;
  float introStarted_ = -1;
  float bandOffset_ = 0;
  std::vector<std::string> band_;
  std::vector<std::shared_ptr<RawImageTextureTarget>> bandTargets_;
};

// The title scene's objects: its root "TitleScene" with the view.
void BuildTitleScene(engine::Scene scene);

}  // namespace gn
