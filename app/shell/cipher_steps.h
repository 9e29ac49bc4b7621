#pragma once
// Where the framework layer opens and closes the request cipher and the
// storage cipher. Each step reads the cipher key from the native system
// bridge, so the bridge must be open before them. These bodies stand in for
// the request client's ciphers until they are wired in here.

namespace gn {

class CipherSteps {
 public:
  static void OpenCipher();
  static void OpenCipherSimple();
  static void CloseCipher();
  static void CloseCipherSimple();

  static bool IsCipherOpened();
  static bool IsCipherSimpleOpened();
  // Both ciphers read their key while the system bridge was open.
  static bool KeysReadFromOpenBridge();
};

}  // namespace gn
