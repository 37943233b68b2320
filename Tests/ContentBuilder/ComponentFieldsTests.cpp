// Components and assets written by the content builder purely by the names their transfers give
// their fields, then read back from the built files by the engine: a particle system, a rigid
// body with its box collider, an audio source playing a clip from a WAV file and an animator
// playing a controller built from its states, each field the value set. A name the class does
// not store, a value of the wrong kind, a reference to nothing or to an object of another class,
// a path into a reference and a value the class does not keep each stop the build naming the
// file, the line and the name, and leave no folder behind.
#include "Kits/AudioKit/WavFileWriter.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animator/Animator.h"
#include "Modules/Animator/AnimatorController.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioSource.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/Rigidbody.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/AssetBundleLoading.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/InstanceIDRemapper.h"
#include "Runtime/Serialize/ObjectFile.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace ContentBuilderTests
{
namespace
{
constexpr const char* kScene = R"(# Every field by the name its class stores it under.
object Sparks
component ParticleSystem
set lengthInSec 3.5
set looping false
set randomSeed 7
set InitialModule.startSpeed.scalar 7
set InitialModule.startColor.maxColor 1 0.6 0.2 1
set InitialModule.startSize.minMaxState 1
set InitialModule.startSize.maxCurve "0 0.5" "1 2 0.25 -0.5"
set EmissionModule.rate.scalar 40
set ShapeModule.radius 0.25
component ParticleSystemRenderer
set m_Materials "Effects/Spark"
set m_MaxParticleSize 0.75

object Crate
position 0 5 0
component Rigidbody
set m_Mass 2.5
set m_Drag 0.125
set m_UseGravity false
set m_Constraints 112
component BoxCollider
set m_Size "2 1 0.5"
set m_Center 0 0.5 0
set m_IsTrigger true

object Speaker
component AudioSource
set m_audioClip "Sounds/Tap"
set m_Volume 0.75
set m_Pitch 1.5
set Loop true
set rolloffCustomCurve "0 1" "1 0 -1 -1"

object Board
component MeshFilter
set m_Mesh Triangle
component MeshRenderer
set m_Materials "Effects/Board"

object Flipper
component Animator
set m_Controller "Tile Controller"
set m_ApplyRootMotion true
set m_CullingMode 1
)";

constexpr const char* kResources = R"(asset AudioClip "Sounds/Tap" "Sounds/tap.wav"
asset AnimationClip "Tile Rest"
asset AnimationClip "Tile Flip"
asset AnimatorController "Tile Controller"
parameter Flip trigger
parameter Speed float 1
state Rest clip "Tile Rest"
state Flip clip "Tile Flip" loop false speed 2
transition Rest Flip duration 0.2 when Flip if
asset Material "Effects/Spark"
set m_Shader Diffuse
set m_SavedProperties.m_Colors[_Color] 1 0.5 0 1
set m_SavedProperties.m_Floats[_Shininess] 0.25
asset Texture2D Checker "Art/checker.png" RGB24
set m_TextureSettings.m_FilterMode 0
asset Material "Effects/Board"
set m_Shader Diffuse
set m_SavedProperties.m_TexEnvs[_MainTex].m_Texture Checker
set m_SavedProperties.m_TexEnvs[_MainTex].m_Scale 2 2
asset Mesh Triangle
vertices "0 0 0" "1 0 0" "0 1 0"
uv "0 0" "1 0" "0 1"
triangles 0 1 2
)";

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A data folder of one scene and the resources above, with a tenth of a second of a tone and a
// picture of 2 x 2 pixels: red and green on top, blue and white below.
void WriteSources(const std::filesystem::path& data, const std::string& scene, const std::string& resources)
{
    WriteAll(data / "Build.txt", "scene Fields\n");
    const uint8_t picture[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::string error;
    std::filesystem::create_directories(data / "Art");
    ASSERT_TRUE(HostWritePNG((data / "Art/checker.png").string(), 2, 2, picture, error)) << error;
    WriteAll(data / "Scenes/Fields.scene", scene);
    WriteAll(data / "Resources.txt", resources);
    std::vector<int16_t> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000.0 * std::sin(6.283185307 * 880.0 * static_cast<double>(i) / 48000.0));
    const std::vector<uint8_t> wav = AudioKit::MakeWavBytes(tone.data(), tone.size(), 48000, 1);
    WriteAll(data / "Sounds/tap.wav", std::string(wav.begin(), wav.end()));
}

