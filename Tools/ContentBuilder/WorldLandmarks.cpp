#include "Tools/ContentBuilder/WorldLandmarks.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"
#include "Tools/ContentBuilder/WorldTiles.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Content
{
namespace
{
std::string Triple(float x, float y, float z)
{
    return Quoted(Number(x) + " " + Number(y) + " " + Number(z));
}

// One box of a model, in world units from the model's foot; `turn` turns it about the z axis
// (a windmill's sails).
struct Box
{
    float x, y, z;
    float width, height, depth;
    float turn = 0.0f;
};

// The models are drawn at this scale over their boxes, so that they stand out over a finished
// tile's bushes.
constexpr float kModelScale = 1.8f;

// The boxes merged into one mesh asset: 24 vertices a box, each face with its own normal, front
// faces wound as the engine's cull expects (the cross of the first two edges points out).
std::string BoxMeshText(const std::string& path, const std::vector<Box>& boxes, float modelScale = kModelScale)
{
    struct Axis
    {
        float n[3], u[3], v[3];
    };
    static constexpr Axis kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::string vertices = "vertices";
    std::string normals = "normals";
    std::string triangles = "triangles";
    int base = 0;
    for (const Box& box : boxes)
    {
        const float half[3] = {box.width / 2.0f, box.height / 2.0f, box.depth / 2.0f};
        const float c = std::cos(box.turn), s = std::sin(box.turn);
        auto turned = [&](const float p[3], float out[3]) {
            out[0] = p[0] * c - p[1] * s;
            out[1] = p[0] * s + p[1] * c;
            out[2] = p[2];
        };
        for (const Axis& face : kFaces)
        {
            static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : kCorners)
            {
                float local[3];
                for (int k = 0; k < 3; ++k)
                    local[k] = (face.n[k] + corner[0] * face.u[k] + corner[1] * face.v[k]) * half[k];
                float at[3];
                turned(local, at);
                vertices += " " + Triple(modelScale * (box.x + at[0]), modelScale * (box.y + at[1]),
                                         modelScale * (box.z + at[2]));
                float normal[3];
                turned(face.n, normal);
                normals += " " + Triple(normal[0], normal[1], normal[2]);
            }
            for (int index : {0, 1, 2, 0, 2, 3})
                triangles += " " + std::to_string(base + index);
            base += 4;
        }
    }
    return "asset Mesh " + Quoted(path) + "\n" + vertices + "\n" + normals + "\n" + triangles + "\n";
}

// A landmark's models: the level-6 model (the scaffold of what is to come), the finished one and
// where they stand on the tile, in world units from its centre.
struct LandmarkArt
{
    int id;
    const char* name; // the finished model's object name
    std::vector<Box> finished;
    std::array<float, 3> colour;
    float x, z;
};

std::vector<Box> Windmill()
{
    return {{0, 7, 0, 6, 14, 6}, {0, 15.5f, 0, 7.5f, 3, 7.5f}, {0, 14, 3.6f, 2, 16, 0.8f, 0.785f},
            {0, 14, 3.6f, 2, 16, 0.8f, -0.785f}};
}

const std::vector<LandmarkArt>& LandmarkArts()
{
    static const std::vector<LandmarkArt> kArts = {
        {1, "BouncyCastle_Upgrade7",
         {{0, 3, 0, 16, 6, 16}, {-7, 8, -7, 4, 10, 4}, {7, 8, -7, 4, 10, 4}, {-7, 8, 7, 4, 10, 4}, {7, 8, 7, 4, 10, 4}},
         {0.95f, 0.45f, 0.70f}, 6, -4},
        {2, "Windmill_Upgrade7", Windmill(), {0.96f, 0.94f, 0.88f}, 5, 5},
        {4, "Volcano_Upgrade7",
         {{0, 2.5f, 0, 24, 5, 24}, {0, 7.5f, 0, 16, 5, 16}, {0, 12, 0, 9, 4, 9}, {0, 14.5f, 0, 5, 1.2f, 5}},
         {0.55f, 0.36f, 0.26f}, 0, 0},
        {5, "Windmill_Upgrade7", Windmill(), {0.96f, 0.94f, 0.88f}, 5, 5},
        {6, "Road_Tile6_Upgrade7", {{0, 0.4f, 0, 24, 0.8f, 5}, {0, 0.9f, 0, 22, 0.2f, 0.6f}}, {0.30f, 0.30f, 0.34f}, 0, 12},
        {8, "Rail_Tile8_Upgrade5", {}, {0.0f, 0.0f, 0.0f}, 0, 0},
        {10, "Fairground_Upgrade7",
         {{0, 1, 0, 18, 2, 18}, {0, 8, 0, 2, 14, 2}, {0, 15, 0, 20, 2, 20}, {-7, 8, 0, 2, 5, 2}, {7, 8, 0, 2, 5, 2}},
         {0.98f, 0.78f, 0.20f}, -4, 4},
        {12, "Fountain_Upgrade7", {{0, 1.5f, 0, 20, 3, 20}, {0, 5, 0, 4, 10, 4}, {0, 10, 0, 10, 1.5f, 10}},
         {0.78f, 0.84f, 0.92f}, 0, -6},
        {17, "HooverMachine_Upgrade7", {{0, 5, 0, 18, 10, 12}, {5, 14, 0, 3, 8, 3}, {-4, 12, 0, 8, 4, 8}},
         {0.60f, 0.30f, 0.80f}, 4, -6},
        {18, "Windmill_Upgrade7", Windmill(), {0.96f, 0.94f, 0.88f}, 5, 5},
        {19, "GirlStatue_Upgrade7", {{0, 2, 0, 12, 4, 12}, {0, 6, 0, 10, 4, 4}, {-4, 9, 0, 4, 3, 4}},
         {0.62f, 0.62f, 0.64f}, 0, 0},
        {20, "Lighthouse_Upgrade7", {{0, 2, 0, 10, 4, 10}, {0, 14, 0, 6, 20, 6}, {0, 26, 0, 8, 4, 8}},
         {0.85f, 0.25f, 0.22f}, 6, 6},
        {21, "Windmill_Upgrade7", Windmill(), {0.96f, 0.94f, 0.88f}, 5, 5},
        {23, "BubbleMachine_Upgrade7", {{0, 5, 0, 14, 10, 14}, {0, 12, 0, 6, 4, 6}, {0, 15, 0, 10, 2, 10}},
         {0.30f, 0.70f, 0.95f}, -5, 5},
        {24, "Windmill_Upgrade7", Windmill(), {0.96f, 0.94f, 0.88f}, 5, 5},
    };
    return kArts;
}

// The level-6 model: the finished model's first box as a wooden frame, half its height.
std::vector<Box> Scaffold(const LandmarkArt& art)
{
    const Box& first = art.finished.front();
    return {{first.x, 2, first.z, first.width * 0.8f, 4, first.depth * 0.8f}, {0, 6, 0, 1.5f, 8, 1.5f}};
}

std::string ModelName(const std::string& name)
{
    return name.substr(0, name.size() - 1);
}

// An object under the tile that undoes the tile's scale, so that its children are in world units
// from the tile's top.
std::string Unscaled(const std::string& path, float x, float z)
{
    return "object " + Quoted(path) + "\nposition " + Number(x / kWorldTileWidth) + " 0.5 " +
           Number(z / kWorldTileWidth) + "\nscale " + Number(1.0f / kWorldTileWidth) + " " +
           Number(1.0f / kWorldTileHeight) + " " + Number(1.0f / kWorldTileWidth) + "\nlayer " +
           std::to_string(kWorldTileLayer) + "\n";
}

std::string MeshObject(const std::string& path, const std::string& mesh, const std::string& material, bool shown,
                       const char* rendererClass = "MeshRenderer")
{
    std::string text = "object " + Quoted(path) + "\nlayer " + std::to_string(kWorldTileLayer) + "\n";
    if (std::string(rendererClass) == "SkinnedMeshRenderer")
        text += "component SkinnedMeshRenderer\nset m_Mesh " + Quoted(mesh) + "\nset m_UpdateWhenOffscreen true\n";
    else
        text += "component MeshFilter\nset m_Mesh " + Quoted(mesh) + "\ncomponent MeshRenderer\n";
    text += "set m_Materials " + Quoted(material) + "\n";
    if (!shown)
        text += "set m_Enabled false\n";
    return text;
}

std::string Animated(const std::string& controller)
{
    return "component Animator\nset m_Controller " + Quoted(controller) + "\nset m_CullingMode 0\n";
}

// A particle effect that waits to be played: water drops or bubbles rising from the model.
std::string Particles(const std::string& path, float height, float speed, float size, const char* colour,
                      bool looping = true)
{
    return "object " + Quoted(path) + "\nposition 0 " + Number(height) + " 0\nrotation -90 0 0\nlayer " +
           std::to_string(kWorldTileLayer) +
           "\ncomponent ParticleSystem\nset playOnAwake false\nset looping " + (looping ? "true" : "false") +
           "\nset randomSeed 3\n"
           "set InitialModule.startLifetime.scalar 1.6\nset InitialModule.startSpeed.scalar " +
           Number(speed) + "\nset InitialModule.startSize.scalar " + Number(size) +
           "\nset InitialModule.startColor.maxColor " + colour +
           "\nset InitialModule.gravityModifier 0\nset InitialModule.maxNumParticles 60\n"
           "set EmissionModule.rate.scalar 20\nset ShapeModule.type 0\nset ShapeModule.angle 20\nset ShapeModule.radius 1\n"
           "component ParticleSystemRenderer\nset m_Materials \"Effects/Droplet\"\n";
}

std::string LandmarkMesh(const std::string& model)
{
    return "World/Meshes/" + model;
}

// The statue's awakening and the rainbow, under the level-6 objects of tiles 19 and 12.
std::string StatueText(const std::string& path)
{
    const std::string awake = path + "/GirlStatue_Upgrade8";
    return Unscaled(awake, 0, 0) + Animated("World/Statue Controller") +
           MeshObject(awake + "/Statue_Upgrade8", LandmarkMesh("Statue_Upgrade8"), "World/Landmarks/Statue", false,
                      "SkinnedMeshRenderer") +
           MeshObject(awake + "/Statue_Base", LandmarkMesh("Statue_Base"), "World/Landmarks/Stone", false) +
           Particles(awake + "/GirlAwakenParticles", 8, 6, 1.6f, "1 0.86 0.3 1", false);
}

std::string RainbowText(const std::string& path)
{
    const std::string rainbow = path + "/Rainbow";
    const std::string bone = rainbow + "/root/rainbow06/Bone002";
    // Turned to face the world camera across the island.
    return Unscaled(rainbow, 0, 0) + "rotation 0 135 0\n" + Animated("World/Rainbow Controller") +
           MeshObject(rainbow + "/default", LandmarkMesh("Rainbow"), "World/Rainbow", false, "SkinnedMeshRenderer") +
           "set m_Bones " + Quoted(rainbow + "/root") + "\nset m_RootBone " + Quoted(rainbow + "/root") +
           "\nscript RainbowFade\n" + "object " + Quoted(rainbow + "/root") + "\nobject " +
           Quoted(rainbow + "/root/rainbow06") + "\nobject " + Quoted(bone) + "\nposition 0 60 0\n" +
           Particles(bone + "/RainbowParticleFX", 0, 3, 2.0f, "1 1 1 0.8", false);
}

// The rainbow's arc: six coloured bands from one side of the world to the other, skinned whole to
// one bone.
std::string RainbowMeshText()
{
    static constexpr float kBands[6][3] = {{0.93f, 0.25f, 0.25f}, {0.98f, 0.60f, 0.20f}, {0.98f, 0.90f, 0.25f},
                                           {0.35f, 0.80f, 0.35f}, {0.30f, 0.55f, 0.95f}, {0.55f, 0.35f, 0.85f}};
    constexpr int kSteps = 24;
    constexpr float kOuter = 150.0f, kBand = 5.0f;
    std::string vertices = "vertices", colours = "colors", normals = "normals", triangles = "triangles";
    int count = 0;
    for (int band = 0; band < 6; ++band)
    {
        const float outer = kOuter - kBand * static_cast<float>(band), inner = outer - kBand;
        for (int step = 0; step <= kSteps; ++step)
        {
            const float angle = 3.14159265f * static_cast<float>(step) / kSteps;
            for (float radius : {outer, inner})
            {
                vertices += " " + Triple(radius * std::cos(angle), radius * std::sin(angle) - 20.0f, 0);
                colours += " " + Quoted(Number(kBands[band][0]) + " " + Number(kBands[band][1]) + " " +
                                        Number(kBands[band][2]) + " 1");
                normals += " " + Triple(0, 0, -1);
            }
            if (step > 0)
            {
                const int a = count + 2 * step - 2;
                for (int index : {a, a + 2, a + 1, a + 1, a + 2, a + 3})
                    triangles += " " + std::to_string(index);
            }
        }
        count += 2 * (kSteps + 1);
    }
    std::string text = "asset Mesh \"World/Meshes/Rainbow\"\n" + vertices + "\n" + normals + "\n" + colours + "\n" +
                       triangles + "\nset m_BindPose \"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\"\n";
    for (int i = 0; i < count; ++i)
        text += "set m_Skin[" + std::to_string(i) + "].weight[0] 1\n";
    return text;
}

std::string SkinnedWhole(const std::string& meshText, int vertexCount)
{
    std::string text = meshText + "set m_BindPose \"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\"\n";
    for (int i = 0; i < vertexCount; ++i)
        text += "set m_Skin[" + std::to_string(i) + "].weight[0] 1\n";
    return text;
}

std::string ClipText(const std::string& name, bool looping, const std::string& curves)
{
    return "asset AnimationClip " + Quoted("World/Clips/" + name) + "\nlooping " + (looping ? "true" : "false") + "\n" +
           curves;
}
} // namespace

