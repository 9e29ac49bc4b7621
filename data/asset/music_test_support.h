#pragma once
// The world of the song download and install tests: the CDN tests' engine and
// loopback server, the persistent UI with the popup templates, an open loader,
// the install popups' texts as "T<code>" and songs whose files the CDN serves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/shell/local_config.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "data/asset/asset_control.h"
#include "data/asset/install_music_assist.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/cdn_test_support.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "engine/device/network.h"
#include "features/select_music/catalogue/music_control.h"
#include "play/session/game_control.h"

namespace gn::musictest {

class MusicTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    AssetControl::OpenWithoutStartUp(false);
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    for (int code : {120701001, 120702001, 120704001, 120801001, 120802001, 120804001, 120901001, 120902001,
                     120903001, 120904001, 120904002, 3101, 1001, 5401, 5402, 5403, 5404, 5405})
      locale += "," + std::to_string(code) + ",,T" + std::to_string(code) + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    InstallMusicAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    LocalConfig::ENABLE_LOADING_MUSIC_POPUP = false;
    engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    GameControl::Close();
    AssetControl::Close();
    LocaleControl::Close();
    WWWFile::DownloadPath::ClearShared();
    CdnTest::TearDown();
  }

  // The remote names of a song's files: image, song, easy, normal, hard chart.
  static std::vector<std::string> Remote(int code) {
    const std::string c = std::to_string(code);
    return {"m/" + c + ".png", "s/" + c + ".ogg", "q/" + c + "_e", "q/" + c + "_n", "q/" + c + "_h"};
  }
  // A song whose record names its files on the CDN (version 1); a chart left
  // out has no path.
  std::shared_ptr<MusicControl::Data> Song(int code, bool withHard = true) {
    auto record = std::make_shared<MusicData>();
    record->code = static_cast<int16_t>(code);
    record->localeName = 3101;
    record->localeDisplayGroupName = 1001;
    const auto names = Remote(code);
    record->image = Url(names[0]) + "?1";
    record->sound = Url(names[1]) + "?1";
    record->qsvEasy = Url(names[2]) + "?1";
    record->qsvNormal = Url(names[3]) + "?1";
    if (withHard) record->qsvHard = Url(names[4]) + "?1";
    return std::make_shared<MusicControl::Data>(record);
  }
  void ServeSong(int code) {
    for (const std::string& name : Remote(code)) Serve(name, "body of " + name, "1");
  }
  // The local files of song `code`, in download order.
  std::vector<std::string> LocalFiles(int code) const {
    const std::string c = std::to_string(code);
    return {Local("image/music/" + c + ".i.bytes"), Local("sound/" + c + ".a.bytes"), Local("qsv/" + c + "_4.qsv"),
            Local("qsv/" + c + "_7.qsv"), Local("qsv/" + c + "_13.qsv")};
  }
  int SongRequests(int code) const {
    int total = 0;
    for (const std::string& name : Remote(code)) total += Requests(name);
    return total;
  }

  // The open popup loaded under that name, or none.
  static Popup* Find(std::string_view name) {
    for (Popup* pop : Popup::Opened())
      if (pop->IsOpened() && pop->gameObject()->name() == name) return pop;
    return nullptr;
  }
  bool RunUntilPopup(std::string_view name, int maxFrames = 20000) {
    return RunUntil([name] { return Find(name) != nullptr && Find(name)->IsStarted(); }, maxFrames);
  }
  void Frames(int n) {
    RunUntil([] { return false; }, n);
  }
};

}  // namespace gn::musictest
