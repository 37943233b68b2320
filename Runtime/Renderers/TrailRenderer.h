#pragma once

#include "Runtime/Renderers/CameraFacingStrip.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>
#include <deque>

// Draws the path its transform travelled during the last m_Time seconds as a camera-facing
// strip, newest point at the object. Points are added while it moves (each farther than
// m_MinVertexDistance from the last), age out after m_Time, and with m_Autodestruct the game
// object goes once a trail it had has run out.
class TrailRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 96;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "TrailRenderer";
    static constexpr bool kIsAbstract = false;
    // Points copied for a draw stay on the stack up to this many.
    static constexpr size_t kStackPoints = 165;

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void RegisterMessageHandlers();

    void UpdateTransformInfo() override;
    void QueuedUpdate() override;
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    using Renderer::Render;

    // "OnTransformChanged": the transform is dirty and the trail moved.
    void HandleTransformChanged();

    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetWidths(float startWidth, float endWidth);
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    const TrailGradient& GetColors() const { return m_Colors; }
    void SetColors(const TrailGradient& colors) { m_Colors = colors; }

    // World points, newest first, with the engine time each was added.
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }
    const std::deque<float>& GetPointTimes() const { return m_PointTimes; }
    bool HadTrail() const { return m_HadTrail; }
    const StripBounds& GetStoredBounds() const { return m_StoredBounds; }

private:
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
    TrailGradient m_Colors;
    std::deque<Vector3f> m_Points;
    std::deque<float> m_PointTimes;
    bool m_Moved = false;
    bool m_HadTrail = false;
    StripBounds m_StoredBounds{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    LineParameters m_Parameters;
};

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        constexpr uint32_t kNotAnimated = 0x800;
        transfer.Transfer(m_Time, "m_Time", kNotAnimated);
        transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kNotAnimated);
        transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kNotAnimated);
        transfer.Transfer(m_Colors, "m_Colors", kNotAnimated);
        transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
        transfer.Transfer(m_Autodestruct, "m_Autodestruct");
        if constexpr (TransferFunction::kIsReading)
        {
            if (!m_Autodestruct)
                m_HadTrail = false;
        }
    }
}
