#include "Tools/ContentBuilder/WorldTiles.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"
#include "Tools/ContentBuilder/WorldLandmarks.h"

#include <array>
#include <cstdio>

namespace Content
{
namespace
{
// The dressing's colour by letter: grey stones on bare land, then ever greener growth, blossom and
// the golden crown of a finished tile.
constexpr std::array<std::array<float, 3>, kWorldTileLetters> kDressingColours = {{
    {0.46f, 0.43f, 0.40f},
    {0.58f, 0.52f, 0.33f},
    {0.52f, 0.62f, 0.30f},
    {0.36f, 0.66f, 0.30f},
    {0.24f, 0.70f, 0.36f},
    {0.20f, 0.72f, 0.48f},
    {0.88f, 0.56f, 0.76f},
    {0.96f, 0.80f, 0.30f},
}};

// Where the dressing's pieces stand on the tile's top, in world units from its centre; a tile
// at letter k shows the first k + 1.
constexpr std::array<std::array<float, 2>, kWorldTileLetters> kDressingSpots = {{
    {-12.0f, -10.0f},
    {14.0f, 8.0f},
    {-6.0f, 16.0f},
    {18.0f, -14.0f},
    {2.0f, -2.0f},
    {-18.0f, 4.0f},
    {8.0f, -20.0f},
    {-16.0f, 18.0f},
}};


std::string TwoDigits(int id)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%02d", id);
    return text;
}

} // namespace

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string WorldTileObjectText(const std::string& path, int id, int letter)
{
    const int x = id % 5;
    const int y = id / 5;
    std::string text;
    auto line = [&text](const std::string& words) { text += words + "\n"; };
    line("object " + Quoted(path));
    line("position " + Number((2 - y) * kWorldTileSpacing) + " " + Number(kWorldGroundHeight) + " " +
         Number((2 - x) * kWorldTileSpacing));
    line("scale " + Number(kWorldTileWidth) + " " + Number(kWorldTileHeight) + " " + Number(kWorldTileWidth));
    line("layer " + std::to_string(kWorldTileLayer));
    // The collider stands over the top as far as the dressing grows, so that a tap on a tree
    // plays the tile under it.
    line("component BoxCollider");
    line("set m_Center 0 3.5 0");
    line("set m_Size 1 8 1");
    line("component MeshFilter");
    line("set m_Mesh \"Cube.fbx\"");
    line("component MeshRenderer");
    line("set m_Materials " + Quoted("WorldTiles/level-" + std::to_string(letter)));
    // The dressing undoes the tile's scale, so that its pieces are measured in world units.
    const std::string dressing = path + "/Tile" + TwoDigits(id) + "_Dressing";
    line("object " + Quoted(dressing));
    line("position 0 0.5 0");
    line("scale " + Number(1.0f / kWorldTileWidth) + " " + Number(1.0f / kWorldTileHeight) + " " +
         Number(1.0f / kWorldTileWidth));
    line("layer " + std::to_string(kWorldTileLayer));
    const std::string growth = dressing + "/Growth";
    line("object " + Quoted(growth));
    line("layer " + std::to_string(kWorldTileLayer));
    line("component Animator");
    line("set m_Controller \"World/Dressing Controller\"");
    line("set m_CullingMode 0");
    const std::string material = "WorldDressing/level-" + std::to_string(letter);
    for (int piece = 0; piece <= letter; ++piece)
    {
        const auto& spot = kDressingSpots[static_cast<size_t>(piece)];
        // Stones on bare land, bushes from the first colour on, taller with every colour.
        const bool stone = letter == 0;
        const float height = stone ? 4.0f : 4.5f + 0.9f * static_cast<float>(letter);
        line("object " + Quoted(growth + "/Piece" + std::to_string(piece)));
        line("position " + Number(spot[0]) + " " + Number(height / 2.0f) + " " + Number(spot[1]));
        line("scale " + (stone ? std::string("7 4 6") : "6.5 " + Number(height) + " 6.5"));
        line("layer " + std::to_string(kWorldTileLayer));
        line("component MeshFilter");
        line(std::string("set m_Mesh ") + (stone ? "\"icosahedron.fbx\"" : "\"icosphere.fbx\""));
        line("component MeshRenderer");
        line("set m_Materials " + Quoted(material));
    }
    return text;
}