std::string WorldLandmarkObjectText(const std::string& path, int id)
{
    std::string text;
    for (const LandmarkArt& art : LandmarkArts())
    {
        if (art.id != id)
            continue;
        const std::string name = art.name;
        const std::string model = ModelName(name);
        if (name == "Rail_Tile8_Upgrade5")
        {
            // The railway has no level-6 model: the train and its track appear and run.
            const std::string train = path + "/TrainAnimations";
            text += Unscaled(train, 0, -12) + Animated("World/Train Controller");
            text += MeshObject(train + "/Track", LandmarkMesh("Track"), "World/Landmarks/Stone", true);
            text += MeshObject(train + "/Train", LandmarkMesh("Train"), "World/Landmarks/Train", true);
            continue;
        }
        text += Unscaled(path + "/" + model + "6", art.x, art.z) +
                MeshObject(path + "/" + model + "6/Frame", LandmarkMesh(model + "6"), "World/Landmarks/Wood", true);
        const std::string material = "World/Landmarks/" + model;
        if (name == "Road_Tile6_Upgrade7" || name == "GirlStatue_Upgrade7")
        {
            // The model fades on the landmark's own object; the road's cars drive beside it.
            text += Unscaled(path + "/" + name, art.x, art.z);
            text += "component MeshFilter\nset m_Mesh " + Quoted(LandmarkMesh(model + "7")) +
                    "\ncomponent MeshRenderer\nset m_Materials " + Quoted(material) + "\nset m_Enabled false\n" +
                    "script FadeInController\n";
            if (name == "Road_Tile6_Upgrade7")
            {
                const std::string cars = path + "/CarAnimations";
                text += Unscaled(cars, 0, 12) + Animated("World/Car Controller");
                text += MeshObject(cars + "/Car", LandmarkMesh("Car"), "World/Landmarks/Car", true);
            }
            else
                text += StatueText(path);
            continue;
        }
        text += Unscaled(path + "/" + name, art.x, art.z) + Animated("World/Landmark Controller");
        text += MeshObject(path + "/" + name + "/" + name, LandmarkMesh(model + "7"), material, false) +
                "script FadeInController\n";
        if (name == "Fountain_Upgrade7")
            text += Particles(path + "/" + name + "/WaterFountain", 11, 9, 1.2f, "0.7 0.85 1 0.9") + RainbowText(path);
        if (name == "BubbleMachine_Upgrade7")
            text += Particles(path + "/" + name + "/BubblesMachine", 16, 5, 2.2f, "0.85 0.95 1 0.7");
    }
    return text;
}

