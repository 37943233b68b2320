#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

struct dfRenderData;

// A run of controls in render order that share one material, drawn as one mesh in world space.
// It remembers what it was built from (each part's render data, its version, its quads and its
// world matrix), so an unchanged batch is not built again.
struct dfGUIBatch : lintra::Object
{
    LINTRA_OBJECT(dfGUIBatch, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, Material)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Mesh*, Mesh)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector3>*, Vertices)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector2>*, UV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Color32>*, Colors)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<int32_t>*, Triangles)
    // What it was built from.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<dfRenderData*>*, builtData)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<int32_t>*, builtVersions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<int32_t>*, builtFirstQuads)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<int32_t>*, builtQuadCounts)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<KestoEngine::Matrix4x4>*, builtMatrices)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, dfGUIBatch*, New)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_VertexCount)
};

// The parts of one frame's batches, in order: which quads of which render data, seen through
// which matrix (the control's world matrix times the GUI's pixel size).
struct dfGUIBatchParts : lintra::Object
{
    LINTRA_OBJECT(dfGUIBatchParts, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<dfRenderData*>*, data)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<int32_t>*, versions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<int32_t>*, firstQuads)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<int32_t>*, quadCounts)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<KestoEngine::Matrix4x4>*, matrices)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, dfGUIBatchParts*, New)
    void Clear();
    void Add(dfRenderData* part, int32_t version, int32_t firstQuad, int32_t quadCount, const KestoEngine::Matrix4x4& matrix);
};

// Whether the batch was built from exactly the parts [first, first + count) and, if not, builds
// its mesh from them. Answers whether it built.
bool UpdateGuiBatch(dfGUIBatch* batch, KestoEngine::Material* material, dfGUIBatchParts* parts, int32_t first,
                    int32_t count);

void LinkGUIBatchClasses();
