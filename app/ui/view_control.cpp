/*
 * Builds popup parameters from locale codes or popup text records, picks a template, and sends the
 * popups it builds itself through OpenPopup, the one place that loads a template and opens it. The
 * system popups are rows of a constant table; thin wrappers look their row up by operation name
 * and add an error detail where the row shows one. Texts, browsers, quitting and other outside
 * work go through static hooks that may be empty, so they are tested before use. The rest sorts
 * web addresses between the in-app view and the system browser, sets up the screen, and deals
 * loading tips from a shuffled round kept between calls.
 */
#include "app/ui/view_control.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "app/shell/scene_control.h"
#if defined(GN_SERVER_SELECTABLE)
#include "app/shell/server_popup.h"
#endif
#include "app/sprite_ui/core/krtx_position.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_rows.h"
#include "app/ui/wait.h"
#include "data/asset/asset_control.h"
#include "engine/core/random.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {
// One shuffled round of tips: `order` holds offsets from a base code, and `index` is the next one
// to hand out. `made` stays false until the first round is dealt.
struct TipState {
  std::vector<int32_t> order;
  bool made = false;
  size_t index = 0;
};
// The state is built on first use and then shared by all callers, so the round continues from one
// loading screen to the next.
TipState& Tips() {
  static TipState state;
  return state;
}
// The getter and the setter of the tip time share this key. Changing it would leave an already
// stored value unread, and the default would apply again.
constexpr const char* kTipTermKey = "tip_Term";

constexpr std::string_view kE1 = ViewControl::kException1Btn;
constexpr std::string_view kE2 = ViewControl::kException2Btn;

// The ready-made system popups: template and locale codes of each.
const std::vector<SystemPopupRow> kSystemPopups = {
    {"OpenNetworkNotConnectedPopup", kE2, 122001001, 122002001, 122003001, 122004001, 122004002},
    {"OpenNetworkNotConnected_OneBtn_Popup", kE1, 122001001, 122002001, 122003001, 122104001, 0},
    {"OpenNetworkNotConnectedIrreduciblePopup", kE1, 122001001, 122002001, 122003001, 122004002, 0},
    {"OpenDownloadByDataWarningPopup", kE2, 121601001, 121602001, 121603001, 121604001, 121604002},
    {"OpenDownloadByDataWarningPopup_WithSetupWifi", kE2, 121601001, 121602001, 121603001, 121604001, 121604003},
    {"OpenDownloadFailedPopup", kE1, 121701001, 121702001, 121703001, 121704001, 0},
    {"OpenNetworkFailedPopup", kE2, 121801001, 121802001, 121303001, 121304001, 121304004, true, true},
    {"OpenNetworkIrreducibleFailedPopup", kE1, 121801001, 121802001, 121303002, 121304001, 0, true, true},
    {"OpenHttpErrorPopup", kE2, 121801001, 121802001, 121303001, 121304001, 121304004, true, true},
    {"OpenHttpIrreducibleErrorPopup", kE1, 121801001, 121802001, 121303002, 121304001, 0, true, false},
    {"OpenAssetDataUpdatedPopup", kE1, 121501001, 121502001, 121503001, 121504001, 0, false, true},
    {"OpenClientUpdatedPopup", kE1, 123101001, 123102001, 123103001, 123104001, 0, false, true},
    {"OpenDuplicateLoginPopup", kE1, 120601001, 120602001, 120603001, 120604001, 0, false, true},
    {"OpenServerMainternancePopup", kE1, 122101001, 122102001, 122103001, 122104001, 0},
    {"OpenClientStorageErrorPopup", kE1, 121901001, 121902001, 121903001, 121904001, 0, true, false},
    {"OpenGetDataFailedPopup", kE1, 126101001, 126102001, 126103001, 126104001, 0, true, false, true},
    {"OpenLoginSessionExpiredPopup", kE1, 126121001, 126122001, 126123001, 126124001, 0, true, false, true},
    {"OpenLoginRestriction", kE1, 120601001, 40104023, 0, 40104024, 0, false, true},
};

using popup_rows::ParamsOf;
using popup_rows::Plain;

// The name must match the table's operation string letter for letter, odd spellings included
// ("OpenServerMainternancePopup"), because the lookup is a plain string comparison at run time.
const SystemPopupRow& Row(std::string_view operation) {
  return popup_rows::Require(ViewControl::FindSystemPopup(operation), "system popup", operation);
}

