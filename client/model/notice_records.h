#pragma once
// The server notices of the ticker, news entries and banners, update notices
// and the game-master events.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/protocol_enums.h"
#include "client/model/record_interfaces.h"
#include "foundation/json/json.h"

namespace gn {

// One server notice of the ticker.
struct SimpleNotice : ITimingOf<SimpleNotice> {
  int16_t code = 0;
  std::string commentKR;  // shown when the app language is Korean
  std::string commentEN;  // shown in every other language
  int16_t intervalTime = 0;  // minutes before the notice repeats
  bool isEnable = false;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;

  GN_JSON_BIND(SimpleNotice) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(commentKR);
    GN_JSON_FIELD(commentEN);
    GN_JSON_FIELD(intervalTime);
    GN_JSON_FIELD(isEnable);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// One news entry or banner.
struct News : ISortedOf<News>, ITimingOf<News> {
  int64_t ObjectID = 0;  // also the file name of its cached image
  Language targetLanguage{};
  std::string image;
  std::string uri;
  int16_t index = 0;
  int16_t external = 0;  // greater than 0: the link opens outside the app
  std::string textColor;  // hexadecimal; empty: no colour
  int16_t bannerLocate = 0;  // 1: listed in the lobby; else among the banners
  int16_t bannerPosition = 0;
  bool startAtuse = false;
  bool endAtuse = false;
  bool newIconUse = false;
  bool popularIconUse = false;  // shown only when the new mark is not
  bool deadlineIconUse = false;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;

  GN_JSON_BIND(News) {
    GN_JSON_FIELD(ObjectID);
    GN_JSON_FIELD(targetLanguage);
    GN_JSON_FIELD(image);
    GN_JSON_FIELD(uri);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(external, "externalUrl");
    GN_JSON_FIELD(textColor);
    GN_JSON_FIELD(bannerLocate);
    GN_JSON_FIELD(bannerPosition);
    GN_JSON_FIELD(startAtuse);
    GN_JSON_FIELD(endAtuse);
    GN_JSON_FIELD(newIconUse);
    GN_JSON_FIELD(popularIconUse);
    GN_JSON_FIELD(deadlineIconUse);
    GN_JSON_KEY(timeStartAt, "startAt");
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// One update notice; the update-notice control keys them by code.
struct UpdateNoticeInfo : ISortedOf<UpdateNoticeInfo>, ITimingOf<UpdateNoticeInfo> {
  int16_t code = 0;
  Language targetLanguage{};
  int16_t index = 0;
  std::string image;
  std::string clickUrl;
  std::string btnImage;
  std::string title;
  std::string description;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;

  GN_JSON_BIND(UpdateNoticeInfo) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(targetLanguage);
    GN_JSON_KEY(index, "orderIndex");
    GN_JSON_KEY(image, "imageUrl");
    GN_JSON_FIELD(clickUrl);
    GN_JSON_FIELD(btnImage);
    GN_JSON_FIELD(title);
    GN_JSON_FIELD(description);
    GN_JSON_KEY(timeStartAt, "starAt");  // spelled so by the server
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// The update notices as the client holds them; the server answers with the
// bare array and the client makes this record around it.
struct UpdateNotice {
  std::vector<UpdateNoticeInfo> noticeInfo;
  int32_t version = 0;

  GN_JSON_BIND(UpdateNotice) {
    GN_JSON_FIELD(noticeInfo);
    GN_JSON_FIELD(version);
  }
};

// One game-master event. Kind 1 sets the intensify success-rate multiplier
// to its value, kind 2 the intensify price-rate multiplier.
struct gmEventList {
  int64_t code = 0;
  int32_t type = 0;
  bool isEnable = false;
  int32_t value = 0;
  std::optional<int64_t> timeStartAt;
  std::optional<int64_t> timeEndAt;

  GN_JSON_BIND(gmEventList) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(type);
    GN_JSON_FIELD(isEnable);
    GN_JSON_FIELD(value);
    GN_JSON_KEY(timeStartAt, "starAt");  // spelled so by the server
    GN_JSON_KEY(timeEndAt, "endAt");
  }
};

// The game-master events.
struct GameEventInfo {
  std::vector<gn::gmEventList> gmEventList;
  int32_t version = 0;

  GN_JSON_BIND(GameEventInfo) {
    GN_JSON_FIELD(gmEventList);
    GN_JSON_FIELD(version);
  }
};

}  // namespace gn
