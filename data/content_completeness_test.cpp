// The sample content has a text for every text code and a record for every
// popup code the game refers to, in each of its three filled languages
// (koKR, enUS, esES), and a picture for every item picture it names: a
// screen that names a text or a picture finds it, so no notice opens as an
// empty frame and no reward row shows a bare square.
//
// The codes are collected from the game's own sources and tables:
//   - text codes: every eight- or nine-digit number in the game's code (a
//     text code is group x 100000 + part x 1000 + number), except the few
//     listed limits (kNoTextCodes), with the codes of
//     content/codes/locale_codes.csv, the texts of every popup record and the
//     text fields of the master tables (the fields named ...Locale..., and
//     the name and description fields listed below);
//   - popup codes: the first argument of every OpenLocalePopup,
//     LocalePopupControl::Find, FindPopupText, RecordNotice and
//     MakeSimplePopupParam call (a number, or a constant, kName or NAME, that
//     the sources define),
//     with content/codes/popup_codes.csv;
//   - item pictures: the icon fields of the master tables that name extra
//     resources, the card-pack icons of the reward control and the currency
//     icons of the payment categories: each is an ExtraResourceData row with
//     a picture.
// The game's sources are read as text from the source tree (tests run in
// the data folder).

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gn {
namespace {

namespace fs = std::filesystem;

const char* const kGameFolders[] = {"../app", "../client", "../data", "../features", "../play", "../services", "../native"};
const char* const kLanguages[] = {"koKR", "enUS", "esES"};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool IsTestSource(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.find("_test") != std::string::npos || name.find("test_support") != std::string::npos;
}

// The source with its comments and string literals blanked (kept the same
// length), so that only code is read.
std::string CodeOnly(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      const size_t end = out.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    } else if (out[i] == '"' || out[i] == '\'') {
      // A raw string R"(...)" ends at )".
      const char quote = out[i];
      const bool raw = quote == '"' && i > 0 && out[i - 1] == 'R';
      size_t k = i + 1;
      if (raw) {
        const size_t end = out.find(")\"", k);
        k = end == std::string::npos ? out.size() : end + 1;
      } else {
        while (k < out.size() && out[k] != quote && out[k] != '\n') k += out[k] == '\\' ? 2 : 1;
      }
      for (size_t j = i + 1; j < k && j < out.size(); ++j)
        if (out[j] != '\n') out[j] = ' ';
      i = k;
    }
  }
  return out;
}

bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The numbers of that shape that are no text codes: the play renderer's
// depth ranges, the sprite camera's depth, the download buffer's size, the
// top bar's count limit, the all-nines limits; and the store's picture-name
// text 100704011, whose absence names the picture by the code itself.
const std::set<int64_t> kNoTextCodes = {10000000, 20000000,  500000000, 33554432, 100000000,
                                        99999999, 999999999, 100704011};
// The loading tips: the texts from a base, as many as the tuning counts
// (ViewControl::LoadingTipBase and LoadingTipNovaBase, 16 and 4).
constexpr int64_t kLoadingTipBase = 170103001, kLoadingTipNovaBase = 171103017;
constexpr int kLoadingTips = 16, kLoadingNovaTips = 4;

// kName or NAME_OF_IT: the constants a popup call may be given.
bool IsConstantName(const std::string& w) {
  if (w.size() > 1 && w[0] == 'k' && std::isupper(static_cast<unsigned char>(w[1]))) return true;
  return std::all_of(w.begin(), w.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }) &&
         std::isupper(static_cast<unsigned char>(w[0]));
}

struct Sources {
  std::map<int64_t, std::string> textCodes;   // code -> a file naming it
  std::map<int64_t, std::string> popupCodes;  // code -> a file naming it
};

