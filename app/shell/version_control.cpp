/*
 * Keeps the app's version, build configuration and choice of server in one process-wide state, and
 * answers the static VersionControl calls from it. The configuration is loaded at its first use
 * and then changed in memory by the setters; the last version code and the date of birth go to the
 * device preferences instead. Two overrides lie over the configured server: a redirect, which
 * changes the server that ServerType answers, and a display server, which changes only the code
 * that is shown.
 */
#include "app/shell/version_control.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/shell/shell_hooks.h"
#include "client/client.h"
#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/bridge/link_port_cs.h"

namespace gn {
namespace {
// Stored values are found by this exact text; with another one LastVersionCode would read 0 until
// Open stores the code again.
constexpr const char* kLastVersionCodeKey = "swlkqswjsjhzme";

struct ServerRow {
  std::string_view code;
  std::string_view name;
};
// Indexed by SERVER_TYPE.
constexpr std::array<ServerRow, 6> kServers = {{{"develop", "DEV"},
                                                {"dev_beta", "DEVBETA"},
                                                {"qa", "QA"},
                                                {"qa_beta", "QABETA"},
                                                {"review", "REVIEW"},
                                                {"real", "LIVE"}}};

// The config is empty until first use, and versionString may be empty or uncut until VersionString
// is called. Each override has a flag of its own, because its server type, Dev by default, is also
// a valid choice.
struct VersionState {
  bool opened = false;
  std::optional<BuildConfig> config;
  std::string versionString;
  bool versionCut = false;
  bool isRedirected = false;
  SERVER_TYPE redirectedServerType = SERVER_TYPE::Dev;
  bool isDisplay = false;
  SERVER_TYPE displayServerType = SERVER_TYPE::Dev;
  bool isDateOfBirth = false;
};
VersionState& State() {
  static VersionState state;
  return state;
}

// Loads the build asset once and keeps the result; when there is no asset, FromText is given a
// null pointer. The setters change this copy and do not write it back.
BuildConfig& MutableConfig() {
  auto& s = State();
  if (!s.config) {
    auto asset = engine::Resources::LoadTextAsset("Data/build");
    s.config = BuildConfig::FromText(asset ? &asset->text() : nullptr);
  }
  return *s.config;
}

using Ext::String::StringExtension;

// The parts are views into the text, so it must outlive them and stay unchanged while they are
// used.
std::vector<std::string_view> Split(std::string_view text) { return StringExtension::SplitAny(text, "."); }

int32_t Part(std::string_view text) {
  int32_t value = 0;
  if (!StringExtension::TryParseInt32(text, value))
    throw std::invalid_argument("version part is not an integer: " + std::string(text));
  return value;
}

// Missing parts count as 0 and parts after the third are ignored: "1.2" gives 1, 2, 0. A part
// among the first three that is no integer throws.
std::array<int32_t, 3> Triple(std::string_view version) {
  auto parts = Split(version);
  std::array<int32_t, 3> out{0, 0, 0};
  for (size_t i = 0; i < 3 && i < parts.size(); ++i) out[i] = Part(parts[i]);
  return out;
}
}  // namespace

void VersionControl::Open() {
  // A redirect from an earlier session must not outlast a new Open; the display override is left
  // as it is.
  ClearRedirectServerDatas();
  Config();
  // After this step the stored code equals the current one, so code that wants to notice an update
  // has to compare the two before Open.
  if (VersionCode() != LastVersionCode()) SetLastVersionCode(VersionCode());
  State().opened = true;
}

bool VersionControl::IsOpened() { return State().opened; }
const BuildConfig& VersionControl::Config() { return MutableConfig(); }

const std::string& VersionControl::VersionString() {
  auto& s = State();
  if (!s.versionCut) {
    if (s.versionString.empty()) s.versionString = std::string(AppConfig::Version);
    auto parts = Split(s.versionString);
    if (parts.size() < 3) throw std::logic_error("the app version has fewer than three parts");
    // The parts point into the very string being replaced, so the new text is completed before it
    // is assigned.
    s.versionString = Format("{0}.{1}.{2}", std::string(parts[0]), std::string(parts[1]), std::string(parts[2]));
    s.versionCut = true;
  }
  return s.versionString;
}

std::string VersionControl::VersionStringDevelopment() {
  const auto& c = Config();
  static constexpr std::array<std::string_view, 3> kGameNames = {"kestra", "orvane", "tavrin"};
  std::string out;
  // The game type is an index into the names; at() throws for a value outside them instead of
  // reading past the end.
  out += kGameNames.at(static_cast<size_t>(c.gameType));
  out += "-";
  out += VersionString();
  out += '.';
  out += AppBuildInfo::Date;
  out += ')';
  // Uses the display code, so a display override shows up in this text but a redirect does not.
  out += c.useSelectableServer ? std::string_view("select") : DisplayServerCode();
  out += "-tk-";
  out += TrackingTypeString();
  if (TrackingDebug()) out += "-debug";
  return out;
}

// Arrays compare part by part as numbers, so 1.9.0 is less than 1.10.0, which a comparison of the
// texts would turn round.
bool VersionControl::IsLess(std::string_view a, std::string_view b) { return Triple(a) < Triple(b); }
bool VersionControl::IsLessVersion(std::string_view cutlineVersion) { return IsLess(VersionString(), cutlineVersion); }

// The system bridge's bundle version code; this desktop build has the build serial.
int32_t VersionControl::VersionCode() { return LinkPortCS::BundleVersionCode(); }
// Reads 0 when nothing has been stored yet.
int32_t VersionControl::LastVersionCode() { return engine::Preferences::GetInt(kLastVersionCodeKey, 0); }
void VersionControl::SetLastVersionCode(int32_t code) { engine::Preferences::SetInt(kLastVersionCodeKey, code); }

// A redirect wins over the configured server for as long as it is set.
SERVER_TYPE VersionControl::ServerType() {
  auto& s = State();
  return s.isRedirected ? s.redirectedServerType : Config().serverType;
}
void VersionControl::SetServerType(SERVER_TYPE type) {
  auto& s = State();
  // During a redirect both places are written: the new type takes effect at once and also remains
  // after the redirect is cleared.
  if (s.isRedirected) s.redirectedServerType = type;
  if (MutableConfig().serverType != type) MutableConfig().serverType = type;
}
std::string_view VersionControl::ServerCodeOf(SERVER_TYPE type) { return kServers.at(static_cast<size_t>(type)).code; }
std::string_view VersionControl::ServerNameOf(SERVER_TYPE type) { return kServers.at(static_cast<size_t>(type)).name; }
std::string_view VersionControl::ServerCode() { return ServerCodeOf(ServerType()); }
bool VersionControl::IsSelectableServer() { return Config().useSelectableServer; }
void VersionControl::SetIsSelectableServer(bool value) { MutableConfig().useSelectableServer = value; }
Language VersionControl::BuildLanguage() { return Config().buildLanguage; }
void VersionControl::SetBuildLanguage(Language language) {
  if (Config().buildLanguage != language) MutableConfig().buildLanguage = language;
}
int32_t VersionControl::VersionBuiltIn() { return Config().versionBuiltIn; }
void VersionControl::SetVersionBuiltIn(int32_t version) { MutableConfig().versionBuiltIn = version; }
TRACKING_TYPE VersionControl::TrackingTypeValue() { return Config().trackingType; }
std::string VersionControl::TrackingTypeString() {
  static constexpr std::array<std::string_view, 3> kNames = {"none", "real", "dev"};
  return std::string(kNames.at(static_cast<size_t>(Config().trackingType)));
}
bool VersionControl::TrackingDebug() { return Config().trackingDebugMode; }

std::string_view VersionControl::DisplayServerCode() {
  auto& s = State();
  // Falls back to the configured server and not to ServerType, which keeps a redirect out of the
  // displayed code.
  return ServerCodeOf(s.isDisplay ? s.displayServerType : Config().serverType);
}
void VersionControl::SetDisplayServerType(SERVER_TYPE type) {
  State().isDisplay = true;
  State().displayServerType = type;
}
void VersionControl::ClearDisplayRedirectServerDatas() {
  State().isDisplay = false;
  State().displayServerType = SERVER_TYPE::Dev;
}
int32_t VersionControl::VersionClientApi() { return Client::apiVersion(); }
int32_t VersionControl::VersionClientAsset() { return Client::assetVersion(); }

namespace {
// The key is built from the client's current user id at every call, so users of one device have
// separate values, and a call made under another id reads another entry.
std::string DateOfBirthKey() { return Format("DateOfBirth_{0}", Client::userObjectID()); }
}  // namespace
int32_t VersionControl::DateOfBirth() { return engine::Preferences::GetInt(DateOfBirthKey(), 0); }
// The value just stored counts as confirmed, so the flag is set without a comparison.
void VersionControl::SetDateOfBirth(int32_t version) {
  engine::Preferences::SetInt(DateOfBirthKey(), version);
  State().isDateOfBirth = true;
}
// Compares with the stored value of the current user and keeps the answer for IsDateOfBirth. With
// nothing stored the comparison is with 0.
void VersionControl::CheckDateOfBirth(int32_t value) { State().isDateOfBirth = value == DateOfBirth(); }
bool VersionControl::IsDateOfBirth() { return State().isDateOfBirth; }
void VersionControl::SetIsDateOfBirth(bool value) { State().isDateOfBirth = value; }

bool VersionControl::IsRedirectedServerDatas() { return State().isRedirected; }
// Leaves the configuration untouched, so clearing the redirect brings the configured server back.
void VersionControl::RedirectServer(SERVER_TYPE type) {
  State().isRedirected = true;
  State().redirectedServerType = type;
}
void VersionControl::ClearRedirectServerDatas() {
  State().isRedirected = false;
  State().redirectedServerType = SERVER_TYPE::Dev;
}

namespace shell_hooks {
// Replaces the whole configuration, including changes made by the setters, and keeps MutableConfig
// from loading the asset afterwards.
void LoadVersionConfig(const std::string* text) { State().config = BuildConfig::FromText(text); }
// Clearing versionCut makes the next VersionString cut the new text; an empty one makes it fall
// back to AppConfig::Version.
void SetVersionString(std::string version) {
  State().versionString = std::move(version);
  State().versionCut = false;
}
}  // namespace shell_hooks

}  // namespace gn
