#include "Runtime/Renderers/BareRendererClasses.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/PrePassRenderLoop.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/Mesh.h"

namespace
{
BaseRenderer* RendererOfObject(Object& object)
{
    auto* renderer = dynamic_cast<Renderer*>(&object);
    return renderer;
}

// The deferred light pass draws its light volumes through this.
void DrawLightVolumeMesh(const ShaderChannelMap& channels, Object& mesh, const Matrix4x4f& matrix)
{
    if (mesh.GetClassID() == Mesh::kClassID)
        DrawMeshWithMatrix(channels, static_cast<Mesh&>(mesh), matrix, -1, 0);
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
    GetPrePassSeams().drawMesh = &DrawLightVolumeMesh;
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
