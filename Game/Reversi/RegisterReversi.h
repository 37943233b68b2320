#pragma once

// Names one symbol of every translation unit of the game library that registers classes, so the
// static library's registrations reach every program that plays Reversi. Call before the
// runtime links its classes.
void RegisterReversi();
