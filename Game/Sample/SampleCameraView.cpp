#include "Game/Sample/SampleCameraView.h"

#include "Game/Sample/SampleLog.h"
#include "Game/Sample/SampleQuads.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(CameraView, "Assembly-CSharp.dll", "Sample", "CameraView", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Two metres before the scene's camera, in the sky by the screen's right edge; as wide as the
// camera's picture is for its height (352 × 288).
const KestoEngine::Vector3 kViewPosition(1.7f, 0.61f, -8.0f);
constexpr float kViewHalfHeight = 0.08f;
constexpr float kViewHalfWidth = kViewHalfHeight * 352.0f / 288.0f;
} // namespace

void CameraView::Start()
{
    LINTRA_FRAME_AT(&CameraView::Start, "CameraView.cs", 11);
    camera = lintra::New<KestoEngine::WebCamTexture>(&lintra::ClassStorage<KestoEngine::WebCamTexture>());
    camera->ctor();
    camera->Play();
    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    material->ctor(lintra::NewStringUTF8(kSampleCameraViewShaderText));
    material->set_mainTexture(camera);
    ShowSampleQuad("Camera Quad", kViewPosition, MakeSampleQuad(kViewHalfWidth, kViewHalfHeight, true), material);
}

void CameraView::Update()
{
    LINTRA_FRAME_AT(&CameraView::Update, "CameraView.cs", 22);
    ++updates;
    if (logged || !camera->get_didUpdateThisFrame())
        return;
    logged = true;
    using System::StringMembers::Format;
    lintra::String* text = Format(lintra::NewStringUTF8("update {0} first camera frame {1}x{2}, playing {3}"),
                                  lintra::BoxValue(updates), lintra::BoxValue(camera->get_width()),
                                  lintra::BoxValue(camera->get_height()), lintra::BoxValue(camera->get_isPlaying()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleCameraView()
{
}
} // namespace Sample
