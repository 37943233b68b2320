#include "Runtime/Renderers/MeshIDPool.h"

uint32_t MeshIDPool::Allocate()
{
    if (m_Head == m_NextFree.size())
        m_NextFree.push_back(m_Head + 1);
    const uint32_t id = m_Head;
    m_Head = m_NextFree[id];
    return id;
}

void MeshIDPool::Release(uint32_t id)
{
    if (id == 0 || id >= m_NextFree.size())
        return;
    m_NextFree[id] = m_Head;
    m_Head = id;
}

MeshIDPool& GetMeshIDPool()
{
    static MeshIDPool pool;
    return pool;
}
