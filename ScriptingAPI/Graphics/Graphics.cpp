#include "ScriptingAPI/Graphics/Graphics.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Material.h"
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
} // namespace KestoEngine
