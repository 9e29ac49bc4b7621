/*
 * Maps rows of master data between JSON objects and C++ structs, one struct for each kind of row.
 * Each struct takes its key from an IAsset base, whose width limits the code, and its binding
 * block first pulls in that base and then ties members to JSON keys. GN_JSON_FIELD uses the
 * member's own spelling as the key, so renaming such a member changes the data format; GN_JSON_KEY
 * names the key separately. One binding serves both reading and writing. Records with a display
 * order or a time window also derive from ISortedOf or ITimingOf, which give access to them under
 * common names.
 */
#pragma once
// Master-data records of configuration, texts, small lists and the catalogue
// (artists, groups, songs, themes, cards, profiles). Plain data: the table
// loader fills them from the table files and the feature controls read them.
// Absent members leave numbers 0, flags false, texts and arrays empty and
// optionals absent. Times are Unix milliseconds of the server.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/asset_base.h"

namespace gn {

// ---- configuration, texts and small lists

struct GameConfigData : IAsset32 {
  std::string stringValue;
  // The three typed values are optional so that a stored 0 or false differs from a value the row
  // does not have. stringValue has no such distinction: an absent text and an empty one look the
  // same.
  std::optional<int32_t> integerValue;
  std::optional<float> floatValue;
  std::optional<bool> booleanValue;
  GN_JSON_BIND(GameConfigData) {
    GN_JSON_BASE(IAsset32);
    GN_JSON_FIELD(stringValue);
    GN_JSON_FIELD(integerValue);
    GN_JSON_FIELD(floatValue);
    GN_JSON_FIELD(booleanValue);
  }
};

// One text in each supported language. The key needs 32 bits because text codes run far past the
// 16-bit limit of 32767, for example 120701001. A language with no text in the row is an empty
// string here, and the record itself does not fall back to another language.
struct LocaleData : IAsset32 {
  std::string koKR;
  std::string enUS;
  std::string esES;
  std::string ptPT;
  std::string arAR;
  std::string trTR;
  std::string idID;
  GN_JSON_BIND(LocaleData) {
    GN_JSON_BASE(IAsset32);
    GN_JSON_FIELD(koKR);
    GN_JSON_FIELD(enUS);
    GN_JSON_FIELD(esES);
    GN_JSON_FIELD(ptPT);
    GN_JSON_FIELD(arAR);
    GN_JSON_FIELD(trTR);
    GN_JSON_FIELD(idID);
  }
};

// `value` stands for the language in CDN addresses.
struct LanguageData : IAsset {
  std::string value;
  GN_JSON_BIND(LanguageData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(value);
  }
};

// Describes a popup by numbers only; no display text is stored in the record. Both lists may have
// any length, including none, so check the size before taking an element.
struct LocalePopupData : IAsset32 {
  int32_t icon = 0;
  int32_t title = 0;
  std::vector<int32_t> messages;
  std::vector<int32_t> buttons;
  GN_JSON_BIND(LocalePopupData) {
    GN_JSON_BASE(IAsset32);
    GN_JSON_FIELD(icon);
    GN_JSON_FIELD(title);
    // The JSON keys are the short forms "msgs" and "btns"; a row that spells out "messages" or
    // "buttons" leaves the lists empty.
    GN_JSON_KEY(messages, "msgs");
    GN_JSON_KEY(buttons, "btns");
  }
};

struct PopupHelpData : IAsset {
  int32_t titleLocale = 0;
  std::vector<int16_t> Image1;
  std::vector<int16_t> Image2;
  std::vector<int32_t> description;
  GN_JSON_BIND(PopupHelpData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(titleLocale);
    GN_JSON_FIELD(Image1);
    GN_JSON_FIELD(Image2);
    GN_JSON_FIELD(description);
  }
};

struct WordFilterData : IAsset {
  std::string keyword;
  GN_JSON_BIND(WordFilterData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(keyword);
  }
};

struct InputCharRangeData : IAsset {
  // Both ends of the range are kept as text, not as character numbers. The record does not check
  // that min comes before max or that either holds exactly one character, so that is left to the
  // reader of the record.
  std::string min;
  std::string max;
  GN_JSON_BIND(InputCharRangeData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(min);
    GN_JSON_FIELD(max);
  }
};

// A general-purpose row with five texts and five integers whose meaning depends on the code. The
// numbers are optional and the texts are not: a row with only "iV01":1 gives value1 = 1 and leaves
// value2 to value5 without a value, while every text is simply empty.
struct CommonData : IAsset {
  bool enable = false;
  std::string strValue1;
  std::string strValue2;
  std::string strValue3;
  std::string strValue4;
  std::string strValue5;
  std::optional<int32_t> value1;
  std::optional<int32_t> value2;
  std::optional<int32_t> value3;
  std::optional<int32_t> value4;
  std::optional<int32_t> value5;
  GN_JSON_BIND(CommonData) {
    GN_JSON_BASE(IAsset);
    // None of these members travels under its own name. The keys carry a two-digit number, so
    // value1 is "iV01" and strValue1 is "sV01".
    GN_JSON_KEY(enable, "isEnable");
    GN_JSON_KEY(strValue1, "sV01");
    GN_JSON_KEY(strValue2, "sV02");
    GN_JSON_KEY(strValue3, "sV03");
    GN_JSON_KEY(strValue4, "sV04");
    GN_JSON_KEY(strValue5, "sV05");
    GN_JSON_KEY(value1, "iV01");
    GN_JSON_KEY(value2, "iV02");
    GN_JSON_KEY(value3, "iV03");
    GN_JSON_KEY(value4, "iV04");
    GN_JSON_KEY(value5, "iV05");
  }
};

struct ExtraResourceData : IAsset {
  std::string url;
  GN_JSON_BIND(ExtraResourceData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(url);
  }
};

// One CDN file of the URL table.
struct URLs : IAsset64 {
  std::string url;
  std::string version;
  // A 64-bit number like the key, so sizes past the 32-bit limit still fit.
  int64_t size = 0;
  std::string modifiedAt;
  bool isExist = false;
  GN_JSON_BIND(URLs) {
    GN_JSON_BASE(IAsset64);
    GN_JSON_FIELD(url);
    GN_JSON_FIELD(version);
    GN_JSON_FIELD(size);
    GN_JSON_FIELD(modifiedAt);
    GN_JSON_FIELD(isExist);
  }
};

// ---- catalogue

struct ArtistData : IAsset, ISortedOf<ArtistData> {
  int32_t localeName = 0;
  int16_t group = 0;
  // Optional because VOCAL has the value 0: with a plain enum, an artist without a position would
  // read as a vocalist.
  std::optional<PositionType> position;
  std::string nameImage;
  std::string profileImage;
  std::string emptyImageSmall;
  std::string emptyImageLarge;
  // A 32-bit number cannot hold a present-day time in Unix milliseconds, which needs 41 bits, so
  // birthday and debut must not be compared with the 64-bit time fields of other records.
  int32_t birthday = 0;
  int32_t debut = 0;
  int32_t debutAlbum = 0;
  bool isProfileImage = false;
  std::string analyticsData;
  int16_t index = 0;
  GN_JSON_BIND(ArtistData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(localeName);
    GN_JSON_FIELD(group);
    GN_JSON_FIELD(position);
    GN_JSON_FIELD(nameImage);
    GN_JSON_FIELD(profileImage);
    GN_JSON_FIELD(emptyImageSmall);
    GN_JSON_FIELD(emptyImageLarge);
    GN_JSON_FIELD(birthday);
    GN_JSON_FIELD(debut);
    GN_JSON_FIELD(debutAlbum);
    GN_JSON_FIELD(isProfileImage);
    GN_JSON_FIELD(analyticsData);
    // The index that ISortedOf exposes is stored as "orderIndex" here, as in the other sorted
    // records of this header.
    GN_JSON_KEY(index, "orderIndex");
  }
};

struct MajorGroupData : IAsset {
  int32_t localeName = 0;
  std::string emblemImage;
  std::string analyticsData;
  GN_JSON_BIND(MajorGroupData) {
    GN_JSON_BASE(IAsset);
    // Elsewhere in this header localeName travels under its own name; here its key is
    // "integrateLocale".
    GN_JSON_KEY(localeName, "integrateLocale");
    GN_JSON_FIELD(emblemImage);
    GN_JSON_FIELD(analyticsData);
  }
};

struct GroupData : IAsset, ITimingOf<GroupData>, ISortedOf<GroupData> {
  // Without a value when the group belongs to no major group in the data, which keeps that case
  // apart from a code of 0.
  std::optional<int16_t> majorGroupCode;
  int16_t memberCount = 0;
  int32_t localeName = 0;
  int32_t cardLocaleName = 0;
  std::string emblemImage;
  std::optional<int16_t> emblemIndex;
  std::string emblemBuiltInResId;
  std::optional<int16_t> groupType;
  std::string analyticsData;
  int32_t profileGroupName = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  int16_t index = 0;
  int16_t index2 = 0;
  GN_JSON_BIND(GroupData) {
    GN_JSON_BASE(IAsset);
    // The names in the data and in the code differ for these two. A row with "memberCount":5
    // leaves memberCount at 0, because only "equipableSlot" fills it.
    GN_JSON_KEY(majorGroupCode, "integrateCode");
    GN_JSON_KEY(memberCount, "equipableSlot");
    GN_JSON_FIELD(localeName);
    GN_JSON_FIELD(cardLocaleName);
    GN_JSON_FIELD(emblemImage);
    GN_JSON_FIELD(emblemIndex);
    GN_JSON_FIELD(emblemBuiltInResId);
    GN_JSON_FIELD(groupType);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(profileGroupName);
    // The time window uses the keys "displayStartAt" and "displayEndAt" in this record. Other
    // records store theirs under different keys but offer it through the same timeStartAt and
    // timeEndAt members, so a key cannot be copied from one record to another. A missing end stays
    // without a value and does not become time 0.
    GN_JSON_KEY(timeStartAt, "displayStartAt");
    GN_JSON_KEY(timeEndAt, "displayEndAt");
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(index2, "secondOrderIndex");
  }
};

// One song. `isFavorte` and `playCount` are set at run time by the music control.
struct MusicData : IAsset, ISortedOf<MusicData> {
  bool isLocked = false;
  std::optional<int16_t> linkedMusic;
  int32_t localeName = 0;
  int32_t localeDisplayGroupName = 0;
  std::string composer;
  std::string album;
  std::string albumBgColor;
  std::string albumFontColor;
  std::string previewSound;
  std::string sound;
  std::string image;
  // Each difficulty has its own chart path. A difficulty the song does not offer has an empty
  // path, so test for that before asking for the file.
  std::string qsvEasy;
  std::string qsvNormal;
  std::string qsvHard;
  std::string analyticsData;
  bool isHidden = false;
  bool challengable = false;
  int16_t index = 0;
  int16_t index2 = 0;
  int16_t indexAlphabet = 0;
  int16_t easyPatternCount = 0;
  int16_t normalPatternCount = 0;
  int16_t hardPatternCount = 0;
  int16_t group = 0;
  float oneStarMaxMiss = 0;
  float twoStarMaxMiss = 0;
  float threeStarMaxMiss = 0;
  float cardRotation = 0;
  int32_t albumName = 0;
  int16_t trackNumber = 0;
  std::optional<int64_t> releaseDate;
  std::string musicType;
  // The spelling is also the JSON key, so correcting it would change what is read and written.
  // Both run-time members are bound like the rest: they appear in written JSON, and a row that has
  // these keys sets them.
  bool isFavorte = false;
  int32_t playCount = 0;
  std::string artistCode;
  int32_t myrecordQualifyingScore = 0;
  int32_t worldrecordQualifyingScore = 0;
  GN_JSON_BIND(MusicData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(isLocked);
    GN_JSON_FIELD(linkedMusic);
    GN_JSON_FIELD(localeName);
    GN_JSON_FIELD(localeDisplayGroupName);
    GN_JSON_FIELD(composer);
    GN_JSON_FIELD(album);
    GN_JSON_FIELD(albumBgColor);
    GN_JSON_FIELD(albumFontColor);
    GN_JSON_FIELD(previewSound);
    GN_JSON_FIELD(sound);
    GN_JSON_FIELD(image);
    GN_JSON_FIELD(qsvEasy);
    GN_JSON_FIELD(qsvNormal);
    GN_JSON_FIELD(qsvHard);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(isHidden);
    GN_JSON_FIELD(challengable);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(index2, "secondOrderIndex");
    GN_JSON_FIELD(indexAlphabet);
    GN_JSON_FIELD(easyPatternCount);
    GN_JSON_FIELD(normalPatternCount);
    GN_JSON_FIELD(hardPatternCount);
    // The key is "groupData", not "group". Given both "group":7 and "groupData":9, the member
    // becomes 9 and the 7 is ignored.
    GN_JSON_KEY(group, "groupData");
    GN_JSON_FIELD(oneStarMaxMiss);
    GN_JSON_FIELD(twoStarMaxMiss);
    GN_JSON_FIELD(threeStarMaxMiss);
    GN_JSON_FIELD(cardRotation);
    GN_JSON_FIELD(albumName);
    GN_JSON_FIELD(trackNumber);
    GN_JSON_FIELD(releaseDate);
    GN_JSON_FIELD(musicType);
    GN_JSON_FIELD(isFavorte);
    GN_JSON_FIELD(playCount);
    GN_JSON_FIELD(artistCode);
    GN_JSON_FIELD(myrecordQualifyingScore);
    GN_JSON_FIELD(worldrecordQualifyingScore);
  }
};

// Ties a hidden game to a song through musicCode, with a rate, a condition script and a time
// window. ToString uses the same binding as reading, so its output shows the JSON names, such as
// "displayStartAt" for timeStartAt, and enums as numbers.
struct HiddenGameData : IAsset, ITimingOf<HiddenGameData> {
  int16_t musicCode = 0;
  std::string loadingImage;
  // Optional because EASY is 0: no value means that no difficulty is forced, while EASY is a real
  // choice. HARD is written as 2.
  std::optional<Difficult> forceDifficult;
  float rate = 0;
  std::string conditionScript;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(HiddenGameData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(musicCode);
    GN_JSON_FIELD(loadingImage);
    GN_JSON_FIELD(forceDifficult);
    GN_JSON_FIELD(rate);
    GN_JSON_FIELD(conditionScript);
    GN_JSON_KEY(timeStartAt, "displayStartAt");
    GN_JSON_KEY(timeEndAt, "displayEndAt");
  }
  // The record as indented JSON.
  std::string ToString() const { return Json::WriteIndented(*this); }
};

struct ThemeTypeData : IAsset {
  // One list of texts for each grade, C to R. The lists are independent, so they may differ in
  // length and an index valid in one need not be valid in another.
  std::vector<std::string> gradeC;
  std::vector<std::string> gradeB;
  std::vector<std::string> gradeA;
  std::vector<std::string> gradeS;
  std::vector<std::string> gradeR;
  std::vector<std::string> backgroundAnimation;
  std::string backgroundImage;
  std::optional<int16_t> animationCount;
  std::optional<double> animationTime;
  std::string emblemPosition;
  std::string namePosition;
  std::string themePosition;
  GN_JSON_BIND(ThemeTypeData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(gradeC);
    GN_JSON_FIELD(gradeB);
    GN_JSON_FIELD(gradeA);
    GN_JSON_FIELD(gradeS);
    GN_JSON_FIELD(gradeR);
    GN_JSON_FIELD(backgroundAnimation);
    GN_JSON_FIELD(backgroundImage);
    GN_JSON_FIELD(animationCount);
    GN_JSON_FIELD(animationTime);
    GN_JSON_FIELD(emblemPosition);
    GN_JSON_FIELD(namePosition);
    GN_JSON_FIELD(themePosition);
  }
};

struct ThemeData : IAsset, ISortedOf<ThemeData> {
  int32_t localeName = 0;
  std::string nameImageSmall;
  std::string nameImageLarge;
  std::string analyticsData;
  // As wide as the 16-bit key of ThemeTypeData. Nothing in the record checks that a row with this
  // code exists.
  int16_t themeTypeCode = 0;
  std::string cardbookMarkCode;
  bool rehearsalTheme = false;
  int16_t limitedType = 0;
  int16_t index = 0;
  GN_JSON_BIND(ThemeData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(localeName);
    GN_JSON_FIELD(nameImageSmall);
    GN_JSON_FIELD(nameImageLarge);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_FIELD(themeTypeCode);
    GN_JSON_FIELD(cardbookMarkCode);
    GN_JSON_FIELD(rehearsalTheme);
    GN_JSON_FIELD(limitedType);
    GN_JSON_KEY(index, "orderIndex");
  }
};

// theme, group and artist are 16-bit codes, the width of the keys of ThemeData, GroupData and
// ArtistData.
struct CardData : IAsset, ITimingOf<CardData> {
  std::string cardImageSmall;
  std::string cardImageLarge;
  int16_t theme = 0;
  int16_t group = 0;
  int16_t artist = 0;
  double percentage = 0;
  bool isSelect = false;
  int32_t material = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  std::optional<int64_t> openingTime;
  std::optional<int16_t> themePercentage;
  std::optional<int16_t> intensifyPercentage;
  GN_JSON_BIND(CardData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(cardImageSmall);
    GN_JSON_FIELD(cardImageLarge);
    GN_JSON_FIELD(theme);
    GN_JSON_KEY(group, "groupID");
    GN_JSON_KEY(artist, "artistID");
    GN_JSON_FIELD(percentage);
    GN_JSON_FIELD(isSelect);
    GN_JSON_FIELD(material);
    // Three times with similar keys meet here: "sellStartAt" and "sellEndAt" form the window seen
    // through ITimingOf, whereas "selectStartAt" goes to openingTime and has no part in that
    // window.
    GN_JSON_KEY(timeStartAt, "sellStartAt");
    GN_JSON_KEY(timeEndAt, "sellEndAt");
    GN_JSON_KEY(openingTime, "selectStartAt");
    GN_JSON_FIELD(themePercentage);
    GN_JSON_FIELD(intensifyPercentage);
  }
};

struct CardGradeBonusData : IAsset {
  float gradeValue = 0;
  // The bounds may be missing while gradeValue is a plain number, so a bound must be checked
  // before use; a missing bound is not a bound of 0.
  std::optional<float> minGradeValue;
  std::optional<float> maxGradeValue;
  int32_t abilityValue = 0;
  int32_t cardBookValue = 0;
  GN_JSON_BIND(CardGradeBonusData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(gradeValue);
    GN_JSON_FIELD(minGradeValue);
    GN_JSON_FIELD(maxGradeValue);
    GN_JSON_FIELD(abilityValue);
    GN_JSON_FIELD(cardBookValue);
  }
};

struct CardBalanceData : IAsset {
  // All five numbers are 16-bit. A value above 32767 in the data makes reading the row fail
  // instead of wrapping to a negative number.
  int16_t minEnergy = 0;
  int16_t maxEnergy = 0;
  int16_t minScore = 0;
  int16_t maxScore = 0;
  int16_t point = 0;
  GN_JSON_BIND(CardBalanceData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(minEnergy);
    GN_JSON_FIELD(maxEnergy);
    GN_JSON_FIELD(minScore);
    GN_JSON_FIELD(maxScore);
    GN_JSON_FIELD(point);
  }
};

struct CardSellData : IAsset {
  int32_t price = 0;
  GN_JSON_BIND(CardSellData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(price);
  }
};

// The 240 fields of CardIntensifyData come from these lists: R1..R100 and
// R1Price..R100Price, then five value/price pairs for each of S, A, B and C.
#define GN_INTENSIFY_DECADE(M, d) M(d##0) M(d##1) M(d##2) M(d##3) M(d##4) M(d##5) M(d##6) M(d##7) M(d##8) M(d##9)
// Steps 1 to 9 are listed by hand because a decade pastes a leading digit before each unit: digit
// 5 and unit 7 give 57. Nine decades cover 10 to 99 and 100 stands alone, so 9 + 90 + 1 makes 100
// calls of M.
#define GN_INTENSIFY_STEPS_1_100(M)                                                                     \
  M(1) M(2) M(3) M(4) M(5) M(6) M(7) M(8) M(9) GN_INTENSIFY_DECADE(M, 1) GN_INTENSIFY_DECADE(M, 2)     \
      GN_INTENSIFY_DECADE(M, 3) GN_INTENSIFY_DECADE(M, 4) GN_INTENSIFY_DECADE(M, 5)                   \
          GN_INTENSIFY_DECADE(M, 6) GN_INTENSIFY_DECADE(M, 7) GN_INTENSIFY_DECADE(M, 8)               \
              GN_INTENSIFY_DECADE(M, 9) M(100)
// Pastes the grade letter and the step number, so S gives S1 to S5.
#define GN_INTENSIFY_GRADE(M, G) M(G##1) M(G##2) M(G##3) M(G##4) M(G##5)
// The order S, A, B, C decides the order of the fields, with 4 × 5 = 20 steps in all.
#define GN_INTENSIFY_GRADES(M) \
  GN_INTENSIFY_GRADE(M, S) GN_INTENSIFY_GRADE(M, A) GN_INTENSIFY_GRADE(M, B) GN_INTENSIFY_GRADE(M, C)

// The lists put nothing between the calls of M, so each macro passed as M has to end its own
// declaration or statement with a semicolon.
#define GN_INTENSIFY_R_VALUE(n) double R##n = 0;
#define GN_INTENSIFY_R_PRICE(n) int32_t R##n##Price = 0;
// Declares a value and its price side by side, so the grade fields alternate: S1, S1Price, S2,
// S2Price. The R steps instead have all values first and then all prices.
#define GN_INTENSIFY_PAIR(step) \
  double step = 0;              \
  int32_t step##Price = 0;
// The name is pasted together before GN_JSON_FIELD is expanded, so step 57 is bound under the key
// "R57".
#define GN_INTENSIFY_BIND_R_VALUE(n) GN_JSON_FIELD(R##n);
#define GN_INTENSIFY_BIND_R_PRICE(n) GN_JSON_FIELD(R##n##Price);
#define GN_INTENSIFY_BIND_PAIR(step) \
  GN_JSON_FIELD(step);               \
  GN_JSON_FIELD(step##Price);

// Holds 100 R values, 100 R prices and 20 value and price pairs, 240 members besides the code.
// They are separate named members, not an array, so a step known only at run time needs a lookup
// through the binding or a switch.
struct CardIntensifyData : IAsset {
  GN_INTENSIFY_STEPS_1_100(GN_INTENSIFY_R_VALUE)
  GN_INTENSIFY_STEPS_1_100(GN_INTENSIFY_R_PRICE)
  GN_INTENSIFY_GRADES(GN_INTENSIFY_PAIR)
  GN_JSON_BIND(CardIntensifyData) {
    GN_JSON_BASE(IAsset);
    // The binding follows the order of the declarations. With the code at position 0, Rn stands at
    // n, RnPrice at 100 + n and the grade pairs start at 201; reordering these lines moves those
    // positions.
    GN_INTENSIFY_STEPS_1_100(GN_INTENSIFY_BIND_R_VALUE)
    GN_INTENSIFY_STEPS_1_100(GN_INTENSIFY_BIND_R_PRICE)
    GN_INTENSIFY_GRADES(GN_INTENSIFY_BIND_PAIR)
  }
};

#undef GN_INTENSIFY_BIND_PAIR
#undef GN_INTENSIFY_BIND_R_PRICE
#undef GN_INTENSIFY_BIND_R_VALUE
#undef GN_INTENSIFY_PAIR
#undef GN_INTENSIFY_R_PRICE
#undef GN_INTENSIFY_R_VALUE
#undef GN_INTENSIFY_GRADES
#undef GN_INTENSIFY_GRADE
#undef GN_INTENSIFY_STEPS_1_100
#undef GN_INTENSIFY_DECADE

struct CardPackYearData : IAsset32 {
  std::string name;
  // The braces set the enum to its zero value, since without them a row lacking the category would
  // leave the member uninitialised.
  PaymentCategory category{};
  std::string themeList;
  std::vector<std::string> iconExtra;
  GN_JSON_BIND(CardPackYearData) {
    GN_JSON_BASE(IAsset32);
    GN_JSON_FIELD(name);
    GN_JSON_FIELD(category);
    GN_JSON_FIELD(themeList);
    // The key "selectedCode" gives no hint of the member it fills, so search for the key, not the
    // member name, when tracing the data.
    GN_JSON_KEY(iconExtra, "selectedCode");
  }
};

struct SelectCardData : IAsset32, ITimingOf<SelectCardData> {
  // Text in this record, unlike the numeric group member that MusicData fills from the same key
  // "groupData".
  std::string groupData;
  std::string cardData;
  int16_t grade = 0;
  int16_t level = 0;
  std::string productImage;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  GN_JSON_BIND(SelectCardData) {
    GN_JSON_BASE(IAsset32);
    GN_JSON_FIELD(groupData);
    GN_JSON_FIELD(cardData);
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(level);
    GN_JSON_FIELD(productImage);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

struct ProfileData : IAsset32, ITimingOf<ProfileData>, ISortedOf<ProfileData> {
  int16_t groupCode = 0;
  int16_t artistCode = 0;
  std::string profileImage;
  int16_t eventType = 0;
  int16_t profileType = 0;
  int16_t saleItem = 0;
  // Optional, so a payment type of 0 can be told apart from a profile that names none.
  std::optional<int16_t> paymentType;
  int32_t price = 0;
  std::string eventCode;
  std::string analyticsData;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;
  int16_t index = 0;
  GN_JSON_BIND(ProfileData) {
    GN_JSON_BASE(IAsset32);
    GN_JSON_KEY(groupCode, "groupID");
    GN_JSON_KEY(artistCode, "artistID");
    GN_JSON_FIELD(profileImage);
    GN_JSON_FIELD(eventType);
    GN_JSON_FIELD(profileType);
    // The key "purchase" reads like a flag, but the member is a 16-bit number.
    GN_JSON_KEY(saleItem, "purchase");
    GN_JSON_FIELD(paymentType);
    GN_JSON_FIELD(price);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(analyticsData);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
    GN_JSON_KEY(index, "orderIndex");
  }
};

struct SpecialUserData : IAsset {
  std::string nicknameColor;
  int16_t imageCode = 0;
  int16_t effectCode = 0;
  GN_JSON_BIND(SpecialUserData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(nicknameColor);
    GN_JSON_FIELD(imageCode);
    GN_JSON_FIELD(effectCode);
  }
};

struct NpcData : IAsset {
  // A number, not the name itself, unlike the texts that other records hold directly.
  int32_t nickname = 0;
  int16_t profileCode = 0;
  GN_JSON_BIND(NpcData) {
    GN_JSON_BASE(IAsset);
    GN_JSON_FIELD(nickname);
    // Filled from "artistID", the key that sets the artist in CardData and ProfileData.
    GN_JSON_KEY(profileCode, "artistID");
  }
};

}  // namespace gn
