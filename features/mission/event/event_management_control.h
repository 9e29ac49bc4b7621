#pragma once
// The event registry: one row per limited-time event (a collect event or a
// mission event) with its texts, pictures and time window. Answers whether an
// event runs, which one ends last, which to list now and which collect or
// mission event is open. Rebuilt at each master-data opening; main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

class EventManagementControlData : public TableData<EventManagementData> {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;
  explicit EventManagementControlData(std::shared_ptr<EventManagementData> record);

  int16_t Index() const { return model->index; }
  EventManagementType EventType() const { return model->eventType; }
  int16_t EventCode() const { return model->eventCode; }
  int16_t GroupCode() const { return model->groupCode.value_or(0); }
  std::string EventName() const;
  std::string HelpDesc() const;
  // Milliseconds since the epoch; 0 when absent.
  int64_t StartAt() const { return model->timeStartAt.value_or(0); }
  int64_t EndAt() const { return model->timeEndAt.value_or(0); }
  int64_t EventItemEndAt() const { return model->eventItemEndAt.value_or(0); }
  // The start-to-end window, an absent end left open.
  Term DisplayTerm() const { return Term(model->timeStartAt, model->timeEndAt); }
  // Whether the row runs at a server time: started strictly before it and
  // ending, or its item period ending, strictly after it.
  bool IsRunning(DateTime now) const;

  // The pictures of the player's language; null for a list the row lacks.
  const PathPtr& EventMainPath() const { return Path(kMain); }
  const PathPtr& EventHeadPath() const { return Path(kHead); }
  const PathPtr& EventTailPath() const { return Path(kTail); }
  const PathPtr& EventTailBgPath() const { return Path(kTailBg); }
  // The pictures of the current language, for the bulk download.
  std::vector<PathPtr> DownloadPaths() const;

  // The cached paths: the "...Ko" field of each pair serves the language
  // esES (entry 1 of the image list), the "...En" field every other (entry 0).
  // Made on first use, so the views stay const.
  mutable PathPtr eventMainPathKo, eventMainPathEn, eventMainHeadKo, eventMainHeadEn;
  mutable PathPtr eventTailPathKo, eventTailPathEn, eventTailBgPathKo, eventTailBgPathEn;

 private:
  enum Kind { kMain = 0, kHead = 1, kTail = 2, kTailBg = 3 };
  const PathPtr& Path(Kind kind) const;
  mutable uint8_t built_ = 0;  // one bit per cached field
};

class EventManagementControl
    : public TableControl<EventManagementControl, EventManagementData, EventManagementControlData> {
 public:
  using Base = TableControl<EventManagementControl, EventManagementData, EventManagementControlData>;
  static void Open();
  static void Close();

  static bool IsEvent();
  // The running row that ends last; null when none runs or the registry is closed.
  static const Data* GetLatestData();
  static const Data* GetOpenCollect();
  // The first mission row of that event code, whatever its time.
  static const Data* FindMission(int16_t eventCode);
  // The rows whose window holds now, sorted by index (equal indexes keep table order).
  static void UpdateDisplayList();
  static const std::vector<const Data*>& DisplayList();
};

}  // namespace gn
