#pragma once

// The native side of KestoEngine.TextGenerator: the native generator behind each managed one,
// layouts through the engine's text generator, and the copies of its vertices, characters and
// lines into managed lists and arrays.
void RegisterTextGeneratorBindings();
