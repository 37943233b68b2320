#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The process-wide names of tags and layers: name to tag ID, tag ID to name, layer name to
// index, and the 32 layer names. Filled when a TagManager is read; main thread only.

constexpr int32_t kLayerCount = 32;
// Tags of the project count from here; the built-in ones are 0 to 7.
constexpr int32_t kFirstUserTagID = 20000;
constexpr int32_t kLastUserTagID = 30000;
// Layers below this are built-in positions.
constexpr int32_t kFirstUserLayer = 8;

// Registered with the start-up table; the maps live under the label "Resource".
void InitializeTagRegistry();
void CleanupTagRegistry();

// -1 for a name that is not registered.
int32_t FindTagByName(const std::string& name);
int32_t FindLayerByName(const std::string& name);
// Empty for an unnamed layer; an index of 32 or more reports an error and answers empty.
const std::string& GetLayerName(uint32_t index);
// Empty for a tag ID without a name.
std::string GetTagName(int32_t tagID);

// A name or ID already registered keeps its first registration; the duplicate is logged.
void RegisterTagName(int32_t tagID, const std::string& name);
void RegisterLayerName(int32_t index, const std::string& name);
// Empties everything, resets the sorting layers of the installed TagManager to the default
// one, and registers the built-in tags and layers.
void RegisterDefaultTagsAndLayers();

// The names of the project's tags (IDs 20000 to 30000) in ascending ID order.
std::vector<std::string> GetUserTagNames();
