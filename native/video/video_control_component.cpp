#include "native/video/video_control_component.h"

#include <vector>

#include "app/ui/kit/screen_helper.h"
#include "data/asset/asset_path_control.h"
#include "engine/device/screen.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/ui_builder.h"
#include "engine/video/video_player.h"
#include "play/session/game_control.h"

namespace gn {
namespace {
void WireSources();
}  // namespace

VideoControlComponent* VideoControlComponent::Create(engine::GameObject& game) {
  engine::GameObject* canvas = engine::GameObject::Create("BackgroundSystemCanvas", game.transform());
  engine::ui::MakeCanvasRoot(*canvas, kSortingOrder);
  engine::GameObject* layout = engine::ui::MakeChild(*canvas, "Layout", engine::ui::Place::Fill());
  engine::RawImage* image = engine::ui::MakeRawImage(*layout, "VideoPlayer",
                                                     engine::ui::Place::Center(Ext::Quarn3D::ScreenHelper::BaseSize), nullptr);
  return image->gameObject()->AddComponent<VideoControlComponent>();
}

namespace {
// What the control reads of the game: the selected difficulty, the league
// flag and the arena view of the play's control, the movie paths of the asset paths, and
// the graphics-quality setting start-up installs.
void WireSources() {
  VideoControl::Sources sources;
  sources.IsLowQuality = [] { return VideoControlComponent::IsLowQuality && VideoControlComponent::IsLowQuality(); };
  sources.SelectedDifficult = [] { return static_cast<int32_t>(GameControl::SelectedDifficult()); };
  sources.IsGlintnovaLeague = [] { return GameControl::IsGlintnovaLeague(); };
  // The lobby's arena view picks the arena movie.
  sources.IsArenaView = [] { return GameControl::IsArenaView(); };
  sources.VideoPaths = [] {
    std::array<std::string, 11> paths;
    for (int code = 0; code < AssetPathControl::VIDEO_PATHS_COUNT; ++code)
      paths[static_cast<size_t>(code)] = AssetPathControl::VIDEO_PATHS(code);
    return paths;
  };
  sources.VideoBuiltin = [] { return AssetPathControl::VIDEO_BUILTIN(); };
  VideoControl::SetSources(std::move(sources));
}
}  // namespace

void VideoControlComponent::Awake() {
  WireSources();
  image_ = gameObject()->GetComponent<engine::RawImage>();
  // With a real clock the movies decode on threads of their own and the main
  // thread only takes each picture; a manual clock (tests, scripted runs)
  // decodes inside the frame, so that every run shows the same frames.
  std::vector<std::unique_ptr<engine::VideoPlayer>> players;
  for (int i = 0; i < 2; ++i) {
    auto player = std::make_unique<engine::FfmpegVideoPlayer>();
    player->SetDecodeOnWorker(!engine::Clock::IsManual());
    players.push_back(std::move(player));
  }
  control_ = std::make_unique<VideoControl>(std::move(players),
                                            image_ ? std::make_unique<engine::VideoDisplay>() : nullptr);
  control_->Awake();
}

void VideoControlComponent::Start() {
  FitToScreen();
  control_->Start();
}

void VideoControlComponent::Update() {
  FitToScreen();
  control_->Update(engine::Time::deltaTime());
  const engine::VideoDisplay* display = control_->Display();
  if (!image_ || !display) return;
  // The main thread only hands the decoded picture to the surface.
  const bool showing = display->IsActive() && display->Shown() != nullptr && display->Frame()->width > 0;
  if (showing && image_->texture() != display->GetTexture()) image_->SetTexture(display->GetTexture());
  if (image_->enabled() != showing) image_->SetEnabled(showing);
}

void VideoControlComponent::OnDestroy() {
  if (control_) control_->OnDestroy();
  if (image_) image_->SetTexture(nullptr);
}

void VideoControlComponent::FitToScreen() {
  const int32_t w = engine::Screen::Width(), h = engine::Screen::Height();
  if (w == lastW_ && h == lastH_) return;
  lastW_ = w;
  lastH_ = h;
  auto* rect = engine::ui::RectOf(*gameObject());
  if (!rect) return;
  engine::Vector2 size;
  Ext::Quarn3D::ScreenHelper::ConvertExtendSize(Ext::Quarn3D::ScreenHelper::BaseSize, size, Ext::Quarn3D::ScreenHelper::SizeType::Horizontal);
  rect->SetSizeDelta(size);
}

}  // namespace gn
