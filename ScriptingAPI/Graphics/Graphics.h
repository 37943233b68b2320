#pragma once

#include "Kits/Lintra/LintraObject.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

namespace KestoEngine
{
struct Material;
struct Mesh;
struct RenderTexture;
struct Texture;

// What Graphics.DrawTexture draws: a rectangle of the screen, the texture's source rectangle,
// borders kept unscaled, a tint and an optional material.
struct InternalDrawTextureArguments
{
    Rect screenRect;
    Texture* texture = nullptr;
    Rect sourceRect;
    int32_t leftBorder = 0;
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
    Color32 color;
    Material* mat = nullptr;
};

struct Graphics : lintra::Object
{
    LINTRA_OBJECT(Graphics, lintra::Object)

    static void DrawTexture(InternalDrawTextureArguments& arguments);
    // Draws the mesh now with the pass the last Material.SetPass applied, seen from the camera
    // being rendered; sub-mesh -1 draws all of them.
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix);
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex);
    static void INTERNAL_CALL_DrawMeshNow2(Mesh* mesh, Matrix4x4& matrix, int32_t materialIndex);
    // Copies source into dest (null: the screen), or draws it through every pass of mat (pass
    // -1) or one; inside "OnRenderImage" dest is the filter's destination.
    static void Blit(Texture* source, RenderTexture* dest);
    static void Blit(Texture* source, RenderTexture* dest, Material* mat);
    static void Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass);
    static void Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT);
};

void LinkGraphicsClasses();
} // namespace KestoEngine
