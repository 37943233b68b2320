#pragma once

#include <atomic>
#include <cstdint>

class MTLBuffer;
class MTLDevice;
class MTLRenderCommandEncoder;

// The memory every Metal shader function reads its uniforms from: a ring of four shared-storage
// buffers carved into consecutive blocks, one block per change of programs or draw, with a
// slice per shader stage. The CPU writes values straight into the mapped contents. A buffer the
// GPU may still read is never written again: when the ring comes back to it before its frame
// completed, a fresh buffer takes its place instead of waiting.
class ConstantBufferMetal
{
public:
    static constexpr int32_t kBufferSize = 0x80000;
    static constexpr int kBufferCount = 4;
    static constexpr int kStageCount = 6;
    static constexpr int32_t kBlockAlignment = 64;

    // The device (retained) makes the buffers, lazily.
    explicit ConstantBufferMetal(MTLDevice* device);
    ~ConstantBufferMetal();
    ConstantBufferMetal(const ConstantBufferMetal&) = delete;
    ConstantBufferMetal& operator=(const ConstantBufferMetal&) = delete;

    // Frame start: the next buffer becomes current with an empty block.
    void Init(uint32_t frameNumber);
    // From the GPU's completion thread: the frame whose work has finished.
    void SetCompletedFrame(uint32_t frameNumber) { m_CompletedFrame.store(frameNumber); }

    void BeginBlock();
    void ReserveStage(int stage, int32_t byteCount);
    // False when the block is larger than a whole buffer: it is refused (reported through the
    // log sink), nothing may be written or bound until the next BeginBlock, and the draw is
    // skipped.
    bool EndBlock();
    // The next draw's block: a copy of the current one right after it (or at the start of the
    // next buffer when it would not fit), so the previous draw keeps its values.
    void DuplicateBlock();
    void NextBuffer();
    // Binds the stage's slice at buffer index 0 of its stage (1 vertex, anything else fragment).
    void Bind(int stage, MTLRenderCommandEncoder& encoder) const;
    void Release();

    // Where the stage's values go; null while the block is refused or no buffer exists.
    uint8_t* StageData(int stage) const;
    bool IsBlockRefused() const { return m_BlockRefused; }
    int32_t GetBlockStart() const { return m_BlockStart; }
    int32_t GetBlockLength() const { return m_BlockLength; }
    int32_t GetStageOffset(int stage) const { return stage >= 0 && stage < kStageCount ? m_StageOffsets[stage] : 0; }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    MTLBuffer* GetCurrentBuffer() const { return m_Buffers[m_CurrentIndex]; }
    MTLBuffer* GetBuffer(int index) const { return m_Buffers[index]; }
    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }

private:
    MTLDevice* m_Device;
    int32_t m_BlockStart = 0;
    int32_t m_StageOffsets[kStageCount] = {};
    int32_t m_BlockLength = 0;
    MTLBuffer* m_Buffers[kBufferCount] = {};
    uint8_t* m_Contents = nullptr;
    int m_CurrentIndex = 0;
    uint32_t m_CurrentFrame = 0;
    std::atomic<uint32_t> m_CompletedFrame{0};
    uint32_t m_LastUse[kBufferCount] = {};
    bool m_BlockRefused = false;
    // What the stages asked for, counted wide so that no request can wrap the block length.
    int64_t m_RequestedLength = 0;
};
