/*
 * Declares the widgets of the information popup's sections, which draw records filled elsewhere
 * and report clicks as plain numbers. A provider in InfoAssist takes a section's GetParam, fills
 * the record in place and hands back its address for Refresh. In the other direction a click goes
 * through Raise to `onEvent`. Event numbers start again at zero in each section that has them, so
 * a number means nothing without its section. Sections made of two toggle pairs share
 * InfoTwoGroupView and keep their own record types on top of it.
 */
#pragma once
// The sections of the information popup. Each keeps one parameter record,
// handed out emptied by GetParam and drawn by Refresh (a null record draws
// nothing), and raises its events through `onEvent` (event, payload). A
// toggle raises its event only when it is switched on after the section's
// first refresh; the payload is the index written in the toggle's name.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "data/cdn/www_file.h"
#include "engine/core/game_object.h"
#include "features/card/card_view.h"
#include "features/card_book/card_book_view.h"

namespace engine {
class Animation;
class Button;
class RawImage;
class Text;
class Toggle;
class Texture;
}  // namespace engine

namespace gn {

class Emblem;
class FlowTitle;
class LeagueClassView;
class NickName;
class Profile;
class RawImageTextureTarget;

using InfoPathPtr = std::shared_ptr<WWWFile::DownloadPath>;

// What every section shares: its design height and its event outlet.
class InfoSectionView : public engine::ComponentOf<InfoSectionView, View> {
 public:
  using EventHandler = std::function<void(int32_t event, int32_t payload)>;
  float height = 180;
  float Height() const { return height; }
  void SetPositionY(float y);
  EventHandler onEvent;
  bool isInit = false;

 protected:
  // Does nothing when no handler is set, so a section can be drawn and clicked before anyone
  // listens. The event is one of the section's own EVENT values cast to an integer.
  void Raise(int32_t event, int32_t payload) const {
    if (onEvent) onEvent(event, payload);
  }
  // Wires a pair of toggles named "0" and "1" to `event`.
  void BindToggles(const std::array<engine::Ref<engine::Toggle>, 2>& toggles, int32_t event);
  // The payload is fixed when the button is wired, not when it is clicked; buttons that share one
  // event need different payloads to be told apart.
  void BindButton(const engine::Ref<engine::Button>& button, int32_t event, int32_t payload = 0);
};

// Switches on the toggle at `index` (none for an index outside the pair).
void SelectToggle(const std::array<engine::Ref<engine::Toggle>, 2>& toggles, int32_t index);

class InfoBasicView : public engine::ComponentOf<InfoBasicView, InfoSectionView> {
 public:
  // InfoAssist ignores the payload of both events, so the default 0 is enough.
  enum class EVENT : int32_t { Edit = 0, RewardInfo = 1 };
  struct Param {
    // Null when the profile code is negative or unknown; see ProfilePathOf.
    InfoPathPtr profilePath;
    int16_t specialUserCode = 0;
    std::string nickname;
    bool isEditVisible = false;
    bool isLeagueVisible = false;
    // The numeric value of the league class, not a position among the trophies shown. FillLeague
    // sets it together with the light flag and the class name, so the three belong together.
    int32_t trophyIndex = 0;
    bool useTrophyLight = false;
    std::string className;
    bool isArena = false;
  };
  // The returned reference points into `paramBuffer`. The provider's result is that same address,
  // so it stays valid only until the buffer is emptied again or the view goes away.
  Param& GetParam();
  void Refresh(const Param* p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(profile, nickname, btnEdit, btnEditText, btnReward, leagueClass); }

  engine::Ref<Profile> profile;
  engine::Ref<NickName> nickname;
  engine::Ref<engine::Button> btnEdit;
  engine::Ref<engine::Text> btnEditText;
  engine::Ref<engine::Button> btnReward;
  engine::Ref<LeagueClassView> leagueClass;

