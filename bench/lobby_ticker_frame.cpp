// The per-frame work of the lobby's top bar, server-notice ticker and news
// strip: the bar's countdown check, the ticker's gate and its pick among 50
// notices that are all waiting for their interval, and the strip's turn timer
// over three banners. Nothing shown changes in these frames, so nothing may
// be allocated; the allocation count is reported and a frame that allocates
// fails the benchmark.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/notice/server_notice.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/lobby/top_bar/top_view_control.h"

namespace {

constexpr int64_t kNow = 1'800'000'000'000;

void LobbyTickerFrame(benchmark::State& state) {
  engine::ManualEngine engine(60);
  gn::TimeControl::SetServerTime(kNow);
  gn::TimeControl::Update();
  auto* game = engine::GameObject::Create("Game");
  auto* top = game->AddComponent<gn::TopViewControl>();
  top->topView = gn::TopView::Build(*game);
  top->Open();
  top->topView->Show();
  gn::ServerNotice* ticker = gn::ServerNotice::Build(*game);
  ticker->SwitchNotice(true);
  engine::ui::MakeCanvasRoot(*game);
  gn::LobbyNewsView* strip = gn::LobbyNewsView::Build(*game, {600, 200}, {0, 0});
  engine::Engine::RunFrame();
  std::vector<std::shared_ptr<gn::WWWFile::DownloadPath>> banners;
  for (int i = 0; i < 3; ++i)
    banners.push_back(std::make_shared<gn::WWWFile::DownloadPath>(gn::WWWFile::TYPE::Texture, "http://cdn.test/b" + std::to_string(i)));
  strip->SetNews(banners, 1e6f);

  gn::ServerNoticeControl::Open();
  std::vector<gn::SimpleNotice> notices(50);
  for (int i = 0; i < 50; ++i) {
    notices[static_cast<size_t>(i)].code = static_cast<int16_t>(i);
    notices[static_cast<size_t>(i)].commentKR = notices[static_cast<size_t>(i)].commentEN = "A notice of the operator";
    notices[static_cast<size_t>(i)].intervalTime = 600;
    notices[static_cast<size_t>(i)].isEnable = true;
  }
  gn::ServerNoticeControl::SetData(notices);
  while (!gn::ServerNoticeControl::GetServerNotice().empty()) {}  // every notice shown once: all wait now

  engine::test::AllocationCounter counter;
  for (auto _ : state) {
    top->Update();
    ticker->Update();
    strip->Update();
    benchmark::DoNotOptimize(gn::ServerNoticeControl::GetServerNotice());
  }
  const long allocated = static_cast<long>(counter.Count());
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("a frame without change allocated");
  gn::ServerNoticeControl::Close();
  top->Close();
  engine::Object::DestroyImmediate(game);
  gn::TimeControl::Reset();
}
BENCHMARK(LobbyTickerFrame);

}  // namespace
