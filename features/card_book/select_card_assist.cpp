/*
 * Runs the choice of a card from a ticket as one flow at a time, held in a single slot. Open
 * collects the cards, preloads their pictures and shows the popup, whose callbacks then fill the
 * rows and artist headers and handle taps. A tap leads to the detail flow, or to a notice when no
 * ticket is left, and closing the popup ends in Complete. Callbacks that outlive a call carry the
 * flow's generation number instead of a pointer, so one that belongs to a closed or replaced flow
 * finds nothing to act on.
 */
#include "features/card_book/select_card_assist.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "features/card/card_control.h"
#include "features/card/card_view_data.h"
#include "features/card_book/emblem.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_card_detail_assist.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// Owns the one instance. It is empty until the first Open and again after Close, so Instance can
// return null.
std::unique_ptr<SelectCardAssist>& Slot() {
  static std::unique_ptr<SelectCardAssist> instance;
  return instance;
}

// Kept outside the instance because Close destroys that. A counter inside it would start over, and
// a late callback could then match a newer flow.
uint64_t& Generations() {
  static uint64_t counter = 0;
  return counter;
}

// Gives the flow only while it is the one the callback was made for. A callback of generation 3
// gets null once generation 4 has opened, and also after Close.
SelectCardAssist* Current(uint64_t generation) {
  SelectCardAssist* self = SelectCardAssist::Instance();
  return self && self->Generation() == generation ? self : nullptr;
}

std::string L(int32_t code) { return LocaleControl::GetString(code); }

// A grade without a case gives an empty string, so the ticket line then shows no letter.
const char* GradeLetter(CardGrade grade) {
  switch (grade) {
    case CardGrade::C: return "C";
    case CardGrade::B: return "B";
    case CardGrade::A: return "A";
    case CardGrade::S: return "S";
    case CardGrade::R: return "R";
    default: return "";
  }
}

// The catalogue's order as a strict weak order: cards with an artist first,
// by the artist's index and then the theme; the others by code.
bool CatalogueBefore(const CardControlData* a, const CardControlData* b) {
  const ArtistControl::Data* artistA = a->Artist();
  const ArtistControl::Data* artistB = b->Artist();
  if (artistA && artistB) {
    if (artistA->Index() != artistB->Index()) return artistA->Index() < artistB->Index();
    // Cards equal in artist index and theme compare as equivalent, and the stable sort leaves them
    // in the ticket's order.
    return a->ThemeCode() < b->ThemeCode();
  }
  // Here at most one of the two has an artist, and that card goes first. Mixing this case with the
  // comparison by code would break the strict weak order the sort requires.
  if (artistA || artistB) return artistA != nullptr;
  return a->model->code < b->model->code;
}

// Without a ticket, cards are shown at grade C and, through LevelOf, at level 1.
CardGrade GradeOf(const SelectCardControlData* ticket) {
  return ticket ? static_cast<CardGrade>(ticket->Grade()) : CardGrade::C;
}
int32_t LevelOf(const SelectCardControlData* ticket) { return ticket ? ticket->Level() : 1; }

}  // namespace

SelectCardAssist* SelectCardAssist::Instance() { return Slot().get(); }

std::vector<const CardControlData*> SelectCardAssist::ListCards(const SelectCardControlData* ticket,
                                                                int16_t groupCode) {
  std::vector<const CardControlData*> list;
  if (!ticket) return list;
  // The result holds plain pointers into the ticket's entries, so it must not be used after the
  // catalogue that owns them is closed.
  for (const CardControl::Entry& card : ticket->CardList())
    if (card && card->GroupCode() == groupCode && card->IsSelectCard() && card->WithinPeriod())
      list.push_back(card.get());
  std::stable_sort(list.begin(), list.end(), CatalogueBefore);
  return list;
}

