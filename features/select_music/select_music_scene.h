#pragma once
// The music selection controllers (standard and nova league).
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_nova_scene.h"
