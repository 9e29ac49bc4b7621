/*
 * Builds the generated rows of the sample music catalogue and merges them into the JSON tables of
 * a source folder. Row composes one object as text, and WriteTable keeps the rows of a table that
 * the caller's predicate does not claim and appends the new ones. WriteMusicTables runs in order:
 * groups, then artists, whose codes gather in `members`, then the songs that list those members,
 * then the hidden games. Groups, artists and songs push their texts to one shared `locale` list,
 * which must be complete before LocaleData is written. Values come from codes and indexes alone,
 * so a second run writes the same bytes.
 */
#include "content/tool/sample_music.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace gn::content {

namespace fs = std::filesystem;

namespace {

// One compact JSON object, written key by key.
class Row {
 public:
  // Each setter returns the row itself, so calls chain, even on a temporary: Row().Int("code",
  // 5).Text() gives {"code":5}. Keys stand in call order, and a repeated key is not caught.
  Row& Int(const char* key, int64_t value) { return Raw(key, std::to_string(value)); }
  // One decimal is kept: 1 is written as 1.0 and 0.5 as 0.5, while a finer value would be rounded.
  Row& Num(const char* key, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return Raw(key, buffer);
  }
  Row& Bool(const char* key, bool value) { return Raw(key, value ? "true" : "false"); }
  Row& Null(const char* key) { return Raw(key, "null"); }
  // Bytes other than the three escaped here pass through unchanged, so UTF-8 text stays readable
  // in the file. The hidden games' scripts need the newline case: it keeps their row on one line.
  Row& Str(const char* key, const std::string& value) {
    std::string quoted = "\"";
    for (char c : value) {
      if (c == '"' || c == '\\') {
        quoted += '\\';
        quoted += c;
      } else if (c == '\n') {
        quoted += "\\n";
      } else {
        quoted += c;
      }
    }
    return Raw(key, quoted + "\"");
  }
  // Closes a copy and leaves text_ open, so the row can still take keys afterwards.
  std::string Text() const { return text_ + "}"; }

