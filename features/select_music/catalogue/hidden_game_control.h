#pragma once
// The hidden games, by code in table order: an extra play that may follow a
// finished one, drawn by its chance, its validity term and its conditions on
// the play just finished. Opening it parses each game's condition script and
// registers for the bulk media download each game's loading picture and, once
// per song, the song's picture, sound and charts (only the forced difficulty's
// chart when the song's first game forces one). Opened after the song catalogue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/scene_type.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/term.h"

namespace gn {

// One condition of a hidden game on the play just finished.
class HiddenGameCondition {
 public:
  enum class CONDITION_TYPE : int32_t {
    ComposerContains = 0,
    ComposerEqual = 1,
    ChallengeMission = 2,
    ChallengeCountMinMax = 3,
    CardGradeMinMax = 4,
    JudgementMissMinMax = 5,
    JudgementGoodMinMax = 6,
    JudgementPerfectMinMax = 7,
    JudgementSPerfectMinMax = 8,
    ScoreMinMax = 9,
    MaxComboMinMax = 10,
    Groups = 11,
    Musics = 12,
  };
  explicit HiddenGameCondition(CONDITION_TYPE type) : Type(type) {}
  virtual ~HiddenGameCondition() = default;
  virtual std::string ToString() const = 0;
  virtual bool Test() const = 0;
  const CONDITION_TYPE Type;
};

class HiddenGameControlData : public TableData<HiddenGameData> {
 public:
  using Conditions = std::vector<std::unique_ptr<const HiddenGameCondition>>;
  explicit HiddenGameControlData(std::shared_ptr<HiddenGameData> record);
  int16_t MusicCode() const { return model->musicCode; }
  std::optional<Difficult> ForceDifficult() const { return model->forceDifficult; }
  float Rate() const { return model->rate; }
  // The record's term with the start 5 s later and the end 5 s earlier.
  Term ValidDate() const;
  // The script's conditions in the order of its lines.
  const Conditions& GetConditions() const { return *conditions_; }
  // The loading picture, kept in the hidden-game folder under the game's code.
  std::shared_ptr<WWWFile::DownloadPath> LoadingImagePath;

 private:
  std::shared_ptr<const Conditions> conditions_;
};

class HiddenGameControl : public TableControl<HiddenGameControl, HiddenGameData, HiddenGameControlData> {
 public:
  using CONDITION_TYPE = HiddenGameCondition::CONDITION_TYPE;
  // Makes the condition of a key's value text; none when it cannot be read.
  using ConditionMaker = std::function<std::unique_ptr<const HiddenGameCondition>(std::string_view value)>;
  // A uniform number in [0, 1], both ends included.
  using RandomSource = std::function<double()>;

  static void Open();
  // The thirteen condition keys, compared exactly.
  static const ConditionMaker* FindConditionMaker(const std::string& key);
  // Each script line that names a known key and a readable value, in order.
  static HiddenGameControlData::Conditions ParseConditions(std::string_view script);

  // The master switch of the draw, on from the start.
  static bool IsEnabled();
  static void SetIsEnabled(bool enabled);
  // The hidden game that follows the play just finished, or none: only in the
  // result scene, while open and switched on, the first game in table order
  // that is not the one just played, whose song exists, whose chance is not
  // 0 and whose own draw passes, whose term holds on the server clock and
  // whose conditions all pass.
  static const Data* GetHiddenGame();
  static const Data* GetHiddenGame(SCENE_TYPE scene, const RandomSource& random);
};

}  // namespace gn
