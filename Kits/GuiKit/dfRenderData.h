#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// What one control draws with one material: quads in the control's own space (GUI pixels from
// its top-left corner, x right and y up, so everything below the corner is negative), texture
// coordinates, vertex colours with the opacity already in their alpha, and triangles.
struct dfRenderData : lintra::Object
{
    LINTRA_OBJECT(dfRenderData, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, Material)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<KestoEngine::Vector3>*, Vertices)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<KestoEngine::Vector2>*, UV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<KestoEngine::Color32>*, Colors)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<int32_t>*, Triangles)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, dfRenderData*, New)
    // Keeps the lists' storage.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Clear)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_QuadCount)

    // A quad from the top-left corner (left, top) to (right, bottom), y down from the control's
    // corner; uv at the top-left and bottom-right corners.
    void AddQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                 KestoEngine::Color32 color);
};

void LinkRenderDataClasses();
