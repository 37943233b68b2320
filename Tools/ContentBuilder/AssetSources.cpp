#include "Tools/ContentBuilder/AssetSources.h"

#include "Tools/ContentBuilder/ClipSources.h"

#include "Kits/Host/HostPicture.h"
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animator/AnimatorController.h"
#include "Modules/Animator/Avatar.h"
#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Navigation/Scene/NavMesh.h"
#include "Modules/Terrain/TerrainData.h"
#include "Kits/AudioKit/AudioKitTypes.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/NavMeshBaking.h"
#include "Tools/TerrainWriter/TreeMeshWriter.h"
#include "Tools/ContentBuilder/ValueWords.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include <cstring>
#include <filesystem>
#include <map>

namespace Content
{
namespace
{
// A file named by a source: below the Data folder, so a source names nothing outside it.
bool ReadFileBelow(const std::string& dataFolder, const std::string& name, std::string& bytes, std::string& problem)
{
    const std::filesystem::path relative(name);
    bool climbs = false;
    for (const std::filesystem::path& part : relative)
        climbs = climbs || part == "..";
    if (name.empty() || relative.is_absolute() || climbs)
    {
        problem = "\"" + name + "\" is no file below the Data folder";
        return false;
    }
    return ReadSourceFile(std::filesystem::path(dataFolder) / relative, bytes, problem);
}

bool OneSource(const SceneAsset& entry, const char* what, std::string& problem)
{
    if (entry.source.size() == 1)
        return true;
    problem = "a " + entry.className + " asset takes " + what;
    return false;
}

// A mesh's lines: "vertices", "normals" and "uv" of one value a vertex, "colors" of four numbers
// from 0 to 1, and one "triangles" line of vertex indices per sub-mesh.
bool FillMesh(Mesh& mesh, const SceneAsset& entry, std::string& problem, int32_t& line)
{
    MeshGeometry geometry;
    if (!entry.source.empty())
    {
        // The terrain writer's tree: trunk and crown as two submeshes.
        if (entry.source.size() == 1 && entry.statements.empty() && entry.source[0] == "tree")
        {
            BuildTreeMesh(mesh);
            return true;
        }
        if (entry.source.size() != 1 || !entry.statements.empty() ||
            !MakeBuiltinMeshGeometry(entry.source[0].c_str(), geometry))
        {
            problem = "a Mesh asset takes the name of a built-in shape (\"Cube.fbx\"), \"tree\" (the terrain "
                      "writer's tree) or its own lines, not \"" +
                      entry.source[0] + "\"";
            return false;
        }
        AssignMeshGeometry(mesh, geometry);
        return true;
    }
    if (entry.statements.empty())
        return true;
    std::map<std::string, int32_t> seen;
    for (const SceneStatement& statement : entry.statements)
    {
        line = statement.line;
        const std::string& word = statement.words[0];
        const std::vector<std::string> values(statement.words.begin() + 1, statement.words.end());
        if (word != "triangles" && !seen.emplace(word, line).second)
        {
            problem = "\"" + word + "\" is given twice (first on line " + std::to_string(seen[word]) + ")";
            return false;
        }
        const size_t width = word == "uv" ? 2 : word == "colors" ? 4 : 3;
        if (word == "triangles")
        {
            std::vector<uint16_t> indices;
            for (const std::string& value : NumberTokens(values))
            {
                uint64_t index = 0;
                if (!ParseWholeWord(value, 2, false, index))
                {
                    problem = "a triangle names vertex \"" + value + "\", which is no number from 0 to 65535";
                    return false;
                }
                indices.push_back(static_cast<uint16_t>(index));
            }
            if (indices.empty() || indices.size() % 3 != 0)
            {
                problem = "\"triangles\" takes three vertex indices a triangle, not " + std::to_string(indices.size());
                return false;
            }
            geometry.subMeshes.push_back(std::move(indices));
            continue;
        }
        if (word != "vertices" && word != "normals" && word != "uv" && word != "colors")
        {
            problem = "\"" + word + "\" is no line of a Mesh";
            return false;
        }
        for (const std::string& value : values)
        {
            const std::vector<std::string> numbers = NumberTokens({value});
            float parts[4] = {0, 0, 0, 0};
            bool fits = numbers.size() == width;
            for (size_t i = 0; fits && i < width; ++i)
                fits = ParseFloatWord(numbers[i], parts[i]) && (word != "colors" || (parts[i] >= 0.0f && parts[i] <= 1.0f));
            if (!fits)
            {
                problem = "\"" + word + "\" takes " + CountWord(width) + " numbers" +
                          (word == "colors" ? " from 0 to 1" : "") + " a vertex, not \"" + value + "\"";
                return false;
            }
            if (word == "vertices")
                geometry.positions.emplace_back(parts[0], parts[1], parts[2]);
            else if (word == "normals")
                geometry.normals.emplace_back(parts[0], parts[1], parts[2]);
            else if (word == "uv")
                geometry.uv.emplace_back(parts[0], parts[1]);
            else
                geometry.colors.push_back(ColorRGBA(static_cast<uint8_t>(parts[0] * 255.0f + 0.5f),
                                                    static_cast<uint8_t>(parts[1] * 255.0f + 0.5f),
                                                    static_cast<uint8_t>(parts[2] * 255.0f + 0.5f),
                                                    static_cast<uint8_t>(parts[3] * 255.0f + 0.5f)));
        }
    }
    line = entry.line;
    const size_t vertices = geometry.positions.size();
    if (vertices == 0 || vertices > 65536)
    {
        problem = "a Mesh's \"vertices\" give from 1 to 65536 vertices, not " + std::to_string(vertices);
        return false;
    }
    for (const auto& [channel, count] : {std::pair{"normals", geometry.normals.size()}, std::pair{"uv", geometry.uv.size()},
                                         std::pair{"colors", geometry.colors.size()}})
        if (count != 0 && count != vertices)
        {
            problem = std::string("\"") + channel + "\" gives " + std::to_string(count) + " values for " +
                      std::to_string(vertices) + " vertices";
            return false;
        }
    for (const std::vector<uint16_t>& subMesh : geometry.subMeshes)
        for (uint16_t index : subMesh)
            if (index >= vertices)
            {
                problem = "a triangle names vertex " + std::to_string(index) + " of " + std::to_string(vertices);
                return false;
            }
    AssignMeshGeometry(mesh, geometry);
    return true;
}

// A PNG file below the Data folder, then the texture's options: its format ("RGBA32", "RGB24" or
// "Alpha8") and "mipmaps".
bool FillTexture(Texture2D& texture, const SceneAsset& entry, const std::string& dataFolder, std::string& problem)
{
    // Without a file, its fields alone describe it (a compressed format's blocks among them).
    if (entry.source.empty())
        return true;
    // The terrain writer's hills textures: "hills grass", "hills rock", or "hills alphamap" with
    // the hills' samples a side (129 by default).
    if (entry.source[0] == "hills")
    {
        int32_t levels = TerrainAssetOptions().levels;
        uint64_t samples = 0;
        const bool fits = entry.source.size() >= 2 && entry.source.size() <= 3 &&
                          (entry.source.size() == 2 ||
                           (entry.source[1] == "alphamap" && ParseWholeWord(entry.source[2], 4, false, samples) &&
                            TerrainLevelsForSamples(static_cast<int64_t>(samples), levels)));
        if (!fits || !FillHillsTexture(texture, entry.source[1], levels))
        {
            problem = std::string("a hills Texture2D is \"hills grass\", \"hills rock\", \"hills tuft\" or \"hills alphamap\" with ") +
                      "optionally the hills' " + kTerrainSamplesRule + " a side";
            return false;
        }
        return true;
    }
    int format = kTexFormatRGBA32;
    bool mipMaps = false;
    for (size_t i = 1; i < entry.source.size(); ++i)
    {
        const std::string& option = entry.source[i];
        if (option == "RGBA32" || option == "RGB24" || option == "Alpha8")
            format = option == "RGBA32" ? kTexFormatRGBA32 : option == "RGB24" ? kTexFormatRGB24 : kTexFormatAlpha8;
        else if (option == "mipmaps")
            mipMaps = true;
        else
        {
            problem = "a Texture2D takes RGBA32, RGB24, Alpha8 or mipmaps after its file, not \"" + option + "\"";
            return false;
        }
    }
    std::string bytes;
    if (!ReadFileBelow(dataFolder, entry.source[0], bytes, problem))
        return false;
    std::string error;
    const std::shared_ptr<HostPicture> picture =
        HostDecodePNGPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    if (picture == nullptr)
    {
        problem = entry.source[0] + ": " + error;
        return false;
    }
    if (!texture.InitTexture(picture->width, picture->height, format, mipMaps ? Texture2D::kMipMapFlag : 0, 1, 0))
    {
        problem = entry.source[0] + ": a texture cannot hold a picture of " + std::to_string(picture->width) + " x " +
                  std::to_string(picture->height);
        return false;
    }
    const int pixelBytes = format == kTexFormatRGBA32 ? 4 : format == kTexFormatRGB24 ? 3 : 1;
    uint8_t* pixels = texture.GetRawImageData();
    // The texture's first row is the picture's last.
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
        {
            const uint8_t* from = picture->rgba.data() + (static_cast<size_t>(picture->height - 1 - y) * picture->width + x) * 4;
            uint8_t* to = pixels + (static_cast<size_t>(y) * picture->width + x) * pixelBytes;
            if (format == kTexFormatAlpha8)
                to[0] = from[3];
            else
                std::memcpy(to, from, static_cast<size_t>(pixelBytes));
        }
    if (mipMaps)
        texture.RebuildMipMap();
    return true;
}

// A WAV or Ogg Vorbis file below the Data folder, kept whole as the clip's data.
bool FillAudioClip(AudioClip& clip, const SceneAsset& entry, const std::string& dataFolder, std::string& problem)
{
    std::string bytes;
    if (!OneSource(entry, "a WAV or Ogg Vorbis file below the Data folder", problem) ||
        !ReadFileBelow(dataFolder, entry.source[0], bytes, problem))
        return false;
    int32_t type = AudioKit::kSoundTypeUnknown;
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        type = AudioKit::kSoundTypeWAV;
    else if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        type = AudioKit::kSoundTypeOggVorbis;
    if (type == AudioKit::kSoundTypeUnknown)
    {
        problem = entry.source[0] + ": is neither a WAV nor an Ogg Vorbis file";
        return false;
    }
    // Without a sound system the clip loads when the player reads it.
    clip.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true, false, AudioClip::kDecompressOnLoad,
                 type, 0);
    return true;
}

// The controller's lines, one layer ("Base Layer") whose first state is where it starts:
//   parameter <name> float|int|bool|trigger [default]
//   state <name> [clip "<clip path>"] [speed <s>] [loop true|false]
//   transition <from> <to> [duration <d>] [offset <o>] [exit <time>] [when <parameter> <mode> [threshold]]...
// with the modes if, ifnot, greater, less, equals and notequal. A transition from "any" leaves
// whichever state plays (never into the state it leaves), so no state takes that name.
class ControllerReader
{
public:
    ControllerReader(std::string& problem, int32_t& line) : m_Problem(problem), m_Line(line) {}