 private:
  std::optional<Param> paramBuffer;
};

class InfoOfficialView : public engine::ComponentOf<InfoOfficialView, InfoSectionView> {
 public:
  // With a leader card the group, artist and theme names come from the card. Without one, the
  // group comes from the best song, and the artist and theme stay empty.
  struct Param {
    std::string groupHeader, groupName;
    InfoPathPtr emblemPath;
    std::string leaderCardHeader, artistName, themeName;
    // Filled even when the person has no leader card; the card helper is then given a null card.
    CardSmallView::Params cardParams;
  };
  Param& GetParam();
  void Refresh(const Param* p);
  // Borrowed pointer that the view keeps; it can be null when the reference holds no card.
  CardSmallView* Card() const { return card.get(); }
  void VisitRefs(engine::RefVisitor& v) override {
    v(groupHeader, groupName, emblem, leaderCardHeader, artistName, themeName, card);
  }

  engine::Ref<engine::Text> groupHeader;
  engine::Ref<FlowTitle> groupName;
  engine::Ref<Emblem> emblem;
  engine::Ref<engine::Text> leaderCardHeader, artistName, themeName;
  engine::Ref<CardSmallView> card;

 private:
  std::optional<Param> paramBuffer;
};

class InfoCardBookView : public engine::ComponentOf<InfoCardBookView, InfoSectionView> {
 public:
  enum class EVENT : int32_t { CardBook = 0 };
  struct Param {
    std::string header, groupName;
    // Stays unset when no card book information is at hand. That differs from a known but empty
    // card book, for which the provider sets a badge with the NON grade.
    std::optional<CardBookStatusView::Param> statusParams;
    std::string btnText;
  };
  Param& GetParam();
  void Refresh(const Param* p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(header, groupName, status, btnCardBook, btnText); }

  engine::Ref<engine::Text> header;
  engine::Ref<FlowTitle> groupName;
  engine::Ref<CardBookStatusView> status;
  engine::Ref<engine::Button> btnCardBook;
  engine::Ref<engine::Text> btnText;

 private:
  std::optional<Param> paramBuffer;
};

class InfoRecordView : public engine::ComponentOf<InfoRecordView, InfoSectionView> {
 public:
  // The payload is the slot index. InfoAssist looks up the song of that index in the league row
  // for MusicRecord and in the arena row for ArenaMusicRecord.
  enum class EVENT : int32_t { MusicRecord = 0, ArenaMusicRecord = 1 };
  static constexpr const char* kMoveRight = "InfoRankingSlotMoveRight";
  static constexpr const char* kMoveLeft = "InfoRankingSlotMoveLeft";
  // One line of the song list. A slot without a usable record gets a placeholder: null album path,
  // a fixed text as the name, and score 0.
  struct Record {
    InfoPathPtr albumPath;
    std::string name;
    int32_t score = 0;
  };
  struct Slot {
    engine::Ref<engine::RawImage> album;
    engine::Ref<engine::Text> name, score;
    engine::Ref<engine::GameObject> arrow;
    std::shared_ptr<RawImageTextureTarget> target;
  };
  struct Param {
    std::string header;
    // Sized by the provider to the number of `slots`, with placeholders in the gaps, so entry i
    // belongs to slot i. `arenaSlotParams` follows `arenaSlots` in the same way.
    std::vector<Record> slotParams;
    std::string totalScoreHeader;
    int32_t totalScore = 0;
    std::string arenaHeader;
    std::vector<Record> arenaSlotParams;
    std::string arenaTotalScoreHeader;
    int32_t arenaTotalScore = 0;
    // Copied from GameControl::IsArenaView(), so it tells which mode the game is in, not which of
    // the two rows has records.
    bool isLobbyModeArena = false;
    bool isMe = false;
  };
  Param& GetParam();
  void Refresh(const Param* p);
  // Slides between the league and the arena slots; the loading indicator
  // stays on while the slide plays.
  void OnClickRecordMove(engine::GameObject* go);
  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> header, arenaHeader, totalScoreHeader, totalScore, arenaTotalScoreHeader, arenaTotalScore;
  // The provider reads the sizes of these lists to decide how many records to prepare, so they
  // must be filled before the section asks for its record.
  std::vector<Slot> slots, arenaSlots;
  std::shared_ptr<engine::Texture> albumTexture;
  std::vector<engine::Ref<engine::Button>> recordButtons, arenaRecordButtons;
  std::vector<engine::Ref<engine::Button>> moveButtons;
  engine::Ref<engine::Animation> rankingAnimation;
  engine::Ref<engine::GameObject> arenaScoreButtonBase;

