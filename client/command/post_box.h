#pragma once
// The mail box (PostBox: the mail list, which refills the account's mail
// table, taking attachments, deleting, the ticker's server notices) and what
// the operator pushes to players (Promotion: news and banners, ad placements
// and their rewards, the collect event and its boxes, game-master events and
// update notices).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/event_records.h"
#include "client/model/notice_records.h"
#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"

namespace gn {

class PostBox : public ICommand {
 public:
  using Grants = std::optional<std::vector<RecentProvide>>;
  using GrantsCallback = std::function<void(const Handle&, const Grants&)>;

  static std::span<const CommandRow> Table();

  static Handle takeAttachment(GrantsCallback callback, int64_t messageObjectID, bool isLimited);
  static Handle takeAttachmentAll(GrantsCallback callback);
  static Handle takeAttachmentSelectItem(GrantsCallback callback, int64_t messageID, int32_t cardCode, bool isLimited);
  // The server method "delete" (a reserved word in C++, hence the underscore).
  static Handle delete_(std::function<void(const Handle&)> callback, int64_t messageObjectID);
  // Sends the held notice version in a 16-bit slot; calls back with the
  // notices and their version (none and 0 without them).
  static Handle pullNoticeMessage(
      std::function<void(const Handle&, const std::optional<std::vector<SimpleNotice>>&, int32_t)> callback);
  // Refills the account's mail table on success; calls back either way.
  static Handle getMessageList(std::function<void(const Handle&)> callback);
};

class Promotion : public ICommand {
 public:
  static std::span<const CommandRow> Table();

  static Handle getNewsData(std::function<void(const Handle&, const std::optional<std::vector<News>>&)> callback);
  static Handle getAdminInfo(std::function<void(const Handle&, const std::optional<std::vector<ADInfo>>&)> callback);
  static Handle provideAdminReward(
      std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)> callback, ADType type);
  static Handle getCollectEventInfo(
      std::function<void(const Handle&, const std::optional<CollectEventInfo>&)> callback, int32_t code);
  static Handle playGotcha(std::function<void(const Handle&, const std::optional<PlayGotcha>&)> callback, int32_t code,
                           CollectEventBoxOpenType type);
  // No user prefix: the held notice version as a 32-bit value.
  static Handle getGMEvent(std::function<void(const Handle&, const std::optional<GameEventInfo>&)> callback);
  static Handle getUpdateNoticeData(std::function<void(const Handle&, const std::optional<UpdateNotice>&)> callback);
};

}  // namespace gn
