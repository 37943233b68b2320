#pragma once

#include "Kits/Lintra/LintraObject.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

namespace KestoEngine
{
struct Material;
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
};

void LinkGraphicsClasses();
} // namespace KestoEngine
