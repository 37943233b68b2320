#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Renderers/WindZone.h"

// The renderers library's classes: the mesh, the Renderer base, the mesh filter, the mesh
// renderer, the skinned mesh renderer, the sprite, line and trail renderers, and the wind zone. Registered
// after the camera library's; registering also fills the seams the camera and graphics
// libraries leave for renderers.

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

template <>
struct ClassType<SpriteRenderer::kClassID>
{
    using type = SpriteRenderer;
};

template <>
struct ClassType<LineRenderer::kClassID>
{
    using type = LineRenderer;
};

template <>
struct ClassType<TrailRenderer::kClassID>
{
    using type = TrailRenderer;
};

template <>
struct ClassType<WindZone::kClassID>
{
    using type = WindZone;
};

void RegisterRendererClasses();
