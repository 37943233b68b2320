#pragma once

#include <string>

// Seeds of the renderer reader: mesh renderers and mesh filters as the engine writes them,
// written to folder/renderer_read.
bool WriteRendererSeeds(const std::string& folder);
// Seeds of the skinned renderer reader, written to folder/skinned_mesh_renderer_read.
bool WriteSkinnedMeshRendererSeeds(const std::string& folder);

// Seeds of the sprite reader (folder/sprite_read) and of the reader of the renderers that stream
// their geometry (folder/streamed_renderer_read: a first byte picking the sprite, line or trail
// renderer, then the object's bytes).
bool WriteSpriteSeeds(const std::string& folder);
bool WriteStreamedRendererSeeds(const std::string& folder);
