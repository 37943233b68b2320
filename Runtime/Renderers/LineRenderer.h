#pragma once

#include "Runtime/Renderers/CameraFacingStrip.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>
#include <vector>

// Draws a polyline through its stored points as a camera-facing strip, built into the device's
// dynamic buffer at every draw. Points are world positions, or local ones moved with the
// renderer's transform.
class LineRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 120;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "LineRenderer";
    static constexpr bool kIsAbstract = false;
    // Points copied for a draw stay on the stack while they take under 2,000 bytes.
    static constexpr size_t kStackPoints = (2000 - 1) / sizeof(Vector3f);

    LineRenderer(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void UpdateTransformInfo() override;
    void QueuedUpdate() override;
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    using Renderer::Render;

    const std::vector<Vector3f>& GetPositions() const { return m_Positions; }
    // New points: the bounds are computed again.
    void SetPositions(const std::vector<Vector3f>& positions);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace);
    const LineParameters& GetParameters() const { return m_Parameters; }
    void SetWidths(float startWidth, float endWidth);
    // Each channel clamped to 0..1; read at every draw, so nothing is marked.
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);

private:
    std::vector<Vector3f> m_Positions;
    LineParameters m_Parameters;
    bool m_UseWorldSpace = false;
};

template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        constexpr uint32_t kNotAnimated = 0x800;
        transfer.Transfer(m_Positions, "m_Positions", kNotAnimated);
        transfer.Transfer(m_Parameters, "m_Parameters", kNotAnimated);
        transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    }
}
