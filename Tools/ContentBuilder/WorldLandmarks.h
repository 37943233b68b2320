#pragma once
// The world map's landmarks and the rest of its scenery, written by the builder: under each
// landmark tile's level-6 object its level-6 model, the finished model that fades in (its
// animator's states "Hidden", "Appear", "Loop", "StartUp" and "Static") and the fountain's and the
// bubble machine's particles; the rainbow over tile 12 and the statue of tile 19 that the end of
// the world awakens; and in the "World" scene the drifting clouds, the scrolling sea under the
// tiles and the reward bird. Models are boxes merged into one mesh a model, so that a model fades
// as one.
#include <string>

namespace Content
{
struct ContentSources;

// The landmark objects under the level-6 tile object at `path` for tile `id` (empty for a tile
// without one).
std::string WorldLandmarkObjectText(const std::string& path, int id);
// The resources' text: the models' meshes and materials, the clips and controllers, the rainbow's
// shader and the end panel's prefab.
std::string WorldLandmarkResourceText();
// The scene's own scenery: clouds, sea and bird.
std::string WorldSceneryText();

// Adds the scenery to the game's "World" scene and the landmarks' assets to the resources; false
// with the problem when the generated text does not read.
bool AddWorldLandmarks(ContentSources& sources, std::string& error);
} // namespace Content