// Every number in a piece of code, and every word (for constants).
void NumbersAndWords(std::string_view code, std::vector<int64_t>& numbers, std::vector<std::string>& words) {
  for (size_t i = 0; i < code.size();) {
    if (std::isdigit(static_cast<unsigned char>(code[i])) && (i == 0 || !IsWord(code[i - 1]))) {
      size_t k = i;
      while (k < code.size() && std::isdigit(static_cast<unsigned char>(code[k]))) ++k;
      if (k - i <= 10 && (k >= code.size() || !IsWord(code[k]) || code[k] == 'u' || code[k] == 'l'))
        numbers.push_back(std::stoll(std::string(code.substr(i, k - i))));
      i = k;
    } else if (IsWord(code[i]) && (i == 0 || !IsWord(code[i - 1]))) {
      size_t k = i;
      while (k < code.size() && IsWord(code[k])) ++k;
      words.emplace_back(code.substr(i, k - i));
      i = k;
    } else {
      ++i;
    }
  }
}

const Sources& GameSources() {
  static const Sources sources = [] {
    Sources s;
    std::vector<std::pair<std::string, std::string>> files;  // name, code only
    for (const char* folder : kGameFolders)
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h") || IsTestSource(p)) continue;
        if (p.string().find("/testdata/") != std::string::npos) continue;
        files.emplace_back(p.string(), CodeOnly(ReadFile(p)));
      }
    // Named constants: NAME = 123; or NAME{123}.
    std::map<std::string, std::set<int64_t>> constants;
    for (const auto& [name, code] : files) {
      for (size_t i = 0; i < code.size(); ++i) {
        if (!IsWord(code[i]) || (i > 0 && IsWord(code[i - 1])) || std::isdigit(static_cast<unsigned char>(code[i])))
          continue;
        size_t k = i;
        while (k < code.size() && IsWord(code[k])) ++k;
        const std::string word = code.substr(i, k - i);
        size_t v = k;
        while (v < code.size() && code[v] == ' ') ++v;
        if (v < code.size() && (code[v] == '=' || code[v] == '{') && !(code[v] == '=' && v + 1 < code.size() && code[v + 1] == '=')) {
          ++v;
          while (v < code.size() && code[v] == ' ') ++v;
          size_t d = v;
          while (d < code.size() && std::isdigit(static_cast<unsigned char>(code[d]))) ++d;
          if (d > v && d < code.size() && (code[d] == ';' || code[d] == ',' || code[d] == '}'))
            constants[word].insert(std::stoll(code.substr(v, d - v)));
        }
        i = k - 1;
      }
    }
    static const char* const kPopupCalls[] = {"OpenLocalePopup", "Find", "FindPopupText", "RecordNotice",
                                              "MakeSimplePopupParam", "openLocalePopup"};
    for (const auto& [name, code] : files) {
      std::vector<int64_t> numbers;
      std::vector<std::string> words;
      NumbersAndWords(code, numbers, words);
      for (int64_t n : numbers)
        if (n >= 10000000 && n <= 999999999 && !kNoTextCodes.count(n)) s.textCodes.emplace(n, name);
      // The popup calls' first arguments.
      for (const char* call : kPopupCalls) {
        const std::string needle = std::string(call) + "(";
        for (size_t at = code.find(needle); at != std::string::npos; at = code.find(needle, at + 1)) {
          if (at > 0 && IsWord(code[at - 1])) continue;
          // LocalePopupControl::Find only, not every Find.
          if (std::string_view(call) == "Find" && (at < 21 || code.compare(at - 21, 21, "LocalePopupControl::") != 0))
            continue;
          size_t end = at + needle.size();
          int depth = 0;
          while (end < code.size() && !(depth == 0 && (code[end] == ',' || code[end] == ')'))) {
            if (code[end] == '(') ++depth;
            if (code[end] == ')') --depth;
            ++end;
          }
          const std::string argument = code.substr(at + needle.size(), end - at - needle.size());
          std::vector<int64_t> argNumbers;
          std::vector<std::string> argWords;
          NumbersAndWords(argument, argNumbers, argWords);
          for (int64_t n : argNumbers) s.popupCodes.emplace(n, name);
          for (const std::string& w : argWords)
            if (auto c = constants.find(w); IsConstantName(w) && c != constants.end())
              for (int64_t n : c->second) s.popupCodes.emplace(n, name);
        }
      }
    }
    return s;
  }();
  return sources;
}

