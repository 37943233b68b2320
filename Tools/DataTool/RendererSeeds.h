#pragma once

#include <string>

// Seeds of the renderer reader: mesh renderers and mesh filters as the engine writes them,
// written to folder/renderer_read.
bool WriteRendererSeeds(const std::string& folder);
// Seeds of the skinned renderer reader, written to folder/skinned_mesh_renderer_read.
bool WriteSkinnedMeshRendererSeeds(const std::string& folder);
