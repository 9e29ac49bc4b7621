#include "play/loading/ingame_song_decode.h"

#include <stdexcept>
#include <thread>
#include <utility>

#include "data/asset/asset_control.h"
#include "play/loading/ingame_chart_loading.h"
#include "play/loading/ingame_note_rules.h"

namespace gn {

std::shared_ptr<IngameSongDecode> IngameSongDecode::Start(std::string uri, bool emptySoundFolder) {
  auto decode = std::make_shared<IngameSongDecode>();
  decode->audioUri = std::move(uri);
  // The worker keeps its own share until it ends; it is never joined.
  std::thread([decode, emptySoundFolder] { decode->Run(emptySoundFolder); }).detach();
  return decode;
}

IngameSongDecode::~IngameSongDecode() {
  if (song_) song_->Close();
}

void IngameSongDecode::Run(bool emptySoundFolder) {
  try {
    // Songs open only from files inside the data or package folder.
    const auto file = IngameChartLoading::FileOfUri(audioUri);
    if (!file || !IngameStandaloneLoader::IsInsideAllowedFolders(*file)) {
      throw std::runtime_error("the song is not a file of the data or package folder: " + audioUri);
    }
    song_ = TuneWeaveCS::OpenOneshot(audioUri, false);
    if (emptySoundFolder) AssetControl::EmptySoundDirectory();
  } catch (...) {
    audioLoadingException = std::current_exception();
  }
  isAudioLoadCompleted.store(true, std::memory_order_release);
}

}  // namespace gn