    bool Read(const SceneAsset& entry, AnimatorController& controller, const AssetFinder& find)
    {
        using namespace kinetra::builder;
        ControllerDescription description;
        description.layers.resize(1);
        description.stateMachines.resize(1);
        StateMachineDescription& machine = description.stateMachines[0];
        std::vector<std::pair<std::string, int32_t>> clipPaths; // and the line naming each
        NameTable& names = controller.GetNameTable();
        names[NameID("Base Layer")] = "Base Layer";
        for (const SceneStatement& statement : entry.statements)
            if (statement.words[0] == "state")
            {
                m_Line = statement.line;
                if (statement.words.size() < 2 || m_States.count(statement.words[1]) != 0)
                    return Refuse(statement.words.size() < 2 ? "\"state\" takes a name"
                                                             : "state \"" + statement.words[1] + "\" is given twice");
                if (statement.words[1] == kAnyState)
                    return Refuse(std::string("no state may be called \"") + kAnyState + "\"");
                m_States[statement.words[1]] = static_cast<uint32_t>(machine.states.size());
                machine.states.emplace_back();
            }
        for (const SceneStatement& statement : entry.statements)
        {
            m_Line = statement.line;
            const std::vector<std::string>& words = statement.words;
            if (words[0] == "parameter")
            {
                if (!Parameter(words, description, names))
                    return false;
            }
            else if (words[0] == "state")
            {
                StateDescription& state = machine.states[m_States[words[1]]];
                if (!State(words, state, clipPaths))
                    return false;
                names[state.nameID] = words[1];
                names[state.pathID] = "Base Layer." + words[1];
            }
            else if (words[0] == "transition")
            {
                if (!Transition(words, machine))
                    return false;
            }
            else
                return Refuse("\"" + words[0] + "\" is no line of an AnimatorController");
        }
        m_Line = entry.line;
        if (machine.states.empty())
            return Refuse("an AnimatorController needs a state");
        controller.SetControllerConstant(BuildControllerConstant(description, controller.GetAllocator()));
        for (const auto& [path, line] : clipPaths)
        {
            Object* clip = find(path);
            m_Line = line;
            if (clip == nullptr || clip->GetClassID() != AnimationClip::kClassID)
                return Refuse("a state names no AnimationClip asset \"" + path + "\"");
            controller.GetAnimationClips().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        }
        m_Line = entry.line;
        const kinetra::ControllerConstant* constant = controller.GetHeldControllerConstant();
        const std::string fault = constant == nullptr ? "it could not be built"
                                                      : kinetra::FindControllerConstantFault(
                                                            *constant, static_cast<uint32_t>(clipPaths.size()));
        return fault.empty() || Refuse("the controller's constant does not check: " + fault);
    }

private:
    bool Refuse(const std::string& problem)
    {
        m_Problem = problem;
        return false;
    }