// The builder's status and its own lines of complaint.
std::pair<int, std::string> Build(const std::filesystem::path& data, const std::filesystem::path& target)
{
    const std::filesystem::path errors = target.string() + ".errors";
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + data.string() + "\" \"" +
                                target.string() + "\" > /dev/null 2> \"" + errors.string() + "\"";
    const int status = std::system(command.c_str());
    std::istringstream lines(ReadAll(errors));
    std::string complaints;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("kesto-content: ", 0) == 0)
            complaints += line + "\n";
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, complaints};
}

// The built files read by the engine's persistent manager, each object found by its class.
class BuiltFiles
{
public:
    explicit BuiltFiles(const std::filesystem::path& application)
    {
        for (const char* file : {"mainData", "resources.assets"})
            GetPersistentManager().SetPathRemap(file, (application / "Data" / file).string());
    }
    // Everything read from the files, the objects their awakening loaded included.
    ~BuiltFiles()
    {
        InstanceIDSet loaded;
        for (const char* file : {"mainData", "resources.assets"})
            GetPersistentManager().GetLoadedInstanceIDsOfFile(file, loaded);
        for (int32_t id : loaded)
            if (Object* object = FindObjectByInstanceID(id))
                DeleteObject(object);
        for (const char* file : {"mainData", "resources.assets"})
        {
            GetPersistentManager().CloseFile(file);
            GetPersistentManager().SetPathRemap(file, "");
        }
    }

    template <class T>
    T* Find(const char* file, const std::string& name = std::string())
    {
        PersistentManager& manager = GetPersistentManager();
        ObjectFile* stream = manager.GetStreamByPath(file);
        if (stream == nullptr)
            return nullptr;
        for (const ObjectTableEntry& entry : stream->GetObjectTable())
        {
            if (entry.classID != T::kClassID)
                continue;
            Object* object = manager.LoadObject(manager.GetInstanceIDFromPathAndFileID(file, entry.pathID));
            if (object != nullptr && (name.empty() || object->GetName() == name))
                return static_cast<T*>(object);
        }
        return nullptr;
    }

    static Object* Resolve(int32_t instanceID) { return GetPersistentManager().LoadObject(instanceID); }
};

void ExpectKeys(const AnimationCurve& curve, const std::vector<std::array<float, 4>>& keys)
{
    ASSERT_EQ(curve.GetKeyCount(), static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const auto& key = curve.GetKey(static_cast<int>(i));
        EXPECT_EQ((std::array<float, 4>{key.time, key.value, key.inSlope, key.outSlope}), keys[i]) << "key " << i;
    }
}
} // namespace

