/*
 * Opens a song on a background thread and shares the outcome through one object. Start returns at
 * once; the caller watches isAudioLoadCompleted and then finds either a song or an exception.
 */
#include "play/loading/ingame_song_decode.h"

#include <stdexcept>
#include <thread>
#include <utility>

#include "data/asset/cache_cleaner.h"
#include "play/loading/ingame_chart_loading.h"
#include "play/loading/ingame_note_rules.h"

namespace gn {

std::shared_ptr<IngameSongDecode> IngameSongDecode::Start(std::string uri,
                                                          std::optional<std::string> soundFolderToEmpty) {
  auto decode = std::make_shared<IngameSongDecode>();
  decode->audioUri = std::move(uri);
  // Songs open only from files inside the data or package folder.
  const auto file = IngameChartLoading::FileOfUri(decode->audioUri);
  if (!file || !IngameStandaloneLoader::IsInsideAllowedFolders(*file)) {
    // A refused address comes back already completed with an exception, so callers handle it like
    // a failed decode.
    decode->audioLoadingException = std::make_exception_ptr(
        std::runtime_error("the song is not a file of the data or package folder: " + decode->audioUri));
    decode->isAudioLoadCompleted.store(true, std::memory_order_release);
    return decode;
  }
  // The worker keeps its own share until it ends; it is never joined.
  std::thread([decode, folder = std::move(soundFolderToEmpty)] { decode->Run(folder); }).detach();
  return decode;
}

// Runs when the last share goes, be it the caller's or the worker's.
IngameSongDecode::~IngameSongDecode() {
  if (song_) song_->Close();
}

void IngameSongDecode::Run(const std::optional<std::string>& soundFolderToEmpty) {
  try {
    song_ = TuneWeaveCS::OpenOneshot(audioUri, false);
    // Runs only after the song has opened; an exception here is reported like a failed open.
    if (soundFolderToEmpty) CacheCleaner::EmptyAllFilesUnder(*soundFolderToEmpty, false);
  } catch (...) {
    audioLoadingException = std::current_exception();
  }
  // Stored last, so a reader that acquires the flag also sees the song and the exception.
  isAudioLoadCompleted.store(true, std::memory_order_release);
}

}  // namespace gn
