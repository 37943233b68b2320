#pragma once

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

class Light;
struct VisibleNode;

// The buffer a render loop appends its per-object light records to; records are found again by
// their offset and the buffer is dropped as a whole.
using LightRecordBuffer = DynamicArray<uint8_t, 16>;

// How the forward loop lights one object: the main directional light of the base pass, the
// lights that get an additive pass, up to four lights evaluated per vertex in the base pass and
// a spherical-harmonics term holding the ambient colour, the remaining lights and the probes.
// The light list follows the record in the buffer: the additive lights, then the vertex lights.
struct ForwardObjectLights
{
    // Coefficient i of channel c is float 3·i + c.
    float sh[kLightProbeCoefficientCount];
    const ActiveLight* mainLight;
    int32_t additiveLightCount;
    int32_t vertexLightCount;
    // Intensity factor of the last additive light and of the last vertex light.
    float pixelFade;
    float vertexFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    const ActiveLight* const* GetAdditiveLights() const { return GetLights(); }
    const ActiveLight* const* GetVertexLights() const { return GetLights() + additiveLightCount; }
};
static_assert(sizeof(ForwardObjectLights) % alignof(const ActiveLight*) == 0, "the light list follows the record");

// The vertex-lit loop's record: the lights to send as device lights, pointers following it.
struct VertexLitObjectLights
{
    int32_t count;
    int32_t reserved;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};

// One light of an object with its importance; 8 bytes, so that sorting a handful per object
// stays cheap.
struct LightImportance
{
    int32_t activeLightIndex;
    float importance;
};
static_assert(sizeof(LightImportance) == 8);

// What the forward loop knows of the object and the frame besides its lights.
struct ForwardObjectLightsOptions
{
    // The renderer's lightmap index is below 254.
    bool lightmapped = false;
    // The lightmap settings are in dual mode.
    bool dualLightmaps = false;
    // The object is drawn by the vertex-lit passes of a forward subshader.
    bool vertexLitFallback = false;
    // The current quality level's pixel light count.
    int32_t pixelLightCount = 0;
    // The subshader has no additive pass.
    bool noAdditivePass = false;
    ColorRGBAf ambient{0.0f, 0.0f, 0.0f, 0.0f};
    // The scene's probes when they have cells (see GetSceneLightProbes), else null.
    const LightProbes* probes = nullptr;
};

// How much a light matters to an object whose bounds centre is p: its brightness (x 16 for a
// directional light with shadows, attenuated by distance for a spot or point light), plus 1000
// for important and minus 1000 for not-important lights; other render modes count as auto.
float ComputeLightImportance(const ActiveLight& light, const Vector3f& p);

// The given active lights, most important first, into `sorted` (equal importances in no
// defined order).
void SortLightsByImportance(const int32_t* lightIndices, size_t count, const ActiveLights& activeLights,
                            const Vector3f& p, DynamicArray<LightImportance>& sorted);

// What the builders answer when the buffer could not grow to hold the record.
constexpr size_t kNoLightRecord = ~size_t{0};

// Appends the object's record and light list; answers the record's offset, or kNoLightRecord.
size_t BuildForwardObjectLights(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                                const ActiveLights& activeLights, const VisibleNode& node,
                                const ForwardObjectLightsOptions& options);

// Adds one light, scaled by weight, to spherical-harmonics coefficients.
void AddLightToSH(const VisibleNode& node, const Light& light, float* sh, float weight);

// Appends the vertex-lit record: the most important lights, at most the device's light count
// and at most 8. Answers the record's offset, or kNoLightRecord.
size_t BuildVertexLitObjectLights(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                                  const ActiveLights& activeLights, const VisibleNode& node);

// A loop call's records of the objects that no light of their own reaches and that use no
// probes: theirs depend on the call's options and the frame's main light only, so such objects
// share one record of each kind (the draw walk then sees equal lights at a glance).
class SharedLightRecords
{
public:
    // As BuildForwardObjectLights and BuildVertexLitObjectLights, answering a shared record's
    // offset where one serves. Forward takes the call's options and the object's own three apart,
    // writing those into the options only when a record is made.
    // What the call's options and lights say for all its objects: without probes in the scene,
    // objects without lights of their own share one record of the vertex-lit fallback, and of
    // forward subshaders when there is no main light either. Asked once a call, before Forward.
    void FindSharing(const ForwardObjectLightsOptions& options, const ActiveLights& activeLights)
    {
        m_SceneLetsShare[0] = options.probes == nullptr;
        m_SceneLetsShare[1] = options.probes == nullptr && !activeLights.hasMainLight;
    }
    // `hasAdditiveLights` tells whether the record answered holds additive lights (unset when
    // none is answered).
    size_t Forward(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count, const ActiveLights& activeLights,
                   const VisibleNode& node, ForwardObjectLightsOptions& options, bool lightmapped,
                   bool vertexLitFallback, bool noAdditivePass, bool& hasAdditiveLights)
    {
        // Most objects of a frame: no lights of their own, a scene that lets them share, and
        // the record already made; inline, as the loops ask once per object, and without
        // reading the record.
        if (count == 0)
            if (const Shared& shared = m_Shared[vertexLitFallback ? 0 : 1]; shared.offset != kNone)
            {
                hasAdditiveLights = shared.additive;
                return shared.offset;
            }
        options.lightmapped = lightmapped;
        options.vertexLitFallback = vertexLitFallback;
        options.noAdditivePass = noAdditivePass;
        const size_t offset = ForwardRecord(buffer, lightIndices, count, activeLights, node, options);
        if (offset != kNone)
            hasAdditiveLights = ForwardRecordHasAdditiveLights(buffer, offset);
        return offset;
    }
    size_t VertexLit(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                     const ActiveLights& activeLights, const VisibleNode& node);

private:
    static bool ForwardRecordHasAdditiveLights(const LightRecordBuffer& buffer, size_t offset);
    size_t ForwardRecord(LightRecordBuffer& buffer, const int32_t* lightIndices, size_t count,
                         const ActiveLights& activeLights, const VisibleNode& node,
                         const ForwardObjectLightsOptions& options);

    static constexpr size_t kNone = kNoLightRecord;
    // The vertex-lit fallback's, without the main light, with it.
    size_t m_Forward[3] = {kNone, kNone, kNone};
    // The first two as Forward answers them without a call: kNone until made, or when the
    // scene does not let objects share them.
    struct Shared
    {
        size_t offset = kNone;
        bool additive = false;
    };
    Shared m_Shared[2];
    bool m_SceneLetsShare[2] = {};
    size_t m_VertexLit = kNone;
};

inline const ForwardObjectLights& GetForwardObjectLights(const LightRecordBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardObjectLights*>(buffer.data() + offset);
}
inline bool SharedLightRecords::ForwardRecordHasAdditiveLights(const LightRecordBuffer& buffer, size_t offset)
{
    return GetForwardObjectLights(buffer, offset).additiveLightCount > 0;
}
inline const VertexLitObjectLights& GetVertexLitObjectLights(const LightRecordBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const VertexLitObjectLights*>(buffer.data() + offset);
}

// The scene's light probes when they exist and have cells to walk, else null.
const LightProbes* GetSceneLightProbes();
