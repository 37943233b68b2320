#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Gfx/VertexData.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"
#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Renderers/BlendShapeData.h"
#include "Runtime/Renderers/BoneInfluence.h"
#include "Runtime/Renderers/CompressedMesh.h"
#include "Runtime/Renderers/SubMesh.h"
#include "Runtime/Renderers/VertexDataTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <vector>

struct MessageDefinition;
class VBO;
struct CookedMeshStream;
struct PhysicsMesh;

// A mesh's 16-bit indices as handed to a vertex buffer upload.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
    // Bit 1 << topology for each sub-mesh's topology.
    uint32_t topologyMask = 0;
};

// An object that uses a mesh links a node of its own in and hears the mesh messages.
using MeshUserNode = UserListNode<Object>;

// The geometry asset: vertex channels in streams, one 16-bit index buffer shared by sub-meshes,
// bounds, skin with bind poses, blend shapes, the storage settings, and one device vertex
// buffer that follows the data.
class Mesh : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 43;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Mesh";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kSerializedVersion = 8;

    // m_MeshUsageFlags: physics meshes cooked while the mesh loads.
    static constexpr int32_t kUsageConvexPhysicsMesh = 2;
    static constexpr int32_t kUsageTrianglePhysicsMesh = 4;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    int32_t GetClassID() const override { return kClassID; }
    bool MainThreadCleanup() override { return ReleaseDeviceResources(); }
    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override;
    // Meshes, like textures, are assets the unloading of assets treats specially.
    bool FirstClassQuery() const override { return true; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Waits for the device, tells the users the mesh goes, releases the physics meshes, the
    // vertex buffer and the mesh ID. Always true.
    bool ReleaseDeviceResources();

    // Queries ---------------------------------------------------------------------------------
    uint32_t GetChannelMask() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    // Null when the index buffer is empty or the sub-mesh's first byte lies outside it.
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    bool GetIsReadable() const { return m_IsReadable; }
    uint32_t GetMeshID() const { return m_MeshID; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }

    // The stored data, read and written in place by the code that builds and draws meshes;
    // writers call MarkModified afterwards.
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    std::vector<SubMesh>& GetSubMeshes() { return m_SubMeshes; }
    std::vector<uint8_t>& GetIndexBuffer() { return m_IndexBuffer; }
    const std::vector<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    std::vector<Matrix4x4f>& GetBindPoses() { return m_BindPose; }
    std::vector<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    std::vector<BoneInfluence>& GetSkin() { return m_Skin; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    // The channel of exactly this name; -1 when the mesh has none.
    int32_t GetBlendShapeIndex(const std::string& name) const { return m_Shapes.FindChannelByName(name); }
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(uint8_t setting) { m_StreamCompression = setting; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }

    // Changes, users and fences ---------------------------------------------------------------
    void MarkModified(uint32_t changedChannels, bool indicesChanged);
    void NotifyUsers(const MessageDefinition& message);
    // Sends "OnDidModifyMeshBounds" and tells the intermediate users the data changed.
    void NotifyBoundsChanged();
    void AddUser(MeshUserNode& node) { node.InsertAfter(m_Users); }
    AssetUserNode& GetIntermediateUsers() { return m_IntermediateUsers; }
    // Renderers stamp a mesh whose CPU data the device reads until the fence passes.
    void SetCPUFence(uint32_t fence)
    {
        m_Fence = fence;
        m_FencePending = true;
    }
    void WaitOnFence();
    bool GetVerticesChanged() const { return m_VerticesChanged; }
    bool GetIndicesChanged() const { return m_IndicesChanged; }

    // Physics meshes --------------------------------------------------------------------------
    PhysicsMesh* GetPhysicsTriangleMesh();
    PhysicsMesh* GetPhysicsConvexMesh();
    bool IsPhysicsMeshStale() const { return m_PhysicsMeshStale; }

    // Skin ------------------------------------------------------------------------------------
    // One box per bind pose around the vertices each bone moves (blend-shape offsets included).
    const std::vector<MinMaxAABB>& GetBoneBounds();
    int32_t GetMaxBoneIndex();
    // Skin read from a file may name bones below 0.
    bool HasNegativeBoneIndex();
    // 4: the skin itself (BoneInfluence); 2: BoneInfluence2 per vertex; 1: an int32 bone index
    // per vertex; null without skin or for any other count.
    const void* GetSkinInfluences(int bonesPerVertex);

    // Vertex layout and device buffer ---------------------------------------------------------
    VertexStreamLayout ChooseStreamLayout() const;
    ChannelFormatSet ChooseChannelFormats() const;
    // Answers the channels present now that were not before.
    uint32_t ReformatVertices(uint32_t vertexCount, uint32_t channelMask, const VertexStreamLayout& layout,
                              const ChannelFormatSet& formats);
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channelMask);
    void InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    void EnsureColorChannel(uint32_t wantedChannels);
    void FillVertexBufferData(VertexBufferData& data, uint32_t wantedChannels);
    void FillIndexBufferData(IndexBufferData& data) const;
    // The buffer to draw with, brought up to date; null without indices.
    VBO* GetVertexBuffer(uint32_t wantedChannels);
    void UpdateVertexBuffer(uint32_t channels);
    // Fills a buffer somebody else owns; false when there are no indices.
    bool UploadToVertexBuffer(uint32_t channels, VBO& vbo);
    void MarkDynamic() { m_Dynamic = true; }
    bool IsDynamic() const { return m_Dynamic; }
    void SetInternalBuffer(bool internal) { m_InternalBuffer = internal; }
    VBO* PeekVertexBuffer() const { return m_VertexBuffer; }
    uint32_t GetVertexBufferChannels() const { return m_VertexBufferChannels; }

    // Editing (each check logs its error and leaves the mesh unchanged) ----------------------
    static constexpr uint32_t kMaxVertexCount = 65535;
    // Flags of SetSubMeshIndices.
    static constexpr uint32_t kIndices16Bit = 1;
    static constexpr uint32_t kIndicesMarkPhysicsStale = 4;
    static constexpr uint32_t kIndicesOnlyMakeRoom = 8;
    static constexpr uint32_t kIndicesWholeVertexRange = 16;
    static constexpr uint32_t kIndicesNoBounds = 32;

    // The vertex-array setters do nothing while the mesh has stream compression.
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetUV(int uvSet, const Vector2f* uv, uint32_t count);
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    void SetColors32(const ColorRGBA* colors, uint32_t count);
    // indices are uint16_t with kIndices16Bit, int32_t otherwise (cut to 16 bits when stored).
    bool SetSubMeshIndices(const void* indices, uint32_t count, uint32_t subMesh, MeshTopology topology, uint32_t flags);
    bool SetTriangles(const int32_t* indices, uint32_t count, uint32_t subMesh, MeshTopology topology)
    {
        return SetSubMeshIndices(indices, count, subMesh, topology, kIndicesMarkPhysicsStale);
    }
    // Null when the sub-mesh has no room in the index buffer; written after kIndicesOnlyMakeRoom.
    uint16_t* GetSubMeshIndexPointer(uint32_t subMesh)
    {
        return const_cast<uint16_t*>(static_cast<const Mesh*>(this)->GetSubMeshIndexPointer(subMesh));
    }
    void SetSubMeshCount(uint32_t count, bool recomputeBounds);
    void Clear(bool keepVertexLayout);
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateBoundsAndNotify();
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void UpdateSubMeshVertexRange(uint32_t subMesh);

    // Geometry queries and copies ---------------------------------------------------------------
    // Appends the sub-mesh's triangles (strips and quads converted); lines and points refused.
    void AppendTriangles(std::vector<int32_t>& triangles, uint32_t subMesh) const;
    void GetAllTriangles(std::vector<int32_t>& triangles) const;
    uint32_t GetPrimitiveCount() const;
    // The caller gives room for the vertex count; an absent channel writes nothing.
    void ExtractPositions(Vector3f* out) const;
    void ExtractUV(int uvSet, Vector2f* out) const;
    void ExtractNormals(Vector3f* out) const;
    void ExtractColors(ColorRGBA* out) const;
    // The source's vertices under the matrix (normals by its inverse transpose), with its indices,
    // sub-meshes, skin, UVs and colours; the bounds are copied as they are.
    static void CopyTransformed(Mesh& destination, const Mesh& source, const Matrix4x4f& matrix);

private:
    template <class T>
    void SetChannelArray(int channel, const char* arrayName, const T* values, uint32_t count);
    void ReportEditError(const char* message) const;
    // RecalculateBounds with the box of the positions already known.
    void RecalculateBoundsFrom(MinMaxAABB positionBox);
    bool IndicesReferenceFrom(uint32_t firstDroppedVertex) const;
    void ReleasePhysicsMeshes();
    void DropSkinCaches();
    void UploadAtAwake();
    // Sub-mesh ranges read from a file are kept inside the buffers, each fault reported once.
    void ValidateLoadedGeometry();
    void ReportLoadError(const char* what) const;

    VertexData m_VertexData;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<uint8_t> m_IndexBuffer;
    AABB m_LocalAABB;
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    std::vector<BoneInfluence> m_Skin;
    BlendShapeData m_Shapes;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int32_t m_MeshUsageFlags = 0;

    uint32_t m_MeshID = 0;

    // Each slot holds a cooked stream between the loading thread and Awaken, a physics mesh after.
    CookedMeshStream* m_CookedTriangleStream = nullptr;
    CookedMeshStream* m_CookedConvexStream = nullptr;
    PhysicsMesh* m_PhysicsTriangleMesh = nullptr;
    PhysicsMesh* m_PhysicsConvexMesh = nullptr;
    bool m_PhysicsMeshStale = false;

    MeshUserNode m_Users;
    AssetUserNode m_IntermediateUsers;

    VBO* m_VertexBuffer = nullptr;
    uint32_t m_VertexBufferChannels = 0;
    bool m_VerticesChanged = true;
    bool m_IndicesChanged = true;
    bool m_Dynamic = false;
    bool m_InternalBuffer = false;

    uint32_t m_Fence = 0;
    bool m_FencePending = false;

    std::vector<MinMaxAABB> m_BoneBounds;
    std::vector<BoneInfluence2> m_Skin2;
    std::vector<int32_t> m_Skin1;
    int32_t m_MaxBoneIndex = -1;
    bool m_NegativeBoneIndex = false;
    bool m_ValidateAfterRead = false;
};

