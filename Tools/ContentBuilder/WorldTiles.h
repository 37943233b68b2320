#pragma once
// The world map's 25 tiles, written by the builder for the game's folder rather than by hand: the
// bare-land object of each tile in the "World" scene ("pfbTile<id>a") and its object at every
// upgrade letter in the resources ("UpgradeA/pfbTile<id>a" to "UpgradeH/pfbTile<id>h"), each a
// flat box on the tiles' layer with its collider, its "_Color" material of the level and the
// dressing child "Tile<NN>_Dressing" whose animator plays "Hidden", "Appear" and "Static"; with
// the dressing's materials, clips and controller and the tutorial marker.
#include <string>

namespace Content
{
struct ContentSources;
struct SceneText;

// The layer the tiles stand on (the world controller's mask in the scene names it).
constexpr int kWorldTileLayer = 10;
// Grid spacing and the tile's size, in world units: tile (x, y) stands at
// ((2 - y) x spacing, ground height, (2 - x) x spacing), so that through the world camera tile 0 is on the
// left, tile 4 at the back, tile 20 at the front and tile 24 on the right.
constexpr float kWorldTileSpacing = 50.0f;
constexpr float kWorldTileWidth = 46.0f;
constexpr float kWorldTileHeight = 4.0f;
// The tiles' middle height: the camera orbits a point 50 up, just above the tiles' tops.
constexpr float kWorldGroundHeight = 40.0f;
constexpr int kWorldTileLetters = 8; // "A" bare land, "B" to "H" the colour levels 0 to 6

// The scene text of one tile object under `path`, at upgrade letter index 0 to 7.
std::string WorldTileObjectText(const std::string& path, int id, int letter);
// The resources' text: the dressing's materials, clips and controller, the marker and the 200 tile
// prefabs.
std::string WorldTileResourceText();

// Adds the tiles to the game's "World" scene and resources; nothing for another folder or one
// without that scene. False with the problem when the generated text does not read.
bool AddWorldTiles(ContentSources& sources, std::string& error);
// A number and a text as scene text writes them.
std::string Number(float value);
std::string Quoted(const std::string& text);
// The game's "World" scene among the sources; null when there is none.
SceneText* WorldSceneOf(ContentSources& sources);
// Moves the objects (parents given by index among them) to the end of the scene's.
void AppendSceneObjects(SceneText& scene, SceneText& objects);
} // namespace Content
