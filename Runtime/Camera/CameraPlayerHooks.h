#pragma once

// Fills the frame's and level loading's slots that the cameras serve: each frame the renderers
// are prepared before drawing and the registry renders its texture cameras, then its screen
// cameras; level activation prepares the renderers too. The scene renderer registry ends each
// frame's visibility before the scripts' updates, clears the scene's draw-once renderers after
// the frame, and is rebuilt and has its deferred removals applied around each screen camera;
// an additive level load merges its lightmaps into the current ones.
void InstallCameraPlayerHooks();

// The render step's camera pass: texture cameras, then screen cameras.
void RenderCameras();
