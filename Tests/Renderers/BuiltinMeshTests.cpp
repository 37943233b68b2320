#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
// The default resources file as the data tool writes it: every mesh row is filled with its
// generated shape, and the lookup answers meshes of the expected size.
TEST(BuiltinMeshes, TheDefaultResourcesHoldEveryBuiltinMeshShape)
{
    TemporaryDirectory application;
    std::filesystem::create_directories(application / "Data");
    const std::filesystem::path file = application / "Data/kesto default resources";
    ASSERT_TRUE(WriteDefaultResourcesFile(file));
    GetPersistentManager().SetPathRemap("library/kesto default resources", file);

    BuiltinResourceTable table;
    table.Initialize();
    int meshRows = 0;
    for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
    {
        if (std::strcmp(row.className, "Mesh") != 0)
            continue;
        ++meshRows;
        SCOPED_TRACE(row.name);
        const BuiltinMeshShape* shape = FindBuiltinMeshShape(row.name);
        ASSERT_NE(shape, nullptr);
        Object* object = table.GetResource(Mesh::kClassID, row.name);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetClassID(), Mesh::kClassID);
        auto* mesh = static_cast<Mesh*>(object);
        EXPECT_EQ(mesh->GetName(), row.name);
        EXPECT_EQ(mesh->GetVertexCount(), shape->vertexCount);
        EXPECT_EQ(mesh->GetIndexCount(), shape->triangleCount * 3);
        EXPECT_EQ(mesh->GetChannelMask(), 1u | 2u | 8u);
        EXPECT_GT(mesh->GetLocalAABB().m_Extent.x, 0.0f);
        // Every index names a vertex.
        const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
        ASSERT_NE(indices, nullptr);
        uint16_t largest = 0;
        for (uint32_t i = 0; i < mesh->GetSubMesh(0).indexCount; ++i)
            largest = std::max(largest, indices[i]);
        EXPECT_LT(largest, shape->vertexCount);
    }
    EXPECT_EQ(meshRows, 13);
    ObjectRegistryAutoLock lock;
    for (const BuiltinResourceEntry& entry : table.GetEntries())
        DeleteObjectLocked(FindObjectByInstanceIDLocked(entry.instanceID));
}
} // namespace
