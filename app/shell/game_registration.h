#pragma once
// Registers the game with the engine: the first scene (build index 0, whose
// root "Game" carries the entry object Startup, the frame-task host and the
// top bar's control), the engine scenes "NextScene" and "Restart", and one
// scene per scene type with its root object named after it; and the font
// switch after every scene load, once.

namespace gn {

void RegisterGame();
// RegisterGame, then the first scene is loaded: the app's boot function.
void BootGame();

}  // namespace gn