std::string WorldTileResourceText()
{
    std::string text = "# Written by the content builder (WorldTiles.cpp).\n";
    for (int letter = 0; letter < kWorldTileLetters; ++letter)
    {
        const auto& colour = kDressingColours[static_cast<size_t>(letter)];
        text += "material \"WorldDressing/level-" + std::to_string(letter) + "\" Diffuse " + Number(colour[0]) + " " +
                Number(colour[1]) + " " + Number(colour[2]) + " 1\n";
    }
    // The dressing grows out of the tile when the tile is new, and stands when it was already there.
    text += "asset AnimationClip \"World/Clips/DressingHidden\"\nlooping true\ncurve Transform m_LocalScale.y \"0 0.01\"\n";
    text += "asset AnimationClip \"World/Clips/DressingAppear\"\nlooping false\ncurve Transform m_LocalScale.y \"0 0.01\" "
            "\"0.45 1.15\" \"0.6 1\"\n";
    text += "asset AnimationClip \"World/Clips/DressingStatic\"\nlooping true\ncurve Transform m_LocalScale.y \"0 1\"\n";
    text += "asset AnimatorController \"World/Dressing Controller\"\n"
            "parameter Appear trigger\n"
            "state Static clip \"World/Clips/DressingStatic\"\n"
            "state Hidden clip \"World/Clips/DressingHidden\"\n"
            "state Appear clip \"World/Clips/DressingAppear\" loop false\n"
            "transition Hidden Appear duration 0 when Appear if\n"
            "transition Appear Static duration 0 exit 1\n";
    // The tutorial's marker: a golden gem floating over the tile to play.
    text += "material \"World/Marker\" Diffuse 1 0.84 0.22 1\n"
            "prefab \"World/TutorialMarker\"\n"
            "object TutorialMarker\n"
            "object TutorialMarker/Arrow\n"
            "position 0 24 0\n"
            "scale 10 16 10\n"
            "component MeshFilter\n"
            "set m_Mesh \"icosahedron.fbx\"\n"
            "component MeshRenderer\n"
            "set m_Materials \"World/Marker\"\n";
    for (int letter = 0; letter < kWorldTileLetters; ++letter)
    {
        for (int id = 0; id < 25; ++id)
        {
            const std::string name = "pfbTile" + std::to_string(id) + static_cast<char>('a' + letter);
            text += "prefab " + Quoted(std::string("Upgrade") + static_cast<char>('A' + letter) + "/" + name) + "\n";
            text += WorldTileObjectText(name, id, letter);
            // The landmarks stand on the finished tiles.
            if (letter == kWorldTileLetters - 1)
                text += WorldLandmarkObjectText(name, id);
        }
    }
    return text;
}

bool AddWorldTiles(ContentSources& sources, std::string& error)
{
    if (!sources.game)
        return true;
    SceneText* world = WorldSceneOf(sources);
    if (world == nullptr)
        return true;
    if (!AddGeneratedResources(sources, WorldTileResourceText(), "generated world tiles", error))
        return false;
    std::string tiles;
    for (int id = 0; id < 25; ++id)
        tiles += WorldTileObjectText("pfbTile" + std::to_string(id) + "a", id, 0);
    SceneText objects;
    if (!ReadSceneText(tiles, "generated world tiles", objects, error))
        return false;
    AppendSceneObjects(*world, objects);
    return true;
}

SceneText* WorldSceneOf(ContentSources& sources)
{
    for (size_t i = 0; i < sources.sceneNames.size() && i < sources.scenes.size(); ++i)
        if (sources.sceneNames[i] == "World")
            return &sources.scenes[i];
    return nullptr;
}

void AppendSceneObjects(SceneText& scene, SceneText& objects)
{
    // The scene's own objects keep their indices; the new objects' parents move past them.
    const int32_t offset = static_cast<int32_t>(scene.objects.size());
    for (SceneObject& object : objects.objects)
    {
        if (object.parent >= 0)
            object.parent += offset;
        scene.objects.push_back(std::move(object));
    }
}
} // namespace Content