    bool Number(const std::string& word, float& value)
    {
        return ParseFloatWord(word, value) || Refuse("\"" + word + "\" is not a number");
    }

    bool Parameter(const std::vector<std::string>& words, kinetra::builder::ControllerDescription& description,
                   NameTable& names)
    {
        if (words.size() != 3 && words.size() != 4)
            return Refuse("\"parameter\" takes a name, a type (float, int, bool or trigger) and optionally its default");
        kinetra::builder::ParameterDescription parameter;
        parameter.id = kinetra::builder::NameID(words[1]);
        const std::string& type = words[2];
        parameter.type = type == "float" ? kinetra::kFloatType
                         : type == "int" ? kinetra::kIntType
                         : type == "bool" ? kinetra::kBoolType
                         : type == "trigger" ? kinetra::kTriggerType
                                             : 0;
        if (parameter.type == 0)
            return Refuse("parameter type \"" + type + "\" is none of float, int, bool and trigger");
        if (words.size() == 4)
        {
            uint64_t whole = 0;
            bool flag = false;
            if (parameter.type == kinetra::kFloatType && !Number(words[3], parameter.floatDefault))
                return false;
            if (parameter.type == kinetra::kIntType)
            {
                if (!ParseWholeWord(words[3], 4, true, whole))
                    return Refuse("\"" + words[3] + "\" is not a whole number");
                parameter.intDefault = static_cast<int32_t>(whole);
            }
            if (parameter.type == kinetra::kBoolType || parameter.type == kinetra::kTriggerType)
            {
                if (!ParseBoolWord(words[3], flag))
                    return Refuse("\"" + words[3] + "\" is not true or false");
                parameter.boolDefault = flag;
            }
        }
        for (const kinetra::builder::ParameterDescription& other : description.parameters)
            if (other.id == parameter.id)
                return Refuse("parameter \"" + words[1] + "\" is given twice");
        description.parameters.push_back(parameter);
        names[parameter.id] = words[1];
        return true;
    }

