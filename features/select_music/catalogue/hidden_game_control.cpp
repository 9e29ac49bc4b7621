/*
 * Turns the condition scripts of hidden games into testable objects and picks the game that may
 * follow a finished play. A script line's keyword finds a maker in the factory map, and the maker
 * reads the value text into a condition or returns null, which drops the line. The conditions hold
 * only their limits: Test reads the song and results from GameControl at the moment of the draw,
 * so those must be set before GetHiddenGame runs. Open also looks songs up in MusicControl to
 * queue their files, which needs the song catalogue open first.
 */
#include "features/select_music/catalogue/hidden_game_control.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "foundation/text_parsers.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using CT = HiddenGameCondition::CONDITION_TYPE;
using Ext::String::StringExtension;

// Splits at each comma and keeps empty pieces, so "3,7," gives "3", "7" and "", and an empty text
// gives one empty piece. The pieces are views into the text and must not outlive it.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
    pieces.push_back(text.substr(start, comma - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// Null while no song is selected, which makes the song conditions fail. The pointer is borrowed
// from the selected music and is for use within one test.
const MusicControl::Data* PlayedSong() { return GameControl::SelectedMusic().get(); }

class ConditionStringValue : public HiddenGameCondition {
 public:
  // The value is copied into a string, because the condition outlives the script text that the
  // view points into.
  ConditionStringValue(CT type, std::string_view value) : HiddenGameCondition(type), Value(value) {}
  std::string ToString() const override {
    // The doubled braces print as single ones, giving for example "{Type:1, Value:A=B}".
    return Format("{{Type:{0}, Value:{1}}}", static_cast<int32_t>(Type), Value);
  }
  bool Test() const override {
    const MusicControl::Data* song = PlayedSong();
    if (!song) return false;
    return Type == CT::ComposerContains ? song->IsContainsComposer(Value) : song->Composer() == Value;
  }
  const std::string Value;
};

class ConditionBoolValue : public HiddenGameCondition {
 public:
  ConditionBoolValue(CT type, bool value) : HiddenGameCondition(type), Value(value) {}
  std::string ToString() const override {
    return Format("{{Type:{0}, Value:{1}}}", static_cast<int32_t>(Type), Value ? "True" : "False");
  }
  // A value of false asks for a play outside challenge mode; it does not switch the condition off.
  bool Test() const override { return GameControl::ResultsInstance().IsChallengeMode == Value; }
  const bool Value;
};

// One class serves the eight range conditions; Type decides in Test which figure of the play is
// compared.
class ConditionMinMax : public HiddenGameCondition {
 public:
  ConditionMinMax(CT type, int32_t min, int32_t max) : HiddenGameCondition(type), Min(min), Max(max) {}
  std::string ToString() const override {
    return Format("{{Type:{0}, Min:{1}, Max:{2}}}", static_cast<int32_t>(Type), Min, Max);
  }
  // Both ends included, compared as 32-bit floating-point numbers.
  bool Contains(int32_t value) const {
    // A float holds whole numbers exactly up to 16777216. Above that neighbours can merge:
    // 16777217 rounds to 16777216 and so passes a maximum of 16777216.
    const float v = static_cast<float>(value);
    return static_cast<float>(Min) <= v && v <= static_cast<float>(Max);
  }
  bool Test() const override {
    const GameControl::Results& r = GameControl::ResultsInstance();
    switch (Type) {
      case CT::ChallengeCountMinMax:
        return Contains(GameControl::ChallengeMission::BeforeCount);
      case CT::CardGradeMinMax:
        // One card with a fitting grade is enough. Empty grades are passed over, and a play
        // without any grade fails whatever the range.
        return std::any_of(r.CardGrades.begin(), r.CardGrades.end(),
                           [this](const std::optional<int32_t>& grade) { return grade && Contains(*grade); });
      case CT::JudgementMissMinMax:
        return Contains(r.MissCount);
      case CT::JudgementGoodMinMax:
        return Contains(r.GoodCount);
      case CT::JudgementPerfectMinMax:
        return Contains(r.PerfectCount);
      case CT::JudgementSPerfectMinMax:
        return Contains(r.SPerfectCount);
      case CT::ScoreMinMax:
        return Contains(r.TotalScore);
      // Only MaxComboMinMax comes here, as the other seven range types have their own case. A new
      // range type without a case would be tested against the combo.
      default:
        return Contains(r.MaxCombo);
    }
  }
  const int32_t Min, Max;
};

class ConditionShorts : public HiddenGameCondition {
 public:
  ConditionShorts(CT type, std::vector<int16_t> values) : HiddenGameCondition(type), Values(std::move(values)) {}
  std::string ToString() const override {
    std::string values;
    // The comma follows each value, the last one too, so 3 and 7 print as "3,7,".
    for (int16_t v : Values) values += std::to_string(v) + ",";
    return Format("{{Type:{0}, Values:{1}}}", static_cast<int32_t>(Type), values);
  }
  // The parameter is wider than the stored codes, so a value beyond 16 bits is compared as it is
  // and cannot wrap round to a match.
  bool Contains(int32_t value) const { return std::find(Values.begin(), Values.end(), value) != Values.end(); }
  bool Test() const override {
    const MusicControl::Data* song = PlayedSong();
    if (!song) return false;
    return Contains(Type == CT::Groups ? song->GroupCode() : song->Code());
  }
  const std::vector<int16_t> Values;
};

// Takes the text as it stands, without trimming, and never refuses it. The type is captured by
// value because the maker lives on in the static map.
HiddenGameControl::ConditionMaker StringMaker(CT type) {
  return [type](std::string_view value) { return std::make_unique<const ConditionStringValue>(type, value); };
}

// Accepts true and false in any letter case with blanks around them, so " FaLsE " reads as false;
// "yes" or an empty text gives null.
HiddenGameControl::ConditionMaker BoolMaker(CT type) {
  return [type](std::string_view value) -> std::unique_ptr<const HiddenGameCondition> {
    // The cast matters: std::isspace is undefined for a negative char, which a byte above 127 can
    // be.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
    std::string word(value);
    std::transform(word.begin(), word.end(), word.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (word != "true" && word != "false") return nullptr;
    return std::make_unique<const ConditionBoolValue>(type, word == "true");
  };
}

HiddenGameControl::ConditionMaker MinMaxMaker(CT type) {
  return [type](std::string_view value) -> std::unique_ptr<const HiddenGameCondition> {
    const std::vector<std::string_view> pieces = Pieces(value);
    int32_t min = 0, max = 0;
    // Pieces after the second are ignored, so " -5 , 7,12" becomes -5 to 7. A minimum above the
    // maximum is accepted here, and no value then lies in the range.
    if (pieces.size() < 2 || !StringExtension::TryParseInt32(pieces[0], min) ||
        !StringExtension::TryParseInt32(pieces[1], max))
      return nullptr;
    return std::make_unique<const ConditionMinMax>(type, min, max);
  };
}

HiddenGameControl::ConditionMaker ShortsMaker(CT type) {
  return [type](std::string_view value) -> std::unique_ptr<const HiddenGameCondition> {
    std::vector<int16_t> values;
    for (std::string_view piece : Pieces(value)) {
      int64_t v = 0;
      // Parsed as 64 bits first so that the range check sees the real number: 40000 is refused
      // instead of wrapping. One unreadable piece gives up the whole list, not just that piece.
      if (!StringExtension::TryParseInteger(piece, v) || v < std::numeric_limits<int16_t>::min() ||
          v > std::numeric_limits<int16_t>::max())
        return nullptr;
      values.push_back(static_cast<int16_t>(v));
    }
    return std::make_unique<const ConditionShorts>(type, std::move(values));
  };
}

// Built once on first use and never changed afterwards, which lets FindConditionMaker hand out
// pointers into it. A new condition type needs an entry here before a script can name it.
const std::map<std::string, HiddenGameControl::ConditionMaker, std::less<>>& ConditionFactory() {
  static const std::map<std::string, HiddenGameControl::ConditionMaker, std::less<>> factory = {
      {"ComposerContains", StringMaker(CT::ComposerContains)},
      {"ComposerEqual", StringMaker(CT::ComposerEqual)},
      {"ChallengeMission", BoolMaker(CT::ChallengeMission)},
      {"ChallengeCountMinMax", MinMaxMaker(CT::ChallengeCountMinMax)},
      {"CardGradeMinMax", MinMaxMaker(CT::CardGradeMinMax)},
      {"JudgementMissMinMax", MinMaxMaker(CT::JudgementMissMinMax)},
      {"JudgementGoodMinMax", MinMaxMaker(CT::JudgementGoodMinMax)},
      {"JudgementPerfectMinMax", MinMaxMaker(CT::JudgementPerfectMinMax)},
      {"JudgementSPerfectMinMax", MinMaxMaker(CT::JudgementSPerfectMinMax)},
      {"ScoreMinMax", MinMaxMaker(CT::ScoreMinMax)},
      {"MaxComboMinMax", MinMaxMaker(CT::MaxComboMinMax)},
      {"Groups", ShortsMaker(CT::Groups)},
      {"Musics", ShortsMaker(CT::Musics)},
  };
  return factory;
}

bool& Enabled() {
  static bool enabled = true;
  return enabled;
}

// The game's own draw: a uniform number in [0, 1] with both ends reachable.
double DrawUnit() {
  // One engine for the whole run, seeded on the first draw.
  static std::mt19937_64 engine{std::random_device{}()};
  // Up to 2^53 a double holds every whole number exactly, so dividing by it is exact and the top
  // step gives 1.0. std::uniform_real_distribution would leave the upper end out.
  constexpr uint64_t kSteps = uint64_t{1} << 53;
  return static_cast<double>(std::uniform_int_distribution<uint64_t>(0, kSteps)(engine)) / static_cast<double>(kSteps);
}

}  // namespace

// The initialiser of conditions_ reads model, which works because the base class is set up first.
// The list sits behind a shared pointer since a vector of unique_ptr cannot be copied; copies of
// the entry share it.
HiddenGameControlData::HiddenGameControlData(std::shared_ptr<HiddenGameData> record)
    : TableData(std::move(record)),
      conditions_(std::make_shared<const Conditions>(HiddenGameControl::ParseConditions(model->conditionScript))) {
  LoadingImagePath = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
      model->loadingImage, AssetPathControl::PATH_FOLDER_IMAGE_HIDDEN(), std::to_string(model->code)));
}

