#pragma once

#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <cstdint>
#include <map>

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;

// The procedural texture system: the kit context with its six callbacks, the output map that
// routes computed images to their textures. Its queues and
// worker come later; until then the materials' requests to it do nothing.
class SubstanceSystem
{
public:
    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    proceduralkit::Context* GetContext() const { return m_Context; }
    int32_t GetLoadStamp() const { return m_LoadStamp; }

    // Requests of materials, archives and textures (answered by the worker once it exists).
    void QueueSubstance(ProceduralMaterial&) {}
    void QueueForLinking(ProceduralMaterial&) {}
    void RegisterAnimatedMaterial(ProceduralMaterial&) {}
    void WaitUntilIdle() {}
    bool IsLoadStampIdle() const { return true; }
    void Update(bool /*flush*/) {}
    void OnMaterialDestroyed(ProceduralMaterial& material);
    void OnProceduralTextureDestroyed(ProceduralTexture&) {}
    void OnArchiveDestroyed(SubstanceArchive&) {}

    // The images of the current generation: output UID → texture, and the texture's image.
    void ClearOutputMap() { m_OutputMap.clear(); }
    void MapOutput(uint32_t linkedUID, ProceduralTexture* texture) { m_OutputMap[linkedUID] = texture; }
    std::map<ProceduralTexture*, proceduralkit::OutputTexture>& GetCurrentOutputs() { return m_CurrentOutputs; }
    void SetCurrentMaterial(ProceduralMaterial* material) { m_CurrentMaterial = material; }
    // Frees the pixels of the current outputs and forgets them.
    void ReleaseCurrentOutputs();

    // The kit callbacks.
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* block);
    static void OnInputImage(proceduralkit::Handle* handle, uint32_t inputIndex,
                             proceduralkit::InputImageDescription* description);
    static void IgnoreCallback(proceduralkit::Handle* handle);
    static void RaiseProcessingBudget(proceduralkit::Handle* handle);
    static void OnOutputCompleted(proceduralkit::Handle* handle, uint32_t outputIndex);

private:
    proceduralkit::Context* m_Context = nullptr;
    int32_t m_LoadStamp = 0;
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;
    std::map<ProceduralTexture*, proceduralkit::OutputTexture> m_CurrentOutputs;
    ProceduralMaterial* m_CurrentMaterial = nullptr;
};

// The one system, made by the SubstanceArchive class start-up; null before and after.
SubstanceSystem* GetSubstanceSystem();
void CreateSubstanceSystem();
void DestroySubstanceSystem();