    bool State(const std::vector<std::string>& words, kinetra::builder::StateDescription& state,
               std::vector<std::pair<std::string, int32_t>>& clipPaths)
    {
        state.nameID = kinetra::builder::NameID(words[1]);
        state.pathID = kinetra::builder::NameID("Base Layer." + words[1]);
        if (words.size() % 2 != 0)
            return Refuse("\"state\" takes a name, then pairs of a setting and its value");
        kinetra::builder::BlendTreeDescription tree;
        for (size_t i = 2; i < words.size(); i += 2)
        {
            const std::string& setting = words[i];
            const std::string& value = words[i + 1];
            bool flag = false;
            if (setting == "clip")
            {
                tree.nodes.resize(1);
                tree.nodes[0].clipID = kinetra::builder::NameID(value);
                clipPaths.emplace_back(value, m_Line);
            }
            else if (setting == "speed")
            {
                if (!Number(value, state.speed))
                    return false;
            }
            else if (setting == "loop" && ParseBoolWord(value, flag))
                state.loop = flag;
            else
                return Refuse("state setting \"" + setting + " " + value + "\" is none a state takes");
        }
        if (tree.nodes.empty())
            tree.absent = true;
        state.blendTrees.push_back(tree);
        return true;
    }

    bool Transition(const std::vector<std::string>& words, kinetra::builder::StateMachineDescription& machine)
    {
        if (words.size() < 3)
            return Refuse("\"transition\" takes the state it leaves and the state it goes to");
        const bool fromAny = words[1] == kAnyState;
        for (size_t i = fromAny ? 2 : 1; i < 3; ++i)
            if (m_States.count(words[i]) == 0)
                return Refuse("transition names no state \"" + words[i] + "\"");
        kinetra::builder::TransitionDescription transition;
        transition.destinationState = m_States[words[2]];
        for (size_t i = 3; i < words.size();)
        {
            const std::string& setting = words[i];
            if (i + 1 >= words.size())
                return Refuse("transition setting \"" + setting + "\" has no value");
            if (setting == "duration" || setting == "offset")
            {
                if (!Number(words[i + 1], setting == "duration" ? transition.duration : transition.offset))
                    return false;
                i += 2;
            }
            else if (setting == "exit")
            {
                float exitTime = 0;
                if (!Number(words[i + 1], exitTime))
                    return false;
                transition.conditions.push_back({kinetra::kConditionExitTime, 0, 0.0f, exitTime});
                i += 2;
            }
            else if (setting == "when")
            {
                if (i + 2 >= words.size())
                    return Refuse("\"when\" takes a parameter and a mode (if, ifnot, greater, less, equals, notequal)");
                static const std::pair<const char*, uint32_t> kModes[] = {
                    {"if", kinetra::kConditionIf},         {"ifnot", kinetra::kConditionIfNot},
                    {"greater", kinetra::kConditionGreater}, {"less", kinetra::kConditionLess},
                    {"equals", kinetra::kConditionEquals}, {"notequal", kinetra::kConditionNotEqual}};
                uint32_t mode = 0;
                for (const auto& [name, code] : kModes)
                    if (words[i + 2] == name)
                        mode = code;
                if (mode == 0)
                    return Refuse("condition mode \"" + words[i + 2] + "\" is none of if, ifnot, greater, less, equals and notequal");
                kinetra::builder::ConditionDescription condition{mode, kinetra::builder::NameID(words[i + 1]), 0.0f, 0.0f};
                i += 3;
                const bool takesThreshold = mode != kinetra::kConditionIf && mode != kinetra::kConditionIfNot;
                if (takesThreshold)
                {
                    if (i >= words.size() || !Number(words[i], condition.threshold))
                        return Refuse("condition \"" + words[i - 2] + " " + words[i - 1] + "\" takes a threshold");
                    ++i;
                }
                transition.conditions.push_back(condition);
            }
            else
                return Refuse("transition setting \"" + setting + "\" is none a transition takes");
        }
        if (fromAny)
            machine.anyStateTransitions.push_back(transition);
        else
            machine.states[m_States[words[1]]].transitions.push_back(transition);
        return true;
    }

