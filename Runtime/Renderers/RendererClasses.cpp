#include "Runtime/Renderers/BareRendererClasses.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Renderers/BuiltinMeshes.h"

namespace
{
BaseRenderer* RendererOfObject(Object& object)
{
    auto* renderer = dynamic_cast<Renderer*>(&object);
    return renderer;
}
} // namespace

void RegisterRendererClasses()
{
    AddClassCallbacksOfAll<Mesh, Renderer, MeshRenderer, MeshFilter, SkinnedMeshRenderer, SpriteRenderer, LineRenderer,
                           TrailRenderer, WindZone>();
    InstallBuiltinMeshContent();
    SetRendererBatchRoutine(BatchRendererKind::Mesh, &MeshRenderer::RenderBatch);
    SetRendererBatchRoutine(BatchRendererKind::Sprite, &SpriteRenderer::RenderBatch);
    SetRendererOfObjectFunction(&RendererOfObject);
    GetCameraFrameHooks().runQueuedRendererUpdates = &Renderer::RunQueuedUpdates;
    GetPlayerLoopHooks().skinAll = &SkinnedMeshRenderer::SkinAllForFrame;
}

LineRenderer* ScriptingObjectToLineRenderer(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<LineRenderer>(wrapper);
}

LineRenderer* ScriptingObjectToLineRendererOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<LineRenderer>(wrapper);
}
