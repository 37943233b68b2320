#pragma once
// The game's scenes, prefabs and materials as the content builder's sources describe them: plain
// text, one statement a line, read into plain data before anything is made. Every statement keeps
// its line so that the builder's later checks (an unknown script class or field) name it too.
//
//   # a comment
//   object "UI Root"                    a game object; "A/B" is B under the earlier object A
//   position 0 1 -10                    of the current object (also rotation in degrees, scale)
//   tag ManagerTag                      (also layer <number>, inactive)
//   camera [orthographic 1] [depth 1] [layer 8] [clear depth] [near 0.1] [far 20]
//                                       a camera component: its orthographic size, depth, the
//                                       one layer it sees (all when not given), what it clears
//                                       (solid, depth or nothing) and its clip planes
//   light [intensity 0.8]               a white directional light along the object's forward axis
//   audio [clip "Music/Start"] [loop true] [volume 0.5] [awake true]
//                                       an audio source: its clip (a generated sound's path),
//                                       whether it loops, its volume and whether it plays as the
//                                       scene starts (it does not unless told)
//   quad "ReversiEnvironment/Top/t-1"   a quad mesh drawn with the resource material of that path
//   script GlobalLoad                   a script component of the game's class
//   set go_loadingQuad "Loading Symbol" a field of the last script: a number, true/false, a text,
//                                       "x y" or "x y z" for a vector, an object path of the same
//                                       scene or prefab, or a resource path (for a component, the
//                                       component of a resource prefab's root); a dfAtlas script
//                                       gets the generated GUI atlas's sprites
//   set Tutorial1Moves "3 2" "2 4"      an array field: one value after another, each as above
//   material "Path/Name" Diffuse 1 1 1 1  a resource material: shader name and colour
//   prefab "Path/Name"                  the objects after it, to the next prefab or material,
//                                       form a resource prefab (its first object is the root)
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
    std::string name;
    std::string value;
    bool quoted = false;
    int32_t line = 0;
    // The values after the first, for an array field.
    std::vector<std::string> moreValues;
};

enum class SceneComponentKind
{
    Camera,
    Light,
    Audio,
    Quad,
    Script,
    Binding,
};

struct SceneComponent
{
    SceneComponentKind kind = SceneComponentKind::Script;
    // The script class, or the quad's material path. A camera's settings are in `fields`.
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
    std::array<float, 3> scale{1, 1, 1};
    std::string tag;
    int32_t layer = 0;
    bool active = true;
    std::vector<SceneComponent> components;
    int32_t line = 0;
};

struct SceneMaterial
{
    std::string path;
    std::string shader;
    std::array<float, 4> color{1, 1, 1, 1};
    int32_t line = 0;
};

struct ScenePrefab
{
    std::string path;
    std::vector<SceneObject> objects;
    int32_t line = 0;
};

struct SceneText
{
    std::string fileName;
    std::vector<SceneObject> objects; // before any prefab
    std::vector<SceneMaterial> materials;
    std::vector<ScenePrefab> prefabs;
};

// False with "<file>:<line>: <problem>" on the first statement that does not read: an unknown
// word, a wrong count of arguments, a number that is not one, an unclosed quote, an object whose
// parent was not declared, a duplicate object path, material or prefab path, a component or field
// before its object or script.
bool ReadSceneText(const std::string& text, const std::string& fileName, SceneText& scene, std::string& error);

// The words of one line: blank-separated, or in double quotes (which may hold blanks); a '#'
// outside quotes starts a comment. False when a quote is not closed.
bool SplitSceneWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted);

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
