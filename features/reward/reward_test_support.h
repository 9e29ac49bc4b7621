#pragma once
// The reward tests' world: the card world (a held player, which opens
// delivery, the sample catalogue and an open inventory), the persistent UI
// with the popup templates and the reward popup, and grants written as JSON.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "client/client.h"
#include "client/model/recent_provide.h"
#include "data/extra_resource_control.h"
#include "data/storage/storage.h"
#include "features/card/card_test_support.h"
#include "features/lobby/mail/message_control.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::rewardtest {

// A grant of a kind with an optional JSON context array.
inline RecentProvide Grant(const std::string& tag, int32_t kind, int32_t quantity, const std::string& context = "") {
  std::string text = R"({"tag":")" + tag + R"(","item":)" + std::to_string(kind) + R"(,"quantity":)" +
                     std::to_string(quantity);
  if (!context.empty()) text += R"(,"context":)" + context;
  text += "}";
  RecentProvide grant;
  std::string error;
  EXPECT_TRUE(Json::TryRead(text, grant, &error)) << error;
  return grant;
}

// The context of `n` new cards of one catalogue code, ids from `firstId`.
inline std::string CardsContext(int64_t firstId, int16_t cardID, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    if (i) out += ",";
    out += R"({"objectID":)" + std::to_string(firstId + i) + R"(,"cardID":)" + std::to_string(cardID) +
           R"(,"grade":0,"level":1,"energy":10,"score":10})";
  }
  return out + "]";
}

class RewardWorld : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    RegisterRewardPopupTemplate();
    ui = CreatePersistentUI();
    cardtest::OpenContentCatalogue();
    OwnedCards({});
    InventoryControl::Open();
    // No mail waiting from an earlier test: a chain opens its popups at once.
    Client::SetIsNewMessage(false);
    MessageControl::SetIsNewInventoryFullMessage(false);
  }
  void TearDown() override {
    Popup::Purge();
    LoadingIndicator::Complete();
    LoadingIndicator::CompleteTwo();
    ProvideControl::SetCardRevealOpener(nullptr);
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    CardWorld::TearDown();
  }
  // Extra resources with a file each (pack icons among them).
  static void Extras(std::vector<int16_t> codes) {
    std::string json = "[";
    for (int16_t code : codes) {
      if (json.size() > 1) json += ",";
      json += R"({"code":)" + std::to_string(code) + R"(,"url":"icon/)" + std::to_string(code) + R"(.png"})";
    }
    cardtest::OpenTable<int16_t, ExtraResourceData>(json + "]", cardtest::Code, "ExtraResourceData");
    ExtraResourceControl::Open();
  }
  void Frame(int n = 1) { engine_->RunFrames(n); }
  // The reward popups open now, newest last.
  static std::vector<Popup*> Shown() {
    std::vector<Popup*> out;
    for (Popup* p : Popup::Opened())
      if (p->IsOpened()) out.push_back(p);
    return out;
  }
  static RewardPopup* Reward() {
    auto shown = Shown();
    return shown.empty() ? nullptr : dynamic_cast<RewardPopup*>(shown.back());
  }
  static void Gather(const std::vector<RecentProvide>& grants, const std::string& tag = "") {
    ProvideControl::Clear();
    ProvideControl::AddRewards(ProvideControl::CreateList(grants), tag, 0);
  }

  engine::GameObject* ui = nullptr;
};

}  // namespace gn::rewardtest
