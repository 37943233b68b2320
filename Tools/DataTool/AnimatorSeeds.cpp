#include "Tools/DataTool/AnimatorSeeds.h"

#include "Modules/Animator/AnimatorClasses.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
bool WriteAnimatorSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
} // namespace

bool WriteAnimatorSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/animator_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    struct Form
    {
        const char* name;
        int32_t cullingMode;
        int32_t updateMode;
        bool hierarchy;
        bool references;
    };
    const Form forms[] = {
        {"animator", 0, 0, true, false},
        {"animator_physics_culled", 1, 1, true, false},
        {"animator_unscaled_optimized", 0, 2, false, true},
        {"animator_modes_out_of_range", 7, -3, true, true},
    };
    bool written = true;
    std::vector<uint8_t> last;
    for (const Form& form : forms)
    {
        Animator animator(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
        animator.Reset();
        animator.SetCullingMode(form.cullingMode);
        animator.SetUpdateMode(form.updateMode);
        animator.SetHasTransformHierarchy(form.hierarchy);
        animator.SetApplyRootMotion(form.hierarchy);
        if (form.references)
        {
            animator.SetAvatar(PPtr<Avatar>(-126901));
            animator.SetController(PPtr<RuntimeAnimatorController>(-126903));
        }
        last = WriteObjectBytes(animator);
        written = written && WriteAnimatorSeed(seeds + form.name, last);
    }
    last.resize(last.size() - 3);
    return written && WriteAnimatorSeed(seeds + "animator_truncated", last);
}
