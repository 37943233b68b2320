#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/SubstanceArchive.h"
#include "Runtime/Textures/SubstanceInput.h"

#include "Kits/ProceduralTextures/ProceduralKit.h"
#include "Runtime/Textures/Image/ImageBuffer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SubstanceRequest;

// The 16 bytes that name a material's disk-cache folder.
struct ProceduralHash
{
    uint8_t bytes[16] = {};

    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                                   "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                                   "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                                   "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

// One linked binary and the kit handle made from it, shared by the materials of one link.
struct LinkedSubstance
{
    uint8_t* binary = nullptr;
    size_t binarySize = 0;
    // The binary is the package's stored copy, not this record's.
    bool binaryOwnedByPackage = false;
    proceduralkit::Handle* handle = nullptr;
    int32_t referenceCount = 0;
};

// Frees blocks of the procedural-texture label.
struct SubstanceBlockFree
{
    void operator()(void* block) const;
};

// The kit's staging of one image input, kept between generations while the kit asks for the
// same shape: the description handed to the kit, the image the texture is drawn into, and the
// widened copy for kits that want 16 bits per channel.
struct ProceduralInputImage
{
    Texture2D* source = nullptr;
    proceduralkit::InputImageDescription description;
    std::unique_ptr<ImageBuffer> staging;
    std::unique_ptr<uint16_t[], SubstanceBlockFree> wide;
};

// A material whose textures the procedural-texture kit computes: a package, a prototype in it,
// the output textures it feeds and the inputs with their values.
class ProceduralMaterial : public Material
{
public:
    using Base = Material;
    static constexpr int32_t kClassID = 185;
    static constexpr int32_t kBaseClassID = 21;
    static constexpr const char* kClassName = "ProceduralMaterial";
    static constexpr bool kIsAbstract = false;

    // m_Flags bits.
    static constexpr uint32_t kFlagLegacyLoadingBehavior = 0x1;
    static constexpr uint32_t kFlagAnimated = 0x4;
    static constexpr uint32_t kFlagFreshClone = 0x8;
    static constexpr uint32_t kFlagGenerateAll = 0x10;
    static constexpr uint32_t kFlagConstantSizeAndSeed = 0x20;
    static constexpr uint32_t kFlagGenerateWhenLinked = 0x40;
    static constexpr uint32_t kFlagShareLinkedBinary = 0x80;
    static constexpr uint32_t kFlagBroken = 0x800;
    static constexpr uint32_t kFlagForceGenerate = 0x1000;
    static constexpr uint32_t kFlagLastOfBatch = 0x2000;
    static constexpr uint32_t kFlagRemoved = 0x4000;
    static constexpr uint32_t kFlagCacheWritten = 0x8000;
    static constexpr uint32_t kFlagCacheStale = 0x10000;

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static ProceduralMaterial* CreateFromCode(MemoryLabel label);
    // A renderer's own copy of a shared procedural material (before the Material part is copied).
    static ProceduralMaterial* Clone(const ProceduralMaterial& source);
    void ResolveReferences(bool onLoadingThread);
    void ResolveAlphaSources();
    void RebuildTextures();
    void CloneOutputTextures();
    // After the other textures have been reloaded.
    static void ReloadAll(bool unload, bool reload);
    proceduralkit::Handle* GetSubstanceHandle() const;
    SubstanceInput* FindInput(const std::string& name);
    void ReleaseLinkedSubstance();

    int32_t GetProcessingCacheSize() const { return m_ProcessingCacheSize; }
    void SetProcessingCacheSize(int32_t index) { m_ProcessingCacheSize = index; }
    int32_t GetIdleCacheSize() const { return m_IdleCacheSize; }

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void AddFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    int32_t GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int32_t behavior) { m_LoadingBehavior = behavior; }
    int32_t GetLoadStamp() const { return m_LoadStamp; }

    SubstanceArchive* GetPackage() const { return m_Package; }
    void SetPackage(SubstanceArchive* package);
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    // The resolved output textures (entries may be null after a failed resolve).
    const std::vector<ProceduralTexture*>& GetOutputTextures() const { return m_Outputs; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<ProceduralInputImage>& GetInputImages() const { return m_InputImages; }
    LinkedSubstance* GetLinkedSubstance() const { return m_LinkedSubstance; }
    void SetLinkedSubstance(LinkedSubstance* linked) { m_LinkedSubstance = linked; }
    const uint8_t* GetHash() const { return m_Hash.bytes; }
    void SetHash(const uint8_t hash[16]);
    int32_t GetWidthSetting() const { return m_Width; }
    int32_t GetHeightSetting() const { return m_Height; }
    void SetSizeSetting(int32_t width, int32_t height)
    {
        m_Width = width;
        m_Height = height;
    }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t rate) { m_AnimationUpdateRate = rate; }
    // Replaces the source of an image input (scripts, tests).
    void SetInputImageSource(size_t imageIndex, Texture2D* texture);

    // Input values: the one entry point that checks and normalises them, and the hand-over of
    // a changed value to the substance system (held with the next generation of a linked one).
    void SetInputValue(const std::string& name, const SubstanceValue& value);
    void QueueInputValue(const std::string& name, const SubstanceValue& value);
    // Main thread: pushes "$time" at most every m_AnimationUpdateRate milliseconds.
    void UpdateAnimation(float time);

    // Worker: one generation for the request; true when the main thread has images to take.
    bool Generate(SubstanceRequest& request);
    void ApplyInputs(bool& changed, bool hintPass, std::set<uint32_t>& outputsToCompute);
    void ApplyOutputs(bool& changed, bool hintPass, std::set<uint32_t>& outputsToCompute,
                      const std::set<uint32_t>& outputsReadFromCache);
    // Answers the kit's request for the pixels of image input inputIndex.
    void ApplyTextureInput(uint32_t inputIndex, proceduralkit::InputImageDescription& description);
    void FreeInputImages();

    // The disk cache of generated outputs (loading behaviours 4 and 5).
    bool ReadCachedTextures(std::set<uint32_t>& outputsReadFromCache);
    void WriteCachedTextures(SubstanceRequest& request, const std::set<uint32_t>& outputsReadFromCache);

private:
    template <class TransferFunction>
    void AfterTransfer();
    void AfterRead();

    int32_t m_ProcessingCacheSize = 0;
    int32_t m_IdleCacheSize = 4;
    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Package = nullptr;
    LinkedSubstance* m_LinkedSubstance = nullptr;
    std::string m_PrototypeName;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_Outputs;
    std::vector<SubstanceInput> m_Inputs;
    ProceduralHash m_Hash;
    std::vector<ProceduralInputImage> m_InputImages;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastTime = 0.0f;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = 1;
    int32_t m_LoadStamp = 0;
};

// The memory budget of a cache-size index: 64, 128 or 256 MiB, 0 for no limit, else 1 byte.
uint64_t GetProceduralCacheBudget(int32_t index);

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    AfterTransfer<TransferFunction>();
}

template <class TransferFunction>
void ProceduralMaterial::AfterTransfer()
{
    if constexpr (TransferFunction::kIsReading)
        AfterRead();
    else
        m_Flags &= ~kFlagCacheStale;
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}