Term HiddenGameControlData::ValidDate() const { return Term(model->timeStartAt, model->timeEndAt, 5, -5); }

const HiddenGameControl::ConditionMaker* HiddenGameControl::FindConditionMaker(const std::string& key) {
  const auto& factory = ConditionFactory();
  const auto found = factory.find(key);
  return found == factory.end() ? nullptr : &found->second;
}

HiddenGameControlData::Conditions HiddenGameControl::ParseConditions(std::string_view script) {
  const std::vector<SimpleScriptParser::Data> lines = SimpleScriptParser::Parse(script);
  HiddenGameControlData::Conditions conditions;
  conditions.reserve(lines.size());
  for (const SimpleScriptParser::Data& line : lines) {
    const ConditionMaker* maker = FindConditionMaker(line.keyword);
    if (!maker) continue;  // an unknown key drops its line alone
    if (auto condition = (*maker)(line.value)) conditions.push_back(std::move(condition));
  }
  return conditions;
}

void HiddenGameControl::Open() {
  TableControl::Open();
  std::set<int16_t> songs;
  for (const Data& game : List()) {
    // Queued before the song checks, so a game whose song is repeated or unknown still gets its
    // picture.
    MediaDownload::AddDownloadPath(game.LoadingImagePath);
    if (!songs.insert(game.model->musicCode).second) continue;  // the song's first game decides
    const MusicControl::Data* song = MusicControl::GetData(game.model->musicCode);
    if (!song) continue;
    MediaDownload::AddDownloadPath(song->ImagePath());
    MediaDownload::AddDownloadPath(song->SoundDownloadPath());
    // Without a forced difficulty all three charts are queued. A first game forced to HARD queues
    // the hard chart alone, even if a later game of the same song forces nothing.
    const auto& forced = game.model->forceDifficult;
    if (!forced || *forced == Difficult::EASY) MediaDownload::AddDownloadPath(song->QsvDownloadPathEasy());
    if (!forced || *forced == Difficult::NORMAL) MediaDownload::AddDownloadPath(song->QsvDownloadPathNormal());
    if (!forced || *forced == Difficult::HARD) MediaDownload::AddDownloadPath(song->QsvDownloadPathHard());
  }
}