std::string WorldLandmarkResourceText()
{
    std::string text = "# Written by the content builder (WorldLandmarks.cpp).\n";
    text += "material \"World/Landmarks/Wood\" Diffuse 0.62 0.45 0.28 1\n";
    text += "material \"World/Landmarks/Stone\" Diffuse 0.55 0.55 0.58 1\n";
    text += "material \"World/Landmarks/Statue\" Diffuse 0.96 0.62 0.70 1\n";
    text += "material \"World/Landmarks/Car\" Diffuse 0.90 0.20 0.20 1\n";
    text += "material \"World/Landmarks/Train\" Diffuse 0.20 0.45 0.85 1\n";
    std::vector<std::string> written;
    for (const LandmarkArt& art : LandmarkArts())
    {
        const std::string model = ModelName(art.name);
        bool seen = false;
        for (const std::string& name : written)
            seen = seen || name == model;
        if (seen || art.finished.empty())
            continue;
        written.push_back(model);
        text += BoxMeshText(LandmarkMesh(model + "7"), art.finished);
        text += BoxMeshText(LandmarkMesh(model + "6"), Scaffold(art));
        text += "material " + Quoted("World/Landmarks/" + model) + " Diffuse " + Number(art.colour[0]) + " " +
                Number(art.colour[1]) + " " + Number(art.colour[2]) + " 1\n";
    }
    text += BoxMeshText(LandmarkMesh("Car"), {{0, 1.5f, 0, 7, 3, 4}, {-0.5f, 3.8f, 0, 4, 1.6f, 3.6f}});
    text += BoxMeshText(LandmarkMesh("Track"), {{0, 0.2f, 0, 44, 0.4f, 6}}, 1.0f);
    text += BoxMeshText(LandmarkMesh("Train"), {{-6, 2.5f, 0, 8, 5, 4}, {3, 2, 0, 8, 4, 4}, {-8, 6, 0, 2, 3, 2}});
    text += BoxMeshText(LandmarkMesh("Statue_Base"), {{0, 2, 0, 12, 4, 12}});
    text += SkinnedWhole(BoxMeshText(LandmarkMesh("Statue_Upgrade8"),
                                     {{0, 8, 0, 5, 8, 4}, {0, 14, 0, 3.5f, 3.5f, 3.5f}, {-4, 11, 0, 2, 6, 2, 0.4f},
                                      {4, 11, 0, 2, 6, 2, -0.4f}, {0, 5, 0, 8, 2, 6}}),
                         5 * 24);
    text += RainbowMeshText();
    text += "asset Shader \"World/Rainbow Shader\" \"Shaders/Rainbow.shader\"\nset m_Name \"World/Rainbow\"\n"
            "asset Material \"World/Rainbow\"\nset m_Shader \"World/Rainbow Shader\"\n"
            "set m_SavedProperties.m_Colors[_TintColor] \"0.5 0.5 0.5 0\"\n";
    // The landmarks' states: hidden flat in the tile, growing out of it, standing, and alive (a
    // slow bounce); the cars and the train drive across their tile and round again.
    const std::string scale = "curve Transform m_LocalScale.y ";
    const std::string rest = Number(1.0f / kWorldTileHeight);
    const std::string flat = Number(0.01f / kWorldTileHeight);
    text += ClipText("LandmarkHidden", true, scale + Quoted("0 " + flat) + "\n");
    text += ClipText("LandmarkAppear", false,
                     scale + Quoted("0 " + flat) + " " + Quoted("0.5 " + Number(1.15f / kWorldTileHeight)) + " " +
                         Quoted("0.7 " + rest) + "\n");
    text += ClipText("LandmarkStatic", true, scale + Quoted("0 " + rest) + "\n");
    text += ClipText("LandmarkAlive", true,
                     scale + Quoted("0 " + rest) + " " + Quoted("0.6 " + Number(1.06f / kWorldTileHeight)) + " " +
                         Quoted("1.2 " + rest) + "\n");
    const std::string drive = "curve Transform m_LocalPosition.x on ";
    text += ClipText("CarDrive", true,
                     drive + "\"Car\" \"0 -18\" \"3 18\"\n");
    text += ClipText("TrainRun", true, drive + "\"Train\" \"0 -16\" \"4 16\"\n");
    text += ClipText("TrainArrive", false,
                     drive + "\"Train\" \"0 -16\" \"2 0\"\n" + scale + Quoted("0 " + flat) + " " + Quoted("0.4 " + rest) + "\n");
    text += "asset AnimatorController \"World/Landmark Controller\"\n"
            "state Hidden clip \"World/Clips/LandmarkHidden\"\n"
            "state Static clip \"World/Clips/LandmarkStatic\"\n"
            "state Appear clip \"World/Clips/LandmarkAppear\" loop false\n"
            "state Loop clip \"World/Clips/LandmarkAlive\"\n"
            "state StartUp clip \"World/Clips/LandmarkAlive\"\n"
            "transition Appear Loop duration 0 exit 1\n";
    text += "asset AnimatorController \"World/Car Controller\"\n"
            "state Hidden clip \"World/Clips/LandmarkHidden\"\n"
            "state Appear clip \"World/Clips/CarDrive\"\n"
            "state Static clip \"World/Clips/LandmarkStatic\"\n";
    text += "asset AnimatorController \"World/Train Controller\"\n"
            "state Hidden clip \"World/Clips/LandmarkHidden\"\n"
            "state Appear clip \"World/Clips/TrainArrive\" loop false\n"
            "state Loop clip \"World/Clips/TrainRun\"\n"
            "state Static clip \"World/Clips/LandmarkStatic\"\n";
    text += "asset AnimatorController \"World/Statue Controller\"\n"
            "state Static clip \"World/Clips/LandmarkStatic\"\n"
            "state StartUp clip \"World/Clips/LandmarkAlive\"\n";
    text += "asset AnimatorController \"World/Rainbow Controller\"\n"
            "state Hidden clip \"World/Clips/LandmarkHidden\"\n"
            "state Appear clip \"World/Clips/LandmarkAppear\" loop false\n"
            "state Static clip \"World/Clips/LandmarkStatic\"\n"
            "transition Appear Static duration 0 exit 1\n";
    return text;
}

