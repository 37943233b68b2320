#include "Runtime/Objects/Pipeline.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/ObjectTransfer.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Pipeline)

void Pipeline::RegisterClassCallbacks()
{
    ClassRegistration<Pipeline>::RegisterClassCallbacks();
}
