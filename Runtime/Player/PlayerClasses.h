#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/TimeManager.h"

// The player's classes: its settings managers, the time manager, the resource manager, preload
// data and asset bundles. Registering them also gives the object model's delayed calls the player's clock.

template <>
struct ClassType<TimeManager::kClassID>
{
    using type = TimeManager;
};

template <>
struct ClassType<QualitySettings::kClassID>
{
    using type = QualitySettings;
};

template <>
struct ClassType<PlayerSettings::kClassID>
{
    using type = PlayerSettings;
};

template <>
struct ClassType<BuildSettings::kClassID>
{
    using type = BuildSettings;
};

template <>
struct ClassType<ResourceManager::kClassID>
{
    using type = ResourceManager;
};

template <>
struct ClassType<PreloadData::kClassID>
{
    using type = PreloadData;
};

template <>
struct ClassType<AssetBundle::kClassID>
{
    using type = AssetBundle;
};

void RegisterPlayerClasses();
