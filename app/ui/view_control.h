#pragma once
// The popup facade: the one door through which screens open popups. It opens
// popups by template name, notices with one or two buttons, popups whose texts
// come from a popup text record, and the ready-made system popups (a table of
// templates and locale codes), plus the loading tips of the loading screens.
//
// Texts are locale codes: group x 100000 + part x 1000 + number, where the
// last digit of the part names the field (1 icon, 2 title, 3 message, 4
// buttons). The facade looks them up through LocaleText.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/widget_data.h"

namespace gn {

// The locale codes of one popup text record: icon, title, messages, buttons
// (with two buttons the first is Cancel and the second OK).
struct PopupTextRecord {
  int32_t icon = 0;
  int32_t title = 0;
  std::vector<int32_t> messages;
  std::vector<int32_t> buttons;
};

// One ready-made system popup: its template and locale codes (0: no text).
struct SystemPopupRow {
  std::string_view operation;
  std::string_view templateName;
  int32_t icon = 0, title = 0, message = 0, ok = 0, cancel = 0;
  bool detailLine = false;  // a second message line with the error detail
  bool hidesIndicator = false;
  bool plainResult = false;  // the caller's handler takes no arguments
};

// One ready-made feature notice: its template and locale codes; a message
// code of 0 takes the caller's text.
struct FeatureNoticeRow {
  std::string_view operation;
  int32_t icon = 0, title = 0, message = 0, ok = 0, cancel = 0;
};

// What the feature popups read from the features (the game's wiring fills
// the hooks at registration; tests set their own). Records are by value;
// none means the record is missing.
struct MembershipRewardInfo {
  std::string product;  // the yearly card-pack code, as text
  std::string totalCount;
  std::string code;
};
struct CardPackYearInfo {
  std::string Name;  // the locale code of the name, as text
  std::string iconPath;  // the icon picture for a count of 0
};
struct GradeUpGroupInfo {
  int32_t code = 0;
  bool IsGradeup = false;
  std::vector<GradeUpGroupInfo> subGroups;  // IsSubGroup when not empty
};

class ViewControl {
 public:
  static constexpr std::string_view CLASSNAME = "ViewControl";
  static constexpr std::string_view kNotice1Btn = "System/Popup_Notice_1Btn";
  static constexpr std::string_view kNotice2Btn = "System/Popup_Notice_2Btn";
  static constexpr std::string_view kException1Btn = "System/Popup_Exception_1Btn";
  static constexpr std::string_view kException2Btn = "System/Popup_Exception_2Btn";
  static constexpr std::string_view kDebug3Text = "System/Popup_Debug_3Text";
  static constexpr std::string_view kServer = "System/Popup_Server";

  using FlagCallback = std::function<void(bool)>;
  using PlainCallback = std::function<void()>;

  // Loads the popup and opens it. When it cannot be loaded, the callback is
  // called at once with a fresh, cleared Result and no popup; answers null.
  static Popup* OpenPopup(std::string_view popName, std::shared_ptr<Popup::Params> p,
                          Popup::OnResultCallback resultCallback = {}, Popup::OnLoadedCallback loadedCallback = {},
                          bool setColor = false);
  // Two buttons when a Cancel text is given, else one; the callback learns
  // whether OK was chosen. No params: nothing opens and nothing is called.
  static Popup* OpenNoticePopup(std::shared_ptr<Popup::Params> param, FlagCallback callback = {});
  // The texts of a popup text record; an unknown code calls back false.
  static Popup* OpenLocalePopup(int32_t popupCode, FlagCallback callback = {});
  static Popup* OpenLocalePopup(int32_t popupCode, std::string_view message, FlagCallback callback);
  // Params from a record, its first message used as a pattern (null: no record).
  static std::shared_ptr<Popup::Params> MakeSimplePopupParam(int32_t code, std::string_view messageParam1 = {},
                                                             std::string_view messageParam2 = {});

