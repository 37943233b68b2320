#pragma once

// Links every service stand-in's classes and lets their answers be delivered through the player's
// frames. Called by the application's registration.
namespace Kits
{
void RegisterServices();
} // namespace Kits
