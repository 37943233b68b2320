#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
class Flare;
class IRaycast;

struct FlareEntry
{
    ColorRGBAf color{0.0f, 0.0f, 0.0f, 0.0f};
    // The direction toward the source for a directional one.
    Vector3f position{0.0f, 0.0f, 0.0f};
    int32_t flareID = 0;
    uint32_t layerBit = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

// The process's lens flares: one entry per source, and for every camera with a flare layer one
// brightness per entry that fades toward 1 while the source is in view and unoccluded. Entries
// are never removed, so handles stay valid while their owners hold them. Main thread only.
class FlareManager
{
public:
    // The first free entry, its brightness reset for every camera; else a new one.
    int32_t AddFlare();
    void UpdateFlare(int32_t handle, const Flare* flare, const Vector3f& position, bool directional,
                     const ColorRGBAf& color, uint32_t layerBit, uint32_t ignoreLayers, float brightness,
                     float fadeSpeed);
    void RemoveFlare(int32_t handle);
    // Starts (or restarts) the camera with every brightness at 0.
    void AddCamera(const Camera* camera);
    void RemoveCamera(const Camera* camera);

    // Fades the camera's brightness values one frame of deltaTime toward their targets: 1 for a
    // source inside the viewport that the ray cast does not find occluded, else 0.
    void UpdateBrightness(const Camera& camera, float deltaTime, IRaycast* raycast);
    // Fades and draws the flares of the registry's current camera.
    void Render();

    const std::vector<FlareEntry>& GetEntries() const { return m_Entries; }
    // Null when the camera has no flare layer.
    const std::vector<float>* GetBrightness(const Camera& camera) const;

private:
    std::vector<FlareEntry> m_Entries;
    // Keyed by the camera's instance ID, which outlives nothing it could be confused with.
    std::map<int32_t, std::vector<float>> m_Cameras;
};

// The one manager, made on first use; the flare material is made with it when the shader exists.
FlareManager& GetFlareManager();
