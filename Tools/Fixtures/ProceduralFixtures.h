#pragma once
// Procedural packages, materials and textures made in code and written with the engine's own
// writer, for the tests, the data tool and the fuzz seeds.

#include "Kits/ProceduralTextures/KitPackage.h"
#include "Kits/ProceduralTextures/ProceduralKit.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/SubstanceArchive.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <cstring>
#include <string>
#include <vector>

namespace procedural_fixtures
{
// Colours of the package's generators.
constexpr uint8_t kMarbleA[4] = {200, 40, 10, 255};
constexpr uint8_t kMarbleB[4] = {20, 90, 240, 255};
constexpr uint8_t kBrickA[4] = {180, 60, 30, 255};
constexpr uint8_t kBrickB[4] = {240, 230, 200, 255};

inline proceduralkit::PackageInput KitInput(uint32_t uid, int32_t type, const char* identifier, float x, float y = 0)
{
    proceduralkit::PackageInput input;
    input.uid = uid;
    input.type = type;
    input.identifier = identifier;
    input.defaultValue[0] = x;
    input.defaultValue[1] = y;
    return input;
}

inline proceduralkit::PackageOutput KitOutput(uint32_t uid, proceduralkit::Generator generator, const uint8_t* a,
                                              const uint8_t* b, uint32_t cells)
{
    proceduralkit::PackageOutput output;
    output.uid = uid;
    output.generator = generator;
    std::memcpy(output.colorA, a, 4);
    std::memcpy(output.colorB, b, 4);
    output.cells = cells;
    return output;
}

// Two prototypes. "marble": 16 × 16, seed, time; outputs 110 (constant), 111 (checker), 112
// (noise). "brick": 8 × 8, seed; outputs 210 (checker), 211 (constant). Linked alone, the
// inputs come in this order: marble's three, then brick's two.
inline proceduralkit::Package FixturePackage()
{
    using namespace proceduralkit;
    PackagePrototype marble;
    marble.name = "marble";
    marble.inputs = {KitInput(101, kInputInteger2, "$outputsize", 4, 4), KitInput(102, kInputInteger, "$randomseed", 3),
                     KitInput(103, kInputFloat, "$time", 0)};
    marble.outputs = {KitOutput(110, Generator::Constant, kMarbleA, kMarbleB, 1),
                      KitOutput(111, Generator::Checker, kMarbleA, kMarbleB, 4),
                      KitOutput(112, Generator::Noise, kMarbleA, kMarbleB, 4)};
    PackagePrototype brick;
    brick.name = "brick";
    brick.inputs = {KitInput(201, kInputInteger2, "$outputsize", 3, 3), KitInput(202, kInputInteger, "$randomseed", 5)};
    brick.outputs = {KitOutput(210, Generator::Checker, kBrickA, kBrickB, 2),
                     KitOutput(211, Generator::Constant, kBrickA, kBrickB, 1)};
    Package package;
    package.prototypes = {marble, brick};
    return package;
}

// The fixture package with two more prototypes that have no inputs: "moss" (outputs 310 noise
// and 311 constant) and "sand" (410 checker and 411 gradient), at the default 16 × 16.
inline proceduralkit::Package FourPrototypePackage()
{
    using namespace proceduralkit;
    Package package = FixturePackage();
    PackagePrototype moss;
    moss.name = "moss";
    moss.outputs = {KitOutput(310, Generator::Noise, kBrickA, kMarbleB, 8), KitOutput(311, Generator::Constant, kBrickA, kBrickB, 1)};
    PackagePrototype sand;
    sand.name = "sand";
    sand.outputs = {KitOutput(410, Generator::Checker, kBrickB, kMarbleA, 2), KitOutput(411, Generator::Gradient, kBrickB, kMarbleA, 1)};
    package.prototypes.push_back(moss);
    package.prototypes.push_back(sand);
    return package;
}

// Colours of the "dawn" gradient, left to right at time 0.
constexpr uint8_t kDawnA[4] = {250, 120, 30, 255};
constexpr uint8_t kDawnB[4] = {40, 60, 200, 255};

// One prototype whose time moves its gradient: "dawn", 16 × 4 ($outputsize 4, 2) with "$time";
// output 510, a gradient across the width shifted by the time. The sample's procedural
// material is made of it.
inline proceduralkit::Package DawnPackage()
{
    using namespace proceduralkit;
    PackagePrototype dawn;
    dawn.name = "dawn";
    dawn.inputs = {KitInput(501, kInputInteger2, "$outputsize", 4, 2), KitInput(502, kInputFloat, "$time", 0)};
    dawn.outputs = {KitOutput(510, Generator::Gradient, kDawnA, kDawnB, 1)};
    Package package;
    package.prototypes = {dawn};
    return package;
}

struct OutputSpec
{
    uint32_t packageUID;
    int32_t format = 1; // RGBA32
    int32_t usageMode = 0;
    int32_t mipmaps = 1;
    bool alphaGrayscale = false;
};

struct MaterialSpec
{
    std::string name;
    std::string prototype;
    std::vector<OutputSpec> outputs;
    uint32_t flags = 0;
    int32_t loadingBehavior = 0;
    // The data tool knows the package's input UIDs; unknown ones are filled by the first link.
    bool inputUIDsKnown = true;
};

inline SubstanceInput MaterialInput(const char* name, int32_t internalType, uint32_t index, uint32_t uid, float x,
                                    float y = 0)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.internalIndex = index;
    input.internalIdentifier = uid;
    input.value.scalar[0] = x;
    input.value.scalar[1] = y;
    return input;
}