std::string RecordText(int32_t code) { return ViewControl::Text(code); }
// A record may have fewer messages or buttons than asked for. The answer is then code 0, which
// Text turns into an empty string.
int32_t At(const std::vector<int32_t>& codes, size_t i) { return i < codes.size() ? codes[i] : 0; }

// A hook that is not set and a code the hook does not know look the same to callers: no record.
std::optional<PopupTextRecord> FindRecord(int32_t code) {
  if (!ViewControl::FindPopupText) return std::nullopt;
  return ViewControl::FindPopupText(code);
}
}  // namespace

// The hooks start out empty. Calling an empty std::function throws std::bad_function_call, so any
// new use needs the same test as the existing ones.
std::function<bool()> ViewControl::IsNovaLeaguePlay;
std::function<std::string(int32_t)> ViewControl::LocaleText;
std::function<std::string(int32_t)> ViewControl::DeviceLocaleText;
std::function<std::string(int32_t)> ViewControl::BuiltInText;
std::function<std::optional<PopupTextRecord>(int32_t)> ViewControl::FindPopupText;
std::function<void(std::string_view)> ViewControl::OpenSystemBrowser;
std::function<void(std::string_view)> ViewControl::OpenInAppWebView;
// While this list is empty no address counts as a game page, and OpenWebBrowser sends every
// address to the system browser.
std::vector<std::string> ViewControl::WebHosts;
std::function<void()> ViewControl::Quit;
std::function<void()> ViewControl::Reset;
std::function<void(int32_t)> ViewControl::SetTargetFrameRate;
std::function<void(int32_t, int32_t)> ViewControl::SetDesignScreen;
std::function<void(bool)> ViewControl::SetMultiTouch;
std::function<void(ViewControl::FlagCallback)> ViewControl::ExitAssistOpen;
std::function<void(int16_t, ViewControl::PlainCallback)> ViewControl::PopupHelpAssistOpen;
bool ViewControl::IsEscapeTitle = false;
bool ViewControl::IsEscapeResult = false;
bool ViewControl::IsRelogin = false;
bool ViewControl::IsOpened = false;
// With 16 tips the codes run from 170103001 to 170103016; with 4 nova tips they run from 171103017
// to 171103020. Raising a count needs texts for the added codes.
int32_t ViewControl::LoadingTipCount = 16;
int32_t ViewControl::LoadingTipNovaCount = 4;

// Code 0 is answered before the hook is asked, so table columns and record fields can use 0 for
// "no text". Without the hook, code 1001 shows as "1001".
std::string ViewControl::Text(int32_t code) {
  if (code == 0) return {};
  return LocaleText ? LocaleText(code) : std::to_string(code);
}

// After a failed load only the result callback runs, not the loaded callback. Its popup pointer is
// null then, so a handler must test the pointer before using it.
Popup* ViewControl::OpenPopup(std::string_view popName, std::shared_ptr<Popup::Params> p,
                              Popup::OnResultCallback resultCallback, Popup::OnLoadedCallback loadedCallback,
                              bool /*setColor*/) {
  // `foremost` has to be read here, before `p` is moved into Open. Null params are allowed and
  // count as not foremost.
  Popup* pop = Popup::Load(popName, p && p->foremost);
  if (!pop) {
    Popup::Result cleared;
    if (resultCallback) resultCallback(nullptr, cleared);
    return nullptr;
  }
  pop->Open(std::move(p), std::move(resultCallback), std::move(loadedCallback));
  return pop;
}

Popup* ViewControl::OpenNoticePopup(std::shared_ptr<Popup::Params> param, FlagCallback callback) {
  if (!param) return nullptr;
  // The template is chosen before `param` is moved away. The view stays valid because both names
  // are static constants.
  const std::string_view name = param->btnCancelText.empty() ? kNotice1Btn : kNotice2Btn;
  return OpenPopup(name, std::move(param), [cb = std::move(callback)](Popup*, Popup::Result& r) {
    if (cb) cb(r.isOk);
  });
}

// Takes the record's first message as the text and leaves the rest to the overload below, which
// looks the record up again. A record without messages gives an empty message.
Popup* ViewControl::OpenLocalePopup(int32_t popupCode, FlagCallback callback) {
  const auto record = FindRecord(popupCode);
  if (!record) {
    if (callback) callback(false);
    return nullptr;
  }
  return OpenLocalePopup(popupCode, RecordText(At(record->messages, 0)), std::move(callback));
}

