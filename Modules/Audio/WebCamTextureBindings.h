#pragma once

// The internal calls of KestoEngine.WebCamTexture, entered by the audio module's internal-call
// registration.
void RegisterWebCamTextureBindings();
