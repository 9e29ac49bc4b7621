#pragma once
// What the profile flows' tests share: the client against the in-process
// stand-in server reading the sample master data, the same tables opened on
// the client, a logged-in player with the same balances on both sides, the
// popup templates and helpers that find the popup on top and count the
// server calls.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "app/ui/view_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/cdn/www_file.h"
#include "devserver/command_rows.h"
#include "devserver/wallet.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/ui/selectable.h"
#include "features/account/flows/change_group_assist.h"
#include "features/account/flows/change_profile_assist.h"
#include "features/account/flows/change_profile_new_assist.h"
#include "features/account/flows/change_profile_registration.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/profile_equipment_popup.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/store/catalogue/catalogue_test_support.h"
#include "features/store/popup_store/profile_purchase_assist.h"
#include "features/store/store_server_test_support.h"

namespace gn::profiletest {

template <class V, class K>
bool OpenRows(const char* type, const std::string& json) {
  TableType<K, V> table(type, [](const V& v) { return static_cast<K>(AssetCode(v)); });
  return AssetControl::OpenStorage(json, table);
}

class ProfileFlowTest : public test::CommandTest {
 protected:
  ProfileFlowTest() : CommandTest(WithMaster()) {}
  static devserver::DevServerConfig WithMaster() {
    devserver::DevServerConfig config = ServerConfig();
    config.masterFolder = storetest::kMaster;
    return config;
  }
  void SetUp() override {
    CommandTest::SetUp();
    engine::Folders::SetFolders(folder_.File("data"));
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterChangeGroupTemplates();
    RegisterProfileEquipmentTemplate();
    RegisterProfileFlows();
    TimeControl::SetServerTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
    TimeControl::Update();
    // The sample texts, as the game reads them after its master data.
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    ASSERT_TRUE((OpenRows<LocaleData, int32_t>("LocaleData", storetest::SampleRows("LocaleData.json"))));
    ASSERT_TRUE((OpenRows<LocalePopupData, int32_t>("LocalePopupData", storetest::SampleRows("LocalePopupData.json"))));
    LocalePopupControl::Open();
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ASSERT_TRUE((OpenRows<ArtistData, int16_t>("ArtistData", storetest::SampleRows("ArtistData.json"))));
    ArtistControl::Open();
    ASSERT_TRUE((OpenRows<MajorGroupData, int16_t>("MajorGroupData", storetest::SampleRows("MajorGroupData.json"))));
    MajorGroupControl::Open();
    ASSERT_TRUE((OpenRows<GroupData, int16_t>("GroupData", storetest::SampleRows("GroupData.json"))));
    GroupControl::Open();
    ASSERT_TRUE((OpenRows<ProfileData, int32_t>("ProfileData", ProfileRows())));
    ProfileControl::Open();
    me_ = server_.State().CreatePlayer();
    Client::SetUserObjectID(me_.objectId);
    Client::SetAccessToken(me_.accessToken);
    UserControl::Open(test::PlayerInDisplayLanguage());
    // The owned pictures outlive a logout: start from the server's (none).
    bool owned = false;
    UserControl::GetBuyProfileImage([&owned](int32_t) { owned = true; });
    ASSERT_TRUE(RunUntil([&] { return owned; }, 3000));
  }
  void TearDown() override {
    ChangeGroupAssist::Close();
    ChangeProfileNewAssist::Close();
    ChangeProfileAssist::Close();
    ProfilePurchaseAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    UserControl::Close();
    ProfileControl::Close();
    GroupControl::Close();
    MajorGroupControl::Close();
    ArtistControl::Close();
    Storage<int32_t, ProfileData>::Close();
    Storage<int16_t, GroupData>::Close();
    Storage<int16_t, MajorGroupData>::Close();
    Storage<int16_t, ArtistData>::Close();
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    LocaleControl::Close();
    ViewControl::LocaleText = nullptr;
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    CommandTest::TearDown();
    engine::Folders::UseDefaultFolders();
  }
  // The client's profile table: the sample rows (a test may add its own).
  virtual std::string ProfileRows() { return storetest::SampleRows("ProfileData.json"); }

  // The opened popup of that kind drawn last, or null.
  template <class T>
  T* Top() {
    T* found = nullptr;
    for (Popup* p : Popup::Opened())
      if (auto* t = dynamic_cast<T*>(p); t && t->IsOpened()) found = t;
    return found;
  }
  // Runs until a popup of that kind is open and its build has settled.
  template <class T>
  T* WaitFor() {
    T* found = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (found = Top<T>()) != nullptr; }, 3000)) << typeid(T).name();
    engine_->RunFrames(2);
    return Top<T>();
  }
  // The notice on top (a plain popup of the notice frame), or null.
  Popup* WaitForNotice(const std::string& message) {
    Popup* found = nullptr;
    EXPECT_TRUE(RunUntil(
        [&] {
          for (Popup* p : Popup::Opened())
            if (p->IsOpened() && p->MessageString() == message) found = p;
          return found != nullptr;
        },
        3000))
        << message;
    engine_->RunFrames(2);
    return found;
  }
  static void Ok(Popup* p) {
    ASSERT_NE(p, nullptr);
    p->btnOk.button->onClick().Invoke();
  }
  static void Cancel(Popup* p) {
    ASSERT_NE(p, nullptr);
    p->btnCancel.button->onClick().Invoke();
  }
  // How many calls of the method the server has had.
  int Calls(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  // The same diamonds and rhythm points on both sides.
  void Balances(int32_t freeDiamond, int32_t diamond, int32_t freeRhythm = 0, int32_t rhythm = 0) {
    UserControl::SetFreeDiamond(freeDiamond);
    UserControl::SetPaidDiamond(diamond);
    UserControl::SetFreeRhythmPoint(freeRhythm);
    UserControl::SetPaidRhythmPoint(rhythm);
    devserver::Wallet wallet(server_.State().db());
    wallet.Set(me_.objectId, "freeDiamond", freeDiamond);
    wallet.Set(me_.objectId, "diamond", diamond);
    wallet.Set(me_.objectId, "freeRhythmPoint", freeRhythm);
    wallet.Set(me_.objectId, "rhythmPoint", rhythm);
  }
  int64_t ServerBalance(const std::string& kind) {
    return devserver::Wallet(server_.State().db()).Get(me_.objectId, kind);
  }
  std::optional<int32_t> ServerWorn() { return devserver::WornProfileCode(server_.State().db(), me_.objectId); }

  static std::string T(int32_t code) { return LocaleControl::GetString(code); }

  engine::devtest::TempFolder folder_;
  devserver::PlayerRow me_;
};

}  // namespace gn::profiletest
