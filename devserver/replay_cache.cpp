/*
 * Holds answers in a map keyed by IV and body. Find clears out stale entries before it looks,
 * while Keep only writes, so the map shrinks on lookups alone.
 */
#include "devserver/replay_cache.h"

namespace gn::devserver {

void ReplayCache::DropOld(int64_t nowMs) {
  for (auto it = kept_.begin(); it != kept_.end();) {
    // The second test drops entries dated more than a window ahead of now, as after the clock is
    // set back.
    if (nowMs - it->second.at >= kWindowMs || nowMs < it->second.at - kWindowMs) it = kept_.erase(it);
    else ++it;
  }
}

std::optional<ReplayCache::Answer> ReplayCache::Find(const std::string& iv, const std::string& body, int64_t nowMs) {
  DropOld(nowMs);
  auto it = kept_.find(Key(iv, body));
  if (it == kept_.end()) return std::nullopt;
  return it->second.answer;
}

void ReplayCache::Keep(const std::string& iv, const std::string& body, Answer answer, int64_t nowMs) {
  kept_[Key(iv, body)] = Entry{std::move(answer), nowMs};
}

}  // namespace gn::devserver
