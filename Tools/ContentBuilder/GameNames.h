#pragma once
// The names the game's code looks up in its data, as the content linter checks them.
#include <string>
#include <vector>

namespace Content
{
struct SceneObjectNames
{
    std::string scene;
    std::vector<std::string> objects; // paths from the scene's root
};

struct PrefabChild
{
    std::string prefab;
    std::string child; // a name, or a path of names, found among the prefab's objects
};

std::vector<std::string> RequiredSceneNames();
// Scenes the build must not hold: the Reversi clean-up of older builds ends at once only while
// no scene has that name.
std::vector<std::string> ForbiddenSceneNames();
std::vector<SceneObjectNames> RequiredSceneObjects();
std::vector<std::string> RequiredTextResources();
std::vector<std::string> RequiredMaterials();
std::vector<std::string> RequiredPrefabs();
std::vector<PrefabChild> RequiredPrefabChildren();
std::vector<std::string> RequiredTags();
std::vector<std::string> RequiredSprites();
std::vector<std::string> RequiredTokens();
} // namespace Content
