// The link router against recordings of the screens and services its
// commands reach: what each link opens, what it answers, and that it answers
// exactly once.

#include "services/uri/uri_execute_control.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ui/view_control.h"
#include "foundation/broadcast_keys.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"
#include "services/uri/url_scheme_receiver.h"

namespace gn {
namespace {

using Result = UriExecuteControl::URI_RESULT;

// Every target notes what it was asked and answers at once with the
// outcome the test chose; the web page's wait is held for the test.
struct Recorder {
  // Most targets push their entry before calling back, so a screen opened from inside a callback
  // lands after the one that led to it, and comparing the whole vector checks order as well as
  // content. The isOnline, localeText and hasRecommendedItems targets log nothing.
  std::vector<std::string> log;
  bool online = true;
  bool ok = true;              // popups and flows close with OK
  int32_t loginResult = 1000;
  bool loginRewards = false;
  bool eventKnown = true;
  bool recommended = true;
  // The log tells just "net" from "file", so the full local path is kept here for the picture test
  // to inspect.
  std::vector<std::string> loadedFiles;
  // Holds the callback of the latest wait; a second wait before the test takes this one out would
  // overwrite it.
  UriTargets::Done heldWait;

  // The lambdas capture this, so the recorder must stay at the same address for as long as the
  // targets are installed.
  UriTargets Make() {
    UriTargets t;
    t.isOnline = [this] { return online; };
    t.notConnectedPopup = [this](UriTargets::Done d) { log.push_back("notConnected"), d(); };
    t.wait = [this](float s, UriTargets::Done d) {
      // Three characters are enough for waits below ten seconds: 0.5 prints as "0.500000" and is
      // logged as "0.5".
      log.push_back("wait " + std::to_string(s).substr(0, 3));
      heldWait = std::move(d);
    };
    t.openWeb = [this](const std::string& url, bool external) {
      log.push_back(std::string(external ? "browser " : "webview ") + url);
    };
    // The code stays visible in the result, so a notice entry such as "T1" shows which code the
    // router asked for.
    t.localeText = [](int32_t code) { return "T" + std::to_string(code); };
    t.notice = [this](const std::string& i, const std::string& ti, const std::string& m, const std::string& o,
                      UriTargets::Flag d) {
      log.push_back("notice " + i + "|" + ti + "|" + m + "|" + o);
      d(ok);
    };
    t.confirmOutsideLink = [this](UriTargets::Flag d) { log.push_back("confirm"), d(ok); };
    t.loadFullImage = [this](const std::string& url, const std::optional<std::string>& version,
                             const std::string& file, UriTargets::TextureCallback d) {
      // A missing version is logged as "-", which keeps it apart from a version with text in it.
      log.push_back("load " + url + " v=" + version.value_or("-") + (file.empty() ? " net" : " file"));
      loadedFiles.push_back(file);
      // The null texture plays a picture that failed to load; the tables still expect "fullImage"
      // after it.
      d(nullptr);
    };
    t.fullImagePopup = [this](std::shared_ptr<engine::Texture>, UriTargets::Flag d) {
      log.push_back("fullImage"), d(ok);
    };
    t.updatePlayerInfo = [this](UriTargets::Done d) { log.push_back("updatePlayer"), d(); };
    t.showOwnCardBook = [this] { log.push_back("ownCardBook"); };
    t.openScene = [this](SCENE_TYPE s, UriTargets::Done d) {
      log.push_back("scene " + std::to_string(static_cast<int>(s)));
      d();
    };
    t.eventBanners = [this](UriTargets::Done d) { log.push_back("banners"), d(); };
    t.loginAuto = [this](std::function<void(int32_t, UriTargets::LoginRewards)> d) {
      log.push_back("login");
      UriTargets::LoginRewards rewards;
      if (loginRewards) rewards = [this](UriTargets::Done shown) { log.push_back("loginRewards"), shown(); };
      d(loginResult, rewards);
    };
    t.softRestart = [this] { log.push_back("restart"); };
    t.mailBox = [this](UriTargets::Flag d) { log.push_back("mailBox"), d(ok); };
    // Answers false whatever ok says, while the offerwall row expects Ok: the link's answer does
    // not depend on this flag.
    t.offerwall = [this](UriTargets::Flag d) { log.push_back("offerwall"), d(false); };
    t.reloadMessages = [this](UriTargets::Done d) { log.push_back("reloadMessages"), d(); };
    t.signUp = [this](UriTargets::Flag d) { log.push_back("signUp"), d(ok); };
    t.popupStore = [this](UriTargets::Done d) { log.push_back("popupStore"), d(); };
    t.hasRecommendedItems = [this] { return recommended; };
    t.store = [this](int32_t tab, UriTargets::Done d) { log.push_back("store " + std::to_string(tab)), d(); };
    t.selectInventoryGroup = [this](int16_t g) { log.push_back("group " + std::to_string(g)); };
    t.eventMission = [this](int32_t code, UriTargets::Flag closed) {
      // Returning false leaves closed uncalled, so the router has to give the answer itself in
      // that case.
      if (!eventKnown) return false;
      log.push_back("eventMission " + std::to_string(code));
      closed(ok);
      return true;
    };
    t.collectEvent = [this](UriTargets::Done d) { log.push_back("collectEvent"), d(); };
    return t;
  }
};

class UriRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Targets() is shared by the whole process, so the game's entries are swapped out here and put
    // back in TearDown. Otherwise later tests would call into a destroyed recorder.
    saved_ = std::exchange(UriExecuteControl::Targets(), rec_.Make());
    // This static flag outlives a test, and the relogin test has to see it change from false to
    // true.
    ViewControl::IsRelogin = false;
  }
  void TearDown() override { UriExecuteControl::Targets() = std::move(saved_); }

