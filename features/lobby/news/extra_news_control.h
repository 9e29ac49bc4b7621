#pragma once
// The extra news: master-data entries, one per code, that recur every year
// on the same days and hours and lend their picture and link to a news item
// of the link "gn://extranews". No master-data table carries them yet, so
// the control stays closed (and such news items stay out of every list)
// unless the table is opened.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/language.h"
#include "data/asset/records/store_event_records.h"
#include "foundation/absolute_uri.h"
#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

class ExtraNewsControl {
 public:
  class Data {
   public:
    explicit Data(std::shared_ptr<const ExtraNewsData> record);
    std::shared_ptr<const ExtraNewsData> model;
    int16_t Code() const { return model->code; }
    const std::string& ImageUrl() const { return model->image; }
    Language TargetLanguage() const { return model->targetLanguage; }
    // The record's window, 5 s late and 5 s early; after SetYear, moved into
    // the year it was given.
    const Term& DisplayTerm() const;
    // The link, parsed on first use; throws UriFormatError when it cannot be read.
    const AbsoluteUri& Uri() const;
    // Moves the window's start and end into the year of `now` (month, day and
    // time of day kept, milliseconds 0; an open start becomes 1 January
    // 00:00:00, an open end 31 December 23:59:59). Throws TimeRangeError
    // when a moved date does not exist that year (29 February).
    void SetYear(DateTime now);
    // Whether the moved window holds now, both ends included. A window whose
    // moved end lies before its start crosses the new year: it holds the
    // time from its start to the year's end and from the year's start to its end.
    bool IsDisplayed(DateTime now) const;

   private:
    mutable std::optional<Term> term_;
    mutable std::optional<AbsoluteUri> uri_;
  };

  // Closes, then one entry per record of the extra-news table, in table order.
  static void Open();
  static void Close();
  static bool IsOpened();
  static const Data* Find(int16_t code);
  // The first entry of the player's language whose window, moved into this
  // year, holds the server time; an entry whose handling fails is passed over.
  static const Data* GetExtraNews();
  static const std::vector<Data>& Map();
};

}  // namespace gn
