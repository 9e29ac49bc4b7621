#pragma once
// The music list's rows; the control lives with the music selection scene.

#include "features/select_music/scene/select_music_control.h"