  // Runs a link; the results it answered.
  std::vector<Result> Run(const std::string& uri, bool outside = false) {
    // The callback refers to this local vector, so answers must arrive before Run returns. Web
    // links fit this because they answer Ok before their held wait ends.
    std::vector<Result> heard;
    auto cb = [&heard](Result r) { heard.push_back(r); };
    if (outside)
      UriExecuteControl::OpenOutsideUri(uri, cb);
    else
      UriExecuteControl::OpenUri(uri, false, cb);
    return heard;
  }

  Recorder rec_;
  UriTargets saved_;
};

using Log = std::vector<std::string>;
const std::vector<Result> kOk{Result::Ok};
const std::vector<Result> kCancel{Result::Cancel};
// No answer at all, as opposed to an answer of Cancel; the links with an unsupported or missing
// scheme expect it.
const std::vector<Result> kNone{};

TEST_F(UriRouterTest, EachCommandOpensItsScreenAndAnswersOnce) {
  struct Row {
    std::string uri;
    bool ok;  // how the screens close
    Log log;
    std::vector<Result> results;
  };
  // Some rows pin down less obvious rules. White space is removed, so "a b" becomes "ab"; a text
  // code that is not a number ("x") gives an empty text; a repeated key refuses the link before a
  // popup opens. A bad team number still opens the inventory but selects no group, and event type
  // 1 runs the collect event yet answers Cancel.
  const Row rows[] = {
      {"gn://POPUP1?icon=a b&title=1&msg=x&btnok=3", true, {"notice ab|T1||T3"}, kOk},
      {"gn://popup1?icon=i&title=1&msg=2&btnok=3", false, {"notice i|T1|T2|T3"}, kCancel},
      {"gn://popup1?ICON=i&title=1&msg=2&btnok=3", true, {}, kCancel},  // keys keep their case
      {"gn://popup1?icon=i&icon=j&title=1&msg=2&btnok=3", true, {}, kCancel},
      {"gn://userinfo", true, {"updatePlayer"}, kOk},
      {"gn://cardbook", true, {"ownCardBook", "scene 5"}, kOk},
      {"gn://leaguetip", true, {"scene 7"}, kOk},
      {"gn://popupbanner", true, {"banners"}, kOk},
      {"gn://postbox", true, {"mailBox"}, kOk},
      {"gn://postbox", false, {"mailBox"}, kCancel},
      {"gn://offerwall", true, {"offerwall"}, kOk},
      {"gn://messagelist", true, {"reloadMessages"}, kOk},
      {"gn://signup", false, {"signUp"}, kCancel},
      {"gn://popupstore", true, {"popupStore"}, kOk},
      {"gn://glintnova", true, {"scene 8"}, kOk},
      {"gn://inventory?team=12", true, {"group 12", "scene 4"}, kOk},
      {"gn://inventory?team=x", true, {"scene 4"}, kOk},
      {"gn://event?eventType=2&eventCode=7", true, {"eventMission 7"}, kOk},
      {"gn://event?eventType=2&eventCode=7", false, {"eventMission 7"}, kCancel},
      {"gn://event?eventType=1&eventCode=7", true, {"collectEvent"}, kCancel},
      {"gn://event?eventType=3&eventCode=1", true, {}, kCancel},
      {"gn://event?eventType=2", true, {}, kCancel},
      {"gn://unknown?x=1", true, {}, kCancel},
      {"ftp://host/file", true, {}, kNone},
      {"not a link", true, {}, kNone},
  };
  for (const Row& row : rows) {
    // One recorder serves all the rows, so without this a row would also be compared with the
    // entries of those before it.
    rec_.log.clear();
    rec_.ok = row.ok;
    EXPECT_EQ(Run(row.uri), row.results) << row.uri;
    EXPECT_EQ(rec_.log, row.log) << row.uri;
  }
  EXPECT_EQ(GameControl::LeagueMode(), GameControl::LEAGUE_TYPE::Glintnova);  // the last scene link set it
}

