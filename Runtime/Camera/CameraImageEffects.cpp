// The camera's side of the image filters: scripts joining and leaving its chain, and the
// render loop's step that runs the chain after the opaque queues and at the camera's end.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"

#include <algorithm>

namespace
{
Camera* CameraOfBehaviour(MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObject();
    return gameObject != nullptr ? dynamic_cast<Camera*>(gameObject->FindComponentExact(Camera::kClassID)) : nullptr;
}

void ImageFilterJoined(MonoBehaviour& behaviour)
{
    if (Camera* camera = CameraOfBehaviour(behaviour))
        camera->AddImageFilter(MakeScriptImageFilter(behaviour));
}

void ImageFilterLeft(MonoBehaviour& behaviour)
{
    if (Camera* camera = CameraOfBehaviour(behaviour))
        camera->RemoveImageFilter(MakeScriptImageFilter(behaviour));
}
} // namespace

void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetRenderLoop().GetImageFilters().Add(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    GetRenderLoop().GetImageFilters().Remove(filter);
}

void CameraRenderLoop::RenderImageEffects(Object* target, bool opaqueOnly)
{
    const bool needsIntermediate = m_Camera.NeedsIntermediate();
    // A camera without filters and without a chain target has nothing to run (most cameras,
    // every frame).
    if (!needsIntermediate && !m_ImageFilters.HasFilters() && m_ImageFilters.GetFirstTarget() == nullptr &&
        m_ImageFilters.GetSecondTarget() == nullptr)
        return;
    bool grabbed = false;
    if (m_ImageFilters.HasFilters() && m_Camera.MustGrabBackBuffer(needsIntermediate))
    {
        Object* grab = opaqueOnly ? m_ImageFilters.GetFirstTarget() : m_ImageFilters.GetSceneTarget(needsIntermediate, true);
        const RenderTextureQueries& textures = GetRenderTextureQueries();
        if (grab != nullptr && textures.grabCurrentTarget != nullptr)
        {
            RectInt rect = m_Camera.GetRoundedPixelRect();
            int32_t width = 0, height = 0;
            if (textures.getSize != nullptr && textures.getSize(*grab, width, height))
            {
                rect.width = std::min(rect.width, width);
                rect.height = std::min(rect.height, height);
            }
            textures.grabCurrentTarget(*grab, rect.x, rect.y, rect.width, rect.height);
            // Our devices copy the back buffer in the orientation they draw into textures, so
            // the copy is as upright as a drawn scene target; marked flipped, every filter
            // would read the scene upside down.
            if (textures.setUpright != nullptr)
                textures.setUpright(*grab, true);
            grabbed = true;
        }
    }
    m_ImageFilters.RunFilters(target, needsIntermediate, opaqueOnly, grabbed, m_Camera.IsHDRActive());
    if (!grabbed && opaqueOnly)
        m_Camera.SetCurrentTarget(m_ImageFilters.GetSceneTarget(needsIntermediate, false));
}

void InstallImageFilterSeams()
{
    ScriptBehaviourSeams seams = GetBehaviourListSeams();
    seams.imageFilterJoined = &ImageFilterJoined;
    seams.imageFilterLeft = &ImageFilterLeft;
    SetScriptBehaviourSeams(seams);
}
