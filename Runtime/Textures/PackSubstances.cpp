#include "Runtime/Textures/PackSubstances.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
using namespace proceduralkit;

constexpr uint32_t kLinkerApiVersion = 0x10001;
constexpr uint32_t kLinkerTarget = 19;
constexpr int32_t kShuffleLayout = 2;
constexpr int kLinkedAlignment = 32;
constexpr uint32_t kNoInputIndex = 0xFFFFFFFFu;

// The material whose pushed UIDs the collision callback moves; one per process, so links never
// overlap (the link mutex below).
ProceduralMaterial* g_CollisionMaterial = nullptr;

RecursiveMutex& GetLinkMutex()
{
    static RecursiveMutex mutex;
    return mutex;
}

void ReportError(const std::string& message, int32_t instanceID)
{
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

void MarkBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->AddFlags(ProceduralMaterial::kFlagBroken);
}

bool IsFixedAtLink(const SubstanceInput& input)
{
    return input.name == "$outputsize" || input.name == "$randomseed";
}

// A linker context and handle, released when the link step ends.
struct LinkerSession
{
    LinkerContext* context = nullptr;
    LinkerHandle* handle = nullptr;

    bool Open(bool withCollisionCallback)
    {
        if (CreateLinkerContext(&context, kLinkerApiVersion, kLinkerTarget) != kOK)
            return false;
        if (withCollisionCallback &&
            SetLinkerCallback(context, kLinkerCallbackUIDCollision, reinterpret_cast<void*>(&OnLinkerUIDCollision)) != kOK)
            return false;
        return CreateLinkerHandle(&handle, context) == kOK;
    }
    void Close()
    {
        ReleaseLinkerHandle(handle);
        ReleaseLinkerContext(context);
        handle = nullptr;
        context = nullptr;
    }
    ~LinkerSession() { Close(); }
};

// Fills the inputs' package UIDs from a link of the package alone.
bool FillInputIdentifiers(ProceduralMaterial& material, SubstanceArchive& package)
{
    LinkerSession session;
    const void* binary = nullptr;
    size_t size = 0;
    if (!session.Open(false) ||
        PushAssemblyMemory(session.handle, package.GetPackageData(), static_cast<size_t>(package.GetPackageSize())) != kOK ||
        Link(session.handle, &binary, &size) != kOK)
        return false;
    SubstanceSystem* system = GetSubstanceSystem();
    Handle* handle = nullptr;
    if (system == nullptr || CreateHandle(&handle, system->GetContext(), binary, size, 0) != kOK)
        return true;
    for (SubstanceInput& input : material.GetInputs())
    {
        InputDescription description;
        if (GetInputDescription(handle, input.internalIndex, &description) == kOK)
            input.internalIdentifier = description.uid;
    }
    ReleaseHandle(handle);
    return true;
}

LinkedSubstance* NewLinkedSubstance()
{
    void* storage = MemoryAllocate(sizeof(LinkedSubstance), kLinkedAlignment, kMemSubstance, 0, __FILE__, __LINE__);
    return storage != nullptr ? new (storage) LinkedSubstance() : nullptr;
}

void FreeLinkedSubstance(LinkedSubstance* linked)
{
    if (linked == nullptr)
        return;
    if (!linked->binaryOwnedByPackage)
        MemoryFree(linked->binary, kMemSubstance);
    linked->~LinkedSubstance();
    MemoryFree(linked, kMemSubstance);
}

// Each output's index among the handle's inputs whose UID is its runtime UID; false when one
// that the link did not fix is missing.
bool MapInputIndices(ProceduralMaterial& material, Handle* handle)
{
    bool complete = true;
    const bool fixedAtLink = material.HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed);
    for (SubstanceInput& input : material.GetInputs())
    {
        input.internalIndex = kNoInputIndex;
        InputDescription description;
        for (uint32_t i = 0; GetInputDescription(handle, i, &description) == kOK; ++i)
            if (description.uid == input.runtimeUID)
            {
                input.internalIndex = i;
                break;
            }
        if (input.internalIndex == kNoInputIndex && !(fixedAtLink && IsFixedAtLink(input)))
            complete = false;
    }
    return complete;
}

int32_t OutputFormatCode(int32_t textureFormat)
{
    switch (textureFormat)
    {
        case kTexFormatDXT1: return kOutputDXT1;
        case kTexFormatDXT5: return kOutputDXT5;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4: return kOutputPVRTC4;
        case kTexFormatETC_RGB4: return 11;
        default: return kOutputRGBA8;
    }
}
} // namespace

void OnLinkerUIDCollision(uint32_t kind, uint32_t previousUID, uint32_t newUID)
{
    ProceduralMaterial* material = g_CollisionMaterial;
    if (material == nullptr)
        return;
    if (kind == 0)
    {
        for (ProceduralTexture* texture : material->GetOutputTextures())
        {
            if (texture == nullptr)
                continue;
            if (texture->GetPackageUID() == previousUID)
                texture->SetLinkedUID(newUID);
            if ((texture->GetAlphaSourceUID() >> 32) == previousUID)
                texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & ~0xFFFFFFFFull) | newUID);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == previousUID)
            {
                input.runtimeUID = newUID;
                break;
            }
    }
}

