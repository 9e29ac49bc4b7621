#pragma once
// One chart opened in the native chart sequencer library: opened from a URI, a
// file path, a stream or a block of memory; its records by id; tick and second
// conversion through the chart's tempo map. Every open closes the previous
// chart first; a failed open throws QsvError and leaves its negative result in
// ContextId. The record pointers stay valid until the context closes or opens
// again. Main thread only.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "native/chart_sequencer/qsv.h"

namespace gn::QSV {

// A failed open of a context or a sequencer.
class QsvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class QsvContext {
 public:
  QsvContext() = default;
  ~QsvContext();
  QsvContext(const QsvContext&) = delete;
  QsvContext& operator=(const QsvContext&) = delete;

  // Wraps an id already open in the library; null for a negative id.
  static std::shared_ptr<QsvContext> Link(int32_t contextId);

  void OpenFromUri(const std::string& uri);
  void Open(const std::string& path);
  void Open(int32_t streamId);
  // The context keeps the bytes (its own copy, or a share) until it closes.
  void OpenFromMemory(std::vector<uint8_t> bytes);
  void OpenFromMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);
  void Close();

  bool IsOpened() const { return contextId_ >= 0; }
  int32_t ContextId() const { return contextId_; }
  void SetContextId(int32_t id) { contextId_ = id; }

  const QSVInfo* Info() const;
  const QSVTempo* GetTempo(int32_t tempoId) const;
  const QSVObject* GetObject(int32_t objectId) const;
  const QSVChannel* GetChannel(int32_t channelId) const;
  const QSVEvent* GetEvent(int32_t eventId) const;
  const QSVMeasure* GetMeasure(int32_t measureId) const;
  // Entry indexInChannel of the channel's own event list, or null.
  const QSVEvent* GetEventFromChannel(int32_t channelId, int32_t indexInChannel) const;
  float TickToSec(int32_t tick) const;
  int32_t SecToTick(float sec) const;

  // The package's asset manager to and from the library's Android helper class.
  static void OpenJni(const std::string& activityClassPath);
  static void CloseJni();

 private:
  // Closes what is open and forgets any memory block.
  void Reset();
  void OpenText(const std::string& text, bool uri);

  int32_t contextId_ = -1;
  bool owned_ = true;  // a linked id belongs to whoever opened it: destruction leaves it open
  std::shared_ptr<const std::vector<uint8_t>> memory_;
};

}  // namespace gn::QSV
