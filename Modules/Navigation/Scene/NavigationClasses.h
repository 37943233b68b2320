#pragma once

#include "Modules/Navigation/Scene/NavMesh.h"
#include "Modules/Navigation/Scene/NavMeshAgent.h"
#include "Modules/Navigation/Scene/NavMeshLayers.h"
#include "Modules/Navigation/Scene/NavMeshObstacle.h"
#include "Modules/Navigation/Scene/NavMeshSettings.h"
#include "Modules/Navigation/Scene/OffMeshLink.h"
#include "Runtime/Objects/ClassType.h"

// The navigation module's classes.

template <>
struct ClassType<NavMeshLayers::kClassID>
{
    using type = NavMeshLayers;
};

template <>
struct ClassType<NavMesh::kClassID>
{
    using type = NavMesh;
};

template <>
struct ClassType<NavMeshAgent::kClassID>
{
    using type = NavMeshAgent;
};

template <>
struct ClassType<NavMeshSettings::kClassID>
{
    using type = NavMeshSettings;
};

template <>
struct ClassType<OffMeshLink::kClassID>
{
    using type = OffMeshLink;
};

template <>
struct ClassType<NavMeshObstacle::kClassID>
{
    using type = NavMeshObstacle;
};

// Fills the module's place in the engine's module table with its class registration.
void InstallNavigationModule();
// The six classes in their fixed order: layers, mesh, agent, settings, off-mesh link, obstacle.
void RegisterNavigationClasses();
