#pragma once
// The anniversary popup of a song: the day's total bonus, its release and
// birthday panels and the rule of the bonus periods, from the song's state
// of the day. One flow at a time: opening again while the popup is up first
// completes the earlier caller with false and closes its popup.

#include <cstdint>
#include <functional>
#include <memory>

#include "features/select_music/catalogue/music_anniversary_popup.h"

namespace gn {

class MusicControlData;

class MusicAnniversaryAssist {
 public:
  using CompleteCallback = std::function<void(bool)>;
  static constexpr int32_t kPopupText = 68;
  static constexpr int32_t kBonusText = 120806003;
  static constexpr int32_t kReleaseTitle = 120806004;
  static constexpr int32_t kReleaseDateTitle = 120806005;
  static constexpr int32_t kReleaseDate = 120806006;
  static constexpr int32_t kNothingText = 120806009;
  static constexpr int32_t kBirthdayTitle = 120806010;

  // Makes the single instance when there is none and opens the popup for
  // the song; the callback hears true once, whatever closes the popup (false
  // when the popup cannot be shown or a later opening takes over).
  static void Open(int16_t musicCode, CompleteCallback callback);
  // The same on this instance.
  void Start(int16_t musicCode, CompleteCallback callback);
  // Drops the instance without calling back.
  static void Close();
  static MusicAnniversaryAssist* Instance();

  // The popup's texts for the song; its state of the day is brought up to
  // date first.
  static std::shared_ptr<MusicAnniversaryPopup::Params> MakeParams(const MusicControlData& song);

  CompleteCallback completeCallback;

 private:
  void Complete(bool result);
  bool running_ = false;
  engine::Ref<Popup> popup_;
};

}  // namespace gn
