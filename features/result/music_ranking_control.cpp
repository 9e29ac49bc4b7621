/*
 * Holds one process-wide open flag, false at first, that Open sets, Close clears and IsOpened
 * reads.
 */
#include "features/result/music_ranking_control.h"

namespace gn {
namespace {
bool& Opened() {
  static bool opened = false;
  return opened;
}
}  // namespace

void MusicRankingControl::Open() { Opened() = true; }
void MusicRankingControl::Close() { Opened() = false; }
bool MusicRankingControl::IsOpened() { return Opened(); }

}  // namespace gn
