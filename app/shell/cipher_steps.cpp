/*
 * Keeps one process-wide record of which of the two ciphers is open and whether the native bridge
 * was open when each was last opened. Opening samples the bridge at that moment; closing leaves
 * the sample in place, so KeysReadFromOpenBridge can still answer true after both are closed.
 */
#include "app/shell/cipher_steps.h"

#include "native/link_port_cs.h"

namespace gn {
namespace {
struct CipherState {
  bool cipher = false;
  bool cipherSimple = false;
  bool cipherKeyFromBridge = false;
  bool cipherSimpleKeyFromBridge = false;
};
CipherState& State() {
  static CipherState state;
  return state;
}
}  // namespace

void CipherSteps::OpenCipher() {
  State().cipher = true;
  State().cipherKeyFromBridge = LinkPortCS::lnkp_is_opened();
}

void CipherSteps::OpenCipherSimple() {
  State().cipherSimple = true;
  State().cipherSimpleKeyFromBridge = LinkPortCS::lnkp_is_opened();
}

void CipherSteps::CloseCipher() { State().cipher = false; }
void CipherSteps::CloseCipherSimple() { State().cipherSimple = false; }
bool CipherSteps::IsCipherOpened() { return State().cipher; }
bool CipherSteps::IsCipherSimpleOpened() { return State().cipherSimple; }

bool CipherSteps::KeysReadFromOpenBridge() {
  return State().cipherKeyFromBridge && State().cipherSimpleKeyFromBridge;
}

}  // namespace gn