rapidjson::Document ReadJson(const std::string& file) {
  rapidjson::Document d;
  d.Parse(ReadFile("../content/data/" + file).c_str());
  EXPECT_FALSE(d.HasParseError()) << file;
  return d;
}

const rapidjson::Value* Rows(const rapidjson::Document& d) {
  if (d.IsArray()) return &d;
  if (d.IsObject() && d.HasMember("rows") && d["rows"].IsArray()) return &d["rows"];
  return nullptr;
}

int64_t IntOf(const rapidjson::Value& v) {
  if (v.IsInt64()) return v.GetInt64();
  if (v.IsString()) {
    const std::string s = v.GetString();
    if (!s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos) return std::stoll(s);
  }
  return 0;
}

std::vector<std::pair<std::string, int32_t>> ReadCodes(const std::string& file) {
  std::ifstream in("../content/codes/" + file);
  std::vector<std::pair<std::string, int32_t>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    if (comma != std::string::npos) rows.emplace_back(line.substr(0, comma), std::stoi(line.substr(comma + 1)));
  }
  return rows;
}

// The master tables' fields that hold text codes besides the ...Locale... ones.
const std::set<std::string> kTextFields = {
    "ArtistData.json birthday",       "CardPackYearData.json name",        "MissionData.json itemName",
    "EventMissionData.json itemName", "NpcData.json nickname",             "PointRewardData.json description",
    "PointRewardData.json rewardName", "PopupHelpData.json description",   "PopupStoreData.json popupSubject",
    "MusicData.json albumName",       "LeagueWeeklyInfoData.json className"};
// The master tables' fields that name an extra resource as an item's picture.
bool IsPictureField(const std::string& table, const std::string& field) {
  if (table == "LocalePopupData.json") return false;  // a popup's icon is a text (a sprite name)
  std::string lower;
  for (char c : field) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "cardpackimage" || lower == "imagecode") return true;
  return lower.find("icon") != std::string::npos && lower.find("type") == std::string::npos;
}

class ContentCompleteness : public ::testing::Test {
 protected:
  void SetUp() override {
    const rapidjson::Document locale = ReadJson("LocaleData.json");
    for (const auto& row : locale.GetArray()) {
      std::set<std::string> filled;
      for (const char* lang : kLanguages)
        if (row.HasMember(lang) && row[lang].IsString() && row[lang].GetStringLength() > 0) filled.insert(lang);
      texts_[row["code"].GetInt64()] = filled;
    }
    const rapidjson::Document popups = ReadJson("LocalePopupData.json");
    for (const auto& row : popups.GetArray()) {
      popups_.insert(row["code"].GetInt64());
      auto add = [&](const rapidjson::Value& v, const char* what) {
        if (IntOf(v) != 0) tableTexts_.emplace(IntOf(v), "LocalePopupData " + std::to_string(row["code"].GetInt64()) + " " + what);
      };
      add(row["title"], "title");
      for (const auto& m : row["msgs"].GetArray()) add(m, "message");
      for (const auto& b : row["btns"].GetArray()) add(b, "button");
    }
    for (const auto& entry : fs::directory_iterator("../content/data")) {
      const std::string table = entry.path().filename().string();
      if (entry.path().extension() != ".json" || table == "LocaleData.json" || table == "LocalePopupData.json") continue;
      const rapidjson::Document d = ReadJson(table);
      const rapidjson::Value* rows = Rows(d);
      if (!rows) continue;
      for (const auto& row : rows->GetArray()) {
        if (!row.IsObject()) continue;
        for (auto m = row.MemberBegin(); m != row.MemberEnd(); ++m) {
          const std::string field = m->name.GetString();
          const bool text = field.find("Locale") != std::string::npos || field.find("locale") != std::string::npos ||
                            kTextFields.count(table + " " + field) > 0;
          const bool picture = IsPictureField(table, field);
          if (!text && !picture) continue;
          auto each = [&](const rapidjson::Value& v) {
            const int64_t code = IntOf(v);
            if (code == 0) return;
            if (text && code >= 1000) tableTexts_.emplace(code, table + " " + field);
            if (picture) pictures_.emplace(code, table + " " + field);
          };
          if (m->value.IsArray()) {
            for (const auto& v : m->value.GetArray()) each(v);
          } else {
            each(m->value);
          }
        }
      }
    }
    const rapidjson::Document extra = ReadJson("ExtraResourceData.json");
    for (const auto& row : extra.GetArray()) {
      const std::string url = row["url"].IsString() ? row["url"].GetString() : "";
      if (url.rfind("cdn:image/", 0) == 0) extraPictures_.insert(row["code"].GetInt64());
    }
  }