// Runs the constructor on storage the caller allocated (16-byte aligned, sizeof(Mesh)).
Mesh* ConstructMesh(void* storage, MemoryLabel label);

// The mesh behind a managed wrapper (see Runtime/Bindings/ScriptingObjectTo.h).
Mesh* ScriptingObjectToMesh(ScriptingObjectPtr wrapper);
Mesh* ScriptingObjectToMeshOrThrow(ScriptingObjectPtr wrapper);

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_SubMeshes, "m_SubMeshes", 1);
        transfer.Transfer(m_Shapes, "m_Shapes", 1);
        transfer.Transfer(m_BindPose, "m_BindPose", 1);
        transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", 1);
        transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", 1);
        transfer.Transfer(m_MeshCompression, "m_MeshCompression", 1);
        transfer.Transfer(m_StreamCompression, "m_StreamCompression", 1);
        transfer.Transfer(m_IsReadable, "m_IsReadable", 1);
        transfer.Transfer(m_KeepVertices, "m_KeepVertices", 1);
        transfer.Transfer(m_KeepIndices, "m_KeepIndices", 1);
        transfer.Align();
        // A packed mesh stores its geometry only in the compressed form; clones copy it plainly.
        const bool packed = m_MeshCompression != 0 && (transfer.GetFlags() & kTransferCloning) == 0;
        if constexpr (TransferFunction::kIsReading)
        {
            WaitOnFence();
            if (packed)
            {
                std::vector<uint8_t> plainIndices;
                std::vector<BoneInfluence> plainSkin;
                VertexData plainVertices;
                transfer.Transfer(plainIndices, "m_IndexBuffer", 1);
                transfer.Align();
                transfer.Transfer(plainSkin, "m_Skin", 1);
                ReadVertexData(plainVertices, transfer);
            }
            else
            {
                transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
                transfer.Align();
                transfer.Transfer(m_Skin, "m_Skin", 1);
                const VertexDataReadResult result = ReadVertexData(m_VertexData, transfer);
                if (result == VertexDataReadResult::BadRecords)
                    ReportLoadError("its vertex channel or stream records are out of range; it has no vertex data");
                else if (result == VertexDataReadResult::ShortData)
                    ReportLoadError("its vertex data is shorter than its vertex layout; it has no vertex data");
            }
            m_ValidateAfterRead = true;
            CompressedMesh compressed;
            transfer.Transfer(compressed, "m_CompressedMesh", 1);
            if (packed)
                DecompressMesh(compressed, *this);
        }
        else if constexpr (TransferFunction::kIsWriting)
        {
            if (packed)
            {
                std::vector<uint8_t> noIndices;
                std::vector<BoneInfluence> noSkin;
                VertexData noVertices;
                transfer.Transfer(noIndices, "m_IndexBuffer", 1);
                transfer.Align();
                transfer.Transfer(noSkin, "m_Skin", 1);
                transfer.Transfer(noVertices, "m_VertexData", 1);
                CompressedMesh compressed;
                CompressMesh(compressed, *this, m_MeshCompression);
                transfer.Transfer(compressed, "m_CompressedMesh", 1);
            }
            else
            {
                transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
                transfer.Align();
                transfer.Transfer(m_Skin, "m_Skin", 1);
                transfer.Transfer(m_VertexData, "m_VertexData", 1);
                CompressedMesh compressed;
                transfer.Transfer(compressed, "m_CompressedMesh", 1);
            }
        }
        else
        {
            transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
            transfer.Align();
            transfer.Transfer(m_Skin, "m_Skin", 1);
            transfer.Transfer(m_VertexData, "m_VertexData", 1);
            CompressedMesh compressed;
            transfer.Transfer(compressed, "m_CompressedMesh", 1);
        }
        transfer.Transfer(m_LocalAABB, "m_LocalAABB", 1);
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", 1);
        if constexpr (TransferFunction::kIsReading)
        {
            ValidateLoadedGeometry();
            m_VerticesChanged = m_IndicesChanged = true;
        }
    }
}
