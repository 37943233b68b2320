#pragma once

// Fills the frame's and level loading's slots that the cameras serve: each frame the renderers
// are prepared before drawing and the registry renders its texture cameras, then its screen
// cameras; level activation prepares the renderers too.
void InstallCameraPlayerHooks();

// The render step's camera pass: texture cameras, then screen cameras.
void RenderCameras();