TEST(ContentBuildFields, EveryFieldSetByNameIsTheValueTheEngineReadsBack)
{
    TemporaryDirectory folder;
    WriteSources(folder / "Data", kScene, kResources);
    const auto [status, errors] = Build(folder / "Data", folder / "App");
    ASSERT_EQ(status, 0) << errors;
    BuiltFiles files(folder / "App");

    ParticleSystem* sparks = files.Find<ParticleSystem>("mainData");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->GetMainState().lengthInSec, 3.5f);
    EXPECT_FALSE(sparks->GetMainState().looping);
    EXPECT_EQ(sparks->GetMainState().randomSeed, 7u);
    EXPECT_EQ(sparks->GetInitialModule().startSpeed.scalar, 7.0f);
    const ColorRGBA color = sparks->GetInitialModule().startColor.maxColor;
    EXPECT_EQ((std::array<int, 4>{color.r, color.g, color.b, color.a}), (std::array<int, 4>{255, 153, 51, 255}));
    EXPECT_EQ(sparks->GetInitialModule().startSize.minMaxState, MinMaxCurveMode::Curve);
    ExpectKeys(sparks->GetInitialModule().startSize.maxCurve, {{0.0f, 0.5f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.25f, -0.5f}});
    EXPECT_EQ(sparks->GetEmissionModule().rate.scalar, 40.0f);
    EXPECT_EQ(sparks->GetShapeModule().radius, 0.25f);
    ParticleSystemRenderer* renderer = files.Find<ParticleSystemRenderer>("mainData");
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    auto* spark = dynamic_cast<Material*>(files.Resolve(renderer->GetMaterials()[0].GetInstanceID()));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetName(), "Spark");
    EXPECT_EQ(spark->GetColor(FastPropertyName::FromString("_Color")), ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(spark->GetFloat(FastPropertyName::FromString("_Shininess")), 0.25f);

    Rigidbody* body = files.Find<Rigidbody>("mainData");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetMass(), 2.5f);
    EXPECT_EQ(body->GetDrag(), 0.125f);
    EXPECT_FALSE(body->GetUseGravity());
    EXPECT_EQ(body->GetConstraints(), 112);
    BoxCollider* box = files.Find<BoxCollider>("mainData");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), Vector3f(2.0f, 1.0f, 0.5f));
    EXPECT_EQ(box->GetCenter(), Vector3f(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(box->GetIsTrigger());
    EXPECT_EQ(box->GetGameObjectInstanceID(), body->GetGameObjectInstanceID()) << "the body and its box share an object";

    AudioSource* speaker = files.Find<AudioSource>("mainData");
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->GetVolume(), 0.75f);
    EXPECT_EQ(speaker->GetPitch(), 1.5f);
    EXPECT_TRUE(speaker->GetLoop());
    ExpectKeys(speaker->GetRolloffCurve(), {{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
    AudioClip* tap = speaker->GetClip();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->GetName(), "Tap");
    EXPECT_EQ(tap->GetType(), 20) << "a WAV clip";
    EXPECT_EQ(tap->GetAudioDataSize(), std::filesystem::file_size(folder / "Data/Sounds/tap.wav"));

    // The mesh from its lines; the texture from its picture, its last row first.
    MeshFilter* board = files.Find<MeshFilter>("mainData");
    ASSERT_NE(board, nullptr);
    auto* triangle = dynamic_cast<Mesh*>(files.Resolve(board->GetSharedMeshPPtr().GetInstanceID()));
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->GetVertexCount(), 3u);
    EXPECT_EQ(triangle->GetSubMeshCount(), 1u);
    MeshRenderer* boardRenderer = files.Find<MeshRenderer>("mainData");
    ASSERT_NE(boardRenderer, nullptr);
    auto* boardMaterial = dynamic_cast<Material*>(files.Resolve(boardRenderer->GetMaterials()[0].GetInstanceID()));
    ASSERT_NE(boardMaterial, nullptr);
    EXPECT_EQ(boardMaterial->GetTextureScale(FastPropertyName::FromString("_MainTex")), Vector2f(2.0f, 2.0f));
    Object* mainTexture = boardMaterial->GetTexture(FastPropertyName::FromString("_MainTex"));
    ASSERT_NE(mainTexture, nullptr);
    auto* checker = dynamic_cast<Texture2D*>(files.Resolve(mainTexture->GetInstanceID()));
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(checker->GetDataWidth(), 2);
    const uint8_t* pixels = checker->GetRawImageData();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ((std::vector<int>(pixels, pixels + 12)), (std::vector<int>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));

    Animator* flipper = files.Find<Animator>("mainData");
    ASSERT_NE(flipper, nullptr);
    EXPECT_TRUE(flipper->GetApplyRootMotion());
    EXPECT_EQ(flipper->GetCullingMode(), 1);
    auto* controller = dynamic_cast<AnimatorController*>(files.Resolve(flipper->GetController().GetInstanceID()));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetName(), "Tile Controller");
    ASSERT_NE(controller->GetHeldControllerConstant(), nullptr) << "the constant reads back and checks";
    ASSERT_EQ(controller->GetAnimationClips().size(), 2u);
    auto* flip = dynamic_cast<AnimationClip*>(files.Resolve(controller->GetAnimationClips()[1].GetInstanceID()));
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->GetName(), "Tile Flip");
    for (const char* name : {"Base Layer", "Rest", "Flip", "Base Layer.Flip", "Speed"})
        EXPECT_EQ(controller->NameForID(kinetra::builder::NameID(name)), name);
}

