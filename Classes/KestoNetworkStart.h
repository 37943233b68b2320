#pragma once

struct KestoShellOptions;

// Starts the legacy multiplayer session the command line asks for ("-server", "-connect")
// through the network manager the player loaded; the server names its bound port in the log
// ("Network server listening on port N"). With "-master-server", a server registers with it
// and a player asks it for a game type's servers; its news are logged ("Master server: ...").
// Nothing without those options.
void StartKestoNetworking(const KestoShellOptions& options);
