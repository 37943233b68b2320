#include "Tools/DataTool/ClothSeeds.h"

#include "Modules/Physics/ClothRenderer.h"
#include "Modules/Physics/InteractiveCloth.h"
#include "Modules/Physics/SkinnedCloth.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
bool WriteClothSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(output);
}
} // namespace

// A reset interactive cloth; one with every setting changed and two attachments; one whose
// stored settings are out of range (as no setter leaves them); one cut short; a skinned cloth
// with coefficients; cloth renderers with the pause flag on and off.
bool WriteClothSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/cloth_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);

    InteractiveCloth plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    InteractiveCloth configured(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetMesh(PPtr<Mesh>(-60));
    configured.SetBendingStiffness(0.5f);
    configured.SetDamping(0.25f);
    configured.SetSelfCollision(true);
    configured.SetExternalAcceleration(Vector3f(1.0f, 0.0f, 2.0f));
    configured.SetRandomAcceleration(Vector3f(0.5f, 0.5f, 0.5f));
    configured.SetPressure(1.5f);
    configured.SetTearFactor(2.0f);
    configured.SetCollisionResponse(0.3f);
    configured.GetAttachedColliders().push_back({PPtr<Collider>(-61), true, false});
    configured.GetAttachedColliders().push_back({PPtr<Collider>(-62), false, true});
    const std::vector<uint8_t> every = WriteObjectBytes(configured);
    std::vector<uint8_t> cut = every;
    cut.resize(cut.size() * 2 / 3);

    // The stored floats follow the game object reference and the enabled byte with its padding:
    // bending stiffness, stretching stiffness, damping, thickness.
    std::vector<uint8_t> outOfRange = WriteObjectBytes(plain);
    const float wild[4] = {-2.0f, 0.0f, NAN, -1.0f};
    std::memcpy(outOfRange.data() + 12, wild, sizeof(wild));

    SkinnedCloth skinned(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    skinned.Reset();
    skinned.SetWorldVelocityScale(0.25f);
    skinned.GetCoefficients().resize(3);
    skinned.GetCoefficients()[1].maxDistance = 0.2f;

    ClothRenderer renderer(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    renderer.Reset();
    ClothRenderer always(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    always.Reset();
    always.SetPauseWhenNotVisible(false);
    return WriteClothSeed(seeds + "interactive_cloth", WriteObjectBytes(plain)) &&
           WriteClothSeed(seeds + "interactive_cloth_every_field", every) &&
           WriteClothSeed(seeds + "interactive_cloth_truncated", cut) &&
           WriteClothSeed(seeds + "interactive_cloth_out_of_range", outOfRange) &&
           WriteClothSeed(seeds + "skinned_cloth", WriteObjectBytes(skinned)) &&
           WriteClothSeed(seeds + "cloth_renderer", WriteObjectBytes(renderer)) &&
           WriteClothSeed(seeds + "cloth_renderer_always_simulated", WriteObjectBytes(always));
}