  // ---- the system popups ----
  static const std::vector<SystemPopupRow>& SystemPopupTable();
  static const SystemPopupRow* FindSystemPopup(std::string_view operation);
  // Opens a row of the table; `detail` is the second message line of the
  // rows that have one.
  static Popup* OpenSystemPopup(const SystemPopupRow& row, std::string_view detail,
                                Popup::OnResultCallback callback);
  // The code in decimal, or the code, a line feed and the comment.
  static std::string ErrorDetailLine(int32_t code, std::string_view comment);
  static std::string HttpDetailLine(std::string_view status);

  static Popup* OpenNetworkNotConnectedPopup(Popup::OnResultCallback callback = {});
  static Popup* OpenNetworkNotConnected_OneBtn_Popup(Popup::OnResultCallback callback = {});
  static Popup* OpenNetworkNotConnectedIrreduciblePopup(Popup::OnResultCallback callback = {});
  static Popup* OpenDownloadByDataWarningPopup(Popup::OnResultCallback callback = {});
  static Popup* OpenDownloadByDataWarningPopup_WithSetupWifi(Popup::OnResultCallback callback = {});
  static Popup* OpenDownloadFailedPopup(Popup::OnResultCallback callback = {});
  static Popup* OpenNetworkFailedPopup(int32_t code, std::string_view comment, Popup::OnResultCallback callback = {});
  static Popup* OpenNetworkIrreducibleFailedPopup(int32_t code, std::string_view comment,
                                                  Popup::OnResultCallback callback = {});
  static Popup* OpenHttpErrorPopup(std::string_view status, Popup::OnResultCallback callback = {});
  static Popup* OpenHttpIrreducibleErrorPopup(std::string_view status, Popup::OnResultCallback callback = {});
  static Popup* OpenAssetDataUpdatedPopup(Popup::OnResultCallback callback = {});
  // Opens the store page (built-in text 202) and quits when it closes.
  static Popup* OpenClientUpdatedPopup();
  static Popup* OpenDuplicateLoginPopup(Popup::OnResultCallback callback = {});
  static Popup* OpenServerMainternancePopup(Popup::OnResultCallback callback = {});
  static Popup* OpenClientStorageErrorPopup(int32_t code, std::string_view comment,
                                            Popup::OnResultCallback callback = {});
  static Popup* OpenGetDataFailedPopup(int32_t code, std::string_view comment, PlainCallback callback = {});
  static Popup* OpenLoginSessionExpiredPopup(int32_t code, std::string_view comment, PlainCallback callback = {});
  // The failed request's result code and result text: the text is cut before
  // its first '.' and filled into 40104021 (LOGIN_RESTRICTION) or 40104022.
  static Popup* OpenLoginRestriction(int32_t resultCode, std::string_view resultText,
                                     Popup::OnResultCallback callback = {});
  static constexpr int32_t LOGIN_RESTRICTION = -3011;

#if defined(GN_SERVER_SELECTABLE)
  // The developer's server choice; on OK only, the handler gets the kind, the
  // server and ranking addresses and the two option switches.
  using ServerChoiceCallback =
      std::function<void(int32_t server, std::string serverUrl, std::string rankingUrl, std::array<bool, 2> checkInfo)>;
  static Popup* OpenSeverPopup(ServerChoiceCallback callback);
#endif
  static Popup* OpenDebugPopup(std::string_view text1, std::string_view text2, std::string_view text3,
                               Popup::OnResultCallback callback = {});
  static Popup* OpenNeedPolicyCheckAgreePopup(PlainCallback callback = {});
  static void OpenTryLoginTooMuchTime();
  static void OpenCustomMessagePopup(std::string_view message, PlainCallback callback = {});
  static void OpenUnknownPopup(std::string_view message);
  // The quit confirmation; its answer is that flow's business.
  static void OpenExitPopup();
  // The help page of a code; the handler runs when it closes (at once for an
  // unknown code or without the help flow).
  static void OpenHelpPopup(int16_t popupHelpDataCode, PlainCallback callback = {});
  // The quit confirmation and help flows.
  static std::function<void(FlagCallback)> ExitAssistOpen;
  static std::function<void(int16_t, PlainCallback)> PopupHelpAssistOpen;
  // 0 READ_PHONE_STATE, 1 WRITE_EXTERNAL_STORAGE; other kinds open nothing.
  static void PermissionUpdatePopup(int32_t permissionType, FlagCallback callback = {});

