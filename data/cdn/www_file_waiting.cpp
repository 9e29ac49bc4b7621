/*
 * Follows a group of loads until all have ended, keeping a count, an average progress and one
 * callback for the end. Start launches the coroutine Follow, which looks through the list once a
 * frame and counts off the finished loads. The state sits in a Group shared by object and
 * coroutine, so the coroutine may outlive the object; the destructor clears the owner link, after
 * which no callback is made.
 */
#include "data/cdn/www_file_waiting.h"

#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"

namespace gn {

struct WWWFileWaiting::Group {
  WWWFileWaiting* owner = nullptr;  // none once the group object is gone
  OnDoneCallback callback;
  std::list<WWWFile::ResultPtr> waitList;
  // The total of the run, finished loads included; waitList holds just the open ones.
  int32_t count = 0;
  int32_t doneCount = 0;
  bool isUpdating = false;
  float progress = 1;
  bool isPaused = false;
};

WWWFileWaiting::WWWFileWaiting() : group_(std::make_shared<Group>()) { group_->owner = this; }

WWWFileWaiting::~WWWFileWaiting() { group_->owner = nullptr; }

void WWWFileWaiting::Add(const WWWFile::ResultPtr& result) {
  if (!result) {
    Ext::DebugX::LogError("WWWFILEWAIT_ERROR:RET_IS_NULL");
    return;
  }
  Group& g = *group_;
  g.waitList.push_back(result);
  // Finished loads leave the list during a run, so its size is no longer the total: with three
  // added and two done, one more makes 4, while the list holds 2.
  g.count = g.isUpdating ? g.count + 1 : static_cast<int32_t>(g.waitList.size());
}

void WWWFileWaiting::Start() {
  Group& g = *group_;
  if (g.isUpdating) return;
  g.progress = 0;
  g.doneCount = 0;
  if (g.count > 0) {
    // Raised before the task is added, because Follow ends as soon as it finds the flag down.
    g.isUpdating = true;
    CoroutineTaskManager::AddTask(Follow(group_));
  } else {
    g.progress = 1;
    if (g.callback) g.callback(*this);
  }
}

void WWWFileWaiting::Clear() {
  Group& g = *group_;
  g.waitList.clear();
  g.isUpdating = false;
  g.count = 0;
  g.doneCount = 0;
  g.progress = 1;
}

void WWWFileWaiting::Cancel() {
  for (const WWWFile::ResultPtr& result : group_->waitList) result->Cancel();
  Clear();
}

engine::Task WWWFileWaiting::Follow(std::shared_ptr<Group> group) {
  Group& g = *group;
  while (true) {
    // Tested before the pause, so Clear ends even a paused run; the callback is made then too.
    if (!g.isUpdating || g.count == g.doneCount) {
      g.isUpdating = false;
      if (g.owner != nullptr && g.callback) {
        OnDoneCallback callback = g.callback;  // the callback may replace itself
        callback(*g.owner);
      }
      co_return;
    }
    if (g.isPaused) {
      co_await engine::EndOfFrame{};
      continue;
    }
    float sum = 0;
    for (auto it = g.waitList.begin(); it != g.waitList.end();) {
      const WWWFile::DataPtr& data = (*it)->data();
      if (!data || data->IsDone) {
        ++g.doneCount;
        it = g.waitList.erase(it);
        if (g.doneCount == g.count) break;
        continue;
      }
      if (data->IsUsingProgress()) sum += data->Progress;
      ++it;
    }
    // With 4 loads, one done and one at 0.5, this is (0.5 + 1) / 4 = 0.375.
    g.progress = (sum + static_cast<float>(g.doneCount)) / static_cast<float>(g.count);
    co_await engine::EndOfFrame{};
  }
}

const WWWFileWaiting::OnDoneCallback& WWWFileWaiting::Callback() const { return group_->callback; }
void WWWFileWaiting::SetCallback(OnDoneCallback callback) { group_->callback = std::move(callback); }
int32_t WWWFileWaiting::Count() const { return group_->count; }
int32_t WWWFileWaiting::DoneCount() const { return group_->doneCount; }
bool WWWFileWaiting::IsUpdating() const { return group_->isUpdating; }
float WWWFileWaiting::Progress() const { return group_->progress; }
bool WWWFileWaiting::IsPaused() const { return group_->isPaused; }
void WWWFileWaiting::SetIsPaused(bool paused) { group_->isPaused = paused; }

}  // namespace gn