    static constexpr const char* kAnyState = "any";

    std::string& m_Problem;
    int32_t& m_Line;
    std::map<std::string, uint32_t> m_States;
};

// The Kinetra builder's own descriptions, which scene text names as a source: the humanoid
// avatar ("humanoid", with the names of its first bones), the controller of N states over a blend
// tree by "Speed" ("states N", its clips given by the asset's fields), and the walking clip's
// compiled form ("walk").
bool FillAvatar(Avatar& avatar, const SceneAsset& entry, std::string& problem)
{
    if (entry.source.size() != 1 || entry.source[0] != "humanoid")
    {
        problem = "an Avatar takes \"humanoid\", the Kinetra builder's humanoid, as its source";
        return false;
    }
    const kinetra::builder::AvatarDescription humanoid = kinetra::builder::SampleHumanoidDescription();
    avatar.SetAvatarConstant(kinetra::builder::BuildAvatarConstant(humanoid, avatar.GetAllocator()));
    for (size_t i = 0; i < humanoid.skeleton.names.size() && i < 4; ++i)
        avatar.GetNameTable()[kinetra::builder::NameID(humanoid.skeleton.names[i])] = humanoid.skeleton.names[i];
    return true;
}

bool FillControllerOfStates(AnimatorController& controller, const SceneAsset& entry, std::string& problem)
{
    uint64_t states = 0;
    if (entry.source.size() != 2 || entry.source[0] != "states" || !ParseWholeWord(entry.source[1], 1, false, states) ||
        states < 1 || states > 16 || !entry.statements.empty())
    {
        problem = "an AnimatorController takes its own lines or \"states N\" (1 to 16), the Kinetra builder's "
                  "controller of N states";
        return false;
    }
    controller.SetControllerConstant(kinetra::builder::BuildControllerConstant(
        kinetra::builder::SampleControllerDescription(static_cast<uint32_t>(states)), controller.GetAllocator()));
    controller.GetNameTable()[kinetra::builder::NameID("Base Layer")] = "Base Layer";
    return true;
}

bool FillClip(AnimationClip& clip, const SceneAsset& entry, std::string& problem)
{
    if (entry.source.empty())
        return true;
    if (entry.source.size() != 1 || entry.source[0] != "walk")
    {
        problem = "an AnimationClip takes its fields, or \"walk\", the Kinetra builder's walking clip";
        return false;
    }
    clip.SetMuscleClip(kinetra::builder::BuildClipMuscleConstant(kinetra::builder::SampleWalkClipDescription(),
                                                                 clip.GetAllocator()),
                       8192);
    return true;
}

// The terrain writer's hills, as "kesto-data write-terrain" writes them: "hills", then optionally
// the samples a side (129 by default) and "details" for its grass, detail objects and trees, or
// "meadow" for the sample's grass and stones, which "trees" may follow for a grove of trees on the
// slopes. Its splat layers and detail and tree prototypes name no textures or prefabs here; the
// scene's fields may give them.
bool FillTerrain(TerrainData& terrain, const SceneAsset& entry, std::string& problem)
{
    TerrainAssetOptions options;
    bool fits = !entry.source.empty() && entry.source[0] == "hills" && entry.source.size() <= 4;
    for (size_t i = 1; fits && i < entry.source.size(); ++i)
    {
        uint64_t samples = 0;
        const bool last = i + 1 == entry.source.size();
        if (entry.source[i] == "details" && last)
            options.detailsAndTrees = true;
        else if (entry.source[i] == "meadow" && (last || (i + 2 == entry.source.size() && entry.source[i + 1] == "trees")))
            options.meadow = true;
        else if (entry.source[i] == "trees" && last && options.meadow)
            options.trees = true;
        else
            fits = i == 1 && ParseWholeWord(entry.source[i], 4, false, samples) &&
                   TerrainLevelsForSamples(static_cast<int64_t>(samples), options.levels);
    }
    if (!fits)
    {
        problem = std::string("a TerrainData takes \"hills\", the terrain writer's hills, then optionally its ") +
                  kTerrainSamplesRule + " a side and \"details\" or \"meadow\" (then \"trees\")";
        return false;
    }
    FillTerrainData(terrain, options, TerrainSplatTextures{});
    return true;
}

// "terrain <TerrainData asset> x y z": the walkable surface of the terrain placed with its corner
// at (x, y, z), baked from its heightmap, which also gives the heights between the vertices.
bool FillNavMesh(NavMesh& mesh, const SceneAsset& entry, const AssetFinder& find, std::string& problem)
{
    float corner[3] = {0.0f, 0.0f, 0.0f};
    bool fits = entry.source.size() == 5 && entry.source[0] == "terrain";
    for (size_t i = 0; fits && i < 3; ++i)
        fits = ParseFloatWord(entry.source[i + 2], corner[i]);
    if (!fits)
    {
        problem = "a NavMesh takes \"terrain\", a TerrainData asset of the scene and its corner x y z";
        return false;
    }
    Object* terrain = find(entry.source[1]);
    if (terrain == nullptr || terrain->GetClassID() != TerrainData::kClassID)
    {
        problem = "a NavMesh names no TerrainData asset \"" + entry.source[1] + "\"";
        return false;
    }
    const Vector3f position(corner[0], corner[1], corner[2]);
    const std::vector<uint8_t> blob = BakeTerrainNavMesh(static_cast<TerrainData*>(terrain)->GetHeightmap(), position);
    mesh.SetMeshData(blob.data(), blob.size());
    HeightmapData heights;
    heights.position = position;
    heights.terrainData = PPtr<Object>(terrain->GetInstanceID());
    mesh.GetHeightmaps().push_back(heights);
    return true;
}

bool FillText(TextAsset& asset, const SceneAsset& entry, const std::string& dataFolder, std::string& problem)
{
    std::string text;
    if (!OneSource(entry, "a text file below the Data folder", problem) ||
        !ReadFileBelow(dataFolder, entry.source[0], text, problem))
        return false;
    asset.SetScript(text);
    return true;
}
} // namespace