  // Codes whose texts other helpers of this wave write (issue 95: the
  // inventory-full notice): expected from them, not missing here.
  static bool ComingFromAnotherMend(int64_t code) {
    return code == 100601001 || code == 100602001 || code == 100603001 || code == 100604001 || code == 21704023;
  }

  void ExpectText(int64_t code, const std::string& where) {
    if (ComingFromAnotherMend(code)) return;
    const auto found = texts_.find(code);
    if (found == texts_.end()) {
      ADD_FAILURE() << "text " << code << " (named in " << where << ") is missing from LocaleData.json";
      return;
    }
    for (const char* lang : kLanguages)
      EXPECT_TRUE(found->second.count(lang)) << "text " << code << " (named in " << where << ") has no " << lang;
  }

  std::map<int64_t, std::set<std::string>> texts_;
  std::set<int64_t> popups_;
  std::multimap<int64_t, std::string> tableTexts_;
  std::multimap<int64_t, std::string> pictures_;
  std::set<int64_t> extraPictures_;
};

TEST_F(ContentCompleteness, EveryTextCodeTheGameNamesHasATextInEachLanguage) {
  const Sources& sources = GameSources();
  ASSERT_GT(sources.textCodes.size(), 500u) << "the game's sources were not found";
  for (const auto& [code, file] : sources.textCodes) ExpectText(code, file);
  for (const auto& [name, code] : ReadCodes("locale_codes.csv")) ExpectText(code, "locale_codes.csv " + name);
  for (const auto& [code, where] : tableTexts_) ExpectText(code, where);
  for (int i = 0; i < kLoadingTips; ++i) ExpectText(kLoadingTipBase + i, "the loading tips");
  for (int i = 0; i < kLoadingNovaTips; ++i) ExpectText(kLoadingTipNovaBase + i, "the Nova league's loading tips");
}

TEST_F(ContentCompleteness, EveryPopupCodeTheGameNamesHasARecord) {
  const Sources& sources = GameSources();
  ASSERT_GT(sources.popupCodes.size(), 20u);
  for (const auto& [code, file] : sources.popupCodes)
    EXPECT_TRUE(popups_.count(code)) << "popup " << code << " (named in " << file << ") is missing from LocalePopupData.json";
  for (const auto& [name, code] : ReadCodes("popup_codes.csv"))
    EXPECT_TRUE(popups_.count(code)) << "popup " << code << " (" << name << ") is missing from LocalePopupData.json";
}

TEST_F(ContentCompleteness, EveryItemPictureTheGameNamesIsAnExtraResourcePicture) {
  std::multimap<int64_t, std::string> named = pictures_;
  // The reward control's card-pack icons (5, 10 and 30 normal and premium
  // packs, the yearly pack) and the VIP packs.
  for (int64_t code : {800, 801, 802, 803, 804, 805, 806, 750, 751, 752, 753}) named.emplace(code, "ProvideControl");
  // The currency icons of the payment categories, at every size.
  for (int64_t code : {600, 602, 603, 604, 605, 606, 607, 700, 701, 702, 703, 201, 202, 221, 222, 223, 224, 225})
    named.emplace(code, "PaymentCategoryControl::Cash");
  ASSERT_GT(pictures_.size(), 10u);
  for (const auto& [code, where] : named)
    EXPECT_TRUE(extraPictures_.count(code)) << "picture " << code << " (named in " << where
                                            << ") is no picture of ExtraResourceData.json";
}

}  // namespace
}  // namespace gn