int32_t ShuffleOutputs(LinkerHandle* handle, const std::vector<ProceduralTexture*>& outputs,
                       std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* texture : outputs)
    {
        if (texture == nullptr)
            continue;
        const uint32_t uid = texture->GetLinkedUID();
        texture->SetPreShuffleUID(uid);
        // ARGB32 keeps alpha in its first byte.
        const bool alphaFirst = texture->GetTextureFormat() == kTexFormatARGB32;
        const int slotOf[4] = {alphaFirst ? 1 : 0, alphaFirst ? 2 : 1, alphaFirst ? 3 : 2, alphaFirst ? 0 : 3};
        ChannelRoute byChannel[4];
        int32_t applyFloats = 1;
        switch (texture->GetUsageMode())
        {
            case 3:
                byChannel[0] = byChannel[1] = byChannel[2] = ChannelRoute{uid, 1, 1.0f, 0.0f};
                byChannel[3] = ChannelRoute{uid, 0, 0.0f, 1.0f};
                break;
            case 4:
                byChannel[0] = ChannelRoute{uid, 0, 0.0f, 1.0f};
                byChannel[1] = ChannelRoute{uid, 1, 1.0f, 0.0f};
                byChannel[2] = ChannelRoute{uid, 2, 0.0f, 1.0f};
                byChannel[3] = ChannelRoute{uid, 3, 0.0f, 1.0f};
                break;
            default:
            {
                const uint32_t alphaHalf = static_cast<uint32_t>(texture->GetAlphaSourceUID());
                const uint32_t alphaSource = texture->GetAlphaSource() != 0 && alphaHalf != 0 ? alphaHalf : uid;
                for (uint32_t c = 0; c < 3; ++c)
                    byChannel[c] = ChannelRoute{uid, c, 0.0f, 1.0f};
                byChannel[3] = ChannelRoute{alphaSource, texture->IsAlphaSourceGrayscale() ? 0u : 3u, 0.0f, 1.0f};
                applyFloats = 0;
                break;
            }
        }
        ChannelRoute routes[4];
        for (int c = 0; c < 4; ++c)
            routes[slotOf[c]] = byChannel[c];
        uint32_t newUID = 0;
        const int32_t result =
            CreateShuffledOutput(handle, &newUID, OutputFormatCode(texture->GetTextureFormat()),
                                 texture->GetMipmapCountSetting(), kShuffleLayout, routes, applyFloats);
        if (result != kOK)
            return result;
        texture->SetLinkedUID(newUID);
        if (texture->GetAlphaSource() != 0)
        {
            const uint32_t alphaPackageUID = static_cast<uint32_t>(texture->GetAlphaSourceUID() >> 32);
            for (SubstanceInput& input : inputs)
                if (input.AltersTexture(alphaPackageUID))
                    input.AddAlteredTexture(texture->GetPackageUID());
        }
    }
    return kOK;
}

