#pragma once

// KestoEngine.SocialPlatforms.GameCenter over the Game Center layer (Platform/iOS/GameCenter):
// queries of the local player, loads and reports whose answers come back through the managed
// callbacks (at once or queued for the end of a frame), the standard views, and leaderboards
// that receive their scores. Registering installs the player loop's Game Center step.
void RegisterGameCenterBindings();
