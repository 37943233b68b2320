#include "Runtime/Serialize/PPtrRemapper.h"

#include <cassert>

PPtrRemapper::PPtrRemapper(uint32_t flags, bool writeBack, GenerateIDFunctor& functor)
    : m_Flags(flags), m_Functor(&functor), m_MetaFlagsStack(kMemTempAlloc), m_WriteBack(writeBack)
{
    m_MetaFlagsStack.Reserve(4);
    m_MetaFlagsStack.push_back(0);
}

void PPtrRemapper::PushMetaFlags(uint32_t flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlagsStack.push_back(m_CurrentMetaFlags);
}

void PPtrRemapper::PopMetaFlags()
{
    assert(m_MetaFlagsStack.size() > 1 && "PopMetaFlags without PushMetaFlags");
    m_MetaFlagsStack.ResizeWithValue(m_MetaFlagsStack.size() - 1, 0);
    m_CurrentMetaFlags = m_MetaFlagsStack[m_MetaFlagsStack.size() - 1];
}

bool PPtrRemapper::TransferReference(int32_t& instanceID)
{
    const int32_t answer = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = answer;
    return m_WriteBack;
}
