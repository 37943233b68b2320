#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cstdint>

namespace KestoEngine
{
// A set of layers: bit n set means layer n is included. Layer names come from the engine.
struct LayerMask
{
    int32_t m_Mask = 0;

    constexpr LayerMask() = default;
    // Implicit conversions of the managed type to and from int, all 32 bits kept.
    constexpr LayerMask(int32_t mask) : m_Mask(mask) {}
    constexpr operator int32_t() const { return m_Mask; }

    int32_t get_value() const { return m_Mask; }
    void set_value(int32_t value) { m_Mask = value; }

    // "KestoEngine.LayerMask::LayerToName(System.Int32)": empty for an unnamed layer or one
    // outside 0..31 (logged by the engine).
    static lintra::String* LayerToName(int32_t layer);
    // "KestoEngine.LayerMask::NameToLayer(System.String)": -1 for a name no layer has.
    static int32_t NameToLayer(lintra::String* layerName);
    // The bits of every named layer, layer 0 included; names of no layer add nothing. A null
    // array raises System.NullReferenceException.
    static int32_t GetMask(lintra::ArrayOf<lintra::String*>* layerNames);
};
} // namespace KestoEngine