Popup* ViewControl::OpenLocalePopup(int32_t popupCode, std::string_view message, FlagCallback callback) {
  const auto record = FindRecord(popupCode);
  if (!record) {
    if (callback) callback(false);
    return nullptr;
  }
  auto p = std::make_shared<Popup::Params>();
  p->icon = RecordText(record->icon);
  p->title = RecordText(record->title);
  p->message = std::string(message);
  // Records with two buttons list Cancel first, then OK. A record with one button therefore lands
  // in the Cancel text for the moment and leaves OK empty.
  p->btnCancelText = RecordText(At(record->buttons, 0));
  p->btnOkText = RecordText(At(record->buttons, 1));
  // With buttons {A}, Cancel is A and OK is empty, so A moves over to OK. The clear is needed
  // because a moved-from string has no guaranteed content, and OpenNoticePopup picks the
  // two-button template whenever the Cancel text is not empty.
  if (p->btnOkText.empty()) {
    p->btnOkText = std::move(p->btnCancelText);
    p->btnCancelText.clear();
  }
  return OpenNoticePopup(std::move(p), std::move(callback));
}

// Unlike OpenLocalePopup, this reads the first button as OK and sets no Cancel text, so the result
// suits a one-button notice.
std::shared_ptr<Popup::Params> ViewControl::MakeSimplePopupParam(int32_t code, std::string_view messageParam1,
                                                                 std::string_view messageParam2) {
  const auto record = FindRecord(code);
  if (!record) return nullptr;
  auto p = std::make_shared<Popup::Params>();
  p->icon = RecordText(record->icon);
  p->title = RecordText(record->title);
  p->btnOkText = RecordText(At(record->buttons, 0));
  const std::string pattern = RecordText(At(record->messages, 0));
  // Both parameters are filled in only when both are given. A second parameter without a first is
  // ignored, and the pattern is then used as it stands, placeholders included.
  if (!messageParam1.empty() && !messageParam2.empty())
    p->message = Format(pattern, messageParam1, messageParam2);
  else if (!messageParam1.empty())
    p->message = Format(pattern, messageParam1);
  else
    p->message = pattern;
  return p;
}

// ---- the system popups ----

const std::vector<SystemPopupRow>& ViewControl::SystemPopupTable() { return kSystemPopups; }

// The pointer leads into the constant table, so it stays valid for as long as the program runs;
// callers must not free it.
const SystemPopupRow* ViewControl::FindSystemPopup(std::string_view operation) {
  for (const SystemPopupRow& row : kSystemPopups)
    if (row.operation == operation) return &row;
  return nullptr;
}

std::string ViewControl::ErrorDetailLine(int32_t code, std::string_view comment) {
  if (comment.empty()) return std::to_string(code);
  return Format("{0}\n{1}", code, comment);
}

// A status of "503" gives "(HTTP STATUS:503)".
std::string ViewControl::HttpDetailLine(std::string_view status) { return Format("(HTTP STATUS:{0})", status); }

// `detail` is copied into the params before this returns, so the wrappers may pass a temporary
// string. Rows without a detail line ignore it.
Popup* ViewControl::OpenSystemPopup(const SystemPopupRow& row, std::string_view detail,
                                    Popup::OnResultCallback callback) {
  if (row.hidesIndicator) LoadingIndicator::Complete();
  auto p = ParamsOf(row);
  // The row's message becomes the first line and the detail the second. The single message is
  // cleared afterwards, since moving from it does not guarantee that it is empty.
  if (row.detailLine) p->messageList = {std::move(p->message), std::string(detail)};
  if (row.detailLine) p->message.clear();
  return OpenPopup(row.templateName, std::move(p), std::move(callback));
}

