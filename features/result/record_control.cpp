#include "features/result/record_control.h"

#include <cstdint>

namespace gn {
namespace {
int32_t& Closes() {
  static int32_t closes = 0;
  return closes;
}
}  // namespace

void RecordControl::Close() { ++Closes(); }
int32_t RecordControl::CloseCount() { return Closes(); }

}  // namespace gn
