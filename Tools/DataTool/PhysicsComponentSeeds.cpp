#include "Tools/DataTool/PhysicsComponentSeeds.h"

#include "Modules/Physics/PhysicsClasses.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace
{
bool WriteComponentSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

bool WritePhysicsComponentSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/physics_component_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    HingeJoint hinge(kMemBaseObject, ObjectCreationMode::Default);
    hinge.Reset();
    hinge.SetUseLimits(true);
    hinge.SetUseMotor(true);
    hinge.SetLimits(JointLimits{50.0f, 0.2f, 0.0f, -500.0f, 0.4f, 0.0f});
    hinge.SetMotor(JointMotor{90.0f, 10.0f, 1});
    bool written = WriteComponentSeed(seeds + "hinge_swapped_clamped", WriteObjectBytes(hinge));
    hinge.SetSpring(JointSpring{-1.0f, nan, 0.0f});
    hinge.SetUseSpring(true);
    written = written && WriteComponentSeed(seeds + "hinge_refused_spring", WriteObjectBytes(hinge));

    FixedJoint fixed(kMemBaseObject, ObjectCreationMode::Default);
    fixed.Reset();
    fixed.SetBreakForce(100.0f);
    written = written && WriteComponentSeed(seeds + "fixed", WriteObjectBytes(fixed));

    SpringJoint spring(kMemBaseObject, ObjectCreationMode::Default);
    spring.Reset();
    spring.SetMinDistance(3.0f);
    spring.SetMaxDistance(1.0f);
    written = written && WriteComponentSeed(seeds + "spring_swapped", WriteObjectBytes(spring));

    CharacterJoint limb(kMemBaseObject, ObjectCreationMode::Default);
    limb.Reset();
    limb.SetSwing1Limit(SoftJointLimit{190.0f, 0.0f, 0.0f, 0.0f});
    limb.SetLowTwistLimit(SoftJointLimit{60.0f, 0.5f, 1.0f, 1.0f});
    limb.SetHighTwistLimit(SoftJointLimit{-10.0f, 0.5f, 1.0f, 1.0f});
    written = written && WriteComponentSeed(seeds + "character_mended", WriteObjectBytes(limb));

    ConfigurableJoint configurable(kMemBaseObject, ObjectCreationMode::Default);
    configurable.Reset();
    configurable.SetMotions(0, 1, 2, 1, 1, 0);
    configurable.SetSwapBodies(true);
    configurable.SetProjection(1, 0.5f, 10.0f);
    configurable.SetSlerpDrive(JointDrive{3, 10.0f, 1.0f, 50.0f});
    configurable.SetRotationDriveMode(1);
    const std::vector<uint8_t> configurableBytes = WriteObjectBytes(configurable);
    written = written && WriteComponentSeed(seeds + "configurable", configurableBytes);
    written = written && WriteComponentSeed(seeds + "configurable_cut",
                                            std::vector<uint8_t>(configurableBytes.begin(), configurableBytes.end() - 9));
    configurable.SetMotions(7, 1, 2, 1, 1, 0);
    written = written && WriteComponentSeed(seeds + "configurable_bad_motion", WriteObjectBytes(configurable));

    ConstantForce force(kMemBaseObject, ObjectCreationMode::Default);
    force.Reset();
    force.SetRelativeForce(Vector3f(0.0f, 0.0f, 1.0f));
    force.SetTorque(Vector3f(0.0f, 2.0f, 0.0f));
    written = written && WriteComponentSeed(seeds + "constant_force", WriteObjectBytes(force));

    CharacterController controller(kMemBaseObject, ObjectCreationMode::Default);
    controller.Reset();
    written = written && WriteComponentSeed(seeds + "controller_reset", WriteObjectBytes(controller));
    controller.SetSlopeLimit(120.0f);
    controller.SetRadius(-1.0f);
    controller.SetSkinWidth(nan);
    written = written && WriteComponentSeed(seeds + "controller_refused", WriteObjectBytes(controller));

    WheelCollider wheel(kMemBaseObject, ObjectCreationMode::Default);
    wheel.Reset();
    written = written && WriteComponentSeed(seeds + "wheel_reset", WriteObjectBytes(wheel));
    wheel.SetSidewaysFriction(WheelFrictionCurve{2.0f, 1.0f, 1.0f, -1.0f, 1.0f});
    wheel.SetMass(0.0f);
    written = written && WriteComponentSeed(seeds + "wheel_refused_curve", WriteObjectBytes(wheel));
    return written;
}