 private:
  // text_ holds the opening brace from the start, so a size above 1 means a key is already there
  // and a comma is due. The value goes in as it is and must already be valid JSON; the key is not
  // escaped.
  Row& Raw(const char* key, const std::string& value) {
    text_ += (text_.size() > 1 ? ",\"" : "\"") + std::string(key) + "\":" + value;
    return *this;
  }
  std::string text_ = "{";
};

std::string Media(const std::string& path) { return "cdn:" + path + "?1"; }

// Days since 1970-01-01 of a civil date.
int64_t DayOf(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  // 1970-01-01 is day 0 and 3 January 2012 is day 15342. WallMs turns the latter into
  // 1325516400000, nine hours before midnight UTC, because the day starts earlier at UTC+9.
  return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
}
// The start of a day on the server's wall clock (UTC+9), Unix ms.
int64_t WallMs(int64_t day) { return day * 86'400'000 - 9LL * 3'600'000; }

// One text in Korean, Japanese and Chinese; the brace lists in this file rely on that order.
struct Names {
  std::string ko, ja, zh;
};

// A locale row with the three language columns the sample fills.
std::string LocaleRow(int32_t code, const Names& n) {
  // The columns do not match the languages: enUS carries the Japanese text and esES the Chinese
  // one. Code that reads the rows back has to use the same mapping.
  return Row()
      .Int("code", code)
      .Str("koKR", n.ko)
      .Str("enUS", n.ja)
      .Str("esES", n.zh)
      .Str("ptPT", "")
      .Str("arAR", "")
      .Str("trTR", "")
      .Str("idID", "")
      .Text();
}

// The song names: a first word (in each language column after the
// hand-made songs' names in code-point order, so that those keep the first
// places of the alphabetical list) and a second word.
constexpr const char* kFirstKo[] = {"하늘", "한밤", "해변", "햇살", "향기", "허밍",
                                    "호수", "환상", "황혼", "회오리", "휴가", "희망"};
// The first words are chosen for their place in the sort order, not as translations: index 0 is
// sky in Korean, silence in Japanese and black night in Chinese.
constexpr const char* kFirstJa[] = {"静寂", "響き", "音色", "風車", "飛行船", "香水",
                                    "駅前", "魔法", "鯨", "鳥籠", "麦畑", "黄昏"};
constexpr const char* kFirstZh[] = {"黑夜", "默想", "點滴", "鼓聲", "齊唱", "龍舟", "黛山", "黯光", "龜島", "齒輪", "鼎沸", "鼠尾草"};
// The three second-word lists do translate each other index by index, so a change to one belongs
// in all three. The song loop has the lengths 12 and 25 written out as numbers.
constexpr const char* kSecondKo[] = {"노래", "여행", "꿈", "편지", "약속", "기억", "속삭임", "비행", "파도",
                                     "정원", "축제", "열차", "바람", "별빛", "시계", "거울", "계단", "다리",
                                     "등대", "무대", "창가", "골목", "지도", "우산", "엽서"};
constexpr const char* kSecondJa[] = {"の歌", "の旅", "の夢", "の手紙", "の約束", "の記憶", "のささやき",
                                     "の飛行", "の波", "の庭", "の祭り", "の列車", "の風", "の星明かり",
                                     "の時計", "の鏡", "の階段", "の橋", "の灯台", "の舞台", "の窓辺",
                                     "の路地", "の地図", "の傘", "の葉書"};
constexpr const char* kSecondZh[] = {"之歌", "之旅", "之夢", "的信", "的約定", "的記憶", "的低語", "飛行", "浪花",
                                     "花園", "慶典", "列車", "之風", "星光", "時鐘", "鏡子", "階梯", "之橋",
                                     "燈塔", "舞台", "窗邊", "小巷", "地圖", "雨傘", "明信片"};

// The three groups of the parent group 2, with their names.
struct NewGroup {
  int32_t code;
  Names name;
};
const NewGroup kNewGroups[] = {{25, {"별무리", "スターダスト", "星塵"}},
                               {26, {"파랑새", "ブルーバード", "青鳥"}},
                               {27, {"꽃잎", "ペタル", "花瓣"}}};
// Also written as the groups' equipableSlot. Slots 0 to 8 fit the artist codes; slot 9 of group 25
// would be 260, which generatedArtist does not claim.
constexpr int32_t kNewMembers = 3;
constexpr int32_t kFirstSoloGroup = 7, kLastSoloGroup = 24;

// The music types: every type, some songs with two.
constexpr const char* kMusicTypes[] = {"0", "1", "2", "3", "4", "1,2", "3,0"};
// Indexed by type minus one, so the first entry names type 1; type 0 gets no text here.
const Names kMusicTypeNames[] = {{"발라드", "バラード", "抒情"},
                                 {"댄스", "ダンス", "舞曲"},
                                 {"록", "ロック", "搖滾"},
                                 {"OST", "OST", "原聲"}};
constexpr const char* kComposers[] = {"Hana Lee,Minho Park", "GlintNova Sound Team", "Yuki Sato",
                                      "Aria Kim,Ren Mori,Lin Chen"};

// Runs from 0 for song 201 to 289 for song 490; most song fields are derived from it.
int32_t SongIndex(int32_t code) { return code - kFirstGeneratedSong; }

// The song's group: the 27 groups in turn.
int32_t SongGroup(int32_t code) { return 1 + SongIndex(code) % 27; }

// An album colour under the white album font is darkened until the font reads on it (3:1).
uint32_t ReadableUnderWhite(uint32_t rgba) {
  // Relative luminance as WCAG defines it: each byte is made linear and then weighted by channel.
  // The lowest byte, alpha, takes no part.
  const auto luminance = [](uint32_t c) {
    const auto linear = [](uint32_t byte) {
      const double v = byte / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((c >> 24) & 0xff) + 0.7152 * linear((c >> 16) & 0xff) + 0.0722 * linear((c >> 8) & 0xff);
  };
  // White has luminance 1, so the loop ends once the colour's luminance is 0.30 or less. Grey
  // 9F9F9FFF has a contrast of about 2.6; one pass turns each 159 into (159 * 85 + 50) / 100 =
  // 135, giving 878787FF at about 3.6. A colour that already passes comes back unchanged.
  while (1.05 / (luminance(rgba) + 0.05) < 3.0) {
    // Rounding stops the shrinking at 3, which is dark enough to pass, so the loop ends for any
    // input. Alpha is carried over as it is.
    const auto darker = [&](int shift) { return ((((rgba >> shift) & 0xff) * 85 + 50) / 100) << shift; };
    rgba = darker(24) | darker(16) | darker(8) | (rgba & 0xff);
  }
  return rgba;
}

std::string Hex(uint32_t value) {
  // Leading zeros are kept, as a colour has exactly eight digits; with the terminator that takes
  // nine of the twelve bytes.
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%08X", value);
  return buffer;
}

// Reads a source file's rows; false when it is no JSON array.
bool ReadRows(const fs::path& path, rapidjson::Document& doc, std::string* error) {
  // A file that cannot be opened yields an empty text, which fails to parse, so it ends in the
  // same error as malformed JSON.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsArray()) {
    if (error) *error = path.string() + ": not a JSON array";
    return false;
  }
  return true;
}

// The hand-made rows (those `generated` does not claim), indented as the
// sample files are, then the generated rows one a line.
bool WriteTable(const fs::path& path, const std::function<bool(int64_t)>& generated,
                const std::vector<std::string>& rows, std::string* error) {
  rapidjson::Document doc;
  // The table is read whole before it is opened for writing below, so one that does not parse is
  // left untouched.
  if (!ReadRows(path, doc, error)) return false;
  std::string text = "[";
  bool first = true;
  for (const auto& row : doc.GetArray()) {
    // A row without an integer code cannot be claimed and is kept. The predicate has to claim each
    // code in `rows`: otherwise the next run would keep the old line and append the same row
    // again.
    if (row.IsObject() && row.HasMember("code") && row["code"].IsInt64() && generated(row["code"].GetInt64()))
      continue;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    row.Accept(writer);
    // Each line of the row one level in.
    std::string indented = "  ";
    // The writer escapes line breaks inside strings, so each newline met here is one of layout and
    // can safely be followed by indentation.
    for (const char* c = buffer.GetString(); *c != '\0'; ++c) {
      indented += *c;
      if (*c == '\n') indented += "  ";
    }
    text += (first ? "\n" : ",\n") + indented;
    first = false;
  }
  for (const std::string& row : rows) {
    text += (first ? "\n" : ",\n") + row;
    first = false;
  }
  // With no rows at all the opening bracket is closed directly, giving [] and a newline.
  text += first ? "]\n" : "\n]\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool IsGeneratedSong(int32_t code) { return code >= kFirstGeneratedSong && code <= kLastGeneratedSong; }

bool WriteMusicTables(const std::string& sourceFolder, std::string* error) {
  const fs::path folder(sourceFolder);
  std::vector<std::string> songs, artists, groups, majors, hidden, locale;

  // Groups 25 to 27, gathered by the parent group 2.
  for (const NewGroup& g : kNewGroups) {
    // Text codes are offsets from the group code: group 25 is named by text 1025, which
    // profileGroupName shares, and its card by text 1125.
    groups.push_back(Row()
                         .Int("code", g.code)
                         .Int("integrateCode", 2)
                         .Int("equipableSlot", kNewMembers)
                         .Int("localeName", 1000 + g.code)
                         .Int("cardLocaleName", 1100 + g.code)
                         .Str("emblemImage", Media("image/emblem/" + std::to_string(g.code) + ".i.bytes"))
                         .Int("emblemIndex", g.code)
                         .Str("emblemBuiltInResId", "emblem_" + std::to_string(g.code))
                         .Int("groupType", 1)
                         .Str("analyticsData", "group" + std::to_string(g.code))
                         .Int("profileGroupName", 1000 + g.code)
                         .Int("displayStartAt", 1735689600000)
                         .Int("displayEndAt", 4102444800000)
                         .Int("orderIndex", g.code)
                         .Int("secondOrderIndex", g.code)
                         .Text());
    locale.push_back(LocaleRow(1000 + g.code, g.name));
    locale.push_back(LocaleRow(1100 + g.code, {g.name.ko + " 카드", g.name.ja + " カード", g.name.zh + " 卡片"}));
  }
  // Code 2 is what the new groups' integrateCode points to, so the two must change together.
  majors.push_back(Row()
                       .Int("code", 2)
                       .Int("integrateLocale", 9002)
                       .Str("emblemImage", Media("image/emblem/major2.i.bytes"))
                       .Str("analyticsData", "major2")
                       .Text());
  locale.push_back(LocaleRow(9002, {"글린트 유니온", "グリントユニオン", "閃耀聯盟"}));

  // The artists: one for each solo group 7 to 24, three for each new group;
  // artist g x 10 + slot + 1 in slot `orderIndex`.
  rapidjson::Document localeDoc;
  // Both tables that serve as input are read before the first write, so a failure here or at
  // ArtistData leaves the whole folder as it was.
  if (!ReadRows(folder / "LocaleData.json", localeDoc, error)) return false;
  // Texts by code, with enUS read into ja and esES into zh, the reverse of LocaleRow. Only the
  // solo groups' names are taken from it.
  std::map<int64_t, Names> texts;
  for (const auto& row : localeDoc.GetArray())
    if (row.IsObject() && row.HasMember("code") && row["code"].IsInt64() && row.HasMember("koKR"))
      texts[row["code"].GetInt64()] = {row["koKR"].GetString(), row["enUS"].GetString(), row["esES"].GetString()};
  // Artist codes by group: the hand-made ones in file order, then those addArtist appends. The
  // song loop prints these lists, so it has to come after both.
  std::map<int32_t, std::vector<int32_t>> members;
  rapidjson::Document artistDoc;
  if (!ReadRows(folder / "ArtistData.json", artistDoc, error)) return false;
  // Claims the codes addArtist makes: 71, 81 and so on to 241 for solo groups, and from 250 to 279
  // any code not ending in 0. So 71 and 253 are claimed, 72 and 250 are not.
  auto generatedArtist = [](int64_t code) { return code >= 70 && code % 10 != 0 && code < 280 && (code >= 250 || code % 10 == 1); };
  // Rows left by an earlier run are skipped because addArtist adds them again; otherwise a song of
  // group 7 would list artist 71 twice.
  for (const auto& row : artistDoc.GetArray())
    if (!generatedArtist(row["code"].GetInt64())) members[row["group"].GetInt()].push_back(row["code"].GetInt());
  // Makes the artist's row, its name text and its birthday text, and enters it in `members`. Group
  // 7, slot 0 gives artist 71 with texts 2071 and 51100071 and debut 20150101.
  auto addArtist = [&](int32_t group, int32_t slot, const Names& groupName) {
    const int32_t code = group * 10 + slot + 1;
    const std::string c = std::to_string(code);
    artists.push_back(Row()
                          .Int("code", code)
                          .Int("localeName", 2000 + code)
                          .Int("group", group)
                          .Int("position", code % 3)
                          .Str("nameImage", Media("image/artist/name" + c + ".i.bytes"))
                          .Str("profileImage", Media("image/artist/" + c + ".i.bytes"))
                          .Str("emptyImageSmall", Media("image/artist/empty" + c + "s.i.bytes"))
                          .Str("emptyImageLarge", Media("image/artist/empty" + c + "l.i.bytes"))
                          .Int("birthday", 51100000 + code)
                          .Int("debut", (2008 + group % 15) * 10000 + 101)
                          .Int("debutAlbum", 0)
                          .Bool("isProfileImage", true)
                          .Str("analyticsData", "artist" + c)
                          .Int("orderIndex", slot)
                          .Text());
    const std::string n = std::to_string(slot + 1);
    locale.push_back(LocaleRow(2000 + code, {groupName.ko + " 멤버" + n, groupName.ja + " メンバー" + n,
                                             groupName.zh + " 成員" + n}));
    char day[16];
    // The day never exceeds 28, so the date exists in any month. Artist 71 gets 1990 + 11, 1 + 7
    // and 1 + 21, which is 2001-08-22.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", 1990 + code % 15, 1 + (code * 5) % 12, 1 + (code * 7) % 28);
    locale.push_back(LocaleRow(51100000 + code, {day, day, day}));
    members[group].push_back(code);
  };
  // These names come from texts 1007 to 1024 of LocaleData. A missing one yields empty names,
  // leaving only the member suffix.
  for (int32_t g = kFirstSoloGroup; g <= kLastSoloGroup; ++g) addArtist(g, 0, texts[1000 + g]);
  for (const NewGroup& g : kNewGroups)
    for (int32_t slot = 0; slot < kNewMembers; ++slot) addArtist(g.code, slot, g.name);

  // The songs.
  for (int32_t code = kFirstGeneratedSong; code <= kLastGeneratedSong; ++code) {
    const int32_t i = SongIndex(code);
    const std::string c = std::to_string(code);
    const int32_t group = SongGroup(code);
    std::string artistCode = "[";
    // The generated artists of group 25 give [251,252,253]. A size above 1 means a code already
    // follows the bracket.
    for (int32_t a : members[group]) artistCode += (artistCode.size() > 1 ? "," : "") + std::to_string(a);
    artistCode += "]";
    // Every 15 days from 3 January 2012, all before the hand-made songs'.
    int64_t day = DayOf(2012, 1, 3) + int64_t{i} * 15;
    // The two special dates replace the computed day, so these songs stand out of the date order
    // of their neighbours.
    if (code == kLeapDaySong) day = DayOf(2020, 2, 29);
    if (code == kYearEndSong) day = DayOf(2016, 12, 30);
    // Locks 250, 300, 350, 400 and 450; of these 250, 350 and 450 are also linked, each to the
    // song just before it, such as 249.
    const bool locked = code % 50 == 0;
    const bool linked = locked && code % 100 == 50;
    // Unsigned multiplication wraps by definition, so neighbouring codes get scattered but
    // repeatable colours.
    const uint32_t hash = static_cast<uint32_t>(code) * 2654435761u;
    // Each channel takes seven bits of the hash plus 0x20, so it lies between 32 and 159 before
    // darkening; alpha is full.
    const uint32_t background = ReadableUnderWhite(((0x20 + (hash >> 25)) << 24) | ((0x20 + ((hash >> 17) & 0x7f)) << 16) |
                                ((0x20 + ((hash >> 9) & 0x7f)) << 8) | 0xff);
    const bool isHidden = std::find(std::begin(kHiddenSongs), std::end(kHiddenSongs), code) != std::end(kHiddenSongs);
    Row row;
    row.Int("code", code).Bool("isLocked", locked);
    if (linked) {
      row.Int("linkedMusic", code - 1);
    } else {
      row.Null("linkedMusic");
    }
    // Song 214, with index 13, shows the derivations: name text 3214, group 14, order 26, album
    // text 3603, track 2 and music type "3,0". The order fields run from 13 to 302.
    row.Int("localeName", 3000 + code)
        .Int("localeDisplayGroupName", 1000 + group)
        .Str("composer", kComposers[i % 4])
        .Str("album", Media("image/album/" + c + ".i.bytes"))
        .Str("albumBgColor", Hex(background))
        .Str("albumFontColor", "FFFFFFFF")
        .Str("previewSound", Media("sound/preview/" + c + ".a.bytes"))
        .Str("sound", Media("sound/" + c + ".a.bytes"))
        .Str("image", Media("image/music/" + c + ".i.bytes"))
        .Str("qsvEasy", Media("qsv/" + c + "_4.qsv"))
        .Str("qsvNormal", Media("qsv/" + c + "_7.qsv"))
        .Str("qsvHard", Media("qsv/" + c + "_13.qsv"))
        .Str("analyticsData", "music" + c)
        .Bool("isHidden", isHidden)
        .Bool("challengable", true)
        .Int("orderIndex", 13 + i)
        .Int("secondOrderIndex", 13 + i)
        .Int("indexAlphabet", 13 + i)
        .Int("easyPatternCount", 4)
        .Int("normalPatternCount", 7)
        .Int("hardPatternCount", 13)
        .Int("groupData", group)
        .Int("oneStarMaxMiss", 30)
        .Int("twoStarMaxMiss", 15)
        .Int("threeStarMaxMiss", 5)
        .Int("cardRotation", 0)
        .Int("albumName", 3600 + i / 4)
        .Int("trackNumber", 1 + i % 4)
        .Int("releaseDate", WallMs(day))
        .Str("musicType", kMusicTypes[i % 7])
        .Bool("isFavorte", false)
        .Int("playCount", 0)
        .Str("artistCode", artistCode)
        .Int("myrecordQualifyingScore", 100000)
        .Int("worldrecordQualifyingScore", 300000);
    songs.push_back(row.Text());
    // The first word changes with each song and the second after every 12, giving 12 * 25 = 300
    // distinct pairs for 290 songs. Song 214 takes index 1 in both lists. More than 300 songs
    // would repeat names.
    const size_t a = static_cast<size_t>(i % 12), b = static_cast<size_t>((i / 12) % 25);
    locale.push_back(LocaleRow(3000 + code, {std::string(kFirstKo[a]) + " " + kSecondKo[b],
                                             std::string(kFirstJa[a]) + kSecondJa[b],
                                             std::string(kFirstZh[a]) + kSecondZh[b]}));
  }
  // Four songs share an album, so indexes 0 to 72 need texts 3600 to 3672; the last album holds
  // only songs 489 and 490.
  for (int32_t album = 0; album <= SongIndex(kLastGeneratedSong) / 4; ++album) {
    const std::string n = std::to_string(album + 1);
    locale.push_back(LocaleRow(3600 + album, {"하모니 앨범 " + n, "ハーモニー アルバム " + n, "和聲專輯 " + n}));
  }
  for (int32_t type = 1; type <= 4; ++type) locale.push_back(LocaleRow(10400000 + type, kMusicTypeNames[type - 1]));

  // The hidden games: a score range with groups (always drawn), a composer
  // with a forced difficulty in a window (half the time), one never drawn,
  // and one whose window has ended.
  const int32_t first = kHiddenSongs[0], second = kHiddenSongs[1];
  // Returns the row still open, so that the caller can add a forced difficulty or a window before
  // closing it with Text.
  auto game = [&](int32_t code, int32_t song, double rate, const std::string& script) {
    Row row;
    row.Int("code", code)
        .Int("musicCode", song)
        .Str("loadingImage", Media("image/hidden/" + std::to_string(code) + ".i.bytes"))
        .Num("rate", rate)
        .Str("conditionScript", script);
    return row;
  };
  hidden.push_back(game(1, first, 1.0, "ScoreMinMax=100000,1000000\nGroups=1,2,3").Text());
  hidden.push_back(
      game(2, second, 0.5, "ComposerContains=Yuki Sato").Int("forceDifficult", 2).Str("displayStartAt", "now-1d").Str("displayEndAt", "now+30d").Text());
  hidden.push_back(game(3, first, 0.0, "Groups=4,5").Text());
  hidden.push_back(game(4, second, 1.0, "ScoreMinMax=0,1000000")
                       .Str("displayStartAt", "now-30d")
                       .Str("displayEndAt", "now-10d")
                       .Text());

  std::set<int64_t> localeCodes;
  // Takes the codes from the finished rows, so the LocaleData predicate follows the formula
  // without a list of its own. A text whose code is no longer made counts as hand-made and stays
  // in the file.
  auto collect = [&](const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
      rapidjson::Document doc;
      doc.Parse(row.c_str());
      localeCodes.insert(doc["code"].GetInt64());
    }
  };
  collect(locale);
  // The first failure stops the chain, and tables written before it keep their new contents.
  // HiddenGameData is replaced whole, as its predicate claims each row; the others keep their
  // unclaimed rows.
  return WriteTable(folder / "GroupData.json", [](int64_t c) { return c >= 25 && c <= 27; }, groups, error) &&
         WriteTable(folder / "MajorGroupData.json", [](int64_t c) { return c == 2; }, majors, error) &&
         WriteTable(folder / "ArtistData.json", generatedArtist, artists, error) &&
         WriteTable(folder / "MusicData.json", [](int64_t c) { return IsGeneratedSong(static_cast<int32_t>(c)); },
                    songs, error) &&
         WriteTable(folder / "HiddenGameData.json", [](int64_t) { return true; }, hidden, error) &&
         WriteTable(folder / "LocaleData.json", [&](int64_t c) { return localeCodes.count(c) > 0; }, locale, error);
}

}  // namespace gn::content