bool HiddenGameControl::IsEnabled() { return Enabled(); }
void HiddenGameControl::SetIsEnabled(bool enabled) { Enabled() = enabled; }

// Supplies the current scene and the real draw; the other overload takes both as arguments, so
// fixed numbers can be passed in.
const HiddenGameControl::Data* HiddenGameControl::GetHiddenGame() {
  static const RandomSource random = DrawUnit;
  return GetHiddenGame(SceneControl::SceneId(), random);
}

const HiddenGameControl::Data* HiddenGameControl::GetHiddenGame(SCENE_TYPE scene, const RandomSource& random) {
  if (!IsEnabled() || scene != SCENE_TYPE::Result || !IsOpened()) return nullptr;
  const std::shared_ptr<HiddenGameData>& selected = GameControl::SelectedHiddenGame();
  for (const Data& game : List()) {
    if (selected && selected->code == game.model->code) continue;
    if (!MusicControl::GetData(game.MusicCode())) continue;
    // Needed besides the draw below, because a drawn 0 is not above a rate of 0 and would let the
    // game through.
    if (game.Rate() == 0) continue;
    // With a rate of 0.5 a drawn 0.5 passes and 0.51 fails; a rate of 1 passes every draw. Each
    // game takes its own number, so of two games at 0.5 with all else passing, the second comes up
    // about a quarter of the time.
    if (random() > game.Rate()) continue;
    // Checked after the draw, so a game outside its term has already used up a number.
    if (!game.ValidDate().Contains(TimeControl::RealTime())) continue;
    const auto& conditions = game.GetConditions();
    // An empty condition list passes. The result points at the table's own entry, not at a copy.
    if (std::all_of(conditions.begin(), conditions.end(), [](const auto& c) { return c->Test(); })) return &game;
  }
  return nullptr;
}

}  // namespace gn
