#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

namespace substance_linking_tests
{
using namespace procedural_fixtures;
using proceduralkit::KitCall;

// Writes the assets of the specs to a file, destroys the objects made in code and loads the
// materials back (each loading its archive and textures).
class LoadedProcedurals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateSubstanceSystem();
        proceduralkit::SetFailingCall(KitCall::None);
        proceduralkit::ResetKitCounters();
    }
    void TearDown() override
    {
        proceduralkit::SetFailingCall(KitCall::None);
        GetSubstanceSystem()->ReleaseCurrentOutputs();
        for (int32_t id : m_Loaded)
            if (Object* object = FindObjectByInstanceID(id))
                DeleteObject(object);
    }

    std::vector<ProceduralMaterial*> Load(const std::vector<MaterialSpec>& specs,
                                          const std::vector<uint8_t>& package = proceduralkit::WritePackage(FixturePackage()))
    {
        ProceduralAssets assets = MakeProceduralAssets(specs, package);
        const std::vector<uint8_t> bytes = assets.Write();
        assets.DestroyAll();
        const std::string name = "procedural" + std::to_string(m_Files++) + ".assets";
        m_Directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        const std::string path = m_Directory / name;
        std::vector<ProceduralMaterial*> materials;
        m_Loaded.push_back(GetPersistentManager().GetInstanceIDFromPathAndFileID(path, 1));
        for (size_t i = 0; i < specs.size(); ++i)
        {
            const int32_t id = GetPersistentManager().GetInstanceIDFromPathAndFileID(path, static_cast<int32_t>(10 + 10 * i));
            auto* material = static_cast<ProceduralMaterial*>(static_cast<Object*>(PPtr<ProceduralMaterial>(id)));
            EXPECT_NE(material, nullptr);
            materials.push_back(material);
            m_Loaded.insert(m_Loaded.begin(), id);
            for (size_t j = 0; j < specs[i].outputs.size(); ++j)
                m_Loaded.insert(m_Loaded.begin(),
                                GetPersistentManager().GetInstanceIDFromPathAndFileID(path, static_cast<int32_t>(11 + 10 * i + j)));
        }
        return materials;
    }

    TemporaryDirectory m_Directory;
    std::vector<int32_t> m_Loaded;
    int m_Files = 0;
};

TEST_F(LoadedProcedurals, PackagesArePushedOncePerPrototypeAndCollisionsMoveTheSecondCopysUIDs)
{
    struct Case
    {
        const char* what;
        const char* secondPrototype;
        int pushes;
    };
    for (const Case c : {Case{"one prototype", "marble", 2}, Case{"two prototypes", "brick", 1}})
    {
        SCOPED_TRACE(c.what);
        proceduralkit::ResetKitCounters();
        const uint32_t secondOutput = std::string(c.secondPrototype) == "marble" ? 111 : 210;
        std::vector<ProceduralMaterial*> materials =
            Load({{"First", "marble", {{110}, {111}}}, {"Second", c.secondPrototype, {{secondOutput}}}});
        ASSERT_EQ(materials.size(), 2u);
        PackSubstances(materials);
        EXPECT_EQ(proceduralkit::GetKitCounters().pushes, c.pushes);
        ProceduralMaterial& first = *materials[0];
        ProceduralMaterial& second = *materials[1];
        ASSERT_FALSE(first.HasFlag(ProceduralMaterial::kFlagBroken));
        ASSERT_FALSE(second.HasFlag(ProceduralMaterial::kFlagBroken));
        ASSERT_NE(first.GetLinkedSubstance(), nullptr);
        EXPECT_EQ(first.GetLinkedSubstance(), second.GetLinkedSubstance());
        EXPECT_EQ(first.GetLinkedSubstance()->referenceCount, 2);
        // Indices map by UID into the shared handle.
        EXPECT_EQ(first.GetInputs()[1].internalIdentifier, 102u);
        for (ProceduralMaterial* material : materials)
            for (const SubstanceInput& input : material->GetInputs())
            {
                proceduralkit::InputDescription description;
                ASSERT_EQ(proceduralkit::GetInputDescription(material->GetSubstanceHandle(), input.internalIndex,
                                                             &description),
                          proceduralkit::kOK);
                EXPECT_EQ(description.uid, input.runtimeUID) << input.name;
                EXPECT_EQ(description.identifier, input.name);
            }
        const ProceduralTexture& sharedSource = *second.GetOutputTextures()[0];
        if (c.pushes == 2)
        {
            EXPECT_NE(second.GetInputs()[0].runtimeUID, 101u);
            EXPECT_NE(sharedSource.GetPreShuffleUID(), 111u);
        }
        else
        {
            EXPECT_EQ(second.GetInputs()[0].runtimeUID, 201u);
            EXPECT_EQ(sharedSource.GetPreShuffleUID(), 210u);
        }
        EXPECT_EQ(sharedSource.GetPackageUID(), secondOutput);
        EXPECT_NE(sharedSource.GetLinkedUID(), first.GetOutputTextures()[1]->GetLinkedUID());
        for (ProceduralMaterial* material : materials)
            material->ReleaseLinkedSubstance();
    }
}

