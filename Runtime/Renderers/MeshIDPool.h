#pragma once

#include <cstdint>
#include <vector>

// Small numbers unique among live meshes, the renderers' mesh key. 0 is never handed out; a
// released ID is handed out again before any new one, the last released first.
class MeshIDPool
{
public:
    uint32_t Allocate();
    void Release(uint32_t id);

private:
    // Next-free links; element 0 stands for "none" and is never handed out.
    std::vector<uint32_t> m_NextFree = {0};
    uint32_t m_Head = 1;
};

// The process-wide pool.
MeshIDPool& GetMeshIDPool();
