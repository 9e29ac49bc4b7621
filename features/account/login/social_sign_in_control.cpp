#include "features/account/login/social_sign_in_control.h"

#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Answers the failed result of one part on the next frame.
void AnswerFailed(SNSLoginCallback callback, SNSLoginResult result) {
  auto task = [](SNSLoginCallback cb, SNSLoginResult r) -> engine::Task {
    co_await engine::NextFrame{};
    if (cb) cb(r);
  };
  if (!CoroutineTaskManager::AddTask(task(callback, result)) && callback) callback(result);
}

}  // namespace

GoogleSignInControl& GoogleSignInControl::Instance() {
  static GoogleSignInControl instance;
  return instance;
}

FacebookControl& FacebookControl::Instance() {
  static FacebookControl instance;
  return instance;
}

void GoogleSignInControl::OnSignIn(SNSLoginCallback callback) {
  SNSLoginResult result;
  result.google = SNSLoginResult::Google{};
  AnswerFailed(std::move(callback), std::move(result));
}

void GoogleSignInControl::OnSignInSilently(SNSLoginCallback callback) { OnSignIn(std::move(callback)); }

void FacebookControl::OnSignIn(SNSLoginCallback callback, bool /*forceRefresh*/) {
  SNSLoginResult result;
  result.facebook = SNSLoginResult::Facebook{};
  AnswerFailed(std::move(callback), std::move(result));
}

void AppleLoginControl::Open(SNSLoginCallback callback, bool /*isAutoLogin*/) {
  SNSLoginResult result;
  result.apple = SNSLoginResult::Apple{};
  result.apple->error = "NOT_SUPPORTED";
  AnswerFailed(std::move(callback), std::move(result));
}

}  // namespace gn
