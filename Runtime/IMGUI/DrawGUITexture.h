#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Rect.h"

class Material;
class Texture;
class GfxDevice;

// The GUI's materials on the built-in shaders "Internal-GUITextureBlit.shader" (textures times
// the vertex colour) and "Internal-GUITextureClip.shader"; made on first request and kept for
// the run. Null, with one error for each, when the shader is missing.
Material* GetGUIBlitMaterial();
Material* GetGUIBlendMaterial();
// The GUI texture elements' material on "Internal-GUITexture.shader" (the colour doubled).
Material* GetGUIElementMaterial();

// Forgets the materials (the world's clean-up destroys them) so the next request makes them again
// and reports a missing shader again.
void ForgetGUIMaterials();

// Draws the texture's source rectangle (in texture coordinates, 0 to 1) over the screen
// rectangle (pixels of the current viewport, y down from the top), its borders (texture pixels)
// kept unstretched at the edges and the middle stretched, tinted by the colour, with the
// material (the blit material when null). Clipped to the GUI's visible clip rectangle while a
// GUI pass runs. Nothing is drawn without a texture, material or device.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA color, Material* material);

// Sets the device up for GUI drawing in pixels of the current viewport, y down, with the GUI's
// matrix after the projection; answers the viewport's size.
bool SetupGUIProjection(GfxDevice& device, float& width, float& height);

// The rectangle drawing is clipped to: the GUI's visible clip rectangle during a GUI pass,
// else everything.
Rectf GetGUIDrawClipRect();
