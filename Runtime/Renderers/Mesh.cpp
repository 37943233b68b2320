#include "Runtime/Renderers/Mesh.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Renderers/MeshIDPool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Mesh)

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // A new mesh has one empty triangle sub-mesh.
    m_SubMeshes.resize(1);
}

Mesh::~Mesh()
{
    ReleaseDeviceResources();
    // Users still linked are cut loose; they own their nodes.
    while (m_Users.IsLinked())
        m_Users.next->Unlink();
    while (m_IntermediateUsers.IsLinked())
        m_IntermediateUsers.next->Unlink();
}

Mesh* ConstructMesh(void* storage, MemoryLabel label)
{
    return new (storage) Mesh(label, ObjectCreationMode::Default);
}

Mesh* ScriptingObjectToMesh(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<Mesh>(wrapper);
}

Mesh* ScriptingObjectToMeshOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<Mesh>(wrapper);
}

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    if (m_IndexBuffer.empty() || subMesh >= m_SubMeshes.size() || m_SubMeshes[subMesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

void Mesh::ReportLoadError(const char* what) const
{
    const std::string message = "Mesh '" + GetName() + "': " + what;
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
}

void Mesh::ValidateLoadedGeometry()
{
    m_ValidateAfterRead = false;
    // An odd byte count has no last index.
    if (m_IndexBuffer.size() % 2 != 0)
        m_IndexBuffer.pop_back();
    const uint32_t indexBytes = static_cast<uint32_t>(m_IndexBuffer.size());
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    bool clamped = false;
    bool emptied = false;
    for (SubMesh& subMesh : m_SubMeshes)
    {
        const uint32_t first = std::min(subMesh.firstByte & ~1u, indexBytes);
        const uint32_t count = std::min<uint64_t>(subMesh.indexCount, (indexBytes - first) / 2);
        if (first != subMesh.firstByte || count != subMesh.indexCount)
        {
            subMesh.firstByte = first;
            subMesh.indexCount = count;
            clamped = true;
        }
        const auto* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + first);
        bool reachesPast = false;
        for (uint32_t i = 0; i < count && !reachesPast; ++i)
        {
            uint16_t index;
            std::memcpy(&index, indices + i, sizeof(index));
            reachesPast = index >= vertexCount;
        }
        if (reachesPast)
        {
            subMesh.indexCount = 0;
            subMesh.firstVertex = subMesh.vertexCount = 0;
            emptied = true;
        }
    }
    if (clamped)
        ReportLoadError("a sub-mesh's index range lies outside the index buffer; it was cut to fit");
    if (emptied)
        ReportLoadError("a sub-mesh's indices reach past the vertex count; it was emptied");
    if (!m_Skin.empty() && m_Skin.size() != vertexCount)
    {
        // Vertices without channels take no bytes, so nothing in the file bounds their count.
        if (m_VertexData.GetVertexSize() == 0)
        {
            m_Skin.clear();
            ReportLoadError("its skin has no vertex data to match; it was dropped");
        }
        else
            m_Skin.resize(vertexCount);
    }
}

// Changes, users and fences -----------------------------------------------------------------

void Mesh::MarkModified(uint32_t changedChannels, bool indicesChanged)
{
    m_VerticesChanged |= changedChannels != 0;
    m_IndicesChanged |= indicesChanged;
    if ((changedChannels & 1u) != 0 || indicesChanged)
    {
        if (m_PhysicsTriangleMesh != nullptr || m_PhysicsConvexMesh != nullptr)
            m_PhysicsMeshStale = true;
        m_BoneBounds.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::NotifyUsers(const MessageDefinition& message)
{
    MessagePayload payload;
    payload.kind = kClassID;
    payload.value.pointer = this;
    // Earliest user first: new nodes go to the front, so walk from the back.
    for (MeshUserNode* node = m_Users.previous; node != &m_Users;)
    {
        MeshUserNode* following = node->previous;
        if (node->owner != nullptr && GetMessageHandlerTable() != nullptr)
            SendMessageToObject(node->owner, message, payload);
        node = following;
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyUsers(kOnDidModifyMeshBounds);
    NotifyAssetUsers(m_IntermediateUsers, AssetNotification::DataChanged);
}

void Mesh::WaitOnFence()
{
    if (!m_FencePending)
        return;
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->WaitOnCPUFence(m_Fence);
    m_FencePending = false;
}

// Life cycle ----------------------------------------------------------------------------------

void Mesh::AwakeOnLoadingThread()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if ((m_MeshUsageFlags & kUsageTrianglePhysicsMesh) != 0)
        m_CookedTriangleStream = physics->CookMesh(*this, PhysicsMeshKind::Triangle);
    if ((m_MeshUsageFlags & kUsageConvexPhysicsMesh) != 0)
        m_CookedConvexStream = physics->CookMesh(*this, PhysicsMeshKind::Convex);
}

void Mesh::Awaken(AwakeMode mode)
{
    const auto bits = static_cast<int32_t>(mode);
    if ((bits & 1) == 0 && (m_PhysicsTriangleMesh != nullptr || m_PhysicsConvexMesh != nullptr))
        m_PhysicsMeshStale = true;
    if ((bits & 2) != 0)
    {
        if (IPhysics* physics = GetIPhysics())
        {
            if (m_CookedTriangleStream != nullptr)
            {
                m_PhysicsTriangleMesh = physics->CreateMeshFromStream(PhysicsMeshKind::Triangle, *m_CookedTriangleStream);
                physics->ReleaseCookedStream(m_CookedTriangleStream);
            }
            if (m_CookedConvexStream != nullptr)
            {
                m_PhysicsConvexMesh = physics->CreateMeshFromStream(PhysicsMeshKind::Convex, *m_CookedConvexStream);
                physics->ReleaseCookedStream(m_CookedConvexStream);
            }
        }
        m_CookedTriangleStream = m_CookedConvexStream = nullptr;
    }
    DropSkinCaches();
    ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
    UploadAtAwake();
    if (m_MeshID == 0)
        m_MeshID = GetMeshIDPool().Allocate();
}

bool Mesh::ReleaseDeviceResources()
{
    WaitOnFence();
    NotifyUsers(kOnDidModifyMeshDelete);
    NotifyAssetUsers(m_IntermediateUsers, AssetNotification::CleanedUp);
    ReleasePhysicsMeshes();
    if (m_VertexBuffer != nullptr)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->DeleteVBO(m_VertexBuffer);
        m_VertexBuffer = nullptr;
    }
    if (m_MeshID != 0)
        GetMeshIDPool().Release(m_MeshID);
    m_MeshID = 0;
    return true;
}

void Mesh::ReleasePhysicsMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_PhysicsTriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(m_PhysicsTriangleMesh);
        if (m_PhysicsConvexMesh != nullptr)
            physics->ReleaseConvexMesh(m_PhysicsConvexMesh);
        if (m_CookedTriangleStream != nullptr)
            physics->ReleaseCookedStream(m_CookedTriangleStream);
        if (m_CookedConvexStream != nullptr)
            physics->ReleaseCookedStream(m_CookedConvexStream);
    }
    m_PhysicsTriangleMesh = m_PhysicsConvexMesh = nullptr;
    m_CookedTriangleStream = m_CookedConvexStream = nullptr;
}

PhysicsMesh* Mesh::GetPhysicsTriangleMesh()
{
    if (m_PhysicsTriangleMesh == nullptr)
        if (IPhysics* physics = GetIPhysics())
            m_PhysicsTriangleMesh = physics->CreateCollisionMesh(*this, PhysicsMeshKind::Triangle, Matrix4x4f(), false);
    return m_PhysicsTriangleMesh;
}

PhysicsMesh* Mesh::GetPhysicsConvexMesh()
{
    if (m_PhysicsConvexMesh == nullptr)
        if (IPhysics* physics = GetIPhysics())
            m_PhysicsConvexMesh = physics->CreateCollisionMesh(*this, PhysicsMeshKind::Convex, Matrix4x4f(), false);
    return m_PhysicsConvexMesh;
}