Popup* ViewControl::OpenNetworkNotConnectedPopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenNetworkNotConnectedPopup"), {}, std::move(cb));
}
Popup* ViewControl::OpenNetworkNotConnected_OneBtn_Popup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenNetworkNotConnected_OneBtn_Popup"), {}, std::move(cb));
}
// The only button uses code 122004002, which is the Cancel text of the two-button form, not its OK
// text.
Popup* ViewControl::OpenNetworkNotConnectedIrreduciblePopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenNetworkNotConnectedIrreduciblePopup"), {}, std::move(cb));
}
Popup* ViewControl::OpenDownloadByDataWarningPopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenDownloadByDataWarningPopup"), {}, std::move(cb));
}
Popup* ViewControl::OpenDownloadByDataWarningPopup_WithSetupWifi(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenDownloadByDataWarningPopup_WithSetupWifi"), {}, std::move(cb));
}
Popup* ViewControl::OpenDownloadFailedPopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenDownloadFailedPopup"), {}, std::move(cb));
}
Popup* ViewControl::OpenNetworkFailedPopup(int32_t code, std::string_view comment, Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenNetworkFailedPopup"), ErrorDetailLine(code, comment), std::move(cb));
}
Popup* ViewControl::OpenNetworkIrreducibleFailedPopup(int32_t code, std::string_view comment,
                                                      Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenNetworkIrreducibleFailedPopup"), ErrorDetailLine(code, comment), std::move(cb));
}
// The row has the same codes and template as OpenNetworkFailedPopup; only the detail line differs,
// an HTTP status in place of a code and comment.
Popup* ViewControl::OpenHttpErrorPopup(std::string_view status, Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenHttpErrorPopup"), HttpDetailLine(status), std::move(cb));
}
Popup* ViewControl::OpenHttpIrreducibleErrorPopup(std::string_view status, Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenHttpIrreducibleErrorPopup"), HttpDetailLine(status), std::move(cb));
}
Popup* ViewControl::OpenAssetDataUpdatedPopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenAssetDataUpdatedPopup"), {}, std::move(cb));
}
// The result is not looked at: closing the popup in whatever way leads to the store page and then
// to Quit. A failed load does the same at once, because OpenPopup still runs the callback.
Popup* ViewControl::OpenClientUpdatedPopup() {
  return OpenSystemPopup(Row("OpenClientUpdatedPopup"), {}, [](Popup*, Popup::Result&) {
    std::string address;
    // The text lookup may throw. Catching it here keeps the popup's close going, so Quit is still
    // reached without a store page.
    try {
      if (BuiltInText) address = BuiltInText(202);
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning("no store page address: {0}", std::string(e.what()));
      address.clear();
    }
    if (!address.empty() && OpenSystemBrowser) OpenSystemBrowser(address);
    if (Quit) Quit();
  });
}
Popup* ViewControl::OpenDuplicateLoginPopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenDuplicateLoginPopup"), {}, std::move(cb));
}
Popup* ViewControl::OpenServerMainternancePopup(Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenServerMainternancePopup"), {}, std::move(cb));
}
Popup* ViewControl::OpenClientStorageErrorPopup(int32_t code, std::string_view comment, Popup::OnResultCallback cb) {
  return OpenSystemPopup(Row("OpenClientStorageErrorPopup"), ErrorDetailLine(code, comment), std::move(cb));
}
Popup* ViewControl::OpenGetDataFailedPopup(int32_t code, std::string_view comment, PlainCallback cb) {
  // Plain adapts the handler without arguments to the callback type that OpenSystemPopup takes.
  return OpenSystemPopup(Row("OpenGetDataFailedPopup"), ErrorDetailLine(code, comment), Plain(std::move(cb)));
}
Popup* ViewControl::OpenLoginSessionExpiredPopup(int32_t code, std::string_view comment, PlainCallback cb) {
  return OpenSystemPopup(Row("OpenLoginSessionExpiredPopup"), ErrorDetailLine(code, comment), Plain(std::move(cb)));
}

// This does not use OpenSystemPopup because the row's message code is 0: the pattern depends on
// the result code and needs the text filled in. The loading indicator is therefore completed by
// hand.
Popup* ViewControl::OpenLoginRestriction(int32_t resultCode, std::string_view resultText,
                                         Popup::OnResultCallback cb) {
  const SystemPopupRow& row = Row("OpenLoginRestriction");
  LoadingIndicator::Complete();
  auto p = ParamsOf(row);
  // "12:30:05.123" becomes "12:30:05". Without a '.', find answers npos and substr keeps the whole
  // text.
  const std::string_view cut = resultText.substr(0, resultText.find('.'));
  p->message = Format(Text(resultCode == LOGIN_RESTRICTION ? 40104021 : 40104022), cut);
  return OpenPopup(row.templateName, std::move(p), std::move(cb));
}

