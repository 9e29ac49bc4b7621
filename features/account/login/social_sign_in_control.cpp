/*
 * Turns the engine's Google and Facebook sign-in services into one callback with an
 * SNSLoginResult. A sign-in finds or adds the control on "Game", stores the callback, marks the
 * control as open and asks the service. The answer may come on another thread, so it is posted to
 * the main thread and dropped if the component has gone. Facebook puts a profile query between
 * login and delivery, and a kept profile lets a later sign-in be answered without one. With no
 * "Game" object the callback gets an unsuccessful result before the call returns.
 */
#include "features/account/login/social_sign_in_control.h"

#include <rapidjson/document.h>

#include <utility>

#include "engine/core/game_object.h"
#include "engine/device/preferences.h"
#include "engine/services/browser_sign_in.h"
#include "engine/services/main_thread_queue.h"
#include "foundation/project_info.h"

#ifndef GN_GOOGLE_WEB_CLIENT_ID
// Used only when the build defines no id of its own, so the code compiles either way.
#define GN_GOOGLE_WEB_CLIENT_ID ""
#endif
#ifndef GN_FACEBOOK_APP_ID
#define GN_FACEBOOK_APP_ID ""
#endif

namespace gn {
namespace {

// Finds the component on "Game" or adds it, and keeps it.
template <class T>
T* FindOrAdd(engine::Ref<T>& kept) {
  // The kept reference tests false once its component is gone, and the search then starts again.
  // GetComponent comes before AddComponent so that "Game" does not get a second control. With no
  // "Game" nothing is kept, so a later call can still succeed.
  if (kept) return kept.get();
  engine::GameObject* game = engine::GameObject::Find("Game");
  if (!game) return nullptr;
  T* found = game->GetComponent<T>();
  if (!found) found = game->AddComponent<T>();
  kept = found;
  return found;
}

// Shared by Instance and IsSignInOpened; the latter reads it directly, so asking whether a sign-in
// is open does not create the component.
engine::Ref<GoogleSignInControl>& KeptGoogle() {
  static engine::Ref<GoogleSignInControl> kept;
  return kept;
}
engine::Ref<FacebookControl>& KeptFacebook() {
  static engine::Ref<FacebookControl> kept;
  return kept;
}

// Hands the service's answer to the main thread; the component may be gone
// by then.
template <class T, class Answer>
auto OnMainThread(T* control, void (T::*handler)(const Answer&)) {
  return [ref = engine::Ref<T>(control), handler](const Answer& answer) {
    // The answer is copied into the posted task because the service's reference need not outlive
    // this call. The component is tested when the task runs, not when it is posted, as it may go
    // in between.
    engine::MainThreadQueue::Post([ref, handler, answer] {
      if (ref) (ref.get()->*handler)(answer);
    });
  };
}

}  // namespace

void InstallSocialSignInServices() {
  engine::UseBrowserSignIn(
      engine::BrowserSignInConfig::Google(GN_GOOGLE_WEB_CLIENT_ID, ProjectInfo::GoogleSignInInfo::clientSecret()),
      engine::BrowserSignInConfig::Facebook(GN_FACEBOOK_APP_ID));
}

// APPLE leaves the switch by break and shares the final return with values outside the enum.
bool IsSocialSignInAvailable(SNSLoginResult::LoginType type) {
  switch (type) {
    case SNSLoginResult::LoginType::GOOGLE: return engine::GoogleSignInService::Current().IsAvailable();
    case SNSLoginResult::LoginType::FACEBOOK: return engine::FacebookService::Current().IsAvailable();
    case SNSLoginResult::LoginType::APPLE: break;
  }
  return false;
}

// Engages just the optional that matches the type, so code that made the result for a known type
// can write through that optional without testing it.
SNSLoginResult::SNSLoginResult(LoginType type) : currentLoginType(type) {
  switch (type) {
    // Made from a value: clang judges the nested types' default construction
    // inside this struct, before their member initialisers are complete.
    case LoginType::GOOGLE: google.emplace(Google{}); break;
    case LoginType::FACEBOOK: facebook.emplace(Facebook{}); break;
    case LoginType::APPLE: apple.emplace(Apple{}); break;
  }
}

// Google -------------------------------------------------------------------

GoogleSignInControl* GoogleSignInControl::Instance() { return FindOrAdd(KeptGoogle()); }
bool GoogleSignInControl::IsSignInOpened() { return KeptGoogle() && KeptGoogle()->IsOpened(); }

// A key that was never stored reads as 0, which means off.
bool GoogleSignInControl::ForceRefresh() { return engine::Preferences::GetInt(kForceRefreshKey, 0) == 1; }
void GoogleSignInControl::SetForceRefresh(bool on) { engine::Preferences::SetInt(kForceRefreshKey, on ? 1 : 0); }

// The fixed fields are built once; each call works on a copy, so the silent flag of one request
// does not leak into the next. The force-refresh switch is read anew each time because it can
// change between sign-ins.
engine::GoogleSignInRequest GoogleSignInControl::GetConfiguration(bool silent) {
  static const engine::GoogleSignInRequest base = [] {
    engine::GoogleSignInRequest r;
    r.requestEmail = true;
    r.requestIdToken = true;
    r.webClientId = GN_GOOGLE_WEB_CLIENT_ID;
    r.useGameSignIn = false;
    return r;
  }();
  engine::GoogleSignInRequest request = base;
  request.silent = silent;
  request.forceRefresh = ForceRefresh();
  return request;
}

// Without a control the callback still runs, before this returns, with neither success nor cancel
// set.
void GoogleSignInControl::OnSignIn(SNSLoginCallback callback) {
  if (auto* control = Instance()) return control->SignIn(std::move(callback), false);
  if (callback) callback(SNSLoginResult(SNSLoginResult::LoginType::GOOGLE));
}
void GoogleSignInControl::OnSignInSilently(SNSLoginCallback callback) {
  if (auto* control = Instance()) return control->SignIn(std::move(callback), true);
  if (callback) callback(SNSLoginResult(SNSLoginResult::LoginType::GOOGLE));
}
void GoogleSignInControl::OnSignOut() { engine::GoogleSignInService::Current().SignOut(); }

// The flag and the callback are in place before the service is asked, so they are ready however
// soon it answers. A callback still waiting from an earlier sign-in is overwritten and not called.
void GoogleSignInControl::SignIn(SNSLoginCallback callback, bool silent) {
  opened_ = true;
  callback_ = std::move(callback);
  engine::GoogleSignInService::Current().SignIn(GetConfiguration(silent),
                                                OnMainThread(this, &GoogleSignInControl::OnAnswer));
}

// Closes the sign-in first, so the callback already sees IsSignInOpened as false. An error sets
// neither isSuccess nor isUserCancel, which is how a caller tells it from a cancel.
void GoogleSignInControl::OnAnswer(const engine::GoogleSignInAnswer& answer) {
  opened_ = false;
  SNSLoginResult result(SNSLoginResult::LoginType::GOOGLE);
  using Status = engine::GoogleSignInAnswer::Status;
  if (answer.status == Status::Success) {
    result.google->isSuccess = true;
    result.google->email = answer.email;
    result.google->idToken = answer.idToken;
  } else if (answer.status == Status::Cancelled) {
    result.google->isUserCancel = true;
  }
  if (callback_) callback_(result);
  // Cleared after the callback, which can therefore still read the old switch. Success and cancel
  // leave it as it was.
  if (answer.status == Status::Error) SetForceRefresh(false);
}

// Facebook -----------------------------------------------------------------

FacebookControl* FacebookControl::Instance() { return FindOrAdd(KeptFacebook()); }
bool FacebookControl::IsSignInOpened() { return KeptFacebook() && KeptFacebook()->IsOpened(); }

void FacebookControl::OnSignIn(SNSLoginCallback callback, bool /*forceRefresh*/) {
  if (auto* control = Instance()) return control->SignIn(std::move(callback));
  if (callback) callback(SNSLoginResult(SNSLoginResult::LoginType::FACEBOOK));
}
void FacebookControl::OnSignOut() {
  auto& service = engine::FacebookService::Current();
  if (service.IsLoggedIn()) service.LogOut();
}
bool FacebookControl::IsSignedIn() { return engine::FacebookService::Current().IsLoggedIn(); }

// Does nothing once initialized_ is set, and skips Init when the service is ready already, as it
// can be for a newly added component. Init's callback is not taken as success by itself: the
// service is asked again on the main thread.
void FacebookControl::Open() {
  if (initialized_) return;
  auto& service = engine::FacebookService::Current();
  if (service.IsInitialized()) {
    initialized_ = true;
    return;
  }
  service.Init([ref = engine::Ref<FacebookControl>(this)] {
    engine::MainThreadQueue::Post([ref] {
      if (ref && engine::FacebookService::Current().IsInitialized()) ref->initialized_ = true;
    });
  });
}

// Takes one of three roads: not logged in asks for a login and continues in HandleResult; logged
// in with a kept profile delivers before returning; logged in without one fetches the profile
// first.
void FacebookControl::SignIn(SNSLoginCallback callback) {
  opened_ = true;
  callback_ = std::move(callback);
  auto& service = engine::FacebookService::Current();
  if (!service.IsLoggedIn()) {
    service.LogInWithReadPermissions({"public_profile", "email"}, OnMainThread(this, &FacebookControl::HandleResult));
    return;
  }
  SNSLoginResult result(SNSLoginResult::LoginType::FACEBOOK);
  result.facebook->isSuccess = true;
  result.facebook->accessToken = service.AccessToken();
  if (profile_) {
    result.facebook->id = profile_->id;
    result.facebook->name = profile_->name;
    result.facebook->email = profile_->email;
    return Deliver(std::move(result));
  }
  // The lambda is mutable because it fills in and then moves its own copy of the result. Using
  // `this` is sound because FetchProfile tests the component before it calls back.
  FetchProfile([this, result](const MyFacebookInfo& info) mutable {
    if (info.isSuccess) {
      result.facebook->id = info.id;
      result.facebook->name = info.name;
      result.facebook->email = info.email;
    }
    Deliver(std::move(result));
  });
}

// An answer with no error and no cancel but an empty rawResult is not a success either; it is
// delivered with both flags false. The token is read from the service, not from the answer.
void FacebookControl::HandleResult(const engine::FacebookLoginAnswer& answer) {
  opened_ = false;
  SNSLoginResult result(SNSLoginResult::LoginType::FACEBOOK);
  if (!answer.hasError) {
    if (answer.cancelled) {
      result.facebook->isCancel = true;
    } else if (!answer.rawResult.empty()) {
      result.facebook->isSuccess = true;
      result.facebook->accessToken = engine::FacebookService::Current().AccessToken();
    }
  }
  if (!result.facebook->isSuccess) return Deliver(std::move(result));
  // A failed profile query does not undo the login: isSuccess and the token stay, while id, name
  // and email remain empty.
  FetchProfile([this, result](const MyFacebookInfo& info) mutable {
    if (info.isSuccess) {
      result.facebook->id = info.id;
      result.facebook->name = info.name;
      result.facebook->email = info.email;
    }
    Deliver(std::move(result));
  });
}

void FacebookControl::FetchProfile(std::function<void(const MyFacebookInfo&)> done) {
  auto onAnswer = [this, done = std::move(done)](const engine::FacebookGraphAnswer& answer) {
    MyFacebookInfo info;
    info.isSuccess = !answer.hasError && !answer.cancelled;
    if (info.isSuccess) {
      rapidjson::Document doc;
      doc.Parse(answer.json.c_str());
      // Gives an empty string for a missing or non-string member, so {"id":10001} counts as having
      // no id. The object test must come first: FindMember may only be used on an object, and text
      // that fails to parse leaves the document null.
      const auto text = [&doc](const char* name) -> std::string {
        if (!doc.IsObject()) return {};
        const auto found = doc.FindMember(name);
        return found != doc.MemberEnd() && found->value.IsString() ? found->value.GetString() : std::string();
      };
      // A profile without an id is no profile (a malformed answer).
      info.id = text("id");
      info.name = text("name");
      info.email = text("email");
      info.isSuccess = !info.id.empty();
    }
    profile_ = info;
    done(info);
  };
  // onAnswer holds a plain `this`, so it may run only behind the reference test in the posted
  // task.
  engine::FacebookService::Current().GraphGet(
      kProfileQuery, [ref = engine::Ref<FacebookControl>(this), onAnswer](const engine::FacebookGraphAnswer& answer) {
        engine::MainThreadQueue::Post([ref, onAnswer, answer] {
          if (ref) onAnswer(answer);
        });
      });
}

// The callback is moved out and the member cleared before the call, so a callback that starts
// another sign-in can store its own without having it wiped afterwards.
void FacebookControl::Deliver(SNSLoginResult result) {
  opened_ = false;
  SNSLoginCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(result);
}

// Apple --------------------------------------------------------------------

void AppleLoginControl::Open(SNSLoginCallback callback, bool /*isAutoLogin*/) {
  SNSLoginResult result(SNSLoginResult::LoginType::APPLE);
  result.apple->error = "Disable APPLE SIGNIN";
  if (callback) callback(result);
}

// Nothing to undo, since Open keeps no state.
void AppleLoginControl::Close(bool /*isDeleteLocalID*/) {}

}  // namespace gn
