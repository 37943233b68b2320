#pragma once

#include <cstdint>

class MTLTexture;

// What the Metal device keeps per texture ID: the texture and its sampling settings (filter,
// wrap, anisotropy and flags together are the sampler key).
struct TextureRecordMetal
{
    MTLTexture* texture = nullptr;
    uint8_t filter = 0;     // 0 point, 1 bilinear, 2 trilinear
    uint8_t wrap = 0;       // 0 repeat, 1 clamp
    uint8_t anisotropy = 0;
    uint8_t flags = 0;      // kTextureRecordHasMips, kTextureRecordExternal
};
static_assert(sizeof(TextureRecordMetal) == 16);

constexpr uint8_t kTextureRecordHasMips = 1;
// The texture was made elsewhere (render surfaces, native textures): not counted as ours.
constexpr uint8_t kTextureRecordExternal = 2;

// Records come from 4,096-byte blocks of 255 slots, so the many small records cost no general
// allocation each. A free slot's first byte holds the index of the next free slot.
class TextureRecordPoolMetal
{
public:
    TextureRecordPoolMetal() = default;
    ~TextureRecordPoolMetal();
    TextureRecordPoolMetal(const TextureRecordPoolMetal&) = delete;
    TextureRecordPoolMetal& operator=(const TextureRecordPoolMetal&) = delete;

    TextureRecordMetal* Allocate();
    void Free(TextureRecordMetal* record);
    int BlockCount() const;

private:
    static constexpr int kSlotsPerBlock = 255;
    static constexpr uint8_t kNoFreeSlot = 255;
    struct Block
    {
        TextureRecordMetal slots[kSlotsPerBlock];
        Block* next;
        uint8_t firstFree;
        uint8_t freeCount;
    };
    static_assert(sizeof(Block) <= 4096);

    static Block* NewBlock();
    static TextureRecordMetal* TakeSlot(Block& block);
    static bool Holds(const Block& block, const TextureRecordMetal* record);

    Block* m_First = nullptr;
    Block* m_LastUsed = nullptr;
};
