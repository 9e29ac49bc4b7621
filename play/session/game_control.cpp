/*
 * Answers what is to be played, in which mode and with which options, from two stores: one
 * process-wide State reached through S(), which ends with the process, and the preferences, which
 * outlast it. A chosen hidden game overrides the stored song code, and the stored difficulty if it
 * forces one, without writing either preference. SelectedMusic turns the resulting code into a
 * copy of the catalogue entry and keeps it until the choice changes. League mode and play mode
 * together decide which song and which ranking row are consulted, so both must be set before
 * SelectedMusic or CalcLeaderCard is asked.
 */
#include "play/session/game_control.h"

#include <map>
#include <set>
#include <utility>

#include "engine/device/preferences.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/csharp_math.h"
#include "foundation/string_extension.h"

namespace gn {

int32_t GameControl::RPBonusRevision = 9000;
int32_t GameControl::RPBonus = 275;
int32_t GameControl::RPBonusEasy = 30;
int32_t GameControl::RPBonusNormal = 75;
int32_t GameControl::RPBonusHard = 150;
int16_t GameControl::ReleaseBonusDays = 3;
int16_t GameControl::BirthdayBonusDays = 3;
float GameControl::ReleaseBonusValue = 1.0f;
float GameControl::BirthdayBonusValue = 0.5f;
bool GameControl::GoogleLoginValue = true;
bool GameControl::FacebookLoginValue = true;
bool GameControl::AppleLoginValue = true;
float GameControl::StarRateOne = 0;
float GameControl::StarRateTwo = 0;
float GameControl::StarRateThree = 0;

namespace {

// Close resets the open flag, the chapter rewards, the hidden game and the song fields. The modes,
// the results and the rest carry over from one opening to the next.
struct State {
  bool opened = false;
  float rehearsalProgress = 1.0f;
  int64_t transactionId = 0;
  bool isMonthlyAchievement = false;
  std::shared_ptr<HiddenGameData> hiddenGame;
  std::optional<GameControl::Results> results;
  GameControl::URI_MUSIC_TYPE uriMusicType = GameControl::URI_MUSIC_TYPE::None;
  int16_t uriCode = 0;
  DateTime myRecordListingTime;
  int32_t starCountAll = 0;
  std::set<int16_t> ownChapterRewards;
  double anniversaryBonusValue = 0;
  GameControl::PLAYMODE_TYPE playMode = GameControl::PLAYMODE_TYPE::Game;
  GameControl::LEAGUE_TYPE leagueMode = GameControl::LEAGUE_TYPE::Weekly;
  GameControl::LEAGUE_TYPE leagueModeSelect = GameControl::LEAGUE_TYPE::Weekly;
  GameControl::LEAGUE_TYPE leagueViewMode = GameControl::LEAGUE_TYPE::Weekly;
  bool isArenaToggle = false;
  // Holds either a song given by SetSelectedMusic or a copy of what SelectedMusic last looked up.
  // The flag below tells which: only a looked-up copy may be replaced freely.
  std::shared_ptr<MusicControl::Data> selectedMusic;
  bool selectedMusicGiven = false;  // selectedMusic was given, under the choice selectedMusicGivenAt
  int16_t selectedMusicGivenAt = -1;
  // The catalogue entry of the chosen hidden game's song, made when asked.
  std::shared_ptr<MusicControl::Data> hiddenMusic;
};

// Built on the first call, so it exists even if another file's static initialiser asks for it.
State& S() {
  static State state;
  return state;
}

// A missing key gives 0, which for the rehearsal options is the first enumerator, such as STANDARD
// or SE_ON. The stored number is cast as it is, so the enumerators' values are a storage format:
// renumbering them changes what saved options mean.
template <class E>
E UserOption(const char* key) {
  return static_cast<E>(UserControl::Prefs::GetInt(key, 0));
}
template <class E>
void SetUserOption(const char* key, E value) {
  // Saved with the next save of the store.
  UserControl::Prefs::SetInt(key, static_cast<int32_t>(value), false);
}

}  // namespace

// Close does its clearing only if a session is still open. On a closed one it returns at once, so
// a hidden game or song set before Open is kept.
void GameControl::Open() {
  Close();
  S().opened = true;
}
void GameControl::Close() {
  if (!S().opened) return;
  S().opened = false;
  S().ownChapterRewards.clear();
  S().hiddenGame = nullptr;
  // The stand-in for what the catalogue will answer goes too.
  S().selectedMusic = nullptr;
  // With the flag down, selectedMusicGivenAt is not consulted and can keep its old value.
  S().selectedMusicGiven = false;
  S().hiddenMusic = nullptr;
}
bool GameControl::IsOpened() { return S().opened; }

// Answers -1 when nothing is stored. A code set while a hidden game is chosen is written at once,
// but answered only after the hidden game is gone.
int16_t GameControl::SelectedMusicCode() {
  if (S().hiddenGame) return S().hiddenGame->musicCode;
  return CSharp::WrapCast<int16_t>(engine::Preferences::GetInt(kSelectedMusicCodeKey, -1));
}
void GameControl::SetSelectedMusicCode(int16_t code) { engine::Preferences::SetInt(kSelectedMusicCodeKey, code); }

Difficult GameControl::SelectedDifficult() {
  // A hidden game that forces no difficulty leaves the player's stored one in effect.
  if (S().hiddenGame && S().hiddenGame->forceDifficult) return *S().hiddenGame->forceDifficult;
  return UserOption<Difficult>(kSelectedDifficultKey);
}
void GameControl::SetSelectedDifficult(Difficult difficult) { SetUserOption(kSelectedDifficultKey, difficult); }

Rehearsal GameControl::SelectedRehearsal() { return UserOption<Rehearsal>(kRehearsalKey); }
void GameControl::SetSelectedRehearsal(Rehearsal mode) { SetUserOption(kRehearsalKey, mode); }
RehearsalDeck GameControl::SelectedRehearsalDeck() { return UserOption<RehearsalDeck>(kRehearsalDeckKey); }
void GameControl::SetSelectedRehearsalDeck(RehearsalDeck deck) { SetUserOption(kRehearsalDeckKey, deck); }
RehearsalRelease GameControl::SelectedRehearsalRelease() { return UserOption<RehearsalRelease>(kRehearsalReleaseKey); }
void GameControl::SetSelectedRehearsalRelease(RehearsalRelease value) { SetUserOption(kRehearsalReleaseKey, value); }
RehearsalBirthday GameControl::SelectedRehearsalBirthday() {
  return UserOption<RehearsalBirthday>(kRehearsalBirthdayKey);
}
void GameControl::SetSelectedRehearsalBirthday(RehearsalBirthday value) {
  SetUserOption(kRehearsalBirthdayKey, value);
}
RehearsalSoundEffect GameControl::SelectedRehearsalSE() { return UserOption<RehearsalSoundEffect>(kRehearsalSEKey); }
void GameControl::SetSelectedRehearsalSE(RehearsalSoundEffect value) { SetUserOption(kRehearsalSEKey, value); }
RehearsalHUD GameControl::SelectedRehearsalHUD() { return UserOption<RehearsalHUD>(kRehearsalHUDKey); }
void GameControl::SetSelectedRehearsalHUD(RehearsalHUD value) { SetUserOption(kRehearsalHUDKey, value); }

// The reference points into the current record, so it must not be kept across OpenResults or
// CloseResults. One taken while there was no record refers to the shared empty one and does not
// show a record opened later.
const GameControl::Results& GameControl::ResultsInstance() {
  static const Results empty;
  return S().results ? *S().results : empty;
}
bool GameControl::HasResults() { return S().results.has_value(); }
void GameControl::SetResults(Results results) { S().results = std::move(results); }
// The caller fills the record in place through the returned reference, which ends with the next
// OpenResults or CloseResults.
GameControl::Results& GameControl::OpenResults() {
  CloseResults();
  return S().results.emplace();
}
void GameControl::CloseResults() { S().results.reset(); }

const std::shared_ptr<HiddenGameData>& GameControl::SelectedHiddenGame() { return S().hiddenGame; }
// Null ends the hidden choice. The cached hiddenMusic need not be cleared here, because
// SelectedMusic compares its code with the new game's.
void GameControl::SetSelectedHiddenGame(std::shared_ptr<HiddenGameData> game) { S().hiddenGame = std::move(game); }

bool GameControl::IsBluetooth() {
  // Read strictly: a stored text other than the two gives the default.
  return engine::Preferences::GetString(kBluetoothKey, "False") == "True";
}
void GameControl::SetIsBluetooth(bool on) {
  // Stored before the broadcast, so a listener that asks IsBluetooth reads the new value.
  engine::Preferences::SetString(kBluetoothKey, on ? "True" : "False");
  StringArrayTunnel::Notify(BroadcastKey::kUpdateBluetooth, nullptr);
}
float GameControl::BluetoothEarphonesDelayTime() { return engine::Preferences::GetFloat(kBluetoothTimeKey, 0); }
void GameControl::SetBluetoothEarphonesDelayTime(float seconds) {
  // Written as "greater than 0" so that NaN, which fails every comparison, is stored as 0 just
  // like -0.2.
  engine::Preferences::SetFloat(kBluetoothTimeKey, seconds > 0 ? seconds : 0.0f);
}
int32_t GameControl::PlayCount() { return engine::Preferences::GetInt(kPlayCountKey, 0); }
void GameControl::SetPlayCount(int32_t count) { engine::Preferences::SetInt(kPlayCountKey, count); }
int64_t GameControl::PlayTime() {
  // Read strictly: only a decimal number counts, anything else (the empty text included) is 0.
  const std::string text = engine::Preferences::GetString(kPlayTimeKey, "");
  int64_t value = 0;
  // The parser's verdict decides, so whatever it left in value after a failure is not answered.
  return Ext::String::StringExtension::TryParseInteger(text, value) ? value : 0;
}
void GameControl::SetPlayTime(int64_t time) { engine::Preferences::SetString(kPlayTimeKey, std::to_string(time)); }

float GameControl::RehearsalProgress() { return S().rehearsalProgress; }
void GameControl::SetRehearsalProgress(float progress) { S().rehearsalProgress = progress; }
int64_t GameControl::TransactionID() { return S().transactionId; }
void GameControl::SetTransactionID(int64_t id) { S().transactionId = id; }
bool GameControl::IsMonthlyAchievement() { return S().isMonthlyAchievement; }
void GameControl::SetIsMonthlyAchievement(bool value) { S().isMonthlyAchievement = value; }
GameControl::URI_MUSIC_TYPE GameControl::UriMusicType() { return S().uriMusicType; }
void GameControl::SetUriMusicType(URI_MUSIC_TYPE type) { S().uriMusicType = type; }
int16_t GameControl::UriCode() { return S().uriCode; }
void GameControl::SetUriCode(int16_t code) { S().uriCode = code; }
const DateTime& GameControl::MyRecordListingTime() { return S().myRecordListingTime; }
void GameControl::SetMyRecordListingTime(DateTime time) { S().myRecordListingTime = time; }
int32_t GameControl::StarCountAll() { return S().starCountAll; }
void GameControl::SetStarCountAll(int32_t count) { S().starCountAll = count; }
double GameControl::AnniversaryBonusValue() { return S().anniversaryBonusValue; }
void GameControl::SetAnniversaryBonusValue(double value) { S().anniversaryBonusValue = value; }
bool GameControl::IsAlreadyOwnChapterReward(int16_t chapterCode) {
  return S().ownChapterRewards.count(chapterCode) > 0;
}

GameControl::PLAYMODE_TYPE GameControl::PlayMode() { return S().playMode; }
void GameControl::SetPlayMode(PLAYMODE_TYPE mode) { S().playMode = mode; }
GameControl::LEAGUE_TYPE GameControl::LeagueMode() { return S().leagueMode; }
void GameControl::SetLeagueMode(LEAGUE_TYPE mode) { S().leagueMode = mode; }
GameControl::LEAGUE_TYPE GameControl::LeagueModeSelect() { return S().leagueModeSelect; }
void GameControl::SetLeagueModeSelect(LEAGUE_TYPE mode) { S().leagueModeSelect = mode; }
GameControl::LEAGUE_TYPE GameControl::LeagueViewMode() { return S().leagueViewMode; }
void GameControl::SetLeagueViewMode(LEAGUE_TYPE mode) { S().leagueViewMode = mode; }
bool GameControl::IsArenaToggle() { return S().isArenaToggle; }
void GameControl::SetIsArenaToggle(bool value) { S().isArenaToggle = value; }
// AutoSync only masks the league: leagueMode keeps its value, and the league is back as soon as
// the play mode changes. The two arena checks below work the same way.
bool GameControl::IsGlintnovaLeague() {
  return S().leagueMode == LEAGUE_TYPE::Glintnova && S().playMode != PLAYMODE_TYPE::AutoSync;
}
bool GameControl::IsArenaLeague() {
  return S().leagueMode == LEAGUE_TYPE::Arena && S().playMode != PLAYMODE_TYPE::AutoSync;
}
bool GameControl::IsArenaLeagueSelect() {
  return S().leagueModeSelect == LEAGUE_TYPE::Arena && S().playMode != PLAYMODE_TYPE::AutoSync;
}
// Does not look at the play mode, so an arena view stays one during AutoSync.
bool GameControl::IsArenaView() { return S().leagueViewMode == LEAGUE_TYPE::Arena; }

// While a hidden game is chosen its song is the one to install, load and
// report, as `SelectedMusicCode` answers; the stored choice stays untouched.
// Otherwise it is the song the music selection's list has chosen (the stored
// code), or in a nova-league play today's league song. A song given by
// SetSelectedMusic (the start of a play) stands while the choice is the one
// it was given under, or its own; once the list chooses another song, that
// one is the selected song, never the song an earlier start left behind.
const std::shared_ptr<MusicControl::Data>& GameControl::SelectedMusic() {
  const std::shared_ptr<HiddenGameData>& hidden = S().hiddenGame;
  if (hidden) {
    // A found song is looked up once per code. A missing one leaves null and is looked up again on
    // each call, so it is found once the catalogue has it.
    if (!S().hiddenMusic || S().hiddenMusic->Code() != hidden->musicCode) {
      const MusicControl::Data* data = MusicControl::GetData(hidden->musicCode);
      S().hiddenMusic = data ? std::make_shared<MusicControl::Data>(*data) : nullptr;
    }
    return S().hiddenMusic;
  }
  const int16_t code = SelectedMusicCode();
  // Say song 205 was given while the stored code was 101. It stands while the code is 101, and
  // also once the list moves to 205. At 300 neither test holds and the catalogue is asked.
  if (S().selectedMusicGiven &&
      (S().selectedMusicGivenAt == code || (S().selectedMusic && S().selectedMusic->Code() == code)))
    return S().selectedMusic;
  // The given song is dropped for good: returning to the code it was given under looks that code
  // up and does not revive it.
  S().selectedMusicGiven = false;
  const MusicControl::Data* data = nullptr;
  if (IsGlintnovaLeague()) {
    const GlintnovaLeagueControl::MusicData* week = GlintnovaLeagueControl::Music();
    data = week ? week->TodayMusicData() : nullptr;
  }
  // Also reached in a nova-league play when there is no league week or it has no song for today.
  if (!data) data = MusicControl::GetData(code);
  if (!data) {
    S().selectedMusic = nullptr;
  } else if (!S().selectedMusic || S().selectedMusic->Code() != data->Code()) {
    // Replaced only when the code changes, so repeated calls answer the same object. Callers that
    // copied the earlier pointer keep the earlier song.
    S().selectedMusic = std::make_shared<MusicControl::Data>(*data);
  }
  // This is a reference to the state's own pointer, and a later call can change what it shows.
  // Copy it to hold on to one song.
  return S().selectedMusic;
}
void GameControl::SetSelectedMusic(std::shared_ptr<MusicControl::Data> music) {
  // Must be read before the move below, which leaves music empty. Null withdraws the given song,
  // and the next SelectedMusic looks one up.
  S().selectedMusicGiven = music != nullptr;
  S().selectedMusicGivenAt = SelectedMusicCode();
  S().selectedMusic = std::move(music);
}

// No selected song counts as "Play". Asking can also refresh the song that SelectedMusic keeps.
std::string GameControl::IngameAnalyticsCategory() {
  const auto& music = SelectedMusic();
  return music && music->model().isHidden ? "HiddenPlay" : "Play";
}

// The arena has its own row type and so its own overload. Every other case, AutoSync included,
// falls to the nova-league or weekly row. The row is held in a local so that the raw pointer stays
// valid during the call.
InventoryControl::CardPtr GameControl::CalcLeaderCard(int32_t totalScore, InventoryControl::CardPtr leaderCardNew) {
  if (IsArenaLeague()) return LeaderCardAgainst(ArenaControl::MyRanking().get(), totalScore, std::move(leaderCardNew));
  const auto row = IsGlintnovaLeague() ? GlintnovaLeagueControl::Rank().GetMyRanking() : LeagueControl::MyRanking();
  return LeaderCardAgainst(row.get(), totalScore, std::move(leaderCardNew));
}

InventoryControl::CardPtr GameControl::LeaderCardAgainst(const ArenaRanking* row, int32_t totalScore,
                                                         InventoryControl::CardPtr leaderCardNew) {
  if (!row || !row->CardItem()) return leaderCardNew;
  const auto top = row->TopRecord();
  // A row without a top record counts as 0, so a total of 0 keeps the row's card and 1 takes the
  // new one. With a top of 5000, 5000 keeps the row's card and 5001 takes the new one.
  const int32_t score = top ? top->Score : 0;
  return leaderCardNew && score < totalScore ? leaderCardNew : row->CardItem();
}

InventoryControl::CardPtr GameControl::LeaderCardAgainst(const Ranking* row, int32_t totalScore,
                                                         InventoryControl::CardPtr leaderCardNew) {
  if (!row || !row->CardItem()) return leaderCardNew;
  // Without a new card the row's card is reported, even if the play beat the top score.
  if (!leaderCardNew) return row->CardItem();
  if (const auto top = row->TopRecord()) return top->Score < totalScore ? leaderCardNew : row->CardItem();
  // Without a top record a total of 0 already takes the new card, unlike in the arena overload.
  // Only a negative total keeps the row's.
  return totalScore < 0 ? row->CardItem() : leaderCardNew;
}

LeaderCard GameControl::ToLeaderCard(const Card& card) {
  LeaderCard leader;
  leader.cardID = card.cardID;
  leader.grade = card.grade;
  leader.level = card.level;
  return leader;
}

}  // namespace gn
