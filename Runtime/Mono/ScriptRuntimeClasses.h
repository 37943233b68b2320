#pragma once

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassType.h"

// The script runtime's classes: text assets, scripts, script components and the script manager.
// Registered after the object model's.

template <>
struct ClassType<TextAsset::kClassID>
{
    using type = TextAsset;
};

template <>
struct ClassType<MonoBehaviour::kClassID>
{
    using type = MonoBehaviour;
};

template <>
struct ClassType<MonoScript::kClassID>
{
    using type = MonoScript;
};

template <>
struct ClassType<MonoManager::kClassID>
{
    using type = MonoManager;
};

void RegisterScriptRuntimeClasses();