void SelectCardAssist::Open(int64_t messageID, int64_t storeCode, bool isLimited, int16_t groupCode,
                            int32_t selectCardCode, int64_t ticketCount, CompleteCallback callback) {
  // The earlier callback is moved into a local first, so it stays alive even if it closes the flow
  // while it runs.
  if (Slot() && Slot()->completeCallback_) {
    CompleteCallback earlier = std::move(Slot()->completeCallback_);
    earlier(false, false);
  }
  // The slot is tested again because the earlier callback may have emptied it. If the instance is
  // still there it is reused, which is why every field is set anew below.
  if (!Slot()) Slot() = std::make_unique<SelectCardAssist>();
  SelectCardAssist& a = *Slot();
  a.completeCallback_ = std::move(callback);
  a.generation_ = ++Generations();
  a.messageID = messageID;
  a.storeCode = storeCode;
  a.isLimited = isLimited;
  a.ticketCount = ticketCount;
  a.selectCardCode = selectCardCode;
  a.success = false;
  a.selectCardData = SelectCardControl::Find(PaymentCategory::SELECT_CARD, selectCardCode);
  // Forgets the last section, so the first card opens one unless its own artist code is -1.
  a.lastArtistCode = -1;
  a.cardDataList = ListCards(a.selectCardData, groupCode);

  const uint64_t generation = a.generation_;
  auto p = std::make_shared<SelectCardPopup::Params>();
  p->icon = L(kTextIcon);
  p->title = L(kTextTitle);
  p->itemCount = static_cast<int32_t>(a.cardDataList.size());
  p->createItemCallback = [generation](SelectCardPopup* pop, int32_t index, engine::GameObject* item) {
    SelectCardAssist* self = Current(generation);
    // True means that no new artist section starts, which is the harmless answer for a popup whose
    // flow is gone.
    return self ? self->CallbackCreateItem(pop, index, item) : true;
  };
  p->createArtistCallback = [generation](SelectCardPopup* pop, int32_t index, engine::GameObject* header) {
    if (SelectCardAssist* self = Current(generation)) self->CallbackCreateArtist(pop, index, header);
  };
  p->profileClickedCallback = [generation](SelectCardPopup* pop, int32_t index, engine::GameObject* item) {
    if (SelectCardAssist* self = Current(generation)) self->CallbackClickedItem(pop, index, item);
  };

  std::vector<const WWWFile::DownloadPath*> paths;
  for (const CardControlData* card : a.cardDataList) {
    MusicDownload::AddPathSafe(&paths, card->SmallImagePath().get());
    if (const ArtistControl::Data* artist = card->Artist())
      MusicDownload::AddPathSafe(&paths, artist->ArtistNameImagePath().get());
  }
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [generation, p] {
    // Comes before the generation test, so the indicator is ended even when the flow was replaced
    // during the download.
    LoadingIndicator::Complete();
    if (!Current(generation)) return;
    ViewControl::OpenPopup(SelectCardPopup::kName, p, [generation](Popup*, Popup::Result& r) {
      SelectCardAssist* self = Current(generation);
      if (!self) return;
      // The catalogue pointers are dropped before completing. Complete destroys this object, so
      // success is handed over by value and self must not be used afterwards.
      self->selectCardData = nullptr;
      self->cardDataList.clear();
      Complete(r.isX, self->success);
    });
  });
}

// The flow is closed before the callback runs, so the callback can open a new flow without having
// it destroyed here. A second call finds the slot empty and does nothing.
void SelectCardAssist::Complete(bool exit, bool success) {
  CompleteCallback callback = Slot() ? std::move(Slot()->completeCallback_) : CompleteCallback();
  Close();
  if (callback) callback(exit, success);
}

// Ends the flow without reporting: the completion callback is dropped uncalled.
void SelectCardAssist::Close() { Slot().reset(); }

