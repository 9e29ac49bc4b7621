/*
 * Checks analytics events against a fixed vocabulary and gathers them for a test. ValuesOf reduces
 * an event to its filled value slots; Check picks a branch by category, compares the name,
 * parameter1 and the shape of those values, and returns an empty string or a description of the
 * refused event. Recorder keeps its own provider installed while it lives, so events sent in that
 * time land in its list, and Outside runs Check over them. An unlisted category or name is
 * refused, because the result starts as false and only a matching branch can make it true.
 */
#pragma once
// The game's analytics vocabulary for tests: whether an event's category,
// name, parameters and named values are ones the game may send. Ranges,
// analytics labels of the master data and counts vary; names are exact
// (misspellings included).

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/analytics.h"

namespace gn::vocabulary {

struct NamedValue {
  std::string name;
  int64_t value = 0;
};

// A slot is kept when it has a name or a non-zero value: {"quantity", 0} and {"", 1} stay, {"", 0}
// is dropped. Dropping closes gaps, so an event with only its second slot filled yields one entry
// at index 0.
inline std::vector<NamedValue> ValuesOf(const engine::AnalyticsEvent& e) {
  std::vector<NamedValue> out;
  for (const NamedValue& v : {NamedValue{e.value1Name, e.value1}, NamedValue{e.value2Name, e.value2},
                              NamedValue{e.value3Name, e.value3}})
    if (!v.name.empty() || v.value != 0) out.push_back(v);
  return out;
}

// The whole text has to match, not a part of it: with the pattern of IsRange, "10~20" and "10~"
// pass, while "~20" and "x10~20" fail.
inline bool Matches(std::string_view pattern, const std::string& text) {
  return std::regex_match(text, std::regex(std::string(pattern)));
}

inline bool OneOf(const std::string& text, std::initializer_list<std::string_view> options) {
  return std::find(options.begin(), options.end(), text) != options.end();
}

// A range label: "lower~upper" or "lower~".
inline bool IsRange(const std::string& text) { return Matches("[0-9]+~([0-9]+)?", text); }

// Empty when the event is in the vocabulary, else why not.
inline std::string Check(const engine::AnalyticsEvent& e) {
  const std::vector<NamedValue> v = ValuesOf(e);
  // Runs parallel to v, so names[i] belongs to v[i]. Check the size of v before indexing either;
  // the conditions below do so first and rely on && stopping there.
  const auto names = [&] {
    std::vector<std::string> n;
    for (const auto& x : v) n.push_back(x.name);
    return n;
  }();
  // Compares count, order and spelling of the names, but not the values.
  const auto namesAre = [&](std::initializer_list<std::string_view> want) {
    return names == std::vector<std::string>(want.begin(), want.end());
  };
  // The slot has no name, yet ValuesOf keeps it because its value is 1.
  const auto unnamedOne = [&] { return v.size() == 1 && v[0].name.empty() && v[0].value == 1; };
  const auto quantityOne = [&] { return v.size() == 1 && v[0].name == "quantity" && v[0].value == 1; };
  // Here the label travels as the name of the value and the value itself is 1, as in "10~20"=1;
  // the test looks at the label.
  const auto labelOne = [&](auto&& test) { return v.size() == 1 && v[0].value == 1 && test(v[0].name); };
  const std::string& c = e.category;
  const std::string& n = e.name;
  const std::string& p1 = e.parameter1;
  bool ok = false;

  if (c == "01_economy") {
    const bool earn = OneOf(n, {"01_earnRhythmPoint", "04_earnDiamond", "07_earnHeadphone", "12_earnVintreCoin"});
    const bool use = OneOf(n, {"02_useRhythmPoint", "05_useDiamond", "13_useVintreCoin"});
    if (earn) {
      // A granted currency has one of four shapes: quantity with a PAID_ and a FREE_ value, the
      // PAID_quantity and FREE_quantity pair, FREE_quantity alone, or quantity with one of the
      // listed FREE_ reasons. Only names are compared, so amounts may differ.
      ok = (v.size() == 3 && names[0] == "quantity" && Matches("PAID_.+", names[1]) && Matches("FREE_.+", names[2])) ||
           namesAre({"PAID_quantity", "FREE_quantity"}) || namesAre({"FREE_quantity"}) ||
           (v.size() == 2 && names[0] == "quantity" &&
            OneOf(names[1], {"FREE_playNormal", "FREE_playChallenge", "FREE_sell", "FREE_leagueOvertake",
                             "FREE_leagueFallAstern"}));
    } else if (use) {
      // A spend gives the same amount twice, once as quantity and once under a reason:
      // quantity=100 with any non-empty second name passes only when that value is 100 too.
      ok = OneOf(p1, {"normal", "event"}) && v.size() == 2 && names[0] == "quantity" && !names[1].empty() &&
           v[0].value == v[1].value;
    } else if (n == "08_useHeadphone") {
      ok = v.size() == 2 && names[0] == "quantity" && OneOf(names[1], {"playNormal", "playChallenge"});
    } else if (n == "10_popupStore") {
      ok = p1 == "event" && (v.empty() || (v.size() == 1 && Matches(".*_open", names[0]) && v[0].value == 1));
    } else if (n == "11_expansionInventory") {
      ok = p1 == "useDiamond" && labelOne(IsRange);
    } else if (Matches("(03|06|09|14)(_[12])?_property(Paid|Free)?(RhythmPoint|Diamond|Headphone|VintreCoin)", n)) {
      // The number, the optional _1 or _2, the optional Paid or Free and the currency are matched
      // independently, so "03_propertyRhythmPoint" and "06_1_propertyPaidDiamond" both fit.
      ok = p1.empty() && labelOne(IsRange);
    }
  } else if (c == "02_information") {
    // The names in these three conditions do not overlap, so at most one of them sets ok.
    if (OneOf(n, {"propertyInventory", "haveCard", "haveRcard", "haveScard"})) ok = labelOne(IsRange);
    if (n == "accountInfomation")
      ok = labelOne([](const std::string& x) { return OneOf(x, {"deleteAccount", "changeProfileImage", "changeEmail"}); });
    if (n == "changeNickname" || n == "profileImgae") ok = quantityOne();
  } else if (c == "03_card") {
    // The label is a grade, a dot and digits, such as "S.12".
    ok = OneOf(n, {"03_intensifyCard", "02_materialCard", "01_sellCard"}) &&
         labelOne([](const std::string& x) { return Matches("(EMPTY|C|B|A|S|R|NON)\\.[0-9]+", x); });
  } else if (c == "04_flow") {
    // Each flow name is paired with the places it may be opened from; parameter1 has to equal one
    // of them, and the value has to be quantity=1.
    static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> kFlows = {
        {"shopHeadphone", {"lackHeadphone", "topIcon", "eventBanner"}},
        {"shopRhythmPoint", {"lackRhythmPoint", "topIcon", "eventBanner"}},
        {"shopDiamond", {"lackDiamond", "topIcon", "lobby", "eventBanner"}},
        {"shopSpecial", {"topIcon"}},
        {"shopRecommend", {"lobby", "eventBanner"}},
        {"shopCard", {"cardInventory", "cardBook", "eventBanner"}},
        {"cardBook", {"lobby", "eventBanner", "player", "leagueRanking", "musicRanking"}},
        {"cardEquip", {"cardInfo", "groupArtistSlot", "autoEquip"}},
        {"cardDequip", {""}},
        {"inventory", {"needMoreInventory", "normal"}},
    };
    for (const auto& [name, from] : kFlows)
      if (n == name) ok = quantityOne() && std::find(from.begin(), from.end(), p1) != from.end();
  } else if (c == "05_league") {
    // The label and parameter1 are left open here; only one value equal to 1 is required.
    ok = n == "result" && v.size() == 1 && v[0].value == 1;
  } else if (c == "06_cardbook") {
    // The digits belong to the R alternative alone: "S" and "R3" pass, "S3" and "R" do not.
    ok = (Matches("currentRating.*", n) || Matches("complete.*", n)) &&
         labelOne([](const std::string& x) { return Matches("EMPTY|C|B|A|S|R[0-9]+", x); });
  } else if (c == "07_url") {
    ok = n == "Popup_Exit" && p1 == "Twitter_Click" && unnamedOne();
  } else if (c == "08_connecting") {
    ok = OneOf(n, {"3_AgreeTerm", "4_SelectLoginType", "7_EndTutorial", "8_SelectProfile", "12_AttendanceReward_1",
                   "15_Help"}) &&
         p1.empty() && unnamedOne();
  } else if (c == "p90_video_ads") {
    ok = OneOf(n, {"02_message", "03_music_end"}) && p1.empty() && unnamedOne();
  }
  if (ok) return {};
  // The slashes keep this text from being empty, so a refusal cannot be mistaken for a pass. For
  // example "04_flow/cardBook/shop/ quantity=1" has an empty parameter2, which no branch checks
  // but which is shown here.
  std::string why = c + "/" + n + "/" + p1 + "/" + e.parameter2;
  for (const auto& x : v) why += " " + x.name + "=" + std::to_string(x.value);
  return why;
}

// Records every event a sender sends while it lives (through the recording
// provider, in place of the desktop file) for a sender's own test to check
// against the vocabulary. The desktop recorder is back when it ends.
class Recorder {
 public:
  // The plain pointer is taken before the provider is moved away. Ownership goes to Analytics, so
  // recording_ relies on this provider staying installed while the Recorder lives.
  Recorder() {
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    recording_ = recording.get();
    engine::Analytics::Install(std::move(recording));
  }
  ~Recorder() { engine::Analytics::Install(nullptr); }
  // A copy would share the provider, and the first of the two to end would uninstall it under the
  // other.
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Refers to the live list: later events and Clear change it, so copy what must outlast them.
  const std::vector<engine::AnalyticsEvent>& Events() const { return recording_->events; }
  // "category/name" of each event, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : Events()) out.push_back(e.category + "/" + e.name);
    return out;
  }
  // Whether an event "category/name" was sent.
  bool Sent(std::string_view categoryAndName) const {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), categoryAndName) != names.end();
  }
  // Why each event outside the vocabulary is not in it (empty: all are).
  std::vector<std::string> Outside() const {
    // Keeps the order of sending, and repeats the reason when the same refused event was sent
    // twice.
    std::vector<std::string> out;
    for (const auto& e : Events())
      if (std::string why = Check(e); !why.empty()) out.push_back(std::move(why));
    return out;
  }
  // Empties the list but leaves the provider installed, so a test can check its next step alone.
  void Clear() { recording_->events.clear(); }

 private:
  engine::RecordingAnalytics* recording_ = nullptr;
};

}  // namespace gn::vocabulary
