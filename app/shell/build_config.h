#pragma once
// The build's settings, read once from the built-in text resource "Data/build"
// (JSON; the field names are its keys), and the enumerations they use.

#include <cstdint>
#include <string>

#include "client/model/language.h"
#include "client/model/protocol_enums.h"
#include "foundation/json/json.h"

namespace gn {

enum class SERVER_TYPE : int32_t { Dev = 0, DevBeta = 1, Qa = 2, QaBeta = 3, Review = 4, Real = 5 };
enum class TRACKING_TYPE : int32_t { None = 0, Real = 1, Dev = 2 };
enum class GAME_TYPE : int32_t { KESTRA = 0, ORVANE = 1, TAVRIN = 2 };

struct BuildConfig {
  int32_t buildNumber = 0;
  int32_t versionBuiltIn = 1;
  GAME_TYPE gameType = GAME_TYPE::KESTRA;
  SERVER_TYPE serverType = SERVER_TYPE::Dev;
  bool useSelectableServer = false;
  Language buildLanguage = Language::enUS;
  Channel channel = Channel::QUARN3D;
  bool useChannel = false;
  TRACKING_TYPE trackingType = TRACKING_TYPE::None;
  bool trackingDebugMode = false;
  // Where the manifests are kept for a local run (a folder address that takes
  // "<server code>/version/<version>.txt"); empty: the edition's bucket.
  std::string manifestUrl;
  // The host of the failed-play reports (an https address; "/add" is added);
  // empty: no report is sent.
  std::string failReportHost;

  GN_JSON_BIND(BuildConfig) {
    GN_JSON_FIELD(buildNumber);
    GN_JSON_FIELD(versionBuiltIn);
    GN_JSON_FIELD(gameType);
    GN_JSON_FIELD(serverType);
    GN_JSON_FIELD(useSelectableServer);
    GN_JSON_FIELD(buildLanguage);
    GN_JSON_FIELD(channel);
    GN_JSON_FIELD(useChannel);
    GN_JSON_FIELD(trackingType);
    GN_JSON_FIELD(trackingDebugMode);
    GN_JSON_FIELD(manifestUrl);
    GN_JSON_FIELD(failReportHost);
  }

  // Reads the resource text; a missing or unreadable text gives the defaults
  // (an unreadable one is logged). The release values are forced either way:
  // no server choice, the real server, real tracking.
  static BuildConfig FromText(const std::string* text);
  // The configuration as indented JSON text.
  std::string ToString() const;
};

}  // namespace gn
