#pragma once

// "-camera": the first camera runs from the first rendered frame on, and every frame shows its
// last picture on a quad in the lower left quarter, drawn after the cameras through the current
// device; the run ends with "Camera frames: N" (the frames that reached the engine).
void KestoInstallCameraPreview();
