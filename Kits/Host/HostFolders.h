#pragma once

#include <string>

// The folders an application owns on this platform: the application bundle is the folder of
// the running program; documents and caches live under a per-user data folder chosen by the
// XDG conventions.
//
// The data folder is, in order of preference: the one set with SetHostUserDataFolder, the
// environment variable KESTO_DATA_HOME, $XDG_DATA_HOME/kesto, $HOME/.local/share/kesto.

// Folder of the running executable, without a trailing slash; empty when it cannot be read.
std::string HostApplicationFolder();

// Replaces the application folder (tests, tools that run the player on other data); an empty
// path returns to the executable's folder.
void SetHostApplicationFolder(const std::string& path);

// The per-user data folder; empty when neither a setting nor the environment names one.
std::string HostUserDataFolder();

// Overrides the data folder for this process; an empty path returns to the environment.
void SetHostUserDataFolder(const std::string& path);

// "<data folder>/Documents", "<data folder>/Caches" and "<data folder>/Library"; empty when
// there is no data folder. None is created here.
std::string HostDocumentsFolder();
std::string HostCachesFolder();
std::string HostLibraryFolder();