// The inputs of a prototype as a material lists them, with their UIDs or with 0 for the first
// link to fill.
inline std::vector<SubstanceInput> PrototypeInputs(const std::string& prototype, bool uidsKnown)
{
    using namespace proceduralkit;
    const auto uid = [&](uint32_t value) { return uidsKnown ? value : 0u; };
    if (prototype == "marble")
        return {MaterialInput("$outputsize", kInputInteger2, 0, uid(101), 4, 4),
                MaterialInput("$randomseed", kInputInteger, 1, uid(102), 3),
                MaterialInput("$time", kInputFloat, 2, uid(103), 0)};
    if (prototype == "dawn")
        return {MaterialInput("$outputsize", kInputInteger2, 0, uid(501), 4, 2),
                MaterialInput("$time", kInputFloat, 1, uid(502), 0)};
    if (prototype != "brick")
        return {};
    return {MaterialInput("$outputsize", kInputInteger2, 3, uid(201), 3, 3),
            MaterialInput("$randomseed", kInputInteger, 4, uid(202), 5)};
}

// The objects of one file: the archive, then each material followed by its textures. They are
// made from code and live until DestroyAll.
struct ProceduralAssets
{
    SubstanceArchive* archive = nullptr;
    std::vector<ProceduralMaterial*> materials;
    std::vector<std::vector<ProceduralTexture*>> textures;

    void DestroyAll()
    {
        for (auto& list : textures)
            for (ProceduralTexture* texture : list)
                DeleteObject(texture);
        for (ProceduralMaterial* material : materials)
            DeleteObject(material);
        DeleteObject(archive);
        *this = ProceduralAssets();
    }

    // Path IDs: the archive 1, material i 10 + 10 i, its texture j 11 + 10 i + j.
    std::vector<uint8_t> Write() const
    {
        SerializedFileWriter writer;
        writer.AddObject(1, *archive);
        for (size_t i = 0; i < materials.size(); ++i)
        {
            writer.AddObject(static_cast<int32_t>(10 + 10 * i), *materials[i]);
            for (size_t j = 0; j < textures[i].size(); ++j)
                writer.AddObject(static_cast<int32_t>(11 + 10 * i + j), *textures[i][j]);
        }
        return writer.Write();
    }
};

inline ProceduralAssets MakeProceduralAssets(const std::vector<MaterialSpec>& specs,
                                             const std::vector<uint8_t>& package = proceduralkit::WritePackage(FixturePackage()))
{
    ProceduralAssets assets;
    assets.archive = NewEngineObject<SubstanceArchive>(AwakeMode::CreatedFromCode, kMemBaseObject);
    assets.archive->SetName("Surfaces");
    assets.archive->SetPackageData(package);
    for (const MaterialSpec& spec : specs)
    {
        ProceduralMaterial* material = NewEngineObject<ProceduralMaterial>(AwakeMode::CreatedFromCode, kMemBaseObject);
        material->SetName(spec.name.c_str());
        material->SetPrototypeName(spec.prototype);
        material->SetPackage(assets.archive);
        material->GetInputs() = PrototypeInputs(spec.prototype, spec.inputUIDsKnown);
        std::vector<ProceduralTexture*> textures;
        for (const OutputSpec& output : spec.outputs)
        {
            ProceduralTexture* texture =
                NewEngineObject<ProceduralTexture>(AwakeMode::CreatedFromCode, kMemBaseObject);
            texture->SetName((spec.name + "_" + std::to_string(output.packageUID)).c_str());
            texture->SetMaterialPPtr(PPtr<ProceduralMaterial>(material));
            texture->SetSubstanceTextureUID(static_cast<uint64_t>(output.packageUID) << 32 | output.packageUID);
            texture->SetFormat(output.format);
            texture->SetUsageMode(output.usageMode);
            texture->SetMipmapCountSetting(output.mipmaps);
            texture->SetAlphaSourceIsGrayscale(output.alphaGrayscale);
            material->GetTextureReferences().push_back(PPtr<ProceduralTexture>(texture));
            for (SubstanceInput& input : material->GetInputs())
                input.AddAlteredTexture(output.packageUID);
            textures.push_back(texture);
        }
        material->SetFlags(spec.flags);
        material->SetLoadingBehavior(spec.loadingBehavior);
        assets.materials.push_back(material);
        assets.textures.push_back(textures);
    }
    return assets;
}
// Computes every output of a linked material through the system's context and hands each
// image to its texture, as the system's update will; false when the kit refused.
inline bool GenerateOutputs(ProceduralMaterial& material)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    proceduralkit::Handle* handle = material.GetSubstanceHandle();
    if (handle == nullptr)
        return false;
    system.ClearOutputMap();
    system.SetCurrentMaterial(&material);
    std::vector<uint32_t> uids;
    for (ProceduralTexture* texture : material.GetOutputTextures())
    {
        system.MapOutput(texture->GetLinkedUID(), texture);
        uids.push_back(texture->GetLinkedUID());
    }
    const bool computed = proceduralkit::PushOutputs(handle, proceduralkit::kPushOutputsUIDs, uids.data(),
                                                     static_cast<uint32_t>(uids.size())) == proceduralkit::kOK &&
                          proceduralkit::StartComputation(handle, 0) == proceduralkit::kOK;
    for (auto& [texture, output] : system.GetCurrentOutputs())
        texture->UploadGeneratedData(output);
    system.ReleaseCurrentOutputs();
    system.SetCurrentMaterial(nullptr);
    return computed;
}
} // namespace procedural_fixtures
