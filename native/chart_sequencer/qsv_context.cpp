/*
 * Holds one library id that the opens, record lookups and tick conversions all share. An open
 * calls Reset to close the held id, stores the call's raw result in contextId_, and only then
 * throws QsvError if that result is negative. Lookups and conversions pass the id on untested, so
 * a closed object sends -1 to the library.
 */
#include "native/chart_sequencer/qsv_context.h"

#include "native/bridge/android_env.h"
#include "foundation/errors.h"
#include "foundation/text_parsers.h"

namespace gn::QSV {
namespace {

qsv::Native& P() { return qsv::Plug(); }

}  // namespace

QsvContext::~QsvContext() {
  if (!owned_) return;
  // Destructors are noexcept by default, so an exception escaping from Close here would terminate
  // the program.
  try {
    Close();
  } catch (const std::exception&) {
    // A library without its entry points holds nothing to close.
  }
}

std::shared_ptr<QsvContext> QsvContext::Link(int32_t contextId) {
  if (contextId < 0) return nullptr;
  auto context = std::make_shared<QsvContext>();
  context->contextId_ = contextId;
  context->owned_ = false;
  return context;
}

// Does not look at owned_: Close or a new open on a linked wrapper closes the linked id as well,
// and only destruction spares it.
void QsvContext::Reset() {
  // The test keeps the -1 of a closed object, or the negative result of a failed open, away from
  // the library's close call.
  if (contextId_ >= 0) P().qsv_context_close(contextId_);
  contextId_ = -1;
  owned_ = true;  // what opens next is this object's own
  // Comes after the close above, because a chart opened from memory reads these bytes for as long
  // as it is open.
  memory_.reset();
}

void QsvContext::OpenText(const std::string& text, bool uri) {
  Reset();
  int32_t len = 0;
  char* p = NativeStringConverter::ToNativeStr(text, len, TextEncoding::Default());
  int32_t result;
  try {
    result = uri ? P().qsv_context_open_from_uri(len, p) : P().qsv_context_open_from_file(len, p);
  } catch (...) {
    // The native string belongs to this method, so it is freed on the throwing path too.
    NativeStringConverter::FreeNativeStr(p);
    throw;
  }
  NativeStringConverter::FreeNativeStr(p);
  contextId_ = result;
  if (result < 0)
    throw QsvError(std::string(uri ? "qsv.qsv_context_open_from_uri(" : "qsv.qsv_context_open_from_file(") +
                   std::to_string(len) + ", " + text + ") = " + std::to_string(result));
}

void QsvContext::OpenFromUri(const std::string& uri) { OpenText(uri, true); }

void QsvContext::Open(const std::string& path) { OpenText(path, false); }

void QsvContext::Open(int32_t streamId) {
  Reset();
  contextId_ = P().qsv_context_open_from_stream(streamId);
  if (contextId_ < 0)
    throw QsvError("qsv.qsv_context_open(" + std::to_string(streamId) + ") = " + std::to_string(contextId_));
}

void QsvContext::OpenFromMemory(std::vector<uint8_t> bytes) {
  OpenFromMemory(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
}

void QsvContext::OpenFromMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  // Tested before Reset, so a null block leaves the current chart open.
  if (!bytes) throw ArgumentError("bytes");
  Reset();
  // data() of an empty vector may or may not be null; choosing null makes the address, and so the
  // 0 in the error text, predictable.
  const uint8_t* address = bytes->empty() ? nullptr : bytes->data();
  const auto size = static_cast<int32_t>(bytes->size());
  int32_t result = P().qsv_context_open_advanced(qsv::QSV_STREAM_TYPE_MEM, qsv::QSV_STREAM_OPTION_EXTERNAL, 0, size,
                                                  0, address);
  contextId_ = result;
  if (result < 0) {
    // The address as the signed 32-bit number the message has always shown.
    auto shown = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)));
    throw QsvError("qsv.qsv_context_open_advanced(" + std::to_string(qsv::QSV_STREAM_TYPE_MEM) + ", " +
                   std::to_string(qsv::QSV_STREAM_OPTION_EXTERNAL) + ", 0, " + std::to_string(size) + ", " +
                   std::to_string(shown) + ") = " + std::to_string(result));
  }
  // Reached only on success; after a failure the share goes away with the parameter. Moving the
  // shared_ptr does not move the bytes, so the address given to the library stays valid.
  memory_ = std::move(bytes);
}

void QsvContext::Close() { Reset(); }

const QSVInfo* QsvContext::Info() const { return P().qsv_context_get_info(contextId_); }
const QSVTempo* QsvContext::GetTempo(int32_t tempoId) const { return P().qsv_context_get_tempo(contextId_, tempoId); }
const QSVObject* QsvContext::GetObject(int32_t objectId) const {
  return P().qsv_context_get_object(contextId_, objectId);
}
const QSVChannel* QsvContext::GetChannel(int32_t channelId) const {
  return P().qsv_context_get_channel(contextId_, channelId);
}
const QSVEvent* QsvContext::GetEvent(int32_t eventId) const { return P().qsv_context_get_event(contextId_, eventId); }
const QSVMeasure* QsvContext::GetMeasure(int32_t measureId) const {
  return P().qsv_context_get_measure(contextId_, measureId);
}

// For a channel with eventCount 2, indexes 0 and 1 give events, while -1, 2 and an unknown channel
// give null.
const QSVEvent* QsvContext::GetEventFromChannel(int32_t channelId, int32_t indexInChannel) const {
  if (indexInChannel < 0) return nullptr;
  const QSVChannel* channel = GetChannel(channelId);
  if (channel == nullptr || indexInChannel >= channel->eventCount) return nullptr;
  return channel->events[indexInChannel];
}

float QsvContext::TickToSec(int32_t tick) const { return P().qsv_calc_convert_tick_to_sec(contextId_, tick); }
int32_t QsvContext::SecToTick(float sec) const { return P().qsv_calc_convert_sec_to_tick(contextId_, sec); }

void QsvContext::OpenJni(const std::string& activityClassPath) {
  AndroidEnv::LoadAssetManager(activityClassPath, "com.qsv.env");
}

// Must name the same helper class as OpenJni.
void QsvContext::CloseJni() { AndroidEnv::UnloadAssetManager("com.qsv.env"); }

}  // namespace gn::QSV