 private:
  void FillSlot(Slot& slot, engine::Button* button, const Record* record);
  std::optional<Param> paramBuffer;
};

class InfoSyncView : public engine::ComponentOf<InfoSyncView, InfoSectionView> {
 public:
  // The payload of Select is stored unchanged as the note sync setting: toggle 0 stores 0 and
  // toggle 1 stores 1.
  enum class EVENT : int32_t { Select = 0, TouchSync = 1 };
  struct Param {
    std::string bgmHeader, bgmDefault, bgmSlower;
    int32_t syncIndex = 0;
    std::string touchHeader, btnTouchSyncText;
  };
  Param& GetParam();
  void Refresh(const Param* p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> bgmHeader, bgmDefault, bgmSlower, touchHeader, btnTouchSyncText;
  std::array<engine::Ref<engine::Toggle>, 2> toggles;
  engine::Ref<engine::Button> btnTouchSync;

 private:
  std::optional<Param> paramBuffer;
};

class InfoOptionView : public engine::ComponentOf<InfoOptionView, InfoSectionView> {
 public:
  // For Select, InfoAssist turns payload 0 into quality -1 and another payload into quality 0.
  // Language ignores its payload.
  enum class EVENT : int32_t { Select = 0, Language = 1 };
  struct Param {
    std::string graphicHeader, graphicHigh, graphicLow;
    // Filled with Setting::Quality(), where the Select handler stores -1 for toggle 0 and 0 for
    // toggle 1.
    int32_t graphicIndex = 0;
    std::string languageHeader, btnLanguageText;
  };
  Param& GetParam();
  void Refresh(const Param* p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> graphicHeader, graphicHigh, graphicLow, languageHeader, btnLanguageText;
  std::array<engine::Ref<engine::Toggle>, 2> toggles;
  engine::Ref<engine::Button> btnLanguage;

 private:
  std::optional<Param> paramBuffer;
};

class InfoSyncSimpleNoticeView : public engine::ComponentOf<InfoSyncSimpleNoticeView, InfoSectionView> {
 public:
  // Both toggle events use payload 0 for on and 1 for off. The button event opens the earphone
  // adjustment and ignores its payload.
  enum class EVENT : int32_t { BluetoothEarphones_Tog = 0, BluetoothEarphones_Btn = 1, SimpleNotice = 2 };
  struct Param {
    std::string bluetoothHeader, bluetoothON_Name, bluetoothOFF_Name;
    std::string simpleNoticeHeader, simpleNoticeON_Name, simpleNoticeOFF_Name;
    std::string bluetoothConfigBtnName;
    // The defaults mean earphone mode off and notices on, as index 0 is the "on" toggle in both
    // pairs. The provider overwrites both from the current settings.
    int32_t bluetoothSelectIndex = 1;
    int32_t simpleNoticeSelectIndex = 0;
  };
  Param& GetParam();
  void Refresh(const Param* p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> bluetoothHeader, bluetoothON_Name, bluetoothOFF_Name;
  engine::Ref<engine::Text> simpleNoticeHeader, simpleNoticeON_Name, simpleNoticeOFF_Name, bluetoothConfigBtnName;
  std::array<engine::Ref<engine::Toggle>, 2> bluetoothToggles, simpleNoticeToggles;
  engine::Ref<engine::Button> bluetoothConfigBtn;

 private:
  std::optional<Param> paramBuffer;
};

// Two toggle groups with a header and two labels each: the music
// information and inventory sort, the two sounds and the sorting sections.
class InfoTwoGroupView : public engine::ComponentOf<InfoTwoGroupView, InfoSectionView> {
 public:
  // The neutral record that Draw takes. A derived section has its own record with its own field
  // names and translates it into this one, so a new text must be added in both places.
  struct Param {
    std::string firstHeader, firstOn, firstOff, secondHeader, secondOn, secondOff;
    int32_t firstIndex = 0, secondIndex = 0;
  };
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  std::array<engine::Ref<engine::Text>, 3> firstTexts, secondTexts;  // header, toggle 0, toggle 1
  std::array<engine::Ref<engine::Toggle>, 2> firstToggles, secondToggles;
  // Whether the toggles raise events (the sorting section's do not).
  bool bindToggles = true;

