#include "Tools/DataTool/LegacyParticleSeeds.h"

#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/MeshParticleEmitter.h"
#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/WorldParticleCollider.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace
{
bool WriteLegacySeed(const std::string& path, uint8_t kind, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> picked{kind};
    picked.insert(picked.end(), bytes.begin(), bytes.end());
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(picked.data()), static_cast<std::streamsize>(picked.size()));
    if (!output)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(output);
}

std::vector<uint8_t> FirstHalf(std::vector<uint8_t> bytes)
{
    bytes.resize(bytes.size() / 2);
    return bytes;
}
} // namespace

// Each class as constructed; a changed emitter of each kind, animator, collider and renderer;
// an emitter cut short; values a damaged file might hold (a sheet of a billion frames, damping
// and a size limit that are not numbers, an emission cap far past the particle limit).
bool WriteLegacyParticleSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/legacy_particle_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    EllipsoidParticleEmitter ellipsoid(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    EllipsoidParticleEmitter changedEllipsoid(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    changedEllipsoid.m_OneShot = true;
    changedEllipsoid.m_UseWorldSpace = false;
    changedEllipsoid.m_MaxEmission = 1e30f;
    changedEllipsoid.m_RndVelocity = Vector3f(1.0f, 2.0f, 3.0f);
    changedEllipsoid.m_Ellipsoid = Vector3f(2.0f, 0.0f, 5.0f);
    changedEllipsoid.m_MinEmitterRange = 1.0f;
    MeshParticleEmitter mesh(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    mesh.Reset();
    MeshParticleEmitter changedMesh(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    changedMesh.Reset();
    changedMesh.m_Systematic = true;
    changedMesh.m_InterpolateTriangles = true;
    changedMesh.m_MaxNormalVelocity = 3.0f;
    changedMesh.SetMesh(PPtr<Mesh>(-90));
    ParticleAnimator animator(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    ParticleAnimator changedAnimator(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    changedAnimator.m_DoesAnimateColor = false;
    changedAnimator.m_ColorAnimation[3] = ColorRGBA(1, 2, 3, 4);
    changedAnimator.m_SizeGrow = -1.0f;
    changedAnimator.m_Force = Vector3f(0.0f, -9.8f, 0.0f);
    changedAnimator.SetAutodestruct(true);
    WorldParticleCollider collider(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    collider.Reset();
    WorldParticleCollider changedCollider(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    changedCollider.Reset();
    changedCollider.m_CollidesWith.m_Bits = 6;
    changedCollider.m_SendCollisionMessage = true;
    changedCollider.m_MinKillVelocity = 2.0f;
    ParticleRenderer renderer(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    renderer.Reset();
    ParticleRenderer sheet(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    sheet.Reset();
    sheet.m_StretchParticles = 3;
    sheet.m_UVAnimation.xTile = 4;
    sheet.m_UVAnimation.yTile = 2;
    sheet.m_UVAnimation.cycles = 1.5f;
    ParticleRenderer damaged(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    damaged.Reset();
    damaged.m_MaxParticleSize = kNaN;
    damaged.m_UVAnimation.xTile = 40000;
    damaged.m_UVAnimation.yTile = 40000;
    damaged.m_UVAnimation.cycles = kNaN;

    const std::vector<uint8_t> ellipsoidBytes = WriteObjectBytes(changedEllipsoid);
    return WriteLegacySeed(seeds + "ellipsoid", 0, WriteObjectBytes(ellipsoid)) &&
           WriteLegacySeed(seeds + "ellipsoid_changed", 0, ellipsoidBytes) &&
           WriteLegacySeed(seeds + "ellipsoid_cut", 0, FirstHalf(ellipsoidBytes)) &&
           WriteLegacySeed(seeds + "mesh", 1, WriteObjectBytes(mesh)) &&
           WriteLegacySeed(seeds + "mesh_changed", 1, WriteObjectBytes(changedMesh)) &&
           WriteLegacySeed(seeds + "animator", 2, WriteObjectBytes(animator)) &&
           WriteLegacySeed(seeds + "animator_changed", 2, WriteObjectBytes(changedAnimator)) &&
           WriteLegacySeed(seeds + "collider", 3, WriteObjectBytes(collider)) &&
           WriteLegacySeed(seeds + "collider_changed", 3, WriteObjectBytes(changedCollider)) &&
           WriteLegacySeed(seeds + "renderer", 4, WriteObjectBytes(renderer)) &&
           WriteLegacySeed(seeds + "renderer_sheet", 4, WriteObjectBytes(sheet)) &&
           WriteLegacySeed(seeds + "renderer_damaged", 4, WriteObjectBytes(damaged));
}
