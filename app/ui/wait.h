#pragma once
// The wait service: timed handles measured in unscaled time, calling back
// when they end (and, with progress, every frame), and a full-screen touch
// lock held while any handle that asked for it runs (announced on key 7774
// by its first and last taker).

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "app/ui/view.h"

namespace gn {

struct WaitData {
  using OnProgressCallback = std::function<void(WaitData&)>;
  WaitData(float timeLength, bool isUsingLock, bool isUsingProgress, OnProgressCallback callback);
  float TimeStart = 0;
  float TimeLength = 0;
  bool IsUsingLock = false;
  bool IsUsingProgress = false;
  OnProgressCallback Callback;
  float Progress = 0;
};

class Wait : public engine::ComponentOf<Wait, View> {
 public:
  using Data = WaitData;
  using Handle = std::shared_ptr<Data>;
  static constexpr int32_t SCREEN_LOCK = 7774;

  // No handle without an instance.
  static Handle Active(float timeLength, bool isUsingLock, Data::OnProgressCallback callback);
  static Handle ActiveWithProgress(float timeLength, bool isUsingLock, Data::OnProgressCallback callback);
  static Handle FireActive(float timeLength, bool isUsingLock, bool isUsingProgress, Data::OnProgressCallback callback);
  // Cancels without calling back; false when the handle is not running.
  static bool Stop(const Handle& handle);
  // Ends at once with progress 1 and its callback.
  static bool Complete(const Handle& handle);
  static void StopAll();
  static void CompleteAll();
  // Whether any wait is pending (or the shell's cover is set).
  static bool IsActive();
  static void Purge();
  static Wait* Instance();
  int32_t LockCount() const { return lockCount; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(lockObject); }

  engine::Ref<engine::GameObject> lockObject;

 private:
  void Take(const Data& d);
  void Release(const Data& d);
  bool Remove(const Handle& handle);
  void ClearLock();

  int32_t lockCount = 0;
  std::list<Handle> WaitList;
  bool willHide = false;
  int32_t hideFrame = 0;
};

}  // namespace gn
