#include "Tools/DataTool/PlanarJointSeeds.h"

#include "Modules/Physics2D/DistanceJoint2D.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/SliderJoint2D.h"
#include "Modules/Physics2D/SpringJoint2D.h"
#include "Modules/Physics2D/WheelJoint2D.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace
{
bool WriteJointSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

bool WritePlanarJointSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/planar_joint_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    SpringJoint2D spring(kMemBaseObject, ObjectCreationMode::Default);
    spring.Reset();
    bool written = WriteJointSeed(seeds + "spring", WriteObjectBytes(spring));
    spring.SetDampingRatio(1.7f);
    spring.SetFrequency(-2.0f);
    spring.SetAnchor(Vector2f(nan, 1.0f));
    written = written && WriteJointSeed(seeds + "spring_mended", WriteObjectBytes(spring));

    DistanceJoint2D distance(kMemBaseObject, ObjectCreationMode::Default);
    distance.Reset();
    distance.SetMaxDistanceOnly(true);
    distance.SetDistance(3.0f);
    written = written && WriteJointSeed(seeds + "rope", WriteObjectBytes(distance));
    distance.SetDistance(-1.0f);
    distance.SetConnectedAnchor(Vector2f(infinity, 0.0f));
    written = written && WriteJointSeed(seeds + "distance_mended", WriteObjectBytes(distance));

    HingeJoint2D hinge(kMemBaseObject, ObjectCreationMode::Default);
    hinge.Reset();
    hinge.SetUseMotor(true);
    hinge.SetUseLimits(true);
    hinge.GetMotor().m_MotorSpeed = 2000000.0f;
    hinge.GetMotor().m_MaximumMotorForce = -3.0f;
    hinge.GetLimits().m_LowerAngle = 90.0f;
    hinge.GetLimits().m_UpperAngle = -90.0f;
    written = written && WriteJointSeed(seeds + "hinge_swapped_limits", WriteObjectBytes(hinge));
    // A world anchor far out flings the body so hard that its pose is lost; the next hinge made on
    // it must not take that pose's angle for its reference.
    hinge.Reset();
    hinge.SetUseMotor(true);
    hinge.SetConnectedAnchor(Vector2f(0.0f, -1.0e37f));
    written = written && WriteJointSeed(seeds + "hinge_far_anchor", WriteObjectBytes(hinge));

    SliderJoint2D slider(kMemBaseObject, ObjectCreationMode::Default);
    slider.Reset();
    slider.SetAngle(90.0f);
    slider.SetUseMotor(true);
    slider.GetMotor().m_MotorSpeed = 180.0f;
    slider.SetUseLimits(true);
    slider.GetLimits().m_LowerTranslation = 2.0f;
    slider.GetLimits().m_UpperTranslation = -5.0f;
    const std::vector<uint8_t> sliderBytes = WriteObjectBytes(slider);
    written = written && WriteJointSeed(seeds + "slider_limits", sliderBytes);
    written = written && WriteJointSeed(seeds + "slider_cut", std::vector<uint8_t>(sliderBytes.begin(),
                                                                                   sliderBytes.begin() + 30));

    WheelJoint2D wheel(kMemBaseObject, ObjectCreationMode::Default);
    wheel.Reset();
    wheel.SetUseMotor(true);
    wheel.GetSuspension().m_Angle = nan;
    written = written && WriteJointSeed(seeds + "wheel", WriteObjectBytes(wheel));
    return written;
}