bool SelectCardAssist::CallbackCreateItem(SelectCardPopup*, int32_t index, engine::GameObject* item) {
  if (index < 0 || static_cast<size_t>(index) >= cardDataList.size()) return true;
  const CardControlData* card = cardDataList[static_cast<size_t>(index)];
  if (auto* view = item ? item->GetComponent<SelectCardItem>() : nullptr) {
    CardSmallView::Params params;
    CardViewData::SetCardSmall(*card, GradeOf(selectCardData), LevelOf(selectCardData), true, params);
    view->UpdateCard(&params);
    // An opening time of 0 or less means the card has no lock to show.
    if (card->OpeningTime() > 0) {
      DateTime opening = DateTime::MaxValue;
      try {
        opening = TimeExtension::MsToDateTime(card->OpeningTime());
      } catch (const std::exception&) {
        // An opening time beyond the calendar keeps the card locked.
      }
      view->UpdateLock(opening, L(kTextRemain));
    }
  }
  // Tells whether the card continues the section of the row created before it, so rows have to be
  // created in list order. Artist codes 4, 4, 7 return false, true, false, and each false marks
  // the first card of a section.
  if (card->ArtistCode() == lastArtistCode) return true;
  lastArtistCode = card->ArtistCode();
  return false;
}

void SelectCardAssist::CallbackCreateArtist(SelectCardPopup*, int32_t index, engine::GameObject* artistObject) {
  auto* view = artistObject ? artistObject->GetComponent<EachArtist>() : nullptr;
  if (!view || index < 0 || static_cast<size_t>(index) >= cardDataList.size()) return;
  const CardControlData* card = cardDataList[static_cast<size_t>(index)];
  if (const ArtistControl::Data* artist = card->Artist()) {
    std::optional<EachArtist::PositionType> position;
    if (artist->Position()) position = static_cast<EachArtist::PositionType>(static_cast<int32_t>(*artist->Position()));
    view->UpdateArtistName(artist->Name(), position);
  }
  // A count of -1 means unknown and hides the line, while 0 is shown as a real count. Other
  // headers get an empty text.
  if (index == 0 && ticketCount != -1)
    view->UpdateTicketCount(Format(L(kTextTicketLine), GradeLetter(GradeOf(selectCardData)), ticketCount));
  else
    view->UpdateTicketCount("");
}

void SelectCardAssist::CallbackClickedItem(SelectCardPopup* pop, int32_t index, engine::GameObject*) {
  if (index < 0 || static_cast<size_t>(index) >= cardDataList.size()) return;
  const CardControlData* card = cardDataList[static_cast<size_t>(index)];
  // Tested again because the list was filtered when it opened and the card's period may have ended
  // since.
  if (!card->WithinPeriod()) return;
  // Only an exact 0 leads to the notice. An unknown count of -1 goes on to the confirmation.
  if (ticketCount != 0) return OpenBuyPopup(pop, card);
  // The popup may be gone by the time the notice is answered, so it is held through a Ref and
  // tested before use.
  engine::Ref<SelectCardPopup> list(pop);
  if (pop) pop->Hide();
  ViewControl::OpenLocalePopup(kPopupNoTicket, [list](bool ok) {
    SelectCardPopup* p = list.get();
    if (!p) return;
    p->Show();
    if (ok) p->OnX();
  });
}

void SelectCardAssist::OpenBuyPopup(SelectCardPopup* pop, const CardControlData* cardData) {
  if (!cardData) return;
  engine::Ref<SelectCardPopup> list(pop);
  if (pop) pop->Hide();
  const uint64_t generation = generation_;
  // The list stays hidden while the detail flow runs and is shown again whatever the outcome. A
  // cancelled detail answers (false, false), which leaves the player in the list.
  SelectCardDetailAssist::Open(messageID, storeCode, isLimited, selectCardCode, cardData->model->code,
                               [generation, list](bool exit, bool taken) {
                                 SelectCardPopup* p = list.get();
                                 if (p) p->Show();
                                 // Must be set before OnX below, because closing the list reads
                                 // success to report the result.
                                 if (SelectCardAssist* self = Current(generation)) self->success = taken;
                                 if (exit && p) p->OnX();
                               });
}

}  // namespace gn