  // Opens the address after `delay` seconds of unscaled time with the touch
  // lock: an https address on a game host in the in-app web view, any other
  // in the system browser.
  static void OpenWebBrowser(std::string url, float delay = 0, bool useIndicator = false);
  static bool IsGameWebAddress(std::string_view url);

  // 60 fps, the 1136 x 640 design screen, multi-touch off.
  static void InnerOpen();

  // ---- the feature popups ----
  static const std::vector<FeatureNoticeRow>& FeatureNoticeTable();
  static const FeatureNoticeRow* FindFeatureNotice(std::string_view operation);
  // Opens a row with a plain handler; `message` is used when the row has no
  // message code.
  static Popup* OpenFeatureNotice(const FeatureNoticeRow& row, PlainCallback callback, std::string_view message = {});
  static Popup* OpenDiamondShortagePopup(PlainCallback callback = {});
  static Popup* OpenRhythmPointShortagePopup(PlainCallback callback = {});
  static Popup* OpenVintreCoinShortagePopup(PlainCallback callback = {});
  static Popup* OpenHeadphoneShortagePopup(PlainCallback callback = {});
  static Popup* OpenDiamondShortagePopup2(std::function<void(Popup::Result&)> callback = {});
  static Popup* OpenRhythmPointShortagePopup2(std::function<void(Popup::Result&)> callback = {});
  static Popup* OpenBuyFailedByInvenFullPopup(PlainCallback callback = {});
  static Popup* OpenBuyFailedByMaxCardInvenExpandPopup(PlainCallback callback = {});
  static Popup* OpenDisableSendGift(PlainCallback callback = {});
  static Popup* OpenItemUpdatePopup(PlainCallback callback = {});
  static Popup* OpenBuySucceedPopup(PlainCallback callback = {});
  static Popup* OpenSucceedBuyProfilePopup(PlainCallback callback = {});
  static Popup* OpenCannotBuyProfilePopup(PlainCallback callback = {});
  static Popup* OpenStoreDetailPopup(std::string_view detail, PlainCallback callback = {});
  // Without a handler its close restarts the game softly.
  static Popup* OpenBuyFailedByExceptPopup(PlainCallback callback = {});
  static Popup* OpenArenaEndCalculatingPopup(PlainCallback callback = {});
  static Popup* OpenPointRewardItemDetail(int32_t messageCode, PlainCallback callback = {});
  // Notices without texts.
  static Popup* OpenMicShortagePopup(PlainCallback callback = {});
  static Popup* OpenNotEnteredArenaTimePopup(PlainCallback callback = {});
  static Popup* OpenFailedEntryArenaConditionPopup(int32_t arenaClass, PlainCallback callback = {});
  static Popup* OpenSucceedRecieveFreeMicPopup(int32_t micCount, PlainCallback callback = {});
  static Popup* OpenNotATimeReceiveFreeMICPopup(PlainCallback callback = {});
  static Popup* OpenAlreadyReceivedFreeDailyMICPopup(PlainCallback callback = {});
  // Notices from popup text records 86, 89 and 100 (icon, title, first
  // message and first button), and the locale popups 82 and 78.
  static Popup* OpenMonthlyAchievementPopup(PlainCallback callback = {});
  static Popup* OpenGetRecordErrorPopup(PlainCallback callback = {});
  static void OpenUnAvailableCard(FlagCallback callback = {});
  static Popup* OpenArenaIsNotProgress(std::string_view message, PlainCallback callback = {});
  static Popup* OpenArenaEnterEndTimePopup(PlainCallback callback = {});
  // The store's buy popup: its params with the buy texts and the message
  // height of a basic (148) or other (178) product, then the caller's fill-in.
  struct StoreBuyParams : Popup::Params {
    int32_t type = 0;
    std::string productPath, iconPath;
    std::string btnGiftText;
    float messageHeight = 0;
  };
  static Popup* OpenStoreBuyPopup(int32_t type, std::string productPath, std::string iconPath, bool isBasic,
                                  std::function<void(StoreBuyParams&)> extraParams,
                                  Popup::OnResultCallback callback = {});
  // OK at once when the birth date is known, else the birth-date flow decides.
  static void OpenDateOfBirthPopup(PlainCallback callback, PlainCallback cancelCallback = {});
  static void OpenInventoryFullPopup(PlainCallback callback = {});
  static void OpenSelectCardFullPopup(PlainCallback callback = {});
  // The membership rewards with their names and remaining days.
  static Popup* OpenMembershipPopup(PlainCallback callback = {});
  // Title 50000000 and the account and paid-diamond lines; OK only with paid diamonds.
  static Popup* OpenRefundPopup(PlainCallback callback = {});
  // The reward popups of a purchase: kind Card (1) or All (14), the texts of
  // the kind's base code (icon, title + 1000, OK + 3000) and the flags.
  struct PurchaseDoneParam {
    int32_t type = 14;
    std::string icon, title, okText;
    bool isStore = false, gradeUp = false;
    int32_t storeType = 0;
  };
  // Delivers bought rewards; no list answers false at once.
  static void PlayPurchaseDonePopup(const std::vector<std::any>* provideList, FlagCallback callback = {},
                                    bool isCard = false, bool isStore = false, bool gradeUp = false,
                                    int32_t storeType = 0);
  // Announces the card-book groups marked as risen a grade.
  static void OpenCardBookGradeupPopup(PlainCallback callback, bool showGradeUp);
  // The analytics value name of a grade: the grade's name, and for R the
  // name followed by the card-book level ("R3").
  static std::string GradeUpValueName(std::string_view gradeName, int32_t level);
  // The membership pack bought from the store popup: a notice naming it,
  // then the mail box; the store is refreshed after the notice.
  static void OpenMembershipCompletePopup(Popup* popup, int32_t product, FlagCallback callback);