bool FillAssetFromSource(Object& asset, const SceneAsset& entry, const std::string& dataFolder, const AssetFinder& find,
                         std::string& problem, int32_t& line)
{
    line = entry.line;
    const int32_t classID = asset.GetClassID();
    if (classID == Mesh::kClassID)
        return FillMesh(static_cast<Mesh&>(asset), entry, problem, line);
    if (classID == AnimatorController::kClassID)
        return entry.source.empty() ? ControllerReader(problem, line).Read(entry, static_cast<AnimatorController&>(asset), find)
                                    : FillControllerOfStates(static_cast<AnimatorController&>(asset), entry, problem);
    if (classID == AnimationClip::kClassID && !entry.statements.empty())
        return FillAnimationClip(static_cast<AnimationClip&>(asset), entry, find, problem, line);
    if (!entry.statements.empty())
    {
        line = entry.statements[0].line;
        problem = "\"" + entry.statements[0].words[0] + "\" is no line of a " + entry.className;
        return false;
    }
    if (classID == Avatar::kClassID)
        return FillAvatar(static_cast<Avatar&>(asset), entry, problem);
    if (classID == AnimationClip::kClassID)
        return FillClip(static_cast<AnimationClip&>(asset), entry, problem);
    if (classID == Texture2D::kClassID)
        return FillTexture(static_cast<Texture2D&>(asset), entry, dataFolder, problem);
    if (classID == AudioClip::kClassID)
        return FillAudioClip(static_cast<AudioClip&>(asset), entry, dataFolder, problem);
    if (classID == TerrainData::kClassID)
        return FillTerrain(static_cast<TerrainData&>(asset), entry, problem);
    if (classID == NavMesh::kClassID)
        return FillNavMesh(static_cast<NavMesh&>(asset), entry, find, problem);
    if (IsDerivedFrom(classID, TextAsset::kClassID) && !entry.source.empty())
        return FillText(static_cast<TextAsset&>(asset), entry, dataFolder, problem);
    if (!entry.source.empty())
    {
        problem = "a " + entry.className + " asset takes no source, only its fields";
        return false;
    }
    return true;
}
} // namespace Content
