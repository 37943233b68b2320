#pragma once

// KestoEngine.WWW over the engine's reference-counted web requests.
void RegisterWWWBindings();
