#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstdint>

namespace KestoEngine
{
// A camera of the device as a texture scripts show: made for the first camera at the size and
// rate the camera picks, it shows the camera's frames while it plays.
struct WebCamTexture : Texture
{
    LINTRA_OBJECT(WebCamTexture, Texture)

    void ctor();
    void Play();
    void Pause();
    void Stop();
    bool get_isPlaying();
    // Whether a new camera frame reached the texture for this frame.
    bool get_didUpdateThisFrame();

    static void Internal_CreateWebCamTexture(WebCamTexture* self, lintra::String* device, int32_t requestedWidth,
                                             int32_t requestedHeight, int32_t maxFramerate);
};
} // namespace KestoEngine
