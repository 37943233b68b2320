#pragma once
// The world map's popups, written by the builder as resource prefabs ("World/Popups/<name>"): the
// alerts, the award (gifts, balloons and a matched analysis), the two tutorials, the two
// questions of the world's reset, the blackout and the restart award. Each is a GUI panel tree
// on the phone's 750 x 1334 screen with a PopUpChild on its root, its buttons bound to it; the
// world's popup catalogue names the children these prefabs hold.
#include <string>

namespace Content
{
struct ContentSources;

// What the builder's problems with a generated popup name as their file.
constexpr const char* kWorldPopupSource = "generated world popups";

// The resources' text of every world popup prefab.
std::string WorldPopupResourceText();

// Adds the popups to the game's resources when the folder has the "World" scene; false with the
// problem when the generated text does not read.
bool AddWorldPopups(ContentSources& sources, std::string& error);
} // namespace Content
