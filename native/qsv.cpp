/*
 * Keeps two independent process-wide flags: qsv_open and qsv_close switch one, OpenJni and
 * CloseJni the other, so closing one side leaves the other open.
 */
#include "native/qsv.h"

namespace gn {
namespace {
struct QsvState {
  bool opened = false;
  bool jni = false;
};
QsvState& State() {
  static QsvState state;
  return state;
}
}  // namespace

int32_t qsv::qsv_open(int32_t, int32_t, int32_t) {
  State().opened = true;
  return 0;
}
void qsv::qsv_close() { State().opened = false; }
bool qsv::IsOpened() { return State().opened; }

void QsvContext::OpenJni(std::string_view) { State().jni = true; }
void QsvContext::CloseJni() { State().jni = false; }
bool QsvContext::IsJniOpened() { return State().jni; }

}  // namespace gn
