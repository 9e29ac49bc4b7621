// The mail box: the store's opening over 500 mails (the display list and the
// new mark against the seen ids), which must take at most 1 ms; and whole
// engine frames with the list popup showing ten counting rows (the rows'
// steps, layout and drawing), within one shown second: such a frame
// allocates nothing; the allocation count is reported and a frame that
// allocates fails the benchmark.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/command/account_tables.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/engine.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "foundation/coroutine_task_manager.h"

namespace {

namespace fs = std::filesystem;
constexpr int64_t kNow = 1'800'000'000'000;

std::vector<gn::Message> Mails(int n) {
  std::vector<gn::Message> mails(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    gn::Message& m = mails[static_cast<size_t>(i)];
    m.objectID = i + 1;
    m.subject = i % 3 == 0 ? "Locale@9" : "A mail of the operator";
    m.description = "Thank you for playing";
    m.isLimited = i % 2 == 0;
    m.expiredAt = kNow + (i + 1) * 3'600'000LL;
    if (i % 4 == 0) {
      m.provideItem = gn::PaymentCategory::DIAMOND;
      m.quantity = 100;
    }
  }
  return mails;
}

struct World {
  World() : folder(fs::temp_directory_path() / ("gn-bench-mail-" + std::to_string(getpid()))) {
    fs::create_directories(folder / "data");
    engine::Folders::SetFolders((folder / "data").string());
    gn::TimeControl::SetServerTime(kNow);
    gn::TimeControl::Update();
    gn::Player player;
    player.objectID = 42;
    gn::UserControl::Open(player);
  }
  ~World() {
    gn::MessageControl::Close();
    gn::UserControl::Close();
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    gn::TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
};

void MailStoreOpen500(benchmark::State& state) {
  engine::ManualEngine engine(60);
  engine::GameObject::Create("Game")->AddComponent<gn::CoroutineTaskManager>();
  World world;
  gn::AccountTables::Messages().Open(Mails(500));
  gn::MessageControl::Open(false);
  gn::MessageControl::MessageListSaveForClient();  // every mail seen once: the mark compares them all
  for (auto _ : state) {
    gn::MessageControl::Open(false);
    benchmark::DoNotOptimize(gn::MessageControl::IsNewMark());
    benchmark::DoNotOptimize(gn::MessageControl::DisplayList().size());
  }
  if (gn::MessageControl::DisplayList().size() != 500) state.SkipWithError("the display list lost mails");
}
BENCHMARK(MailStoreOpen500)->Unit(benchmark::kMicrosecond);

void MailRowsFrame(benchmark::State& state) {
  engine::ManualEngine engine(60);
  engine::GameObject::Create("Game")->AddComponent<gn::CoroutineTaskManager>();
  gn::RegisterPopupTemplates();
  gn::CreatePersistentUI();
  gn::RegisterMailTemplates();
  // A clock that stays within one shown second: no text changes.
  auto now = std::make_shared<gn::DateTime>(gn::DateTime(638'000'000'000'000'000));
  auto clock = std::make_shared<std::function<gn::DateTime()>>([now] { return *now; });
  auto p = std::make_shared<gn::MessageListPopup::Params>();
  for (int i = 0; i < 10; ++i) {
    gn::MessageItem::Params row;
    row.objectId = i + 1;
    row.subject = "mail";
    row.isLimited = true;
    row.isReceipt = true;
    row.expiredTime = gn::DateTime(now->Ticks() + (i + 1) * 37LL * 60 * 10'000'000);
    row.timeFunc = clock;
    row.daysText = "d";
    row.hoursText = "h";
    row.minutesText = "m";
    row.secondsText = "s";
    p->itemParamsArray.push_back(std::move(row));
  }
  gn::ViewControl::OpenPopup(gn::MessageListPopup::kName, p);
  engine::Engine::RunFrames(3);
  engine::test::AllocationCounter counter;
  for (auto _ : state) engine::Engine::RunFrame();
  const long allocated = static_cast<long>(counter.Count());
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("a frame without a changed countdown allocated");
}
BENCHMARK(MailRowsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
