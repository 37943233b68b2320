#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/UI/RectTransform.h"

// The UI module's classes: the rect transform (canvases, their renderers and groups stay bare
// until they are built).

template <>
struct ClassType<RectTransform::kClassID>
{
    using type = RectTransform;
};

// Fills the UI module's place in the module table; its registration adds the UI classes.
void InstallUIModule();
void RegisterUIClasses();