// The icon, title and button are literals, not locale codes, so this popup reads the same when no
// locale hook is set.
Popup* ViewControl::OpenDebugPopup(std::string_view text1, std::string_view text2, std::string_view text3,
                                   Popup::OnResultCallback cb) {
  LoadingIndicator::Complete();
  auto p = std::make_shared<Popup::Params>();
  p->icon = "icon_fail";
  p->title = "DEBUG ERROR";
  p->messageList = {std::string(text1), std::string(text2), std::string(text3)};
  p->btnOkText = "EXIT";
  return OpenPopup(kDebug3Text, std::move(p), std::move(cb));
}

#if defined(GN_SERVER_SELECTABLE)
Popup* ViewControl::OpenSeverPopup(ServerChoiceCallback callback) {
  auto p = std::make_shared<ServerPopup::Params>();
  p->btnOkText = "OK";
  return OpenPopup(kServer, std::move(p), [cb = std::move(callback)](Popup* pop, Popup::Result& r) {
    // The cast also covers a popup that failed to load, since dynamic_cast of null gives null. The
    // choices are read from the popup itself, so this must happen while the callback still has it.
    auto* server = dynamic_cast<ServerPopup*>(pop);
    if (!r.isOk || !server || !cb) return;
    cb(static_cast<int32_t>(server->SelectServer()), server->ServerUrlText(), server->RankingUrlText(),
       server->CheckInfo());
  });
}
#endif

// The back button is on while this popup is open and is set to off after the handler has run,
// whatever it was before. A failed load also ends with it off, because the callback runs at once.
Popup* ViewControl::OpenNeedPolicyCheckAgreePopup(PlainCallback callback) {
  SceneControl::SetIsEnableBackButton(true);
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(120803006);
  p->title = Text(120803007);
  p->message = Text(120803008);
  p->btnOkText = Text(120803009);
  return OpenPopup(kNotice1Btn, std::move(p), [cb = std::move(callback)](Popup*, Popup::Result&) {
    if (cb) cb();
    SceneControl::SetIsEnableBackButton(false);
  });
}

void ViewControl::OpenTryLoginTooMuchTime() {
  LoadingIndicator::Complete();
  // The answer is ignored, so the app quits either way. If record 1001 is unknown, OpenLocalePopup
  // calls back with false and the quit comes at once.
  OpenLocalePopup(1001, [](bool) {
    if (Quit) Quit();
  });
}

void ViewControl::OpenCustomMessagePopup(std::string_view /*message*/, PlainCallback callback) {
  if (callback) callback();
}

void ViewControl::OpenUnknownPopup(std::string_view /*message*/) {}

void ViewControl::OpenExitPopup() {
  // The flow gets a callable that does nothing, not an empty function, so it can call its answer
  // handler without testing it.
  if (ExitAssistOpen) ExitAssistOpen([](bool) {});
}

void ViewControl::OpenHelpPopup(int16_t popupHelpDataCode, PlainCallback callback) {
  if (PopupHelpAssistOpen) {
    PopupHelpAssistOpen(popupHelpDataCode, std::move(callback));
  } else if (callback) {
    callback();
  }
}

void ViewControl::PermissionUpdatePopup(int32_t permissionType, FlagCallback callback) {
  // For other kinds the callback is not called either, so a caller must not wait for it.
  if (permissionType != 0 && permissionType != 1) return;
  // Texts come in the device's language where that hook is set, otherwise through the usual locale
  // lookup.
  auto text = [](int32_t code) { return DeviceLocaleText ? DeviceLocaleText(code) : Text(code); };
  auto p = std::make_shared<Popup::Params>();
  p->icon = text(120803000);
  p->title = text(120803001);
  p->btnOkText = text(120803003);
  p->message = text(permissionType == 0 ? 120803004 : 120803005);
  // OpenPopup hands this flag to Popup::Load. No Cancel text is set, so OpenNoticePopup takes the
  // one-button template.
  p->foremost = true;
  p->backBtnIsOk = true;
  LoadingIndicator::Complete();
  OpenNoticePopup(std::move(p), std::move(callback));
}

bool ViewControl::IsGameWebAddress(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.substr(0, scheme.size()) != scheme) return false;
  std::string_view rest = url.substr(scheme.size());
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.find('@') != std::string_view::npos) return false;  // no user part that could hide the host
  // The port is cut only after the '@' test. In "a:b@c" an earlier cut would leave "a" and drop
  // the '@' before it could be seen.
  host = host.substr(0, host.find(':'));
  // The sizes are compared first because std::equal gets no end for the second range and would
  // read past a shorter entry. The casts are needed since std::tolower is undefined for negative
  // char values.
  for (const std::string& allowed : WebHosts)
    if (!allowed.empty() && host.size() == allowed.size() &&
        std::equal(host.begin(), host.end(), allowed.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); }))
      return true;
  return false;
}

