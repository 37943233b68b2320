#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

namespace KestoEngine
{
// A camera of the device as scripts see it: its name and the side it faces.
struct WebCamDevice
{
    lintra::String* m_Name = nullptr;
    // Bit 0: the camera faces the user.
    int32_t m_Flags = 0;

    lintra::String* get_name() const { return m_Name; }
    bool get_isFrontFacing() const { return (m_Flags & 1) != 0; }
};
} // namespace KestoEngine
