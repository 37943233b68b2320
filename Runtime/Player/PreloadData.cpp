#include "Runtime/Player/PreloadData.h"

#include "Runtime/Objects/ClassRegistration.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(PreloadData)

void PreloadData::RegisterClassCallbacks()
{
    ClassRegistration<PreloadData>::RegisterClassCallbacks();
}
