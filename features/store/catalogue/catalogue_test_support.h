#pragma once
// Opening store tables from JSON text and setting the server clock, for the
// store's tests.

#include <cstdint>
#include <string>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "engine/time/clock.h"
#include "foundation/time_extension.h"

namespace gn::storetest {

// Opens the table of a record type from a JSON array.
template <class V>
bool OpenTable(const char* typeName, const std::string& json) {
  TableType<int16_t, V> type(typeName, [](const V& v) { return v.code; });
  return AssetControl::OpenStorage(json, type);
}

// The server clock at a wall time (manual clock: it stays there).
inline void SetNow(int64_t serverMs) {
  engine::Clock::UseManual(true);
  TimeControl::SetServerTime(serverMs);
  TimeControl::Update();
}

inline int64_t ServerMs(DateTime wallTime) {
  return TimeExtension::DateTimeTickToMs(wallTime.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

}  // namespace gn::storetest
