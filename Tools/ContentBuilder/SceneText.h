#pragma once
// The scenes, prefabs and resource assets as the content builder's sources describe them: plain
// text, one statement a line, read into plain data before anything is made. Every statement keeps
// its line so that the builder's later checks (an unknown class or field, a value that does not
// fit) name it too.
//
//   # a comment
//   object "UI Root"                    a game object; "A/B" is B under the earlier object A
//   position 0 1 -10                    of the current object (also rotation in degrees about x, y
//                                       and z, or as the four numbers of a quaternion; scale)
//   tag ManagerTag                      (also layer <number>, inactive)
//   component ParticleSystem            a component of the engine's class, by its registered name;
//                                       a Transform class as an object's first component
//                                       (RectTransform) takes the place of its plain transform
//   script GlobalLoad                   a script component of the game's class ("Sample.Mover":
//                                       a class in a namespace)
//   set <field path> <value>...         a stored field of the last component, script or asset, by
//                                       the names its class stores it under (FieldPath.h): a
//                                       number, true/false, a text, the numbers of a vector, colour
//                                       or rectangle ("x y z", in one word or several), a curve as
//                                       keys ("time value [inSlope outSlope]" each), an object
//                                       path of the same scene or prefab (a component field takes
//                                       that object's component of its class), a resource path, a
//                                       shader's name, a built-in mesh ("Cube.fbx") or none; several
//                                       values fill an array field, one after another
//   asset Material "Path/Name" [source...]
//                                       an asset of the engine's class: in Resources.txt a resource
//                                       the game loads by path, in a scene one written into the
//                                       scene's file, loaded with it and named by its objects. A
//                                       mesh from a built-in shape ("Cube.fbx") or from its
//                                       "vertices", "normals", "uv", "colors" and "triangles"
//                                       lines, a texture from an image file below the Data folder,
//                                       a sound clip from a WAV or Ogg file, a text or shader from
//                                       a text file, an animator controller from its "parameter",
//                                       "state" and "transition" lines or the Kinetra builder's
//                                       "states N", an avatar from its "humanoid", a clip's motion
//                                       from its "walk" or an animation clip from its "curve",
//                                       "duration" and "looping" lines (ClipSources.h); its fields
//                                       follow as "set" lines
//   prefab "Path/Name"                  the objects after it, to the next prefab or asset, form a
//                                       resource prefab (its first object is the root)
//   settings RenderSettings             a manager of the scene (RenderSettings, LightmapSettings,
//                                       SceneSettings), or in the first scene one of the build's
//                                       (BuildSettings, PlayerSettings, QualitySettings...), whose
//                                       fields follow as "set" lines
// Short forms, each written as the components and fields it stands for:
//   camera [orthographic 1] [depth 1] [layer 8] [clear depth] [near 0.1] [far 20]
//                                       a Camera clearing to its colour: its orthographic size,
//                                       depth, the one layer it sees (all when not given), what it
//                                       clears (solid, depth or nothing) and its clip planes
//   light [intensity 0.8]               a white directional Light
//   quad "ReversiEnvironment/Top/t-1"   a MeshFilter of the quad and a MeshRenderer drawing it
//                                       with the resource material of that path
//   material "Path/Name" Diffuse 1 1 1 1
//                                       a Material asset of a shader, drawing its colour over the
//                                       builder's white texture
//   sprite "Quibs/green" White.png 4 4 [pixels to a unit]
//                                       a Sprite of the whole texture (its width and height in
//                                       pixels), centred on its object, 100 pixels to a unit
//                                       unless given
//   binding Click "GameplayController" ReversiGameplay OnPause
//                                       a GUI event binding on the current object: when its
//                                       first script (a control) raises the event, the method of
//                                       that component on the target object runs
#include <array>
#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
struct SceneField
{
    std::string name; // the field path
    std::string value;
    bool quoted = false;
    int32_t line = 0;
    // The values after the first, for an array field or a value of several numbers.
    std::vector<std::string> moreValues;
};

enum class SceneComponentKind
{
    Native,
    Script,
    Binding,
};

struct SceneComponent
{
    SceneComponentKind kind = SceneComponentKind::Script;
    // The engine's or the script's class.
    std::string name;
    // A binding's event, target object path, target component class and method.
    std::string eventName, targetObject, targetComponent, targetMethod;
    std::vector<SceneField> fields;
    int32_t line = 0;
};

struct SceneObject
{
    std::string path; // "Parent/Child"
    std::string name; // the last part of the path
    int32_t parent = -1;
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 3> rotation{0, 0, 0}; // Euler angles in degrees
    // The rotation as a quaternion (x, y, z, w), when given so; it then stands for `rotation`.
    bool hasQuaternion = false;
    std::array<float, 4> quaternion{0, 0, 0, 1};
    std::array<float, 3> scale{1, 1, 1};
    std::string tag;
    int32_t layer = 0;
    bool active = true;
    std::vector<SceneComponent> components;
    int32_t line = 0;
};

// A line of an asset's own statements ("vertices ...", "state ..."), for the builder to read
// by the asset's class.
struct SceneStatement
{
    std::vector<std::string> words;
    int32_t line = 0;
};

struct SceneAsset
{
    std::string className;
    std::string path;
    // The words after the path: a built-in shape or a file below the Data folder.
    std::vector<std::string> source;
    std::vector<SceneField> fields;
    std::vector<SceneStatement> statements;
    int32_t line = 0;
};

struct ScenePrefab
{
    std::string path;
    std::vector<SceneObject> objects;
    int32_t line = 0;
    // The text the prefab was read from when it is not its resources' file (a generated one), so
    // that a problem names where its line is.
    std::string source;
};

struct SceneText
{
    std::string fileName;
    std::vector<SceneObject> objects; // before any prefab
    std::vector<SceneAsset> assets;
    std::vector<ScenePrefab> prefabs;
    // The managers' fields: the class and its "set" lines (no path, source or statements).
    std::vector<SceneAsset> settings;
};

// False with "<file>:<line>: <problem>" on the first statement that does not read: an unknown
// word, a wrong count of arguments, a number that is not one, an unclosed quote, a field path
// that is none, an object whose parent was not declared, a duplicate object path, asset or prefab
// path, a component or field before its object, component or asset.
bool ReadSceneText(const std::string& text, const std::string& fileName, SceneText& scene, std::string& error);

// The words of one line: blank-separated, or in double quotes (which may hold blanks); a '#'
// outside quotes starts a comment. False when a quote is not closed.
bool SplitSceneWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted);

// The builder's own assets, which field values may name beside the resources: the quad the
// "quad" statement draws, and the white texture materials draw their colour over.
constexpr const char* kQuadMeshName = "Quad.fbx";
constexpr const char* kWhiteTextureName = "White.png";
// A reference value that names nothing.
constexpr const char* kNoReference = "none";

// Calls `statement(words, line, problem)` with the words of every line that has some; stops at
// the first line whose problem it sets, with "<file>:<line>: <problem>" in `error`.
template <class Statement>
bool ForEachSceneStatement(const std::string& text, const std::string& fileName, std::string& error, Statement statement)
{
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    for (int32_t number = 1; std::getline(lines, line); ++number)
    {
        std::string problem;
        if (!SplitSceneWords(line, words, quoted))
            problem = "a quote is not closed";
        else if (!words.empty())
            statement(words, number, problem);
        if (!problem.empty())
        {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}
} // namespace Content