  // Feature seams.
  struct Features {
    static std::function<std::vector<MembershipRewardInfo>()> MembershipRewards;
    static std::function<std::optional<CardPackYearInfo>(int32_t)> FindCardPackYear;
    static std::function<std::string()> AccountCode;
    static std::function<int64_t()> LocalPaidDiamond;
    // Asks the store for the membership state; answers the result code.
    static std::function<void(std::function<void(int32_t)>)> GetMembership;
    static std::function<void(PlainCallback)> OpenMailBox;
    // The follow-ups of a completed purchase: the recommended list, the store
    // popup's items (null once it has gone) and the purchase time.
    static std::function<void(Popup* storePopup, int32_t product)> MembershipBought;
    // The reward delivery: grants the list, shows its popups, reports a flag.
    static std::function<void(const std::vector<std::any>&, const PurchaseDoneParam&, FlagCallback)> DeliverRewards;
    // The card-book groups, their emblems, preload and analytics.
    static std::function<std::vector<GradeUpGroupInfo>()> CardBookGroups;
    static std::function<void(int32_t)> ClearGradeUpMark;
    static std::function<void(std::vector<int32_t>, PlainCallback)> PreloadEmblems;
    // Fills the grade-up popup's row `index` for a group (emblem, grade, analytics).
    static std::function<void(int32_t groupCode, int32_t index, engine::GameObject* row)> BuildGradeUpRow;
    static std::function<bool()> IsDateOfBirth;
    static std::function<void(FlagCallback)> OpenDateOfBirth;
    // Points the card book's emblem list at its picture folder and its list
    // file (InnerOpen's last step).
    static std::function<void(std::string folder, std::string csv)> SetEmblemInstallPaths;
  };
  // The emblem list file in the emblem folder, and at the same place inside
  // the built-in data when they lie in the expansion file.
  static constexpr std::string_view kEmblemListFile = "loading.csv";
  static constexpr std::string_view kBuiltInEmblemList = "gn/image/emblem/loading.csv";

