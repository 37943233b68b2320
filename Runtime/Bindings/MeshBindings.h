#pragma once

// The native side of KestoEngine.MeshFilter and Mesh: the filter's mesh, new meshes made by
// scripts, and the mesh's vertex, index and sub-mesh setters with their readable guard.
void RegisterMeshBindings();
