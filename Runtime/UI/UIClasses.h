#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

// The UI module's classes: canvas renderers, canvas groups, rect transforms and canvases.

template <>
struct ClassType<CanvasRenderer::kClassID>
{
    using type = CanvasRenderer;
};

template <>
struct ClassType<RectTransform::kClassID>
{
    using type = RectTransform;
};

template <>
struct ClassType<Canvas::kClassID>
{
    using type = Canvas;
};

template <>
struct ClassType<CanvasGroup::kClassID>
{
    using type = CanvasGroup;
};

// Fills the UI module's place in the module table; its registration adds the UI classes.
void InstallUIModule();
void RegisterUIClasses();
