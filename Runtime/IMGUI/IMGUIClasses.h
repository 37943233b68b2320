#pragma once

#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Objects/ClassType.h"

// The immediate-mode GUI library's classes: the GUI layer of cameras and the GUI elements it
// draws. Its registration also installs the GUI's seams: the player loop's event pass and
// repaint, the GUI manager's life, the camera's GUI-layer draw, the script behaviours' GUI
// state around OnGUI and the script fields of GUI styles and rectangle offsets.

template <>
struct ClassType<GUIElement::kClassID>
{
    using type = GUIElement;
};

template <>
struct ClassType<GUILayer::kClassID>
{
    using type = GUILayer;
};

template <>
struct ClassType<GUITexture::kClassID>
{
    using type = GUITexture;
};

template <>
struct ClassType<GUIText::kClassID>
{
    using type = GUIText;
};

void RegisterIMGUIClasses();