std::string WorldSceneryText()
{
    std::string text = "object Clouds\n";
    // Clouds well over the tiles, drifting across and round again.
    // Placed where the world camera looks over the island's far side (x = -z).
    static constexpr float kClouds[][4] = {{60, 150, -60, 0.55f}, {-80, 170, 40, 0.45f}, {260, 130, -300, 0.7f}};
    for (size_t i = 0; i < std::size(kClouds); ++i)
    {
        const auto& cloud = kClouds[i];
        const std::string path = "Clouds/Cloud" + std::to_string(i);
        text += "object " + Quoted(path) + "\nposition " + Number(cloud[0]) + " " + Number(cloud[1]) + " " +
                Number(cloud[2]) + "\nscale " + Number(cloud[3]) + " " + Number(cloud[3]) + " " + Number(cloud[3]) +
                "\nscript CloudRunner\nset limit 450\n";
        static constexpr float kPuffs[][4] = {{0, 0, 0, 22}, {-18, -4, 4, 16}, {18, -3, -2, 17}, {6, 8, 2, 14}};
        for (size_t p = 0; p < std::size(kPuffs); ++p)
            text += "object " + Quoted(path + "/Puff" + std::to_string(p)) + "\nposition " + Number(kPuffs[p][0]) + " " +
                    Number(kPuffs[p][1]) + " " + Number(kPuffs[p][2]) + "\nscale " + Number(kPuffs[p][3]) + " " +
                    Number(kPuffs[p][3] * 0.7f) + " " + Number(kPuffs[p][3]) +
                    "\ncomponent MeshFilter\nset m_Mesh \"icosphere.fbx\"\ncomponent MeshRenderer\n"
                    "set m_Materials \"World/Cloud\"\n";
    }
    // The sea round the island, its waves moving slowly under the tiles.
    text += "object Sea\nposition 0 30 0\nscale 60 1 60\ncomponent MeshFilter\nset m_Mesh \"Plane.fbx\"\n"
            "component MeshRenderer\nset m_Materials \"World/Sea\"\nscript ScrollingUVs\n"
            "set uvAnimationRate 0.02 0.01\n";
    // The reward bird circling over the world once it has been earned.
    text += "object RewardBird\nposition -60 110 -60\n" + Animated("World/Bird Controller") +
            "script FaceBookBirdManager\nset skinnedMeshRenderer \"RewardBird/Body\"\n"
            "object \"RewardBird/Body\"\ncomponent SkinnedMeshRenderer\nset m_Mesh \"World/Meshes/Bird\"\n"
            "set m_UpdateWhenOffscreen true\nset m_Materials \"World/Bird\"\nset m_Enabled false\n"
            "set m_Bones \"RewardBird/Body\" \"RewardBird/Body/Wing\"\nset m_RootBone \"RewardBird/Body\"\n"
            "object \"RewardBird/Body/Wing\"\n";
    return text;
}

