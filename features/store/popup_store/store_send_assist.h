#pragma once
// The gift flow: a rhythm point pack, a headphone pack or a card pack of the
// store bought with diamonds for another player, with an optional message.
// Checks the diamonds, opens the gift popup, looks the receiver up by
// nickname (never the player's own), confirms, sends and shows the result.
// One flow at a time; its callback runs exactly once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/model/user.h"
#include "engine/core/object.h"
#include "features/store/popup_store/store_send_popup.h"

namespace gn {

class StoreSendAssist {
 public:
  // isShortage: the player had fewer diamonds than the price, and nothing
  // but the shortage notice was shown.
  using CompleteCallback = std::function<void(bool isShortage)>;
  static constexpr int32_t kMessageLimit = 50;

  static void Open(StoreSendPopup::TYPE type, std::shared_ptr<WWWFile::DownloadPath> productPath,
                   std::shared_ptr<WWWFile::DownloadPath> iconPath, int16_t code, int32_t price, int32_t packIndex,
                   int32_t quantity, std::string eventCode, std::string analyticsData, CompleteCallback callback);
  // Forgets the receiver and drops the flow.
  static void Close();
  static StoreSendAssist* Instance();

  // A nickname the gift can go to: `NicknameMinLength` to `NicknameMaxLength`
  // characters, no space.
  static bool IsValidNickname(const std::string& nickname);
  // Every listed word masked by as many "*" as it has characters.
  static std::string MaskWords(std::string text);

  // The gift button of the store's buy confirmation for `row` (a rhythm
  // point, headphone or card pack row): hides the confirmation and runs the
  // gift flow; when it ends, the confirmation closes unconfirmed (the store
  // comes back), on the diamond tab when the diamonds were short.
  template <class Row>
  static std::function<void(Popup*)> GiftButton(Popup* store, StoreSendPopup::TYPE type, const Row& row,
                                                std::shared_ptr<WWWFile::DownloadPath> iconPath = nullptr) {
    return GiftButton(store, type, row.ProductImagePath(), std::move(iconPath), static_cast<int16_t>(row.Code()),
                      row.Price(), row.Index(), row.Quantity(), row.EventCode(), row.AnalyticsData());
  }
  static std::function<void(Popup*)> GiftButton(Popup* store, StoreSendPopup::TYPE type,
                                                std::shared_ptr<WWWFile::DownloadPath> productPath,
                                                std::shared_ptr<WWWFile::DownloadPath> iconPath, int16_t code,
                                                int32_t price, int32_t packIndex, int32_t quantity,
                                                std::string eventCode, std::string analyticsData);

  StoreSendPopup* popup() const { return dynamic_cast<StoreSendPopup*>(popup_.get()); }
  const std::optional<User>& otherUser() const { return otherUser_; }
  uint64_t Run() const { return run_; }

 private:
  void OpenPopup(StoreSendPopup::TYPE type, std::shared_ptr<WWWFile::DownloadPath> productPath,
                 std::shared_ptr<WWWFile::DownloadPath> iconPath, int32_t price, int32_t packIndex);
  void Complete(bool isShortage);
  void OnNicknameChanged(StoreSendPopup* pop, const std::string& text);
  void OnMessageChanged(StoreSendPopup* pop, const std::string& text);
  bool RequestUserInfo(StoreSendPopup* pop);
  void ShowNotice(int32_t message, std::function<void()> then);
  void OnSendClicked(StoreSendPopup* pop);
  void DoSendResult(int32_t code, const std::string& receiver);

  uint64_t run_ = 0;
  CompleteCallback completeCallback_;
  int16_t code_ = 0;
  int32_t price_ = 0;
  int32_t quantity_ = 0;
  StoreSendPopup::TYPE type_ = StoreSendPopup::TYPE::RhythmPoint;
  std::string eventCode_, analyticsData_;
  std::optional<User> otherUser_;
  bool nicknameValid_ = false;
  engine::Ref<Popup> popup_;
};


}  // namespace gn