TEST_F(UriRouterTest, AnEventCodeTheRegistryLacksIsRefused) {
  rec_.eventKnown = false;
  EXPECT_EQ(Run("gn://event?eventType=2&eventCode=99"), kCancel);
  EXPECT_TRUE(rec_.log.empty());
}

// A music key takes precedence even when its value is unusable: "music=abc&group=12" gives None
// and -1 and does not fall back to group 12. The group 70000 exceeds the 16-bit maximum of 32767
// and is refused the same way. The link itself still answers Ok in these cases.
TEST_F(UriRouterTest, MusicLinksChooseTheSongOrTheGroup) {
  struct Row {
    const char* uri;
    GameControl::URI_MUSIC_TYPE type;
    int16_t code;
  };
  const Row rows[] = {
      {"gn://selectmusic?music=31", GameControl::URI_MUSIC_TYPE::Music, 31},
      {"gn://selectmusic?music=abc&group=12", GameControl::URI_MUSIC_TYPE::None, -1},
      {"gn://selectmusic?group=12", GameControl::URI_MUSIC_TYPE::Group, 12},
      {"gn://selectmusic?group=70000", GameControl::URI_MUSIC_TYPE::None, -1},  // beyond 16 bits
  };
  int heardLeague = 0;
  struct Receiver {
    int* count;
    void Notice(BroadcastArray) { ++*count; }
  } receiver{&heardLeague};
  // The receiver lives on the stack, so it must be removed before the test ends. The loop uses
  // EXPECT and not ASSERT, which lets a failing row still reach the removal below.
  StringArrayTunnel::Add(BroadcastKey::kAccountUserLeague,
                         BroadcastReceiver<BroadcastArray>::Of<&Receiver::Notice>(&receiver));
  for (const Row& row : rows) {
    // The play state is static. Presetting -1 and Glintnova means a code left by the previous row
    // cannot pass for this one's, and Weekly has to come from the link.
    GameControl::SetUriCode(-1);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
    EXPECT_EQ(Run(row.uri), kOk) << row.uri;
    EXPECT_EQ(GameControl::UriMusicType(), row.type) << row.uri;
    EXPECT_EQ(GameControl::UriCode(), row.code) << row.uri;
    EXPECT_EQ(GameControl::LeagueMode(), GameControl::LEAGUE_TYPE::Weekly) << row.uri;
  }
  StringArrayTunnel::Remove(BroadcastKey::kAccountUserLeague,
                            BroadcastReceiver<BroadcastArray>::Of<&Receiver::Notice>(&receiver));
  // Four rows with one league broadcast per link; a doubled or missing broadcast changes the sum.
  EXPECT_EQ(heardLeague, 4);
}

