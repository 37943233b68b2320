#pragma once
// The world map's effects and small GUI prefabs, written by the builder: the upgrade's particle
// effect for each earned level ("World/TileParticles/Level<N>", N = 0 to 7, the world playing
// entry earned level + 1), the sparkle of a potion gained ("World/PotionIncrease"), the floating
// word ("World/WordPopup", its label the child "dfLabel") and the end-of-world panel
// ("World/EndOfWorld", its text at "dfSprite/dfLabel" and its button at "dfPanel/endofworld").
#include <string>

namespace Content
{
struct ContentSources;

constexpr int kWorldParticleLevels = 8;

// The resources' text of the prefabs above.
std::string WorldPotionsAndWordsText();
// Adds them to the game's resources; nothing for another folder. False with the problem when the
// generated text does not read.
bool AddWorldPotionsAndWords(ContentSources& sources, std::string& error);
} // namespace Content
