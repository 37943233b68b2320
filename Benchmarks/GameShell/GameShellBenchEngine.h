#pragma once

// The engine as the game shell's benchmarks need it: every class registered, the internal calls
// entered, the script runtime started and a script manager over the game's assembly. Made once
// per program, whichever benchmark asks first.
void StartGameShellBenchEngine();
