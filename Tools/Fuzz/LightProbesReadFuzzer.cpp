// libFuzzer driver for the binary read of light probes: any bytes read as a probe asset must end
// within the input with at most logged messages, never a fault or a huge allocation; what was
// read must write and read back to the same bytes; and interpolating anywhere, from any start
// cell a renderer may remember, must read nothing outside the asset's arrays and answer a cell
// of the asset or -1.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightProbes.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

namespace
{
// The renderer side of the walk: only the remembered cell.
class RememberingRenderer : public BaseRenderer
{
public:
    RememberingRenderer() : BaseRenderer(0) {}
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    bool UsesLightProbes() const override { return true; }
    int32_t GetLastLightProbeTetrahedron() const override { return remembered; }
    void SetLastLightProbeTetrahedron(int32_t cell) override { remembered = cell; }
    int32_t remembered = -1;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<LightProbes>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    // Blocks are whole multiples of four bytes.
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(probes, source, size);

    RememberingRenderer renderer;
    const int32_t cells = probes.GetUsableTetrahedronCount();
    const Vector3f points[] = {{0.0f, 0.0f, 0.0f}, {0.3f, -0.2f, 0.5f}, {40.0f, -3.0f, 7.0f}, {-1e6f, 2e6f, 0.5f}};
    for (const int32_t start : {-1, 0, 3, 1 << 30})
    {
        renderer.remembered = start;
        for (const Vector3f& p : points)
        {
            float sh[kLightProbeCoefficientCount];
            float weights[4];
            float hullParameter = 0.0f;
            int32_t hint = -1;
            LightProbes::Interpolate(probes, p, &renderer, sh, hint, weights, hullParameter);
            if (hint < -1 || hint >= cells || (cells == 0 && hint != -1))
                __builtin_trap();
        }
    }
    return 0;
}
