#pragma once
// The rules that turn an opened chart into the notes of a play: which events
// are play notes for the chart's key mode and the note of each event. The
// loading's chart steps (IngameChartLoading) build every note with them; the
// stand-alone path runs those steps to their end at once.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "native/chart_sequencer/qsv_context.h"
#include "play/view/note.h"

namespace gn {

class IngameView;

class IngameNoteRules {
 public:
  using PlayChannels = std::array<bool, 13>;

  // The lane channels of a chart type: 113 all 13, 107 every second, any
  // other type the four of the four-key mode.
  static PlayChannels MakePlayChannels(int32_t type);
  static bool IsPlayChannel(const PlayChannels& channels, int32_t channel) {
    return channel >= 0 && channel < 13 && channels[static_cast<size_t>(channel)];
  }
  // The note of event `index`.
  static std::shared_ptr<Note> MakeNote(const QSV::QsvContext& context, int32_t index, const PlayChannels& channels,
                                        float noteSync, float cali, int32_t musicCode, NoteDelegate* delegate);
};

// The stand-alone path of the play view (no loading record): a chart and a
// song of the data or package folder, opened and handed to the view with the
// same rules as the loading. A chart or song that does not open, or lies
// outside those folders, leaves the view without a sequencer (or without a
// song) and logs one error.
class IngameStandaloneLoader {
 public:
  struct Options {
    std::string chartPath;  // a file path
    std::string songPath;   // empty: no song
    int32_t musicCode = 10;
    int32_t memberCount = 0;
  };
  // True when the chart opened; the view is loaded either way.
  static bool Load(IngameView& view, const Options& options);
  // The effect sounds of the data folder's "soundfx" folder.
  static void LoadSfxs(IngameView& view);
  // Whether a file lies inside the data folder or the package's folder.
  static bool IsInsideAllowedFolders(const std::string& path);
};

}  // namespace gn
