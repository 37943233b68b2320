// Linking procedural materials: 20 materials of 4 prototypes of one package into one shared
// kit handle (target: under 5 ms per link), and a single material whose prototype's linked
// binary is stored in its package, which links without calling the linker ("linker links"
// stays 0).
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tools/Fixtures/ProceduralFixtures.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace procedural_fixtures;

constexpr int kMaterials = 20;
constexpr const char* kPrototypes[4] = {"marble", "brick", "moss", "sand"};
constexpr uint32_t kOutputs[4][2] = {{110, 112}, {210, 211}, {310, 311}, {410, 411}};

ProceduralAssets MakeMaterials(int count, uint32_t flags)
{
    std::vector<MaterialSpec> specs;
    for (int i = 0; i < count; ++i)
    {
        const int prototype = i % 4;
        MaterialSpec spec{"Material" + std::to_string(i), kPrototypes[prototype],
                          {{kOutputs[prototype][0]}, {kOutputs[prototype][1], 0}}};
        spec.flags = flags;
        specs.push_back(spec);
    }
    ProceduralAssets assets = MakeProceduralAssets(specs, proceduralkit::WritePackage(FourPrototypePackage()));
    for (ProceduralMaterial* material : assets.materials)
    {
        material->ResolveReferences(false);
        material->SetFlags(flags);
    }
    return assets;
}

void BM_LinkTwentyMaterialsOfFourPrototypes(benchmark::State& state)
{
    CreateSubstanceSystem();
    ProceduralAssets assets = MakeMaterials(kMaterials, 0);
    for (auto _ : state)
    {
        PackSubstances(assets.materials);
        state.PauseTiming();
        if (assets.materials.back()->GetSubstanceHandle() == nullptr)
            state.SkipWithError("the materials did not link");
        for (ProceduralMaterial* material : assets.materials)
            material->ReleaseLinkedSubstance();
        state.ResumeTiming();
    }
    assets.DestroyAll();
}
BENCHMARK(BM_LinkTwentyMaterialsOfFourPrototypes)->Unit(benchmark::kMillisecond);

void BM_LinkOneMaterialWithAStoredBinary(benchmark::State& state)
{
    CreateSubstanceSystem();
    ProceduralAssets assets = MakeMaterials(1, ProceduralMaterial::kFlagShareLinkedBinary);
    PackSubstances(assets.materials);
    assets.materials[0]->ReleaseLinkedSubstance();
    proceduralkit::ResetKitCounters();
    for (auto _ : state)
    {
        PackSubstances(assets.materials);
        state.PauseTiming();
        if (assets.materials[0]->GetSubstanceHandle() == nullptr)
            state.SkipWithError("the material did not link");
        assets.materials[0]->ReleaseLinkedSubstance();
        state.ResumeTiming();
    }
    state.counters["linker links"] = proceduralkit::GetKitCounters().links;
    assets.DestroyAll();
}
BENCHMARK(BM_LinkOneMaterialWithAStoredBinary)->Unit(benchmark::kMicrosecond);
} // namespace
