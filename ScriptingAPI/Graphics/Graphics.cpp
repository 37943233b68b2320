#include "ScriptingAPI/Graphics/Graphics.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(InternalDrawTextureArguments, "KestoEngine.dll", "KestoEngine", "InternalDrawTextureArguments", lintra::kClassNotPublic)
    LINTRA_FIELD(screenRect, lintra::kFieldPublic)
    LINTRA_FIELD(texture, lintra::kFieldPublic)
    LINTRA_FIELD(sourceRect, lintra::kFieldPublic)
    LINTRA_FIELD(leftBorder, lintra::kFieldPublic)
    LINTRA_FIELD(rightBorder, lintra::kFieldPublic)
    LINTRA_FIELD(topBorder, lintra::kFieldPublic)
    LINTRA_FIELD(bottomBorder, lintra::kFieldPublic)
    LINTRA_FIELD(color, lintra::kFieldPublic)
    LINTRA_FIELD(mat, lintra::kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_CLASS(Graphics, "KestoEngine.dll", "KestoEngine", "Graphics", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(DrawTexture, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(DrawMeshNow, void (*)(Mesh*, Matrix4x4), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(DrawMeshNow, void (*)(Mesh*, Matrix4x4, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_DrawMeshNow2, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGraphicsClasses()
{
}

void Graphics::DrawTexture(InternalDrawTextureArguments& arguments)
{
    static void (*s_Function)(InternalDrawTextureArguments*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Graphics::DrawTexture(KestoEngine.InternalDrawTextureArguments&)")(
        &arguments);
}

void Graphics::DrawMeshNow(Mesh* mesh, Matrix4x4 matrix)
{
    INTERNAL_CALL_DrawMeshNow2(mesh, matrix, -1);
}

void Graphics::DrawMeshNow(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex)
{
    INTERNAL_CALL_DrawMeshNow2(mesh, matrix, materialIndex);
}

void Graphics::INTERNAL_CALL_DrawMeshNow2(Mesh* mesh, Matrix4x4& matrix, int32_t materialIndex)
{
    static void (*s_Function)(Mesh*, Matrix4x4*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Graphics::INTERNAL_CALL_DrawMeshNow2(KestoEngine.Mesh,KestoEngine.Matrix4x4&,System.Int32)")(
        mesh, &matrix, materialIndex);
}
} // namespace KestoEngine
