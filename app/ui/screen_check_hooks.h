#pragma once
// What the engine's screen check (engine/ui/screen_check.h) learns of the
// game: which texts are made to fit their boxes otherwise (a label cut to its
// width with "..", a marquee title), what a bare text code looks like, and the
// game's own missing-text finding, an open popup that shows no text at all
// (its texts missing from the content: an empty frame with only an X).

namespace gn {

void RegisterScreenCheckHooks();

}  // namespace gn
