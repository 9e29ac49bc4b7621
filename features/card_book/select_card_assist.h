#pragma once
// The card list of a selectable-card ticket for one group: the ticket's
// selectable cards of that group within their period, in the catalogue's
// order, one section per artist with the artist's header (the first with
// the ticket line when the count is known), locked cards with their
// countdown, and the confirmation of the tapped card. It completes once with
// exit (the list was left by its X) and success (a card was taken).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace gn {

class CardControlData;
class SelectCardControlData;
class SelectCardPopup;

class SelectCardAssist {
 public:
  using CompleteCallback = std::function<void(bool exit, bool success)>;

  static constexpr int32_t kTextIcon = 60405001, kTextTitle = 60405002;
  static constexpr int32_t kTextTicketLine = 21704003, kTextRemain = 21704005;
  // The popup-text record shown when no ticket is left.
  static constexpr int32_t kPopupNoTicket = 56;

  static SelectCardAssist* Instance();
  // A flow still running completes first with (false, false).
  static void Open(int64_t messageID, int64_t storeCode, bool isLimited, int16_t groupCode, int32_t selectCardCode,
                   int64_t ticketCount, CompleteCallback callback);
  static void Complete(bool exit, bool success);
  static void Close();
  // The ticket's cards of a group that can be chosen now: selectable, within
  // their own period, in the catalogue's order (cards without an artist
  // after the others, by code).
  static std::vector<const CardControlData*> ListCards(const SelectCardControlData* ticket, int16_t groupCode);

  bool CallbackCreateItem(SelectCardPopup* pop, int32_t index, engine::GameObject* item);
  void CallbackCreateArtist(SelectCardPopup* pop, int32_t index, engine::GameObject* artistObject);
  void CallbackClickedItem(SelectCardPopup* pop, int32_t index, engine::GameObject* item);
  void OpenBuyPopup(SelectCardPopup* pop, const CardControlData* cardData);

  uint64_t Generation() const { return generation_; }

  bool success = false;
  int64_t messageID = -1;
  int64_t storeCode = -1;
  bool isLimited = false;
  int64_t ticketCount = -1;
  int32_t selectCardCode = 0;
  const SelectCardControlData* selectCardData = nullptr;
  std::vector<const CardControlData*> cardDataList;
  int16_t lastArtistCode = -1;

 private:
  CompleteCallback completeCallback_;
  uint64_t generation_ = 0;
};

}  // namespace gn
