#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

// The renderers library's classes: the mesh, the Renderer base, the mesh filter, the mesh
// renderer and the skinned mesh renderer. Registered after the camera library's; registering also fills the seams the camera
// and graphics libraries leave for renderers.

template <>
struct ClassType<Mesh::kClassID>
{
    using type = Mesh;
};

template <>
struct ClassType<Renderer::kClassID>
{
    using type = Renderer;
};

template <>
struct ClassType<MeshRenderer::kClassID>
{
    using type = MeshRenderer;
};

template <>
struct ClassType<MeshFilter::kClassID>
{
    using type = MeshFilter;
};

template <>
struct ClassType<SkinnedMeshRenderer::kClassID>
{
    using type = SkinnedMeshRenderer;
};

void RegisterRendererClasses();
