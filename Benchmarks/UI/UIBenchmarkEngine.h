#pragma once

// The engine as the UI benchmarks need it: classes registered and set up once per process,
// whichever benchmark of the program runs first, the canvases' loop hooks and a 1024 x 768
// screen.
void StartUIBenchmarkEngine();
