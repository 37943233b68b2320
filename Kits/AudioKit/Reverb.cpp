#include "Kits/AudioKit/System.h"

#include <mutex>

namespace AudioKit
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;
}

Result Reverb::release()
{
    Lock lock(m_System->m_Lock);
    m_System->ReleaseReverb(this);
    return kOK;
}

Result Reverb::setActive(bool active)
{
    Lock lock(m_System->m_Lock);
    m_Active = active;
    return kOK;
}

Result Reverb::getActive(bool* active)
{
    Lock lock(m_System->m_Lock);
    if (active == nullptr)
        return kErrInvalidParam;
    *active = m_Active;
    return kOK;
}

Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    Lock lock(m_System->m_Lock);
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    if (position != nullptr)
        m_Position = *position;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kOK;
}

Result Reverb::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    Lock lock(m_System->m_Lock);
    if (position != nullptr)
        *position = m_Position;
    if (minDistance != nullptr)
        *minDistance = m_MinDistance;
    if (maxDistance != nullptr)
        *maxDistance = m_MaxDistance;
    return kOK;
}

Result Reverb::setProperties(const ReverbProperties* properties)
{
    Lock lock(m_System->m_Lock);
    if (properties == nullptr)
        return kErrInvalidParam;
    m_Properties = *properties;
    return kOK;
}

Result Reverb::getProperties(ReverbProperties* properties)
{
    Lock lock(m_System->m_Lock);
    if (properties == nullptr)
        return kErrInvalidParam;
    *properties = m_Properties;
    return kOK;
}

Result Reverb::setUserData(void* userData)
{
    Lock lock(m_System->m_Lock);
    m_UserData = userData;
    return kOK;
}

float ReverbZoneWeight(float distance, float minDistance, float maxDistance)
{
    if (!(distance > minDistance))
        return 1.0f;
    if (!(distance < maxDistance) || !(maxDistance > minDistance))
        return 0.0f;
    return (maxDistance - distance) / (maxDistance - minDistance);
}

Result Reverb::getUserData(void** userData)
{
    Lock lock(m_System->m_Lock);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}
} // namespace AudioKit
