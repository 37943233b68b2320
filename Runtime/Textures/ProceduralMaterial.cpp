#include "Runtime/Textures/ProceduralMaterial.h"

#include "Kits/ProceduralTextures/ProceduralKit.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <cstring>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ProceduralMaterial)

namespace
{
constexpr uint64_t kMiB = 1024ull * 1024ull;

// The object behind a reference when it is of the class asked for. On the loading thread only
// objects already loaded are looked at; elsewhere the reference may load it.
Object* ResolveOfClass(int32_t instanceID, int32_t classID, bool onLoadingThread)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = onLoadingThread ? ResolveInstanceIDThreadSafe(instanceID) : DereferenceInstanceID(instanceID);
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), classID) ? object : nullptr;
}
} // namespace

uint64_t GetProceduralCacheBudget(int32_t index)
{
    switch (index)
    {
        case 0: return 64 * kMiB;
        case 1: return 128 * kMiB;
        case 2: return 256 * kMiB;
        case 3: return 0;
        default: return 1;
    }
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadStamp = system->GetLoadStamp();
}

ProceduralMaterial::~ProceduralMaterial()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->OnMaterialDestroyed(*this);
    ReleaseLinkedSubstance();
    // Textures that outlive the material forget it (only those still loaded are looked at).
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
    {
        Object* object = FindObjectByInstanceID(reference.GetInstanceID());
        if (object != nullptr && object->GetClassID() == ProceduralTexture::kClassID)
            static_cast<ProceduralTexture*>(object)->ForgetMaterial(this);
    }
}

void ProceduralMaterial::AfterRead()
{
    // The older form kept the loading behaviour in bit 0; the stored behaviour read after it wins.
    // The transfer reads m_LoadingBehavior after m_Flags, so only the flag bits are cleared here.
    m_Flags &= ~(kFlagLegacyLoadingBehavior | kFlagCacheStale);
}

ProceduralMaterial* ProceduralMaterial::CreateFromCode(MemoryLabel label)
{
    return NewEngineObject<ProceduralMaterial>(AwakeMode::CreatedFromCode, label);
}

void ProceduralMaterial::SetPackage(SubstanceArchive* package)
{
    m_SubstancePackage = PPtr<SubstanceArchive>(package);
    m_Package = package;
}

void ProceduralMaterial::SetHash(const uint8_t hash[16])
{
    std::memcpy(m_Hash.bytes, hash, 16);
}

SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

proceduralkit::Handle* ProceduralMaterial::GetSubstanceHandle() const
{
    return m_LinkedSubstance != nullptr ? m_LinkedSubstance->handle : nullptr;
}

void ProceduralMaterial::ResolveReferences(bool onLoadingThread)
{
    if (m_Textures.empty())
    {
        m_Flags |= kFlagBroken;
        return;
    }
    m_Package = static_cast<SubstanceArchive*>(
        ResolveOfClass(m_SubstancePackage.GetInstanceID(), SubstanceArchive::kClassID, onLoadingThread));
    if (m_Package == nullptr)
        m_SubstancePackage.SetInstanceID(0);
    if (m_Package == nullptr && m_LoadingBehavior != 3)
    {
        m_Flags |= kFlagBroken;
        return;
    }
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != proceduralkit::kInputImage)
            continue;
        if (m_InputImages.size() <= imageIndex)
            m_InputImages.resize(imageIndex + 1);
        Object* texture = ResolveOfClass(input.value.texture.GetInstanceID(), Texture2D::kClassID, onLoadingThread);
        if (texture == nullptr)
            input.value.texture.SetInstanceID(0);
        m_InputImages[imageIndex].source = static_cast<Texture2D*>(texture);
        ++imageIndex;
    }
    m_Outputs.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        Object* object = ResolveOfClass(m_Textures[i].GetInstanceID(), ProceduralTexture::kClassID, onLoadingThread);
        if (object == nullptr)
        {
            m_Textures[i].SetInstanceID(0);
            m_Flags |= kFlagBroken;
            return;
        }
        auto* texture = static_cast<ProceduralTexture*>(object);
        m_Outputs[i] = texture;
        texture->SetMaterialIfMissing(this);
    }
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTexture* target : m_Outputs)
    {
        if (target == nullptr || target->GetAlphaSource() == 0 || (target->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_Outputs)
            if (source != nullptr && source->GetType() == target->GetAlphaSource())
            {
                const uint64_t lower = target->GetAlphaSourceUID() & 0xFFFFFFFFull;
                target->SetAlphaSourceUID((source->GetSubstanceTextureUID() & ~0xFFFFFFFFull) | lower);
                break;
            }
    }
}