// The type is matched without regard to case, and several aliases can lead to a tab. With no type
// the link opens tab 0 if recommended items show and tab 2 otherwise; an unknown type with no
// recommended items also ends at tab 2.
TEST_F(UriRouterTest, StoreLinksPickTheTabByAlias) {
  const vocabulary::Recorder recorded;
  struct Row {
    const char* uri;
    bool recommended;
    int tab;
    const char* event;  // "" for none
  };
  const Row rows[] = {
      {"gn://store?type=Gold", true, 3, "shopRhythmPoint"},
      {"gn://store?type=cashstoredata", true, 2, "shopDiamond"},
      {"gn://store?type=playticketstore", true, 4, "shopHeadphone"},
      {"gn://store?type=card", true, 5, "shopCard"},
      {"gn://store?type=cardinvenexpand", true, 6, ""},
      {"gn://store?type=nothing", false, 2, "shopDiamond"},
      {"gn://store", true, 0, "shopRecommend"},
      {"gn://store", false, 2, "shopDiamond"},
  };
  for (const Row& row : rows) {
    rec_.log.clear();
    rec_.recommended = row.recommended;
    // The event count keeps growing across rows, so the check uses the difference: one more for a
    // tab with an event, none for tab 6.
    const int before = TrackingControl::EventCount();
    EXPECT_EQ(Run(row.uri), kOk) << row.uri;
    EXPECT_EQ(rec_.log, Log{"store " + std::to_string(row.tab)}) << row.uri;
    if (*row.event) {
      EXPECT_EQ(TrackingControl::EventCount(), before + 1) << row.uri;
      const auto& e = TrackingControl::LastEvent();
      // Joining the fields lets one comparison cover them all; for type Gold it reads
      // "04_flow/shopRhythmPoint/eventBanner/quantity1", where the final 1 is the value.
      EXPECT_EQ(e.category + "/" + e.name + "/" + e.parameter1 + "/" + e.value1Name + std::to_string(e.value1),
                std::string("04_flow/") + row.event + "/eventBanner/quantity1");
    } else {
      EXPECT_EQ(TrackingControl::EventCount(), before) << row.uri;
    }
  }
  EXPECT_TRUE(recorded.Sent("04_flow/shopRhythmPoint"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

TEST_F(UriRouterTest, FullImagePopupCarriesOutItsLinkAndSavesOnlyPlainFiles) {
  struct Row {
    std::string uri;
    bool ok;
    Log log;
    std::vector<Result> results;
  };
  const std::string img = "gn://fullpopup1?imageurl=https%3A%2F%2Fcdn.test%2Fa.png%3F3";
  // The inner link runs after the popup closes with OK, and its answer becomes the outer one. An
  // empty link simply answers Ok. The malformed and ftp links would give no answer of their own,
  // so these rows demand Cancel to keep the promise of one answer. A file name with a path in it
  // falls back to a network load, and a picture address that is missing or uses the file scheme
  // opens nothing.
  const Row rows[] = {
      {img + "&link=gn%3A%2F%2Fpostbox", true, {"load https://cdn.test/a.png?3 v=3 net", "fullImage", "mailBox"}, kOk},
      {img + "&link=gn%3A%2F%2Fpostbox", false, {"load https://cdn.test/a.png?3 v=3 net", "fullImage"}, kCancel},
      {img + "&link=", true, {"load https://cdn.test/a.png?3 v=3 net", "fullImage"}, kOk},
      {img + "&link=no%20link", true, {"load https://cdn.test/a.png?3 v=3 net", "fullImage"}, kCancel},
      {img + "&link=ftp%3A%2F%2Fhost%2Fx", true, {"load https://cdn.test/a.png?3 v=3 net", "fullImage"}, kCancel},
      {"gn://fullpopup1?imageurl=https://cdn.test/b.png&file=top_1", true,
       {"load https://cdn.test/b.png v=- file", "fullImage"}, kOk},
      {"gn://fullpopup1?imageurl=https://cdn.test/b.png&file=../x", true,
       {"load https://cdn.test/b.png v=- net", "fullImage"}, kOk},
      {"gn://fullpopup1?imageurl=file:///etc/passwd", true, {}, kCancel},
      {"gn://fullpopup1?file=x", true, {}, kCancel},
  };
  for (const Row& row : rows) {
    rec_.log.clear();
    rec_.ok = row.ok;
    rec_.online = true;
    EXPECT_EQ(Run(row.uri), row.results) << row.uri;
    EXPECT_EQ(rec_.log, row.log) << row.uri;
  }
  // Of the nine rows the last two are refused before loading, which leaves seven. This is an
  // ASSERT because the next lines index entries 5 and 6.
  ASSERT_EQ(rec_.loadedFiles.size(), 7u);
  EXPECT_NE(rec_.loadedFiles[5].find("fullpop/top_1.i.bytes"), std::string::npos);
  EXPECT_EQ(rec_.loadedFiles[6], "");
}

// On success the rewards are shown before the lobby scene opens. On failure the notice comes first
// and the restart after it, and the answer is Cancel even though the notice closed with OK.
TEST_F(UriRouterTest, ReloginShowsRewardsThenTheLobbyOrRestartsAfterANotice) {
  rec_.loginRewards = true;
  EXPECT_EQ(Run("gn://relogin"), kOk);
  EXPECT_EQ(rec_.log, (Log{"login", "loginRewards", "scene 3"}));
  EXPECT_TRUE(ViewControl::IsRelogin);

  rec_.log.clear();
  // The successful half left the flag true; it must be false again to prove that a failed login
  // does not set it.
  ViewControl::IsRelogin = false;
  rec_.loginResult = -2001;
  EXPECT_EQ(Run("gn://relogin"), kCancel);
  EXPECT_EQ(rec_.log, (Log{"login", "notice T142101001|T142102001|T142103001|T142104001", "restart"}));
  EXPECT_FALSE(ViewControl::IsRelogin);
}

TEST_F(UriRouterTest, WebLinksWaitOnlineAndAnswerCancelOffline) {
  rec_.online = false;
  EXPECT_EQ(Run("https://web.test/news"), kCancel);
  EXPECT_EQ(rec_.log, Log{"notConnected"});

  rec_.log.clear();
  rec_.online = true;
  EXPECT_EQ(Run("HTTPS://web.test/news?a=1"), kOk);  // before the page opens
  EXPECT_EQ(rec_.log, Log{"wait 0.5"});
  // Calling an empty std::function throws, so the test stops here if no wait was requested.
  ASSERT_TRUE(rec_.heldWait);
  // Taking the callback out before calling it leaves heldWait empty, so the next stage cannot run
  // this page's callback by mistake.
  std::exchange(rec_.heldWait, nullptr)();
  EXPECT_EQ(rec_.log, (Log{"wait 0.5", "webview HTTPS://web.test/news?a=1"}));

  rec_.log.clear();
  // The space and the line break are stripped from the address before it opens. No result callback
  // is given, which must be harmless.
  UriExecuteControl::OpenUrlSafe("https://web.test/a b\n", true, 0);
  std::exchange(rec_.heldWait, nullptr)();
  EXPECT_EQ(rec_.log, (Log{"wait 0.0", "browser https://web.test/ab"}));
}

// A navigation command runs without a question even when agree is false, and an unknown command is
// cancelled without troubling the player. Only the commands that change state log "confirm" first.
TEST_F(UriRouterTest, LinksFromOtherAppsAskBeforeChangingState) {
  struct Row {
    const char* uri;
    bool agree;
    Log log;
    std::vector<Result> results;
  };
  const Row rows[] = {
      {"gn://selectmusic", false, {"scene 7"}, kOk},
      {"gn://relogin", false, {"confirm"}, kCancel},
      {"gn://relogin", true, {"confirm", "login", "scene 3"}, kOk},
      {"gn://MessageList", true, {"confirm", "reloadMessages"}, kOk},
      {"gn://nothing", true, {}, kCancel},
  };
  for (const Row& row : rows) {
    rec_.log.clear();
    rec_.ok = row.agree;
    EXPECT_EQ(Run(row.uri, true), row.results) << row.uri;
    EXPECT_EQ(rec_.log, row.log) << row.uri;
  }
}

TEST(UriLinkTest, ParsesSchemeHostAndArguments) {
  // The host ends at the slash, so "/x" is dropped. White space is removed before unescaping,
  // which is why the escaped space in "%41%20c" survives as "A c". The piece "flag#frag" has no
  // "=" and adds no argument.
  const auto link = UriExecuteControl::ParseLink("GN://PopUp1/x?\"a\"=\"1\"&b=%41%20c&flag#frag");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->scheme, "gn");
  EXPECT_EQ(link->host, "popup1");
  const auto args = UriExecuteControl::ParseArguments(*link->query);
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, (std::map<std::string, std::string>{{"a", "1"}, {"b", "A c"}}));
  EXPECT_FALSE(UriExecuteControl::ParseArguments("?a=1&a=2"));
  EXPECT_FALSE(UriExecuteControl::ParseLink("1gn://x"));
  EXPECT_FALSE(UriExecuteControl::ParseLink("://x"));
  EXPECT_TRUE(UriExecuteControl::IsKnownCommand("LeagueTip"));
  EXPECT_FALSE(UriExecuteControl::IsKnownCommand("quit"));
}

TEST(URLSchemeReceiverTest, KeepsAnnouncementLinksApartFromLaunchLinks) {
  // The receiver is a singleton, so both stored links are cleared at the end of the test to leave
  // nothing for later users.
  URLSchemeReceiver& receiver = *URLSchemeReceiver::Instance();
  const std::string marker = URLSchemeReceiver::AnnouncementMarker();
  // The marker routes the link to the announcement field and is cut off on the way; the launch
  // field must stay empty.
  receiver.Receive(marker + "gn://store?type=gold");
  EXPECT_EQ(receiver.strAnnounceReceived, "gn://store?type=gold");
  EXPECT_EQ(receiver.received, "");
  EXPECT_TRUE(receiver.OnMessage("Receive", "gn://postbox?e.tavrin=1"));
  EXPECT_EQ(receiver.received, "gn://postbox?e.tavrin=1");
  EXPECT_FALSE(receiver.OnMessage("Other", "x"));
  receiver.URLSchemeReceivedClear();
  receiver.AnnouneQuilClear();
  EXPECT_EQ(receiver.received + receiver.strAnnounceReceived, "");
}

}  // namespace
}  // namespace gn