TEST(ContentBuildFields, AFieldThatDoesNotFitStopsTheBuildNamingFileLineAndName)
{
    TemporaryDirectory folder;
    const std::string scene = folder / "Data/Scenes/Fields.scene";
    const std::string resources = folder / "Data/Resources.txt";
    struct Case
    {
        std::string from, to;
        bool inResources;
        std::string message;
    };
    const Case cases[] = {
        {"component Rigidbody", "component Rigidbodies", false, scene + ":19: unknown component class \"Rigidbodies\""},
        {"set m_Mass 2.5", "set m_Weight 2.5", false, scene + ":20: class \"Rigidbody\" has no stored field \"m_Weight\""},
        {"set m_UseGravity false", "set m_UseGravity maybe", false,
         scene + ":22: field \"m_UseGravity\" takes true or false, not \"maybe\""},
        {"set m_Size \"2 1 0.5\"", "set m_Size \"2 1\"", false,
         scene + ":25: field \"m_Size\" takes three numbers (x, y, z), not \"2 1\""},
        {"set m_Constraints 112", "set m_Constraints 1.5", false,
         scene + ":23: field \"m_Constraints\" takes a whole number of 32 bits, not \"1.5\""},
        {"set m_audioClip \"Sounds/Tap\"", "set m_audioClip \"Sounds/Knock\"", false,
         scene + ":31: field \"m_audioClip\" names no resource \"Sounds/Knock\" of class AudioClip"},
        {"set m_audioClip \"Sounds/Tap\"", "set m_audioClip \"Tile Controller\"", false,
         scene + ":31: field \"m_audioClip\" names \"Tile Controller\" of class AnimatorController, not of class AudioClip"},
        {"set m_audioClip \"Sounds/Tap\"", "set m_audioClip.m_Name Tap", false,
         scene + ":31: field path \"m_audioClip.m_Name\" goes into \"m_audioClip\", a reference to an object of class "
                 "AudioClip, whose fields are that object's own"},
        {"set m_Materials \"Effects/Spark\"", "set m_Materials[2] \"Effects/Spark\"", false,
         scene + ":14: field \"m_Materials[2]\" is past the end of an array of 1 (an array grows by the element one past "
                 "its end)"},
        {"set InitialModule.startSize.maxCurve \"0 0.5\"", "set InitialModule.startSize.maxCurve \"0 0.5 1\"", false,
         scene + ":10: field \"InitialModule.startSize.maxCurve\" takes keys of two numbers (time, value) or four (time, "
                 "value, inSlope, outSlope), not \"0 0.5 1\""},
        // The system keeps at least a tenth of a second.
        {"set lengthInSec 3.5", "set lengthInSec 0.01", false,
         scene + ":4: class \"ParticleSystem\" keeps 0.100000001 in field \"lengthInSec\", not the 0.00999999978 set"},
        {"component BoxCollider", "component BoxCollider2D", false,
         scene + ":24: BoxCollider2D cannot share an object with Rigidbody"},
        {"state Rest clip \"Tile Rest\"", "state Rest clip \"Tile Pause\"", true,
         resources + ":7: a state names no AnimationClip asset \"Tile Pause\""},
        {"transition Rest Flip", "transition Rest Jump", true, resources + ":9: transition names no state \"Jump\""},
        {"\"Sounds/tap.wav\"", "\"../tap.wav\"", true, resources + ":1: \"../tap.wav\" is no file below the Data folder"},
        {"object Crate\n", "settings Camera\nobject Crate\n", false, scene + ":17: \"Camera\" is no manager of the build or a scene"},
        {"set m_Shader Diffuse", "set m_Shader Glossy", true,
         resources + ":11: field \"m_Shader\" names no resource \"Glossy\" of class Shader"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.to);
        std::string sceneText = kScene, resourceText = kResources;
        std::string& damaged = entry.inResources ? resourceText : sceneText;
        const size_t at = damaged.find(entry.from);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, entry.from.size(), entry.to);
        std::filesystem::remove_all(folder / "Data");
        WriteSources(folder / "Data", sceneText, resourceText);
        const auto [status, errors] = Build(folder / "Data", folder / "App");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, "kesto-content: " + entry.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "App")) << "nothing of a failed build stays";
        EXPECT_FALSE(std::filesystem::exists(folder / "App.partial"));
    }
}
} // namespace ContentBuilderTests

