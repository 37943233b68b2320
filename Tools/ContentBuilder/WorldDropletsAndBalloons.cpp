#include "Tools/ContentBuilder/WorldDropletsAndBalloons.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"

namespace Content
{
namespace
{
// The drop of each kind in the liquid of its bottle on the HUD.
constexpr const char* kDropSprites[] = {"drop-lives", "drop-freeze", "drop-reverse", "drop-splash"};

std::string DropletText()
{
    // The trail: small drops shed behind the droplet, before the world camera.
    std::string text = "prefab \"World/DropletTrail\"\n"
            "object DropletTrail\n"
            "component ParticleSystem\n"
            "set playOnAwake true\nset looping true\nset randomSeed 17\n"
            "set InitialModule.startLifetime.scalar 0.6\n"
            "set InitialModule.startSpeed.scalar 1.5\n"
            "set InitialModule.startSize.scalar 1.6\n"
            "set InitialModule.startColor.maxColor 1 1 1 0.5\n"
            "set InitialModule.gravityModifier 0\n"
            "set InitialModule.maxNumParticles 40\n"
            "set EmissionModule.rate.scalar 40\n"
            "set ShapeModule.type 0\nset ShapeModule.angle 25\nset ShapeModule.radius 0.3\n"
            "component ParticleSystemRenderer\n"
            "set m_Materials \"Effects/Droplet\"\n";
    text += "prefab \"World/DropletReward\"\n"
                       "object DropletReward\n"
                       "tag DropletReward\n"
                       "layer 8\n"
                       "script dfPanel\n"
                       "set size \"64 64\"\n"
                       "set isInteractive false\n"
                       "script DropletAwardController\n"
                       "set pParticlePreFab \"World/DropletTrail\"\n"
                       "set arrivalSound \"Sounds/World/DropletArrive\"\n";
    // The drops stand right of the droplet's own point, which rests left of the button's and
    // flies to the bottle card's corner: so the drop rests on the button and lands on the bottle.
    for (int kind = 0; kind < 4; ++kind)
        text += "object \"DropletReward/Drop " + std::to_string(kind) +
                "\"\nlayer 8\nposition 0.1 0 0\nscript dfSprite\nset spriteName \"" + kDropSprites[kind] +
                "\"\nset size \"64 64\"\nset isVisible false\nset isInteractive false\n";
    // The ring stands round the drop while it waits and flies.
    text += "object \"DropletReward/RingPiece\"\n"
            "layer 8\n"
            "position 0.088 0.012 0\n"
            "script dfSprite\n"
            "set spriteName \"droplet-ring\"\n"
            "set size \"80 80\"\n"
            "set isInteractive false\n";
    return text;
}

// A balloon over a tile: the body (ball and string) under the root that the controller's
// clips move, so that the world's placement of the root stays.
std::string BalloonText(const std::string& prefab, const std::string& name, const char* material, bool black)
{
    std::string text = "prefab \"" + prefab + "\"\n"
                       "object " + name + "\n"
                       "component Animator\n"
                       "set m_Controller \"World/Balloon Controller\"\n"
                       "set m_CullingMode 0\n"
                       "script Balloon\n"
                       "object \"" + name + "/Body\"\n"
                       "object \"" + name + "/Body/Ball\"\n"
                       "position 0 17 0\n"
                       "scale 7 8 7\n"
                       "component MeshFilter\n"
                       "set m_Mesh \"icosphere.fbx\"\n"
                       "component MeshRenderer\n"
                       "set m_Materials \"" + material + "\"\n"
                       "object \"" + name + "/Body/String\"\n"
                       "position 0 6 0\n"
                       "scale 0.25 12 0.25\n"
                       "component MeshFilter\n"
                       "set m_Mesh \"Cube.fbx\"\n"
                       "component MeshRenderer\n"
                       "set m_Materials \"World/BalloonString\"\n";
    if (!black)
        return text;
    // The black balloon's lightning: a flash of sparks and the bolts it sheds.
    const auto lightning = [](const std::string& path, float speed, float size, int seed) {
        return "object \"" + path + "\"\n"
               "position 0 17 0\n"
               "component ParticleSystem\n"
               "set playOnAwake false\nset looping false\nset lengthInSec 0.6\n"
               "set randomSeed " + std::to_string(seed) + "\n"
               "set InitialModule.startLifetime.scalar 0.5\n"
               "set InitialModule.startSpeed.scalar " + std::to_string(speed) + "\n"
               "set InitialModule.startSize.scalar " + std::to_string(size) + "\n"
               "set InitialModule.startColor.maxColor 1 0.95 0.4 1\n"
               "set InitialModule.maxNumParticles 40\n"
               "set EmissionModule.rate.scalar 0\n"
               "set EmissionModule.cnt0 24\nset EmissionModule.m_BurstCount 1\n"
               "set ShapeModule.type 0\nset ShapeModule.radius 2\n"
               "component ParticleSystemRenderer\n"
               "set m_Materials \"Effects/Sparkle\"\n";
    };
    text += lightning(name + "/BlackBalloon_LightningFX", 30, 3, 5);
    text += lightning(name + "/BlackBalloon_LightningFX/SubEmitter_Lightning", 12, 5, 9);
    return text;
}

std::string BalloonAssetsText()
{
    return "material \"World/BalloonGood\" Diffuse 0.94 0.33 0.24 1\n"
           "material \"World/BalloonBlack\" Diffuse 0.16 0.18 0.2 1\n"
           "material \"World/BalloonString\" Diffuse 0.3 0.22 0.16 1\n"
           // Floating: a slow bob; flying away: up and out of sight; bursting: a swell, then gone.
           "asset AnimationClip \"World/Clips/BalloonFloat\"\nlooping true\n"
           "curve Transform m_LocalPosition.x on \"Body\" \"0 0\"\n"
           "curve Transform m_LocalPosition.y on \"Body\" \"0 0\" \"1.2 2\" \"2.4 0\"\n"
           "curve Transform m_LocalPosition.z on \"Body\" \"0 0\"\n"
           "asset AnimationClip \"World/Clips/BalloonFlyaway\"\nlooping false\n"
           "curve Transform m_LocalPosition.x on \"Body\" \"0 0\"\n"
           "curve Transform m_LocalPosition.y on \"Body\" \"0 0\" \"2.4 90\"\n"
           "curve Transform m_LocalPosition.z on \"Body\" \"0 0\"\n"
           "asset AnimationClip \"World/Clips/BalloonBurst\"\nlooping false\n"
           "curve Transform m_LocalScale.x on \"Body\" \"0 1\" \"0.15 1.4\" \"0.2 0\"\n"
           "curve Transform m_LocalScale.y on \"Body\" \"0 1\" \"0.15 1.4\" \"0.2 0\"\n"
           "curve Transform m_LocalScale.z on \"Body\" \"0 1\" \"0.15 1.4\" \"0.2 0\"\n"
           "asset AnimatorController \"World/Balloon Controller\"\n"
           "parameter flyaway trigger\n"
           "parameter burst trigger\n"
           "state Float clip \"World/Clips/BalloonFloat\"\n"
           "state Flyaway clip \"World/Clips/BalloonFlyaway\" loop false\n"
           "state Burst clip \"World/Clips/BalloonBurst\" loop false\n"
           "transition any Flyaway duration 0 when flyaway if\n"
           "transition any Burst duration 0 when burst if\n";
}
} // namespace

std::string WorldDropletsAndBalloonsText()
{
    return "# Written by the content builder (WorldDropletsAndBalloons.cpp).\n" + BalloonAssetsText() + DropletText() +
           BalloonText("World/Balloon", "Balloon", "World/BalloonGood", false) +
           BalloonText("World/BlackBalloon", "BlackBalloon", "World/BalloonBlack", true);
}

bool AddWorldDropletsAndBalloons(ContentSources& sources, std::string& error)
{
    if (!sources.game)
        return true;
    return AddGeneratedResources(sources, WorldDropletsAndBalloonsText(), "generated world droplets and balloons", error);
}
} // namespace Content
