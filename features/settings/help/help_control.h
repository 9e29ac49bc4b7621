#pragma once
// The image help of the game: for each topic, its pictures in each language,
// for the help scene's tabs and for the full-screen help a feature shows the
// first time it is entered. Every picture's address is a locale text, one text
// per picture on consecutive codes from the topic's first code; the pictures
// are fetched with the bulk media download and cached under names made of the
// code and the language digit only. Opened with the content controls, after
// the URL and extra-resource tables. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/language.h"
#include "data/cdn/download_path.h"

namespace gn {

class HelpControl {
 public:
  static constexpr const char* CLASSNAME = "HelpControl";
  enum class STATE : int32_t {
    League = 0,
    Music = 1,
    Card = 2,
    CardBook = 3,
    Message = 4,
    Store = 5,
    Etc = 6,
    Probability = 7,
    NovaLeague = 8,
    NovaMusic = 9,
  };
  using PathList = std::vector<std::shared_ptr<WWWFile::DownloadPath>>;

  struct Data {
    PathList KoreanPathList;
    PathList EnglishPathList;
    PathList TaiwanPathList;
    int32_t ButtonLocaleCode = 0;
    const PathList& For(Language language) const {
      return language == Language::esES ? TaiwanPathList : EnglishPathList;
    }
  };

  // The member name of a topic ("League", "NovaLeague").
  static std::string_view StateName(STATE state);

  static void Open();
  static void Close();
  static bool IsOpened();

  // The help scene's topics in tab order.
  static const std::vector<STATE>& OrderList();
  static const Data* FindImage(STATE state);
  static const Data* FindFullImage(STATE state);

  // The pictures of tab `index` in a language: esES its own list, any other
  // the English one; empty while closed or for an index past the tabs.
  static const PathList& FindImages(int32_t index, Language language);
  // The text of the topic's button; empty without one (every topic here).
  static std::string FindButtonText(int32_t index);
  // The full-screen help of a topic; empty while closed or for a topic
  // without one (Etc, Probability).
  static const PathList& FindFullImages(STATE state, Language language);

  // Help is on until the game configuration says otherwise; kept across
  // Open and Close.
  static bool IsEnableHelp();
  static void SetIsEnableHelp(bool value);
};

}  // namespace gn