void ViewControl::OpenWebBrowser(std::string url, float delay, bool useIndicator) {
  if (useIndicator) LoadingIndicator::Active();
  // The callback runs later, so it owns the address by move. The hooks and the host list are read
  // when the wait ends, not when it is requested.
  Wait::Active(delay, true, [url = std::move(url), useIndicator](WaitData&) {
    if (useIndicator) LoadingIndicator::Complete();
    if (IsGameWebAddress(url)) {
      // A game address without an in-app hook opens nothing; the else below belongs to the address
      // test, so there is no fallback to the system browser.
      if (OpenInAppWebView) OpenInAppWebView(url);
    } else if (OpenSystemBrowser) {
      OpenSystemBrowser(url);
    }
  });
}

void ViewControl::InnerOpen() {
  // Each of these three hooks replaces the engine's or sprite kit's own call; the two are never
  // both run.
  SetTargetFrameRate ? SetTargetFrameRate(60) : engine::Time::SetTargetFrameRate(60);
  SetDesignScreen ? SetDesignScreen(1136, 640) : KRTXPosition::Setup(1136, 640);
  SetMultiTouch ? SetMultiTouch(false) : engine::Input::SetMultiTouchEnabled(false);
  UICamera::SetEnableProcessTouch(true);
  UICamera::SetEnableProcessOthers(true);
  if (Features::SetEmblemInstallPaths) {
    // Only the list file's place depends on the expansion file; the picture folder handed over is
    // the same in both cases.
    std::string csv = AssetControl::IsAndroidOBBPath()
                          ? engine::Folders::BuiltInPath() + "/" + std::string(kBuiltInEmblemList)
                          : AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + std::string(kEmblemListFile);
    Features::SetEmblemInstallPaths(AssetControl::PATH_FOLDER_IMAGE_EMBLEM(), std::move(csv));
  }
}

// ---- loading tips ----

std::vector<int32_t> ViewControl::GenerateLoadingTip(int32_t count) {
  if (count < 1) return {};
  // Starts as 0 .. count - 1 and is then only swapped, so no number is lost or doubled. Step i
  // settles slot i with a pick from the slots not yet settled. For count 3 and picks 2, 2, 2:
  // {0,1,2} becomes {2,1,0}, then {2,0,1}, and the last swap changes nothing.
  std::vector<int32_t> order(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  // The engine's seeded source: a run on the manual clock shuffles alike.
  for (int32_t i = 0; i < count; ++i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(engine::Random::Range(i, count))]);
  return order;
}

int32_t ViewControl::NextLoadingTipCode() {
  auto& t = Tips();
  const bool nova = IsNovaLeaguePlay && IsNovaLeaguePlay();
  const int32_t count = nova ? LoadingTipNovaCount : LoadingTipCount;
  // A new round starts on the first call, when the count has changed, or when the round is used
  // up. Going from 16 tips to the 4 nova tips thus drops the rest of the old round. If both counts
  // were equal, the round would go on with the other base.
  if (!t.made || t.order.size() != static_cast<size_t>(count) || t.index >= t.order.size()) {
    t.order = GenerateLoadingTip(count);
    t.made = true;
    t.index = 0;
  }
  // A count below 1 gives an empty round, and indexing it would be out of range.
  if (t.order.empty()) return 0;
  // An offset of 3 gives 170103004, or 171103020 in a nova play. The index moves on after the
  // read, so the call after the last tip shuffles anew.
  return (nova ? LoadingTipNovaBase : LoadingTipBase) + t.order[t.index++];
}

std::string ViewControl::GetLoadingTip() {
  const int32_t code = NextLoadingTipCode();
  if (code == 0) return {};
  return Text(code);
}

float ViewControl::LoadingTipTerm() { return engine::Preferences::GetFloat(kTipTermKey, 5.0f); }

void ViewControl::SetLoadingTipTerm(float seconds) {
  engine::Preferences::SetFloat(kTipTermKey, seconds);
  engine::Preferences::Save();
}

}  // namespace gn
