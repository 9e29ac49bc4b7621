// Arbitrary text as a link, run through the router over a table of targets
// that answer at once: nothing may escape or hang, a "gn" link of a known
// command and a web link answer exactly once, and other links never answer
// more than once. Links from other apps go through the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/uri/uri_execute_control.h"

namespace {
using gn::UriTargets;

UriTargets AnsweringTargets() {
  UriTargets t;
  t.isOnline = [] { return true; };
  t.notConnectedPopup = [](UriTargets::Done d) { d(); };
  t.wait = [](float, UriTargets::Done d) { d(); };
  t.openWeb = [](const std::string&, bool) {};
  t.localeText = [](int32_t) { return std::string("text"); };
  t.notice = [](const std::string&, const std::string&, const std::string&, const std::string&,
                UriTargets::Flag d) { d(true); };
  t.confirmOutsideLink = [](UriTargets::Flag d) { d(true); };
  t.loadFullImage = [](const std::string&, const std::optional<std::string>&, const std::string&,
                       UriTargets::TextureCallback d) { d(nullptr); };
  t.fullImagePopup = [](std::shared_ptr<engine::Texture>, UriTargets::Flag d) { d(true); };
  t.updatePlayerInfo = [](UriTargets::Done d) { d(); };
  t.showOwnCardBook = [] {};
  t.openScene = [](gn::SCENE_TYPE, UriTargets::Done d) { d(); };
  t.eventBanners = [](UriTargets::Done d) { d(); };
  t.loginAuto = [](std::function<void(int32_t, UriTargets::LoginRewards)> d) { d(1000, {}); };
  t.softRestart = [] {};
  t.mailBox = [](UriTargets::Flag d) { d(true); };
  t.offerwall = [](UriTargets::Flag d) { d(true); };
  t.reloadMessages = [](UriTargets::Done d) { d(); };
  t.signUp = [](UriTargets::Flag d) { d(true); };
  t.popupStore = [](UriTargets::Done d) { d(); };
  t.hasRecommendedItems = [] { return true; };
  t.store = [](int32_t, UriTargets::Done d) { d(); };
  t.selectInventoryGroup = [](int16_t) {};
  t.eventMission = [](int32_t, UriTargets::Flag d) { return d(true), true; };
  t.collectEvent = [](UriTargets::Done d) { d(); };
  return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gn::UriExecuteControl;
  static const bool installed = (UriExecuteControl::Targets() = AnsweringTargets(), true);
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto link = UriExecuteControl::ParseLink(text);
  const bool answers = link && ((link->scheme == "gn") || link->scheme == "http" || link->scheme == "https");
  for (int outside = 0; outside < 2; ++outside) {
    int heard = 0;
    auto count = [&heard](UriExecuteControl::URI_RESULT) { ++heard; };
    if (outside)
      UriExecuteControl::OpenOutsideUri(text, count);
    else
      UriExecuteControl::OpenUri(text, false, count);
    if (heard > 1 || (answers && heard != 1)) std::abort();
  }
  if (link && link->query) (void)UriExecuteControl::ParseArguments(*link->query);
  return 0;
}
