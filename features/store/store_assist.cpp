#include "features/store/store_assist.h"

#include "native/audio/bgm_player.h"

namespace gn {
namespace {
struct StoreState {
  StoreAssist assist;
  bool exists = false;
};
StoreState& State() {
  static StoreState state;
  return state;
}
}  // namespace

void StoreAssist::Open(int32_t /*tab*/, std::function<void()> callback) {
  if (callback) callback();
}

StoreAssist* StoreAssist::Instance() { return State().exists ? &State().assist : nullptr; }
bool StoreAssist::IsViewingStore() { return State().exists; }
void StoreAssist::SetViewingStore(bool viewing) { State().exists = viewing; }
void StoreAssist::ResetAudio() {
  if (BgmPlayer::IsBgmSound()) BgmPlayer::Play("store", true, 0.7f, true, true, false);
}

}  // namespace gn
