#pragma once
// The music selection's screen, built in code and registered with the list's
// templates under the names below.

namespace gn {

struct SelectMusicViewNames {
  static constexpr const char* kView = "Prefabs/SelectMusic/SelectMusicView";
};

// Registers the view, the list's cells and tiles and the sort popup.
void RegisterSelectMusicTemplates();

}  // namespace gn
