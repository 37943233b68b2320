#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "ScriptingAPI/Math/Color.h"

#include <cmath>
#include <type_traits>

// How the UI's setters store a value: only a real change is stored and reported, so that
// assigning the current value again marks nothing dirty and raises no event.
namespace KestoEngine::UI
{
struct SetPropertyUtility : lintra::Object
{
    LINTRA_OBJECT(SetPropertyUtility, lintra::Object)

    // Exact comparison of the four components: one ulp is a change.
    static bool SetColor(Color& currentValue, Color newValue);

    // Equality as the value type's Equals: NaN equals NaN, so NaN to NaN is no change.
    template <class T>
    static bool SetStruct(T& currentValue, T newValue)
    {
        if (StructEquals(currentValue, newValue))
            return false;
        currentValue = newValue;
        return true;
    }

    // Null to null is no change; otherwise the stored object's Equals decides.
    template <class T>
    static bool SetClass(T*& currentValue, T* newValue)
    {
        if (!ClassChanged(currentValue, newValue))
            return false;
        currentValue = newValue;
        return true;
    }

    static bool ClassChanged(lintra::Object* currentValue, lintra::Object* newValue);

private:
    template <class T>
    static bool StructEquals(const T& a, const T& b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkSetPropertyUtilityClasses();
} // namespace KestoEngine::UI
