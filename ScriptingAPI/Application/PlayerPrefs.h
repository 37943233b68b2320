#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.PlayerPrefs: preferences kept between runs.
namespace KestoEngine
{
struct PlayerPrefsException : lintra::Exception
{
    LINTRA_OBJECT(PlayerPrefsException, lintra::Exception)
    void ctor(lintra::String* error);
};

struct PlayerPrefs : lintra::Object
{
    LINTRA_OBJECT(PlayerPrefs, lintra::Object)

    // Raises PlayerPrefsException when the store refuses the value.
    static void SetInt(lintra::String* key, int32_t value);
    static int32_t GetInt(lintra::String* key, int32_t defaultValue);
    static bool TrySetInt(lintra::String* key, int32_t value);
};

void LinkPlayerPrefsClasses();
} // namespace KestoEngine