 protected:
  // Sets the texts; with `select`, switches on toggle 0 for an index of 0,
  // else toggle 1, in each group.
  void Draw(const Param& p, bool select);
};

class InfoMusicInventoryView : public engine::ComponentOf<InfoMusicInventoryView, InfoTwoGroupView> {
 public:
  // In both groups payload 0 means on and 1 means off, the reverse of InfoSoundView.
  enum class EVENT : int32_t { MusicInfo = 0, InventorySort = 1 };
  struct Param {
    std::string musicHeader, musicON_Name, musicOFF_Name, inventoryHeader, inventoryON_Name, inventoryOFF_Name;
    int32_t musicSelectIndex = 0, inventorySelectIndex = 0;
  };
  Param& GetParam();
  void Refresh(const Param* p);

 private:
  std::optional<Param> paramBuffer;
};

class InfoSoundView : public engine::ComponentOf<InfoSoundView, InfoTwoGroupView> {
 public:
  // Here payload 0 means off and 1 means on, for both events. InfoAssist's handlers and
  // SelectedToggle rely on this, so the two must change together.
  enum class EVENT : int32_t { Bgm = 0, Effect = 1 };
  struct Param {
    std::string bgmHeader, bgmOn, bgmOff, effectHeader, effectOn, effectOff;
    int32_t bgmIndex = 0, effectIndex = 0;
  };
  Param& GetParam();
  void Refresh(const Param* p);

 private:
  std::optional<Param> paramBuffer;
};

class InfoSortingView : public engine::ComponentOf<InfoSortingView, InfoTwoGroupView> {
 public:
  enum class EVENT : int32_t { GroupSorting = 0, MusicSorting = 1 };
  // Has no selected index, unlike the records of the other two-group sections, so there is no
  // choice to restore when it is drawn.
  struct Param {
    std::string groupHeader, groupOn, groupOff, musicHeader, musicOn, musicOff;
  };
  Param& GetParam();
  void Refresh(const Param* p);

 private:
  std::optional<Param> paramBuffer;
};

class InfoAccountView : public engine::ComponentOf<InfoAccountView, InfoSectionView> {
 public:
  // The values double as indexes into `members`, so they must stay consecutive from 0, and a new
  // kind also needs a larger kMembers.
  enum class TYPE : int32_t { Guest = 0, Regular = 1, RegularGoogle = 2, RegularFacebook = 3, RegularApple = 4 };
  enum class EVENT : int32_t {
    Support = 0,
    Login = 1,
    Signup = 2,
    ChangeEmail = 3,
    ChangePassword = 4,
    AnotherLogin = 5,
    Logout = 6,
    Leave = 7,
    ClearData = 8,
    RegularSignup = 9,
    RegularGoogleSignup = 10,
    RegularGoogleSignout = 11,
    RegularFacebookSignup = 12,
    RegularFacebookSignout = 13,
    RegularAppleSignup = 14,
    RegularAppleSignout = 15,
  };
  // The panel of one account kind. `events` runs parallel to `buttons`, so inserting a button
  // means inserting its event at the same place.
  struct Member {
    engine::Ref<engine::GameObject> gameObject;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::Text>> buttonLabels;
    std::vector<engine::Ref<engine::Text>> headers;
    // The event of each button, in the order of `buttons`.
    std::vector<EVENT> events;
  };
  struct Param {
    TYPE type = TYPE::Guest;
    // Two entries for a guest or an e-mail member, whose first one is the account code, and one
    // entry for a social account.
    std::vector<std::string> headers;
    // Labels in button order: five for a guest, seven for an e-mail member and five for a social
    // account. A label moved here ends up on a button with another event.
    std::vector<std::string> btnText;
  };
  static constexpr int kMembers = 5;
  Param& GetParam();
  void Refresh(const Param* p);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  // In the order of TYPE; the Facebook and Apple panels may be absent.
  std::array<Member, kMembers> members;

 private:
  std::optional<Param> paramBuffer;
};

}  // namespace gn
