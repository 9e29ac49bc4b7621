#pragma once
// A wait group over CDN loads: it follows the added results until each has
// ended and reports their joint progress (the mean of the loads, a running
// load counting its own progress when it publishes one). Whether a load
// succeeded is the caller's to test; the group only waits.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "data/cdn/www_file.h"

namespace gn {

class WWWFileWaiting {
 public:
  using OnDoneCallback = std::function<void(WWWFileWaiting& group)>;

  WWWFileWaiting();
  ~WWWFileWaiting();
  WWWFileWaiting(const WWWFileWaiting&) = delete;
  WWWFileWaiting& operator=(const WWWFileWaiting&) = delete;

  // An absent result logs "WWWFILEWAIT_ERROR:RET_IS_NULL" and is ignored.
  void Add(const WWWFile::ResultPtr& result);
  // Starts following the results; an empty group calls back at once.
  void Start();
  // Forgets every result; a running group still calls back once.
  void Clear();
  // Cancels the results still followed, then clears.
  void Cancel();

  const OnDoneCallback& Callback() const;
  void SetCallback(OnDoneCallback callback);
  int32_t Count() const;
  int32_t DoneCount() const;
  bool IsDone() const { return Count() == DoneCount(); }
  bool IsUpdating() const;
  float Progress() const;
  bool IsPaused() const;
  void SetIsPaused(bool paused);

 private:
  struct Group;
  static engine::Task Follow(std::shared_ptr<Group> group);
  std::shared_ptr<Group> group_;  // shared with the running task
};

}  // namespace gn
