#pragma once

#include "ScriptingAPI/Audio/WebCamTexture.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The sample's camera picture: in Start it plays a camera texture of the device's first camera
// and shows it on a small quad near the screen's right edge; the first frame the camera gives the
// texture is logged with the texture's size.
namespace Sample
{
struct CameraView : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CameraView, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::WebCamTexture*, camera)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, logged)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// An unlit shader showing its texture as it is.
inline constexpr const char* kSampleCameraViewShaderText =
    "Shader \"Sample/Camera View\" { Properties { _MainTex (\"Camera\", 2D) = \"white\" {} } "
    "SubShader { Pass { Lighting Off Cull Off SetTexture [_MainTex] { combine texture } } } }";

void LinkSampleCameraView();
} // namespace Sample