namespace
{
// The bird: a body and two wings, the wings skinned to a bone its clip beats.
std::string BirdText()
{
    std::string mesh = BoxMeshText("World/Meshes/Bird", {{0, 0, 0, 8, 4, 4}, {5, 1, 0, 3, 3, 3}, {0, 1, 4.5f, 5, 0.6f, 6},
                                                  {0, 1, -4.5f, 5, 0.6f, 6}}, 1.0f);
    mesh += "set m_BindPose \"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\" \"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\"\n";
    for (int i = 0; i < 4 * 24; ++i)
    {
        mesh += "set m_Skin[" + std::to_string(i) + "].weight[0] 1\n";
        if (i >= 2 * 24)
            mesh += "set m_Skin[" + std::to_string(i) + "].boneIndex[0] 1\n";
    }
    mesh += "material \"World/Bird\" Diffuse 0.25 0.55 0.95 1\n";
    mesh += ClipText("BirdFly", true,
                     "curve Transform m_LocalPosition.y on \"Body/Wing\" \"0 -1.5\" \"0.25 1.5\" \"0.5 -1.5\"\n"
                     "curve Transform m_LocalPosition.x \"0 -60\" \"6 60\" \"12 -60\"\n");
    mesh += "asset AnimatorController \"World/Bird Controller\"\nstate Fly clip \"World/Clips/BirdFly\"\n";
    return mesh;
}
} // namespace

