// The per-frame work of the open store on its recommended tab: the popup's
// poll of the catalogue, the cells the list shows redrawing their countdowns
// every 0.1 s of server time, and ten counting rows asked for their
// countdowns on every frame (more often than the cells ask).
// The texts keep their hours and minutes in these frames, so nothing may be
// allocated; the allocation count is reported and a frame that allocates
// fails the benchmark.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "features/store/catalogue/catalogue_test_support.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"

namespace {

constexpr int64_t kNow = 1'800'000'000'000;
constexpr int kRows = 10;
// A day and half an hour: the countdowns read "1 days 0 hours" throughout.
constexpr int64_t kEndsAfterMs = 86'400'000 + 1'800'000;

// Ten rows on the channel made from the sample's timed row, each ending a
// day and half an hour after now, a second apart.
std::string Rows() {
  std::ifstream in(std::string(GN_SOURCE_DIR) + "/content/data/RecommendStoreData.json");
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document sample;
  sample.Parse(text.str().c_str());
  rapidjson::Document rows(rapidjson::kArrayType);
  if (!sample.IsArray()) return "[]";
  for (const auto& row : sample.GetArray()) {
    if (!row.IsObject() || !row.HasMember("code") || row["code"].GetInt() != 7) continue;
    for (int i = 1; i <= kRows; ++i) {
      rapidjson::Value copy(row, rows.GetAllocator());
      copy["code"].SetInt(i);
      copy["orderIndex"].SetInt(i);
      copy["sellEndAt"].SetInt64(kNow + kEndsAfterMs + i * 1000);
      rows.PushBack(copy, rows.GetAllocator());
    }
  }
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> w(out);
  rows.Accept(w);
  return out.GetString();
}

void StorePoll(benchmark::State& state) {
  engine::ManualEngine engine(60);
  gn::storetest::SetNow(kNow);
  std::string locale =
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
  locale += ",62503015,,{0} days {1} hours left until the end,,,,,\n";
  locale += ",62503016,,{0} hours {1} minutes left until the end,,,,,\n";
  locale += ",62503017,,{0} minutes {1} seconds left until the end,,,,,\n";
  gn::LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                   "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n");
  gn::LocaleControl::SetLanguageCode(gn::Language::enUS);
  if (!gn::storetest::OpenTable<gn::RecommendStoreData>("RecommendStoreData", Rows())) {
    state.SkipWithError("the rows did not open");
    return;
  }
  gn::RecommendStoreControl::Open();
  gn::RegisterStoreTemplates();
  gn::CreatePersistentUI();
  // The flow without its network steps: the popup opened with its members.
  gn::StoreAssist::SetViewingStore(true);
  auto p = std::make_shared<gn::StorePopup::Params>();
  p->type = gn::StorePopup::TYPE::Recommend;
  p->recommendParamsFunc = &gn::StoreAssist::GetRecommendParams;
  p->updateCallback = [](gn::StorePopup* pop) { gn::StoreAssist::Instance()->Poll(pop); };
  p->updateItemCallback = [](gn::StorePopup* pop, int32_t i) { return gn::StoreAssist::Instance()->UpdateItem(pop, i); };
  auto* store = dynamic_cast<gn::StorePopup*>(gn::ViewControl::OpenPopup(gn::StorePopup::kName, std::move(p), {}));
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
  if (!store || gn::RecommendStoreControl::DisplayList().size() != kRows) {
    state.SkipWithError("the store did not open on its ten rows");
    return;
  }
  std::vector<gn::StoreCellView*> cells;
  for (auto* cell : store->gameObject()->GetComponentsInChildren<gn::StoreCellView>())
    if (cell->dataIndex >= 0) cells.push_back(cell);
  int64_t now = kNow;
  auto frame = [&] {
    now += 16;
    gn::TimeControl::SetServerTime(now);
    gn::TimeControl::Update();
    store->Update();
    for (gn::StoreCellView* cell : cells) cell->Update();
    for (int32_t i = 0; i < kRows; ++i) benchmark::DoNotOptimize(gn::StoreAssist::Instance()->UpdateItem(store, i));
  };
  frame();  // every text formatted once

  engine::test::AllocationCounter counter;
  for (auto _ : state) {
    frame();
    // Stay inside the same hour of the countdowns: no text changes.
    if (now > kNow + 600'000) now = kNow;
  }
  const long allocated = static_cast<long>(counter.Count());
  state.counters["allocations"] = static_cast<double>(allocated);
  state.counters["shown_cells"] = static_cast<double>(cells.size());
  if (allocated != 0) state.SkipWithError("a frame without change allocated");
  store->Close();
  gn::StoreAssist::Close();
  gn::RecommendStoreControl::Close();
  gn::TimeControl::Reset();
}
BENCHMARK(StorePoll);

}  // namespace
