#pragma once

#include "Kits/Lintra/LintraObject.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
// KestoEngine.TreeInstance: one tree as scripts plant it, laid out as the engine's record (its
// position in the terrain's normalized coordinates, its scales, colours and prototype).
struct TreeInstance
{
    Vector3 m_Position;
    float m_WidthScale = 0.0f;
    float m_HeightScale = 0.0f;
    Color32 m_Color;
    Color32 m_LightmapColor;
    int32_t m_Index = 0;
    float m_TemporaryDistance = 0.0f;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    float get_widthScale() const { return m_WidthScale; }
    void set_widthScale(float value) { m_WidthScale = value; }
    float get_heightScale() const { return m_HeightScale; }
    void set_heightScale(float value) { m_HeightScale = value; }
    Color32 get_color() const { return m_Color; }
    void set_color(Color32 value) { m_Color = value; }
    Color32 get_lightmapColor() const { return m_LightmapColor; }
    void set_lightmapColor(Color32 value) { m_LightmapColor = value; }
    int32_t get_prototypeIndex() const { return m_Index; }
    void set_prototypeIndex(int32_t value) { m_Index = value; }
};
static_assert(sizeof(TreeInstance) == 36);

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkTreeInstanceClasses();
} // namespace KestoEngine
