#pragma once
// The world HUD's potion and rank pieces, written by the builder: the lives potion's refill
// countdown ("World/PotionTimer", its label the child "Time"), the sparkles of a promotion
// ("World/RankParticles", made in front of the world camera), and the special potion that floats
// up over a tile ("World/ReversiPotionSprite", its three sprites "WorldPotionSprites/<kind>"
// drawn from the art).
#include <string>

namespace Content
{
struct ContentSources;

// The resources' text of the prefabs and sprites above.
std::string WorldPotionHudText();
// Adds them to the game's resources; nothing for another folder. False with the problem when the
// generated text does not read.
bool AddWorldPotionHud(ContentSources& sources, std::string& error);
} // namespace Content
