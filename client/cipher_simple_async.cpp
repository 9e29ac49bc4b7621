#include "client/cipher_simple.h"

#include <span>
#include <vector>

#include "client/aes_transform.h"
#include "client/base64.h"
#include "client/crypto_error.h"

namespace gn {

namespace {

using Async = CipherSimple::Async;

// What a worker receives.
struct Param {
  std::string data;
  std::shared_ptr<AesTransform> transform;  // none when it could not be made
  std::exception_ptr transformError;
  CipherSimple::AsyncCallback callback;
  std::shared_ptr<Async> a;
};

// Thrown at a checkpoint whose signal is cancelled.
struct Cancelled {};

void Checkpoint(const Param& p, float progress) {
  p.a->Progress = progress;
  if (Ext::Async::CancellableSignal::IsCanceled(p.a->signal)) throw Cancelled{};
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void Finish(Param& p, std::optional<std::string> result, std::exception_ptr error) {
  p.a->Result = std::move(result);
  p.a->Except = error;
  p.a->Progress = 1.0f;
  if (!Ext::Async::CancellableSignal::IsCanceled(p.a->signal) && p.callback) p.callback(p.a->Result, error);
}

void EncryptWorker(Param p) {
  try {
    Checkpoint(p, 0.1f);
    if (!p.transform) std::rethrow_exception(p.transformError);
    Checkpoint(p, 0.2f);
    std::span<const uint8_t> plain = Bytes(p.data);
    Checkpoint(p, 0.4f);
    std::vector<uint8_t> cipherBytes = p.transform->Transform(plain);
    Checkpoint(p, 0.6f);
    Checkpoint(p, 0.8f);
    Finish(p, Base64Encode(cipherBytes), nullptr);
  } catch (const Cancelled&) {
    p.a->Progress = 1.0f;
  } catch (...) {
    Finish(p, std::nullopt, std::current_exception());
  }
}

void DecryptWorker(Param p) {
  try {
    std::vector<uint8_t> cipherBytes = Base64Decode(p.data);
    Checkpoint(p, 0.2f);
    Checkpoint(p, 0.3f);
    if (!p.transform) std::rethrow_exception(p.transformError);
    Checkpoint(p, 0.4f);
    std::vector<uint8_t> plain = p.transform->Transform(cipherBytes);
    Checkpoint(p, 0.6f);
    Checkpoint(p, 0.8f);
    Finish(p, std::string(plain.begin(), plain.end()), nullptr);
  } catch (const Cancelled&) {
    p.a->Progress = 1.0f;
  } catch (...) {
    Finish(p, std::nullopt, std::current_exception());
  }
}

std::shared_ptr<Async> Start(CipherSimple::Signal signal, std::string data, CipherSimple::AsyncCallback callback,
                             bool encrypt) {
  auto a = std::make_shared<Async>();
  a->signal = std::move(signal);
  Param p{std::move(data), nullptr, nullptr, std::move(callback), a};
  try {
    p.transform = encrypt ? CipherSimple::createEncryptor() : CipherSimple::createDecryptor();
  } catch (...) {
    p.transformError = std::current_exception();
  }
  // The worker runs at the platform's normal priority: raising it needs
  // rights an ordinary process does not have.
  a->Thread = std::thread(encrypt ? EncryptWorker : DecryptWorker, std::move(p));
  return a;
}

}  // namespace

CipherSimple::Async::~Async() {
  if (!Thread.joinable()) return;
  if (Thread.get_id() == std::this_thread::get_id())
    Thread.detach();
  else
    Thread.join();
}

std::shared_ptr<Async> CipherSimple::encryptAsync(Signal signal, std::string text, AsyncCallback callback) {
  return Start(std::move(signal), std::move(text), std::move(callback), true);
}

std::shared_ptr<Async> CipherSimple::decryptAsync(Signal signal, std::string base64, AsyncCallback callback) {
  return Start(std::move(signal), std::move(base64), std::move(callback), false);
}

}  // namespace gn
