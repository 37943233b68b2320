#include "Tools/ContentBuilder/WorldPotionsAndWords.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"

#include <array>
#include <cstdio>

namespace Content
{
namespace
{
// The sparkle of each level's upgrade: the colour the tile grows into, ever more of it.
constexpr std::array<std::array<float, 3>, kWorldParticleLevels> kSparkColours = {{
    {0.90f, 0.88f, 0.80f},
    {0.98f, 0.86f, 0.40f},
    {0.80f, 0.95f, 0.40f},
    {0.55f, 0.95f, 0.45f},
    {0.40f, 0.95f, 0.60f},
    {0.45f, 0.95f, 0.85f},
    {1.00f, 0.65f, 0.90f},
    {1.00f, 0.86f, 0.30f},
}};

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

// One burst of sparks rising from a tile's top, in world units (a tile is 46 wide).
std::string Sparks(const std::string& object, int level, int seed, float size, const char* material)
{
    const auto& colour = kSparkColours[static_cast<size_t>(level)];
    const int count = 18 + 6 * level;
    std::string text = "object \"" + object + "\"\n";
    text += "position 0 4 0\nrotation -90 0 0\n";
    text += "component ParticleSystem\n";
    text += "set lengthInSec 1\nset looping false\nset playOnAwake true\n";
    text += "set randomSeed " + std::to_string(seed) + "\n";
    text += "set InitialModule.startLifetime.scalar 1.4\n";
    text += "set InitialModule.startSpeed.scalar 26\n";
    text += "set InitialModule.startSize.scalar " + Number(size) + "\n";
    text += "set InitialModule.startColor.maxColor " + Number(colour[0]) + " " + Number(colour[1]) + " " +
            Number(colour[2]) + " 1\n";
    text += "set InitialModule.gravityModifier 2\n";
    text += "set InitialModule.maxNumParticles " + std::to_string(count * 2) + "\n";
    text += "set EmissionModule.rate.scalar " + std::to_string(count) + "\n";
    text += "set EmissionModule.cnt0 " + std::to_string(count) + "\n";
    text += "set EmissionModule.m_BurstCount 1\n";
    text += "set ShapeModule.type 2\nset ShapeModule.radius 14\n";
    text += "component ParticleSystemRenderer\n";
    text += std::string("set m_Materials \"") + material + "\"\n";
    return text;
}
} // namespace

std::string WorldPotionsAndWordsText()
{
    std::string text = "# Written by the content builder (WorldPotionsAndWords.cpp).\n";
    for (int level = 0; level < kWorldParticleLevels; ++level)
    {
        const std::string name = "TileParticles" + std::to_string(level);
        text += "prefab \"World/TileParticles/Level" + std::to_string(level) + "\"\n";
        text += "object " + name + "\n";
        text += Sparks(name + "/Sparks", level, 11 + level, 3.0f, "Effects/Sparkle");
        text += Sparks(name + "/Leaves", level, 31 + level, 4.0f, "Effects/Leaf");
    }
    text += "prefab \"World/PotionIncrease\"\n"
            "object PotionIncrease\n" +
            Sparks("PotionIncrease/Sparks", 4, 51, 2.0f, "Effects/Sparkle");
    // The word floats over the upper middle of the screen, so that the tile under the camera
    // stays in sight.
    text += "prefab \"World/WordPopup\"\n"
            "object WordPopup\n"
            "layer 8\n"
            "position -0.5622 0.62 0\n"
            "script dfPanel\n"
            "set size \"750 140\"\n"
            "set isInteractive false\n"
            "object WordPopup/dfLabel\n"
            "layer 8\n"
            "script dfLabel\n"
            "set size \"750 140\"\n"
            "set fontSize 72\n"
            "set shadow true\n"
            "set textAlignment 1\n"
            "set verticalAlignment 1\n"
            "set isInteractive false\n";
    return text;
}

bool AddWorldPotionsAndWords(ContentSources& sources, std::string& error)
{
    if (!sources.game)
        return true;
    return AddGeneratedResources(sources, WorldPotionsAndWordsText(), "generated world effects", error);
}
} // namespace Content