TEST_F(LoadedProcedurals, ASharedBinaryIsStoredInThePackageAndReusedWithoutTheLinker)
{
    std::vector<ProceduralMaterial*> materials =
        Load({{"Stored", "marble", {{110}}, ProceduralMaterial::kFlagShareLinkedBinary},
              {"Reuser", "marble", {{110}}, ProceduralMaterial::kFlagShareLinkedBinary},
              {"Private", "marble", {{110}}}});
    PackSubstances({materials[0]});
    SubstanceArchive* package = materials[0]->GetPackage();
    ASSERT_TRUE(package->HasLinkedBinaryData("marble"));
    EXPECT_EQ(proceduralkit::GetKitCounters().links, 1);
    ASSERT_NE(materials[0]->GetSubstanceHandle(), nullptr);
    EXPECT_TRUE(materials[0]->GetLinkedSubstance()->binaryOwnedByPackage);

    PackSubstances({materials[1]});
    EXPECT_EQ(proceduralkit::GetKitCounters().links, 1) << "the stored binary is used, not linked again";
    ASSERT_NE(materials[1]->GetSubstanceHandle(), nullptr) << "the handle is made with the stored size";
    EXPECT_EQ(materials[1]->GetLinkedSubstance()->binary, package->GetLinkedBinaryData("marble"));

    PackSubstances({materials[2]});
    EXPECT_EQ(proceduralkit::GetKitCounters().links, 2);
    EXPECT_NE(materials[2]->GetLinkedSubstance()->binary, package->GetLinkedBinaryData("marble"));

    // Releasing every holder leaves the package's copy in place.
    for (ProceduralMaterial* material : materials)
        material->ReleaseLinkedSubstance();
    EXPECT_TRUE(package->HasLinkedBinaryData("marble"));
    ConsoleCapture capture;
    const uint8_t other[4] = {1, 2, 3, 4};
    EXPECT_FALSE(package->SaveLinkedBinaryData("marble", other, 4));
    EXPECT_TRUE(capture.Contains("Trying to save linked substance data to a package that already has it"));
    EXPECT_NE(std::memcmp(package->GetLinkedBinaryData("marble"), other, 4), 0);
}

TEST_F(LoadedProcedurals, RoutesFollowTheUsageModeAndAnARGB32TexturesAlphaGoesFirst)
{
    // Output 110 is the constant colour (200, 40, 10, 255).
    struct Case
    {
        const char* what;
        int32_t usageMode;
        bool argb;
        std::vector<uint8_t> pixel;
    };
    const Case cases[] = {
        {"plain", 0, false, {200, 40, 10, 255}},
        {"ARGB32", 0, true, {255, 200, 40, 10}},
        {"usage 4: green inverted", 4, false, {200, 215, 10, 255}},
        {"usage 3: green inverted in colour, red as alpha", 3, false, {215, 215, 215, 200}},
    };
    CurrentTextureDevice current;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<ProceduralMaterial*> materials = Load({{"Routed", "marble", {{110}}}});
        ProceduralTexture& texture = *materials[0]->GetOutputTextures()[0];
        // The awake step turns usage 3 into 4; a texture set to 3 later routes as 3.
        texture.SetUsageMode(c.usageMode);
        if (c.argb)
            texture.SetTextureFormat(kTexFormatARGB32);
        PackSubstances(materials);
        ASSERT_FALSE(materials[0]->HasFlag(ProceduralMaterial::kFlagBroken));
        current.device.uploads.clear();
        ASSERT_TRUE(GenerateOutputs(*materials[0]));
        ASSERT_EQ(current.device.uploads.size(), 1u);
        const TextureRecordingDevice::Upload& upload = current.device.uploads[0];
        EXPECT_EQ(upload.width, 16);
        EXPECT_EQ(std::vector<uint8_t>(upload.bytes.begin(), upload.bytes.begin() + 4), c.pixel);
        materials[0]->ReleaseLinkedSubstance();
    }
}

