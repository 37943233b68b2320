#pragma once

// KestoEngine.SocialPlatforms.GameCenter over the shell's Game Center layer. This shell has
// none yet, so Game Center is never usable: queries answer false or empty texts, requests do
// nothing, and the callbacks a request promises are answered false at once.
void RegisterGameCenterBindings();