void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    RecursiveMutexAutoLock linkLock(GetLinkMutex());
    SubstanceSystem* system = GetSubstanceSystem();
    LinkerSession session;
    if (system == nullptr || !session.Open(true))
    {
        ReportError("Failed to initialize substance linker", 0);
        MarkBroken(materials);
        return;
    }
    // Every way out forgets which packages this call pushed.
    struct PushStateReset
    {
        const std::vector<ProceduralMaterial*>& materials;
        ~PushStateReset()
        {
            for (ProceduralMaterial* material : materials)
                if (SubstanceArchive* package = material->GetPackage())
                    package->ClearPushState();
            g_CollisionMaterial = nullptr;
        }
    } pushStateReset{materials};

    std::vector<ProceduralMaterial*> packed;
    for (ProceduralMaterial* material : materials)
    {
        if (material->HasFlag(ProceduralMaterial::kFlagBroken))
            continue;
        SubstanceArchive* package = material->GetPackage();
        if (package == nullptr)
        {
            material->AddFlags(ProceduralMaterial::kFlagBroken);
            continue;
        }
        g_CollisionMaterial = material;
        for (ProceduralTexture* texture : material->GetOutputTextures())
            if (texture != nullptr)
                texture->SetLinkedUID(texture->GetPackageUID());
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !FillInputIdentifiers(*material, *package))
        {
            ReportError("Failed to initialize substance linker", material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kFlagBroken);
            continue;
        }
        for (SubstanceInput& input : inputs)
            input.runtimeUID = input.internalIdentifier;
        for (ProceduralTexture* texture : material->GetOutputTextures())
            if (texture != nullptr)
            {
                const uint64_t alpha = texture->GetAlphaSourceUID();
                texture->SetAlphaSourceUID((alpha & ~0xFFFFFFFFull) | (alpha >> 32));
            }
        const std::string& prototype = material->GetPrototypeName();
        if (!package->IsPushed() || package->IsPrototypePushed(prototype))
        {
            if (PushAssemblyMemory(session.handle, package->GetPackageData(),
                                   static_cast<size_t>(package->GetPackageSize())) != kOK)
            {
                ReportError("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                            material->GetInstanceID());
                material->AddFlags(ProceduralMaterial::kFlagBroken);
                continue;
            }
            package->SetPushed(true);
        }
        package->AddPushedPrototype(prototype);
        if (const int32_t result = ShuffleOutputs(session.handle, material->GetOutputTextures(), inputs); result != kOK)
        {
            ReportError(FormatString("Failed to pack substance (ShuffleOutputs, %d)", result), 0);
            material->AddFlags(ProceduralMaterial::kFlagBroken);
            continue;
        }
        if (material->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed))
            for (const SubstanceInput& input : inputs)
            {
                if (!IsFixedAtLink(input))
                    continue;
                int32_t values[4];
                for (int i = 0; i < 4; ++i)
                {
                    const float scalar = input.value.scalar[i];
                    values[i] = scalar > -2.0e9f && scalar < 2.0e9f ? static_cast<int32_t>(scalar) : 0;
                }
                if (SetConstantInput(session.handle, input.runtimeUID, values) != kOK)
                    break;
            }
        packed.push_back(material);
    }
    if (packed.empty())
        return;

    if (SelectOutputs(session.handle, kSelectUnselectAll, 0) != kOK)
    {
        ReportError("Failed to pack substances (substanceLinkerHandleSelectOutputs)", 0);
        MarkBroken(packed);
        return;
    }
    for (size_t i = packed.size(); i-- > 0;)
        for (ProceduralTexture* texture : packed[i]->GetOutputTextures())
        {
            if (texture == nullptr)
                continue;
            if (const int32_t result = SelectOutputs(session.handle, kSelectOutput, texture->GetPreShuffleUID());
                result != kOK)
            {
                ReportError(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", result), 0);
                packed[i]->AddFlags(ProceduralMaterial::kFlagBroken);
                packed.erase(packed.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    if (packed.empty())
        return;

    LinkedSubstance* linked = NewLinkedSubstance();
    if (linked == nullptr)
    {
        ReportError("Could not allocate memory for Substance data (PackSubstances)", 0);
        MarkBroken(packed);
        return;
    }
    ProceduralMaterial* first = packed.front();
    SubstanceArchive* firstPackage = first->GetPackage();
    const bool shared = packed.size() == 1 && first->HasFlag(ProceduralMaterial::kFlagShareLinkedBinary);
    if (shared && firstPackage->HasLinkedBinaryData(first->GetPrototypeName()))
    {
        // The stored binary keeps its size, so the handle is made from all of it.
        linked->binary = const_cast<uint8_t*>(firstPackage->GetLinkedBinaryData(first->GetPrototypeName()));
        linked->binarySize = firstPackage->GetLinkedBinarySize(first->GetPrototypeName());
        linked->binaryOwnedByPackage = true;
    }
    else
    {
        const void* binary = nullptr;
        size_t size = 0;
        if (Link(session.handle, &binary, &size) != kOK)
        {
            ReportError("Failed to pack substances (substanceLinkerHandleLink)", first->GetInstanceID());
            MarkBroken(packed);
            FreeLinkedSubstance(linked);
            return;
        }
        if (shared)
        {
            if (firstPackage->SaveLinkedBinaryData(first->GetPrototypeName(), binary, size))
            {
                linked->binary = const_cast<uint8_t*>(firstPackage->GetLinkedBinaryData(first->GetPrototypeName()));
                linked->binarySize = size;
                linked->binaryOwnedByPackage = true;
            }
            else
                ReportLogMessage(FormatString("Failed to save SBSBIN data for material %s", first->GetName().c_str()).c_str(),
                                 0, __FILE__, __LINE__, kLogModeWarning, 0);
        }
        if (linked->binary == nullptr)
        {
            linked->binary = static_cast<uint8_t*>(
                MemoryAllocate(size != 0 ? size : 1, kLinkedAlignment, kMemSubstance, 0, __FILE__, __LINE__));
            if (linked->binary == nullptr)
            {
                ReportError("Could not allocate memory for Substance linked data", 0);
                MarkBroken(packed);
                FreeLinkedSubstance(linked);
                return;
            }
            std::memcpy(linked->binary, binary, size);
            linked->binarySize = size;
        }
    }

    session.Close();
    if (CreateHandle(&linked->handle, system->GetContext(), linked->binary, linked->binarySize, 0) != kOK)
    {
        ReportError("Failed to pack substances (substanceHandleInit)", first->GetInstanceID());
        MarkBroken(packed);
        FreeLinkedSubstance(linked);
        return;
    }
    for (ProceduralMaterial* material : packed)
    {
        if (!material->GetInputs().empty() && !MapInputIndices(*material, linked->handle))
        {
            ReportError("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kFlagBroken);
            continue;
        }
        material->ReleaseLinkedSubstance();
        material->SetLinkedSubstance(linked);
        ++linked->referenceCount;
    }
    if (linked->referenceCount == 0)
    {
        ReleaseHandle(linked->handle);
        FreeLinkedSubstance(linked);
    }
}