TEST_F(LoadedProcedurals, FailuresBreakOnlyTheMaterialsNamed)
{
    MaterialSpec kept{"Kept", "marble", {{110}, {111}}};
    MaterialSpec lost{"Lost", "brick", {{210}}};
    kept.inputUIDsKnown = lost.inputUIDsKnown = false;
    const std::vector<MaterialSpec> pair = {kept, lost};
    struct Case
    {
        const char* what;
        KitCall call;
        int32_t failAfter;
        bool keptBroken;
        bool lostBroken;
        const char* message;
    };
    // Selection runs from the last material to the first, after the unselect-all call; each
    // material's first link (filling its input UIDs) links and makes a handle before the main one.
    const Case cases[] = {
        {"select of the second", KitCall::SelectOutputs, 1, false, true, "Failed to pack substance (Substance_Linker_Select_Select, 7)"},
        {"unselect all", KitCall::SelectOutputs, 0, true, true, "Failed to pack substances (substanceLinkerHandleSelectOutputs)"},
        {"linker context", KitCall::CreateLinkerContext, 0, true, true, "Failed to initialize substance linker"},
        {"shuffle of the second", KitCall::CreateShuffledOutput, 2, false, true, "Failed to pack substance (ShuffleOutputs, 7)"},
        {"link", KitCall::Link, 2, true, true, "Failed to pack substances (substanceLinkerHandleLink)"},
        {"runtime handle", KitCall::CreateHandle, 2, true, true, "Failed to pack substances (substanceHandleInit)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<ProceduralMaterial*> materials = Load(pair);
        ConsoleCapture capture;
        proceduralkit::SetFailingCall(c.call, c.failAfter);
        PackSubstances(materials);
        proceduralkit::SetFailingCall(KitCall::None);
        EXPECT_EQ(materials[0]->HasFlag(ProceduralMaterial::kFlagBroken), c.keptBroken);
        EXPECT_EQ(materials[1]->HasFlag(ProceduralMaterial::kFlagBroken), c.lostBroken);
        EXPECT_EQ(materials[0]->GetSubstanceHandle() != nullptr, !c.keptBroken);
        EXPECT_EQ(materials[1]->GetSubstanceHandle(), nullptr);
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        // The first link of each material filled its input UIDs.
        if (!c.keptBroken)
        {
            EXPECT_EQ(materials[0]->GetInputs()[1].internalIdentifier, 102u);
        }
        EXPECT_FALSE(materials[0]->GetPackage()->IsPushed()) << "the push state ends with the call";
        for (ProceduralMaterial* material : materials)
            material->ReleaseLinkedSubstance();
    }
}

TEST_F(LoadedProcedurals, DamagedPackagesAndMissingInputsBreakTheirMaterialAndKeepItsPixels)
{
    CurrentTextureDevice current;
    std::vector<uint8_t> damaged = proceduralkit::WritePackage(FixturePackage());
    damaged.resize(damaged.size() - 3);
    ConsoleCapture capture;
    std::vector<ProceduralMaterial*> broken = Load({{"Damaged", "marble", {{110}}}}, damaged);
    PackSubstances(broken);
    EXPECT_TRUE(broken[0]->HasFlag(ProceduralMaterial::kFlagBroken));
    EXPECT_TRUE(capture.Contains("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"));
    EXPECT_EQ(broken[0]->GetOutputTextures()[0]->GetUploadState(), ProceduralTexture::kStatePlaceholder);

    // "$outputsize" fixed at link time is no input of the handle: accepted with flag 0x20 only.
    for (const uint32_t flags : {uint32_t{ProceduralMaterial::kFlagConstantSizeAndSeed}, uint32_t{0}})
    {
        std::vector<ProceduralMaterial*> materials = Load({{"Fixed", "marble", {{110}}, flags}});
        std::vector<SubstanceInput>& inputs = materials[0]->GetInputs();
        inputs[0].internalIdentifier = 101;
        inputs[1].internalIdentifier = 102;
        inputs[2].internalIdentifier = 103;
        if (flags == 0)
            inputs[0].internalIdentifier = 999; // names an input the package does not have
        PackSubstances(materials);
        EXPECT_EQ(materials[0]->HasFlag(ProceduralMaterial::kFlagBroken), flags == 0);
        if (flags != 0)
        {
            EXPECT_EQ(inputs[0].internalIndex, 0xFFFFFFFFu);
        }
        materials[0]->ReleaseLinkedSubstance();
    }
    EXPECT_TRUE(capture.Contains("Failed to pack substances (SubstanceInputDesc)"));
}
} // namespace substance_linking_tests
