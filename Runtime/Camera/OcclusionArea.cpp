#include "Runtime/Camera/OcclusionArea.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(OcclusionArea)

void OcclusionArea::Reset()
{
    Base::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_IsViewVolume = true;
}
