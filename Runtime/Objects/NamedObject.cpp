#include "Runtime/Objects/NamedObject.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstring>

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
    m_Name.SetEmpty();
}

void NamedObject::SetName(const char* text)
{
    if (text == nullptr)
        text = "";
    if (std::strcmp(text, m_Name.GetText()) == 0)
        return;
    m_Name.Set(text, GetMemoryLabel());
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NamedObject)

void NamedObject::RegisterClassCallbacks()
{
    ClassRegistration<NamedObject>::RegisterClassCallbacks();
}
