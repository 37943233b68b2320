#pragma once
// The world map's droplets and balloons, written by the builder: the droplet ("World/DropletReward",
// tagged "DropletReward", its drop sprites "Drop 0" to "Drop 3" and its ring "RingPiece"), its
// trail ("World/DropletTrail"), the good balloon ("World/Balloon") and the black one
// ("World/BlackBalloon", with "BlackBalloon_LightningFX" and its "SubEmitter_Lightning"), their
// materials, clips and controller.
#include <string>

namespace Content
{
struct ContentSources;

// The resources' text of the prefabs and assets above.
std::string WorldDropletsAndBalloonsText();
// Adds them to the game's resources; nothing for another folder. False with the problem when the
// generated text does not read.
bool AddWorldDropletsAndBalloons(ContentSources& sources, std::string& error);
} // namespace Content