namespace ContentBuilderTests
{
namespace
{
// Opens a built bundle as a finished download of it.
class OpenedBundle
{
public:
    explicit OpenedBundle(const std::filesystem::path& file) : m_Reader(new WebFileReader(nullptr, 0, 0))
    {
        const std::string bytes = ReadAll(file);
        m_Reader->AddRef();
        m_Reader->FeedDownloadedData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
        m_Reader->WaitForWorker();
        bundle = OpenAssetBundle(m_Reader, "http://localhost/crate.kesto3d", false);
    }
    ~OpenedBundle()
    {
        if (bundle != nullptr)
            bundle->Unload(true);
        m_Reader->Release();
    }
    AssetBundle* bundle = nullptr;

private:
    WebFileReader* m_Reader;
};
} // namespace

// A scene's own assets go into its file and its objects name them; its managers and the build's
// take their fields from "settings"; a rotation may be a quaternion, a reference none; a file is
// copied beside the data; a bundle holds its prefabs and assets, listed by lower-case path.
TEST(ContentBuildFields, ScenesKeepTheirAssetsAndSettingsAndABundleListsItsContent)
{
    TemporaryDirectory folder;
    const std::filesystem::path data = folder / "Data";
    WriteAll(data / "Build.txt", "product Settings\nscene Fields\nfile input.txt\n"
                                 "bundle Crate.kesto3d CAB-crate Bundles/Crate.txt\n");
    WriteAll(data / "input.txt", "30 touch 0 down 10 10\n");
    WriteAll(data / "Resources.txt", "");
    WriteAll(data / "Scenes/Fields.scene", "object Board\n"
                                           "rotation 0 0 0.5 0.866025388\n"
                                           "component MeshFilter\n"
                                           "set m_Mesh none\n"
                                           "component MeshRenderer\n"
                                           "set m_Materials Local\n"
                                           "asset Material Local\n"
                                           "set m_Shader Diffuse\n"
                                           "settings RenderSettings\n"
                                           "set m_Fog true\n"
                                           "settings BuildSettings\n"
                                           "set usesOnMouseEvents true\n");
    WriteAll(data / "Bundles/Crate.txt", "prefab Crate\nobject Crate\nobject Crate/Lid\nposition 0 0.5 0\n"
                                         "asset TextAsset Notes \"Bundles/notes.txt\"\n");
    WriteAll(data / "Bundles/notes.txt", "A crate with a lid.");
    const auto [status, errors] = Build(data, folder / "App");
    ASSERT_EQ(status, 0) << errors;
    EXPECT_EQ(ReadAll(folder / "App/input.txt"), "30 touch 0 down 10 10\n");

    {
        BuiltFiles files(folder / "App");
        Transform* board = files.Find<Transform>("mainData");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.5f, 0.866025388f));
        MeshFilter* filter = files.Find<MeshFilter>("mainData");
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetSharedMeshPPtr().GetInstanceID(), 0);
        MeshRenderer* renderer = files.Find<MeshRenderer>("mainData");
        ASSERT_NE(renderer, nullptr);
        std::string path;
        int32_t localID = 0;
        ASSERT_TRUE(GetPersistentManager().InstanceIDToPathAndLocalID(renderer->GetMaterials()[0].GetInstanceID(), path,
                                                                       localID));
        EXPECT_EQ(path, "mainData") << "the scene's own material is in its file";
        RenderSettings* render = files.Find<RenderSettings>("mainData");
        ASSERT_NE(render, nullptr);
        EXPECT_TRUE(render->GetFog());
    }
    ObjectFile mainData;
    ASSERT_TRUE(mainData.OpenFromPath(folder / "App/Data/mainData", ResourceImageGroup{},
                                      kSerializedFileDiskBlockSize, 2, 0, 0));
    const ObjectTableEntry* build = nullptr;
    for (const ObjectTableEntry& entry : mainData.GetObjectTable())
        build = entry.classID == BuildSettings::kClassID ? &entry : build;
    ASSERT_NE(build, nullptr);
    BuildSettings settings(kMemBaseObject, ObjectCreationMode::Default);
    std::vector<uint8_t> bytes(static_cast<size_t>(build->byteSize));
    mainData.GetReader()->DirectRead(bytes.data(), mainData.GetStartOffset() + build->byteStart, bytes.size());
    ReadObjectBytes(settings, bytes);
    EXPECT_TRUE(settings.usesOnMouseEvents);
    EXPECT_EQ(settings.levels, (std::vector<std::string>{"Assets/Scenes/Fields.kesto"}));

    OpenedBundle crate(folder / "App/Data/Crate.kesto3d");
    ASSERT_NE(crate.bundle, nullptr);
    ASSERT_EQ(crate.bundle->GetContainer().count("crate"), 1u);
    ASSERT_EQ(crate.bundle->GetContainer().count("notes"), 1u);
    EXPECT_EQ(crate.bundle->GetMainAssetInfo().asset, crate.bundle->GetContainer().find("crate")->second.asset);
    auto* root = dynamic_cast<GameObject*>(static_cast<Object*>(crate.bundle->GetMainAssetInfo().asset));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "Crate");
    EXPECT_EQ(crate.bundle->GetContainer().find("crate")->second.preloadSize, 4) << "two objects and their transforms";
    auto* notes = dynamic_cast<TextAsset*>(static_cast<Object*>(crate.bundle->GetContainer().find("notes")->second.asset));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetScriptText(), "A crate with a lid.");
}
} // namespace ContentBuilderTests
