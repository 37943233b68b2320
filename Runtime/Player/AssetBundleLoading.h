#pragma once

#include <string>

class AssetBundle;
class WebFileReader;

// Opens the bundle of a finished download: validates the container's file names, registers its
// files with the persistent manager as memory files read straight from the reader's blocks and
// answers the bundle object (the same one when asked again while it is open). Null, with the
// reason logged, when the container is not a bundle, its files are already open, a file cannot
// be read or the checks refuse it; a failed reader gives null without a message of its own.
AssetBundle* OpenAssetBundle(WebFileReader* reader, const char* name, bool checkCompatibility);

// The bundle object stored under local ID 1 or 2 of the file at path, or a new empty one (which
// the runtime check refuses); it keeps the reader. With the check flag a refused bundle is
// unloaded with its loaded objects and null is answered.
AssetBundle* CreateAssetBundleObject(const std::string& name, const std::string& path, WebFileReader* reader,
                                     bool checkCompatibility);
