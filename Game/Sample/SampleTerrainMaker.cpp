#include "Game/Sample/SampleTerrainMaker.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Terrain/Terrain.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(TerrainMaker, "Assembly-CSharp.dll", "Sample", "TerrainMaker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void TerrainMaker::Start()
{
    LINTRA_FRAME_AT(&TerrainMaker::Start, "TerrainMaker.cs", 10);
    using KestoEngine::Vector3;
    using System::StringMembers::Format;
    KestoEngine::GameObject* made = KestoEngine::Terrain::CreateTerrainGameObject(hills);
    made->get_transform()->set_position(
        Vector3(kSampleTerrainPosition[0], kSampleTerrainPosition[1], kSampleTerrainPosition[2]));

    KestoEngine::Terrain* active = KestoEngine::Terrain::get_activeTerrain();
    KestoEngine::Debug::Log(SampleLine(
        this, Format(lintra::NewStringUTF8("Active terrain: {0} of {1}"),
                     KestoEngine::Object::op_Implicit(active) ? active->get_gameObject()->get_name()
                                                             : lintra::NewStringUTF8("none"),
                     KestoEngine::Object::op_Implicit(hills) ? hills->get_name() : lintra::NewStringUTF8("no data"))));
    for (const auto& [x, z] : kSampleTerrainPoints)
    {
        const float height = active != nullptr ? active->SampleHeight(Vector3(x, 0.0f, z)) : 0.0f;
        KestoEngine::Debug::Log(SampleLine(this, Format(lintra::NewStringUTF8("Height at ({0}, {1}): {2:F3}"),
                                                        lintra::BoxValue(x), lintra::BoxValue(z),
                                                        lintra::BoxValue(height))));
    }

    const float x = kSampleTerrainPoints[0][0];
    const float z = kSampleTerrainPoints[0][1];
    KestoEngine::RaycastHit hit;
    if (KestoEngine::Physics::Raycast(KestoEngine::Ray(Vector3(x, 500.0f, z), Vector3(0.0f, -1.0f, 0.0f)), hit))
        KestoEngine::Debug::Log(SampleLine(
            this, Format(lintra::NewStringUTF8("Ray down at ({0}, {1}) hits {2} at y {3:F3}"), lintra::BoxValue(x),
                         lintra::BoxValue(z), hit.get_collider()->get_gameObject()->get_name(),
                         lintra::BoxValue(hit.get_point().y))));
    else
        KestoEngine::Debug::Log(SampleLine(this, "Ray down hits nothing"));

    if (active == nullptr)
        return;
    // A tree's position is in the terrain's own 0..1 along each side; the terrain seats it on the
    // ground.
    KestoEngine::TreeInstance tree;
    tree.set_position(Vector3((kSampleTreePoint[0] - kSampleTerrainPosition[0]) / kSampleTerrainSide, 0.0f,
                              (kSampleTreePoint[1] - kSampleTerrainPosition[2]) / kSampleTerrainSide));
    tree.set_widthScale(kSampleTreeScale);
    tree.set_heightScale(kSampleTreeScale);
    tree.set_color(KestoEngine::Color32(255, 255, 255, 255));
    tree.set_lightmapColor(KestoEngine::Color32(255, 255, 255, 255));
    active->AddTreeInstance(tree);
    KestoEngine::Debug::Log(SampleLine(this, Format(lintra::NewStringUTF8("Planted a tree at ({0}, {1})"),
                                                    lintra::BoxValue(kSampleTreePoint[0]),
                                                    lintra::BoxValue(kSampleTreePoint[1]))));
}

void LinkSampleTerrainMaker()
{
}
} // namespace Sample
