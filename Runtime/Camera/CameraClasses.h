#pragma once

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloLayer.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Objects/ClassType.h"

// The camera library's classes: the camera and the graphics settings, whose class owns the
// camera registry; the scene settings, whose class owns the scene renderer and LOD group
// registries; the lightmap settings, LOD groups, occlusion portals and areas; the render
// settings, the skybox, lights and light probes; projectors, halos with their manager, and lens
// flares with their layer. Registered after the platform layer's.

template <>
struct ClassType<Camera::kClassID>
{
    using type = Camera;
};

template <>
struct ClassType<GraphicsSettings::kClassID>
{
    using type = GraphicsSettings;
};

template <>
struct ClassType<SceneSettings::kClassID>
{
    using type = SceneSettings;
};

template <>
struct ClassType<LightmapSettings::kClassID>
{
    using type = LightmapSettings;
};

template <>
struct ClassType<LODGroup::kClassID>
{
    using type = LODGroup;
};

template <>
struct ClassType<OcclusionPortal::kClassID>
{
    using type = OcclusionPortal;
};

template <>
struct ClassType<OcclusionArea::kClassID>
{
    using type = OcclusionArea;
};

template <>
struct ClassType<RenderSettings::kClassID>
{
    using type = RenderSettings;
};

template <>
struct ClassType<Light::kClassID>
{
    using type = Light;
};

template <>
struct ClassType<Skybox::kClassID>
{
    using type = Skybox;
};

template <>
struct ClassType<LightProbes::kClassID>
{
    using type = LightProbes;
};

template <>
struct ClassType<LightProbeGroup::kClassID>
{
    using type = LightProbeGroup;
};

template <>
struct ClassType<Projector::kClassID>
{
    using type = Projector;
};

template <>
struct ClassType<Flare::kClassID>
{
    using type = Flare;
};

template <>
struct ClassType<Halo::kClassID>
{
    using type = Halo;
};

template <>
struct ClassType<LensFlare::kClassID>
{
    using type = LensFlare;
};

template <>
struct ClassType<FlareLayer::kClassID>
{
    using type = FlareLayer;
};

template <>
struct ClassType<HaloLayer::kClassID>
{
    using type = HaloLayer;
};

template <>
struct ClassType<HaloManager::kClassID>
{
    using type = HaloManager;
};

void RegisterCameraClasses();
