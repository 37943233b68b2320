#pragma once

// "-sampleframe": a picture drawn at the render step, after the cameras, through the current
// device: a lit, textured cube from a vertex buffer with the built-in "Diffuse" shader and one
// directional light, a quad in immediate mode with vertex colours, and the line
// "Kesto 4.6.3f1" laid out by the text generator in the built-in font, and a small GUI window
// with a button drawn by the immediate-mode GUI. It clears the back buffer first, so the
// picture is the same whatever the scene draws.
void KestoInstallSampleFrame();

// The line the frame writes.
inline constexpr const char* kKestoSampleFrameText = "Kesto 4.6.3f1";
