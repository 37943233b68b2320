#include "Tools/ContentBuilder/WorldPotionHud.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"

namespace Content
{
std::string WorldPotionHudText()
{
    std::string text = "# Written by the content builder (WorldPotionHud.cpp).\n";
    // The countdown sits just above the lives potion's card (it is made as the card's child), left
    // of the card's refill button, on a dark plate so that it reads over any land.
    text += "prefab \"World/PotionTimer\"\n"
            "object PotionTimer\n"
            "layer 8\n"
            "position 0 0.08 0\n"
            "script dfPanel\n"
            "set backgroundSprite \"panel-frame\"\n"
            "set size \"104 48\"\n"
            "set isInteractive false\n"
            "script PotionTimer\n"
            "set dflTimer \"PotionTimer/Time\"\n"
            "object PotionTimer/Time\n"
            "layer 8\n"
            "script dfLabel\n"
            "set text \"2:00\"\n"
            "set size \"104 48\"\n"
            "set fontSize 34\n"
            "set color 255 240 168 255\n"
            "set textAlignment 1\n"
            "set verticalAlignment 1\n"
            "set isInteractive false\n";
    // Made at the world camera's near plane, so every size here is a small fraction of the
    // 0.73 units the screen's height spans there; turned so that the burst rises up the screen.
    text += "prefab \"World/RankParticles\"\n"
            "object RankParticles\n"
            "component ParticleSystem\n"
            "set lengthInSec 1.5\nset looping false\nset playOnAwake true\n"
            "set randomSeed 71\n"
            "set InitialModule.startLifetime.scalar 1.6\n"
            "set InitialModule.startSpeed.scalar 0.35\n"
            "set InitialModule.startSize.scalar 0.022\n"
            "set InitialModule.startColor.maxColor 1 0.86 0.3 1\n"
            "set InitialModule.gravityModifier 0.02\n"
            "set InitialModule.maxNumParticles 120\n"
            "set EmissionModule.rate.scalar 60\n"
            "set EmissionModule.cnt0 60\n"
            "set EmissionModule.m_BurstCount 1\n"
            "set ShapeModule.type 2\nset ShapeModule.radius 0.08\n"
            "component ParticleSystemRenderer\n"
            "set m_Materials \"Effects/Sparkle\"\n"
            "script ParticleAutoKiller\n";
    // The floating potion: a sprite about a tile's third wide, drawn unlit and see-through.
    text += "material \"WorldPotionSprites/Sprite\" Custom/Fadein 1 1 1 1\n";
    static const char* const kKinds[] = {"freeze", "reverse", "splash"};
    std::string sprites;
    for (const char* kind : kKinds)
    {
        text += std::string("sprite \"WorldPotionSprites/") + kind + "\" White.png 128 128 8\n";
        sprites += std::string(" \"WorldPotionSprites/") + kind + "\"";
    }
    text += "prefab \"World/ReversiPotionSprite\"\n"
            "object ReversiPotionSprite\n"
            "component SpriteRenderer\n"
            "set m_Sprite \"WorldPotionSprites/freeze\"\n"
            "set m_Materials \"WorldPotionSprites/Sprite\"\n"
            "script ReversiPotionSpriteUpgrade\n"
            "set Sprites" + sprites + "\n";
    return text;
}

bool AddWorldPotionHud(ContentSources& sources, std::string& error)
{
    if (!sources.game)
        return true;
    return AddGeneratedResources(sources, WorldPotionHudText(), "generated world HUD", error);
}
} // namespace Content
