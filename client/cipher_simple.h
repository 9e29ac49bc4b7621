#pragma once
// The storage cipher: AES-256-ECB with PKCS7 padding, texts in Base64, for the
// files the game keeps or downloads (master-data tables, the cached store
// table) and for callers with a key of their own. The shared cipher uses the
// same key text as the request cipher.
//
// The shared cipher is only read by the operations; each call makes its own
// transform unless the caller passes one, and a transform is used by one
// thread at a time.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/aes_transform.h"
#include "foundation/cancellable_signal.h"
#include "foundation/io/text_buffer.h"

namespace gn {

class CipherSimple {
 public:
  // A cipher with the storage settings and a key of its own.
  class Algorithm {
   public:
    explicit Algorithm(std::vector<uint8_t> key) : key_(std::move(key)) {}
    ~Algorithm();
    // Throw CryptographicException when the key is not 32 bytes.
    std::shared_ptr<AesTransform> CreateEncryptor() const;
    std::shared_ptr<AesTransform> CreateDecryptor() const;
    bool HasUsableKey() const { return key_.size() == AesTransform::kKeySize; }

   private:
    std::vector<uint8_t> key_;
  };

  // Makes the shared cipher with the key text of the native bridge.
  static void open();
  static void close();
  static std::shared_ptr<const Algorithm> Ceate(std::span<const uint8_t> key);

  static std::shared_ptr<AesTransform> createEncryptor();
  static std::shared_ptr<AesTransform> createDecryptor();

  // UTF-8 bytes -> AES -> Base64; errors are raised to the caller.
  static std::string encrypt(std::string_view text, AesTransform* transform = nullptr);
  // Base64 -> AES -> text. A text that is not Base64 raises FormatException;
  // any failure of the deciphering (wrong key, broken padding) gives none.
  static std::optional<std::string> decrypt(std::string_view base64, AesTransform* transform = nullptr);
  // The same over the text's own buffer: on success the text becomes the
  // plain text; false (and the text emptied) when the deciphering fails.
  static bool decryptInPlace(std::string& base64, AesTransform* transform = nullptr);
  static bool decryptInPlace(TextBuffer& base64, AesTransform* transform = nullptr);

  // The same under a cipher made from the caller's key.
  static std::string encrypt(std::string_view text, const std::vector<uint8_t>& key);
  static std::optional<std::string> decrypt(std::span<const uint8_t> cipherBytes, const std::vector<uint8_t>& key);
  static std::optional<std::string> decryptForBase64(std::string_view base64, const std::vector<uint8_t>& key);

  // The threaded forms: the call answers at once; a worker thread of its own
  // does the work and calls back on that thread (the caller brings the result
  // to the main thread itself). A cancelled signal, tested at every step,
  // ends the worker quietly: progress 1 and no callback. Every other end calls
  // back once: with the result, or with no result and the error (a wrong key,
  // broken padding, a text that is not Base64, no usable key).
  using Signal = std::shared_ptr<Ext::Async::CancellableSignal>;
  using AsyncCallback = std::function<void(const std::optional<std::string>& result, std::exception_ptr error)>;

  // The handle of one threaded call; Result and Except are meant to be read
  // once Progress has reached 1.
  struct Async {
    Signal signal;
    std::atomic<float> Progress{0.0f};
    std::thread Thread;
    std::optional<std::string> Result;
    std::exception_ptr Except;

    // Joins the worker, or lets it go when the last reference ends on the
    // worker itself.
    ~Async();
  };

  static std::shared_ptr<Async> encryptAsync(Signal signal, std::string text, AsyncCallback callback);
  static std::shared_ptr<Async> decryptAsync(Signal signal, std::string base64, AsyncCallback callback);
};

}  // namespace gn
