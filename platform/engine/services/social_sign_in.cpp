#include "engine/services/social_sign_in.h"

#include "engine/log/logger.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

std::unique_ptr<GoogleSignInService>& InstalledGoogle() {
  static std::unique_ptr<GoogleSignInService> service;
  return service;
}
std::unique_ptr<FacebookService>& InstalledFacebook() {
  static std::unique_ptr<FacebookService> service;
  return service;
}

void WarnOnce() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  Logger::Log(LogType::Warning, "SignIn", std::string("Google and Facebook ") + kSignInNotAvailable);
}

}  // namespace

GoogleSignInService& GoogleSignInService::Current() {
  auto& s = InstalledGoogle();
  if (!s) s = std::make_unique<DesktopGoogleSignIn>();
  return *s;
}
void GoogleSignInService::Install(std::unique_ptr<GoogleSignInService> service) { InstalledGoogle() = std::move(service); }

FacebookService& FacebookService::Current() {
  auto& s = InstalledFacebook();
  if (!s) s = std::make_unique<DesktopFacebook>();
  return *s;
}
void FacebookService::Install(std::unique_ptr<FacebookService> service) { InstalledFacebook() = std::move(service); }

void DesktopGoogleSignIn::SignIn(const GoogleSignInRequest&, Done done) {
  WarnOnce();
  MainThreadQueue::Post([done = std::move(done)] {
    GoogleSignInAnswer answer;
    answer.error = kSignInNotAvailable;
    if (done) done(answer);
  });
}

void DesktopFacebook::Init(InitDone done) {
  initialized_ = true;
  if (done) done();
}

void DesktopFacebook::LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) {
  WarnOnce();
  MainThreadQueue::Post([done = std::move(done)] {
    FacebookLoginAnswer answer;
    answer.hasError = true;
    answer.error = kSignInNotAvailable;
    if (done) done(answer);
  });
}

void DesktopFacebook::GraphGet(const std::string&, GraphDone done) {
  MainThreadQueue::Post([done = std::move(done)] {
    FacebookGraphAnswer answer;
    answer.hasError = true;
    answer.error = kSignInNotAvailable;
    if (done) done(answer);
  });
}

}  // namespace engine
