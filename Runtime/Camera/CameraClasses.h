#pragma once

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Objects/ClassType.h"

// The camera library's classes: the camera and the graphics settings, whose class owns the
// camera registry. Registered after the platform layer's.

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

void RegisterCameraClasses();
