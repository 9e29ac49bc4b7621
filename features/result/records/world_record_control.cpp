/*
 * Answers both event queries with one pass over the table against a single clock reading. A row
 * whose dates throw is logged and passed over, so it can't hide the rows after it.
 */
#include "features/result/records/world_record_control.h"

#include <exception>

#include "app/shell/time_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {

namespace {
void Skip(const char* what, int16_t code, const std::exception& e) {
  Ext::DebugX::LogWarning(Format("[{0}] {1} skips row {2}: {3}", WorldRecordControl::CLASSNAME, what, code,
                                 std::string(e.what())));
}
}  // namespace

int16_t WorldRecordControl::GetCurrentWorldRecordCode() {
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& data : List()) {
    try {
      if (data.IsDisplayed(now)) return data.Code();
    } catch (const std::exception& e) {
      Skip("GetCurrentWorldRecordCode", data.Code(), e);
    }
  }
  return -1;
}

std::vector<int16_t> WorldRecordControl::GetWorldRecordCodes(int16_t year) {
  std::vector<int16_t> codes;
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& data : List()) {
    try {
      // Year 1 puts the cutoff at now, so ended events fail; year 3 puts it two years back. A
      // missing end reads as the minimum date and fails too.
      const DateTime from = now.AddYears(1 - year);
      if (from <= data.EndAt() && now >= data.StartAt()) codes.push_back(data.Code());
    } catch (const std::exception& e) {
      Skip("GetWorldRecordCodes", data.Code(), e);
    }
  }
  return codes;
}

}  // namespace gn