void ProceduralMaterial::AwakeOnLoadingThread()
{
    ResolveReferences(true);
    ResolveAlphaSources();
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueForLinking(*this);
}

void ProceduralMaterial::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    SubstanceSystem* system = GetSubstanceSystem();
    if ((static_cast<int32_t>(mode) & 2) == 0)
    {
        ResolveReferences(false);
        ResolveAlphaSources();
        if (m_LoadingBehavior != 0 && m_LoadingBehavior != 5 && system != nullptr)
            system->QueueSubstance(*this);
    }
    if (system != nullptr)
        system->RegisterAnimatedMaterial(*this);
}

ProceduralMaterial* ProceduralMaterial::Clone(const ProceduralMaterial& source)
{
    ProceduralMaterial* clone = CreateFromCode(kMemShader);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_PrototypeName = source.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    clone->m_Textures = source.m_Textures;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    clone->m_Inputs = source.m_Inputs;
    clone->m_LoadingBehavior = source.m_LoadingBehavior;
    clone->m_Flags = (source.m_Flags & ~kFlagConstantSizeAndSeed) | kFlagFreshClone | kFlagShareLinkedBinary;
    clone->ResolveReferences(false);
    return clone;
}

void ProceduralMaterial::RebuildTextures()
{
    if (HasFlag(kFlagFreshClone))
    {
        CloneOutputTextures();
        return;
    }
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(*this);
}

void ProceduralMaterial::CloneOutputTextures()
{
    m_Flags &= ~kFlagFreshClone;
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* texture = reference;
        ProceduralTexture* copy = texture != nullptr ? texture->CloneForMaterial(*this) : nullptr;
        reference = PPtr<ProceduralTexture>(copy);
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kPushValue;
    ResolveReferences(false);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        m_Flags |= kFlagGenerateWhenLinked;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForLinking(*this);
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    DynamicArray<Object*> materials(kMemTempAlloc);
    FindObjectsOfClass(kClassID, &materials, true);
    if (materials.size() == 0)
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
        system->WaitUntilIdle();
    for (Object* object : materials)
    {
        auto& material = *static_cast<ProceduralMaterial*>(object);
        bool regenerate = false;
        for (ProceduralTexture* texture : material.m_Outputs)
        {
            if (texture == nullptr)
                continue;
            const int32_t state = texture->GetUploadState();
            if (state == ProceduralTexture::kStateBaked || state == ProceduralTexture::kStateGenerated)
            {
                texture->ResetUploadedState();
                regenerate = regenerate || reload;
            }
        }
        if (material.m_LoadingBehavior == 3 || (unload && !reload))
            for (ProceduralTexture* texture : material.m_Outputs)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (reload)
                    texture->UploadToGfxDevice();
            }
        if (regenerate)
            material.RebuildTextures();
    }
    if (system != nullptr)
        system->WaitUntilIdle();
}

void ProceduralMaterial::ReleaseLinkedSubstance()
{
    if (m_LinkedSubstance != nullptr)
    {
        LinkedSubstance* linked = m_LinkedSubstance;
        if (--linked->referenceCount <= 0)
        {
            proceduralkit::ReleaseHandle(linked->handle);
            if (!linked->binaryOwnedByPackage)
                MemoryFree(linked->binary, kMemSubstance);
            linked->~LinkedSubstance();
            MemoryFree(linked, kMemSubstance);
        }
        m_LinkedSubstance = nullptr;
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kPushValue;
}
