#pragma once

#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector4.h"

#include <cstdint>
#include <vector>

class Camera;
class RenderTexture;
class TreeDatabase;

// The pictures distant trees are drawn with: one render texture, "Tree Imposter Texture", with a
// vertical strip per tree prototype, and a hidden orthographic "Imposter Camera" that renders each
// prototype's mesh into its strip as seen from the viewing camera's pitch and yaw. The strips are
// rendered again only once the pitch or the yaw moved by a tenth of a degree, so that a camera
// that only travels reuses them every frame.
class TreeBillboardImposter
{
public:
    static constexpr int32_t kStripHeight = 256;
    static constexpr int32_t kMaximumWidth = 2048;

    explicit TreeBillboardImposter(const TreeDatabase& database);
    ~TreeBillboardImposter();
    TreeBillboardImposter(const TreeBillboardImposter&) = delete;
    TreeBillboardImposter& operator=(const TreeBillboardImposter&) = delete;

    // Renders the strips again when the camera turned (or the texture is new); true when it had to
    // make a new texture, whose users bind it again.
    bool UpdateImposters(Camera& camera);
    // The vertical-angle offset and squash factor of the pitch stored by the last rendering.
    void GetPitchFactors(float& offset, float& squash) const;

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTexture() const { return m_Texture; }
    Camera* GetCamera() const { return m_Camera; }
    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    const Vector4f& GetCameraRight() const { return m_CameraRight; }
    const Vector4f& GetCameraUp() const { return m_CameraUp; }
    const Vector4f& GetCameraFront() const { return m_CameraFront; }
    // How many times the strips were rendered (for tests and the benchmark).
    int32_t GetRenderCount() const { return m_RenderCount; }

private:
    void RenderPrototype(int32_t index);

    const TreeDatabase* m_Database;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Supported = false;
    float m_LastPitch;
    float m_LastYaw;
    Vector4f m_CameraRight = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
    Vector4f m_CameraUp = Vector4f(0.0f, 1.0f, 0.0f, 0.0f);
    Vector4f m_CameraFront = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    int32_t m_RenderCount = 0;
};

// The atlas width for prototypes of these width-to-height ratios: the power of two nearest the
// strips' total (ties go up), at most the maximum; and each prototype's area in it.
int32_t TreeImposterAtlasWidth(const std::vector<float>& aspectRatios);
std::vector<Rectf> TreeImposterAtlasAreas(const std::vector<float>& aspectRatios, int32_t width);
// The offset and squash factor of a pitch in radians.
void TreeImposterPitchFactors(float pitch, float& offset, float& squash);
