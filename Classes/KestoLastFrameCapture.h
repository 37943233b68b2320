#pragma once

#include <string>

// The "-png <file>" option: the last frame the engine presented is written as a PNG file when
// the player ends normally, whether the application was told to quit or scripts asked for it.

// Remembers the file and routes the process's deliberate exits through the save, so that an
// end outside the application's run (a quit asked for by scripts) writes the file too. An empty
// path asks for no file, and presenting then keeps no copy of the frame.
void KestoSaveLastFrameAtExit(const std::string& path);
// Writes the remembered file now and forgets it; true when none was asked for. False, with the
// reason in the log, when there is no frame or the file cannot be written.
bool KestoSaveLastFrameIfAsked();
