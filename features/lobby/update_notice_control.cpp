#include "features/lobby/update_notice_control.h"

#include <utility>

#include "client/command/post_box.h"

namespace gn {
namespace {

struct UpdateNoticeState {
  bool opened = false;
  std::map<int16_t, UpdateNoticeInfo> map;
  uint64_t generation = 0;  // of the latest opening; older answers are dropped
};

UpdateNoticeState& S() {
  static UpdateNoticeState state;
  return state;
}

}  // namespace

void UpdateNoticeControl::Open(std::function<void()> onDone) {
  Close();
  UpdateNoticeState& s = S();
  s.opened = true;
  const uint64_t generation = s.generation;
  Promotion::getUpdateNoticeData(
      [generation, onDone = std::move(onDone)](const Promotion::Handle& handle, const std::optional<UpdateNotice>& notice) {
        UpdateNoticeState& s = S();
        if (generation == s.generation && s.opened && handle && handle->isSucceed() && notice) {
          for (const UpdateNoticeInfo& info : notice->noticeInfo) s.map.insert_or_assign(info.code, info);
        }
        if (onDone) onDone();
      });
}

void UpdateNoticeControl::Close() {
  UpdateNoticeState& s = S();
  s.opened = false;
  s.map.clear();
  ++s.generation;
}

bool UpdateNoticeControl::IsOpened() { return S().opened; }
const std::map<int16_t, UpdateNoticeInfo>& UpdateNoticeControl::Map() { return S().map; }

}  // namespace gn
