#pragma once
// The Google and Facebook sign-in controls: single instances that are open
// while their sign-in shows.

namespace gn {

class SocialSignInControl {
 public:
  bool IsOpened() const { return opened_; }
  void SetOpened(bool opened) { opened_ = opened; }

 private:
  bool opened_ = false;
};

class GoogleSignInControl : public SocialSignInControl {
 public:
  static GoogleSignInControl& Instance();
};

class FacebookControl : public SocialSignInControl {
 public:
  static FacebookControl& Instance();
};

}  // namespace gn
