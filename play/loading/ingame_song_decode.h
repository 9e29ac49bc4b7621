#pragma once
// The song of a loading, decoded in full on a worker thread of its own.
//
// The worker writes only into this object, never into the loading record:
// the loading step polls `IsCompleted` once a frame and takes the song over
// while its loading is still the current one. A loading that was left simply
// drops its share; the worker then holds the last one, and the song closes
// with this object when the worker ends, so a late song never leaks and never
// lands in another play's record.

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "native/audio/tune_weave_cs.h"

namespace gn {

class IngameSongDecode {
 public:
  // Starts the worker on `uri`, a file URI that must lie inside the data or
  // package folder (checked here, on the main thread; a refused song
  // completes at once without a song). With `soundFolderToEmpty` the files
  // directly in that folder (the downloaded songs) are deleted once the song
  // is held in memory.
  static std::shared_ptr<IngameSongDecode> Start(std::string uri, std::optional<std::string> soundFolderToEmpty);

  IngameSongDecode() = default;
  ~IngameSongDecode();
  IngameSongDecode(const IngameSongDecode&) = delete;
  IngameSongDecode& operator=(const IngameSongDecode&) = delete;

  // Set last by the worker (release); read with acquire.
  bool IsCompleted() const { return isAudioLoadCompleted.load(std::memory_order_acquire); }
  // The song once completed; none when it did not open. Main thread only,
  // after IsCompleted.
  std::unique_ptr<TuneWeaveCS> Take() { return std::move(song_); }
  // The failure the worker caught, none when it caught none.
  std::exception_ptr Failure() const { return IsCompleted() ? audioLoadingException : nullptr; }

  // The worker's body: touches nothing of the main thread's state.
  void Run(const std::optional<std::string>& soundFolderToEmpty);

  std::string audioUri;

 private:
  std::unique_ptr<TuneWeaveCS> song_;
  std::exception_ptr audioLoadingException;
  std::atomic<bool> isAudioLoadCompleted{false};
};

}  // namespace gn
