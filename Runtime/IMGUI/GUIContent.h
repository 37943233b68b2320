#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>
#include <string>

// What a control shows: a text (UTF-8), a tooltip and an image (a texture's instance ID, 0 for none).
struct GUIContent
{
    std::string text;
    std::string tooltip;
    int32_t imageID = 0;
};

// Converts a managed GUIContent (its fields m_Text, m_Image, m_Tooltip) into the one temporary
// record, overwritten by the next conversion; a null object gives empty content.
GUIContent& MakeTempGUIContent(ScriptingObject content);
// The same record filled from native values.
GUIContent& MakeTempGUIContent(const char* text, const char* tooltip = "", int32_t imageID = 0);