bool AddWorldLandmarks(ContentSources& sources, std::string& error)
{
    if (!sources.game)
        return true;
    SceneText* world = WorldSceneOf(sources);
    if (world == nullptr)
        return true;
    SceneText resources;
    const std::string resourceText = WorldLandmarkResourceText() + BirdText() +
                                     "asset Shader \"World/Cloud Shader\" \"Shaders/Cloud.shader\"\nset m_Name \"World/Cloud\"\n"
                                     "asset Material \"World/Cloud\"\nset m_Shader \"World/Cloud Shader\"\n"
                                     "set m_SavedProperties.m_Colors[_Color] \"0.97 0.97 1 1\"\n"
                                     "asset Material \"World/Sea\"\nset m_Shader \"Diffuse\"\n"
                                     "set m_SavedProperties.m_Colors[_Color] \"0.7 0.8 0.92 1\"\n"
                                     "set m_SavedProperties.m_TexEnvs[_MainTex].m_Scale \"10 10\"\n";
    if (!ReadSceneText(resourceText, "generated world landmarks", resources, error))
        return false;
    for (SceneAsset& asset : resources.assets)
        sources.resources.assets.push_back(std::move(asset));
    SceneText objects;
    if (!ReadSceneText(WorldSceneryText(), "generated world scenery", objects, error))
        return false;
    AppendSceneObjects(*world, objects);
    return true;
}
} // namespace Content