  // ---- widget data builders ----
  // (The card widgets' builders are CardViewData's, the ranking rows'
  // RankingViewData's: they read the card model.)
  // The album tile; the star count, difficulty and clear mark come from the
  // game control's seams.
  static AlbumItemViewParams& GetAlbumItemViewData(const AlbumMusicInfo& musicData, AlbumItemViewParams& shared);
  // The nova-league tile of day `index` + 1; without a music only the
  // difficulty changes.
  static AlbumNovaItemViewParams& GetAlbumNovaItemViewData(int32_t index, const AlbumMusicInfo* musicData,
                                                           int64_t score, int32_t changeCount,
                                                           AlbumNovaItemViewParams& shared);
  static const engine::Color GLINTNOVA_LEAGUE_COLOR;
  struct Game {
    static std::function<int32_t()> SelectedDifficult;
    static std::function<int32_t(int32_t code, int32_t difficult)> GetMusicStarCount;
    static std::function<bool(int32_t code, int32_t difficult)> IsCleared;
    static std::function<std::string(int32_t)> ProfileImagePath;  // "" for an unknown code
    static std::function<std::string(int16_t)> EmblemImagePath;   // "" for an unknown code
  };
  static std::string ToProfilePath(int32_t code);
  static std::string ToEmblemPath(int16_t code);

  // ---- the lobby-entry marks ----
  static bool IsEscapeTitle, IsEscapeResult, IsRelogin, IsOpened;

  // ---- loading tips ----
  // The numbers of tips and of nova-league tips; the server's configuration
  // sets both at every master-data opening.
  static int32_t LoadingTipCount;
  static int32_t LoadingTipNovaCount;
  static constexpr int32_t LoadingTipBase = 170103001;
  static constexpr int32_t LoadingTipNovaBase = 171103017;

  // The text of the next tip: each tip once per shuffled round.
  static std::string GetLoadingTip();
  // The locale code of the next tip (0 when there is none).
  static int32_t NextLoadingTipCode();
  // 0 .. count - 1 shuffled; empty for a count below 1.
  static std::vector<int32_t> GenerateLoadingTip(int32_t count);
  // Seconds a tip stays (preference "tip_Term", default 5); saved at once.
  static float LoadingTipTerm();
  static void SetLoadingTipTerm(float seconds);

  // ---- hooks to the data and system layers (filled at registration) ----
  // Whether a nova-league play runs (its four tips); none: never.
  static std::function<bool()> IsNovaLeaguePlay;
  // The text of a locale code; none: the code written out.
  static std::function<std::string(int32_t)> LocaleText;
  // The text of a locale code in the device's language; none: LocaleText.
  static std::function<std::string(int32_t)> DeviceLocaleText;
  // A built-in locale text; may throw (counts as no text).
  static std::function<std::string(int32_t)> BuiltInText;
  // The popup text record of a code; none or nullopt: unknown.
  static std::function<std::optional<PopupTextRecord>(int32_t)> FindPopupText;
  // The system browser and the in-app web view.
  static std::function<void(std::string_view)> OpenSystemBrowser;
  static std::function<void(std::string_view)> OpenInAppWebView;
  // The hosts of the game's own web pages (manifest or build settings).
  static std::vector<std::string> WebHosts;
  // The app's quit and soft restart; none: nothing.
  static std::function<void()> Quit;
  static std::function<void()> Reset;
  // The frame rate, design screen and multi-touch setters of InnerOpen; none:
  // the engine's and the sprite kit's own.
  static std::function<void(int32_t)> SetTargetFrameRate;
  static std::function<void(int32_t, int32_t)> SetDesignScreen;
  static std::function<void(bool)> SetMultiTouch;

  // The text of a code through LocaleText ("" for 0).
  static std::string Text(int32_t code);
};

}  // namespace gn
