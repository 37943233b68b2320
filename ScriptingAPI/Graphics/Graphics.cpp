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
    LINTRA_METHOD_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*, Material*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*, Material*, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD(Internal_BlitMaterial, lintra::kMethodPrivate)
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

void Graphics::Blit(Texture* source, RenderTexture* dest)
{
    static void (*s_Function)(Texture*, RenderTexture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Graphics::Blit(KestoEngine.Texture,KestoEngine.RenderTexture)")(source,
                                                                                                              dest);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat)
{
    Internal_BlitMaterial(source, dest, mat, -1, true);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass)
{
    Internal_BlitMaterial(source, dest, mat, pass, true);
}

void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT)
{
    static void (*s_Function)(Texture*, RenderTexture*, Material*, int32_t, bool) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Graphics::Internal_BlitMaterial(KestoEngine.Texture,KestoEngine.RenderTexture,"
                                 "KestoEngine.Material,System.Int32,System.Boolean)")(source, dest, mat, pass, setRT);
}
} // namespace KestoEngine
