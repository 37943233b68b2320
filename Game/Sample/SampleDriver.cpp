#include "Game/Sample/SampleDriver.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/WheelCollider.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(Driver, "Assembly-CSharp.dll", "Sample", "Driver", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kDriveSteps, int32_t, lintra::kFieldPublic)
    LINTRA_LITERAL(kLogEvery, int32_t, lintra::kFieldPublic)
    LINTRA_LITERAL(kMotorTorque, float, lintra::kFieldPublic)
    LINTRA_LITERAL(kBrakeTorque, float, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void Driver::FixedUpdate()
{
    LINTRA_FRAME_AT(&Driver::FixedUpdate, "Driver.cs", 14);
    lintra::ArrayOf<KestoEngine::WheelCollider*>* wheels = GetComponentsInChildren<KestoEngine::WheelCollider>();
    const bool driving = steps < kDriveSteps;
    for (int32_t i = 0; i < wheels->Length(); ++i)
    {
        KestoEngine::WheelCollider* wheel = wheels->Elements()[i];
        wheel->set_motorTorque(driving ? kMotorTorque : 0.0f);
        wheel->set_brakeTorque(driving ? 0.0f : kBrakeTorque);
    }
    ++steps;
    if (steps % kLogEvery != 0 || wheels->Length() == 0)
        return;
    using System::StringMembers::Concat;
    lintra::String* text =
        System::StringMembers::Format(lintra::NewStringUTF8("step {0} position "), lintra::BoxValue(steps));
    text = Concat(text, get_transform()->get_position().ToString(lintra::NewStringUTF8("F3")));
    text = Concat(text, System::StringMembers::Format(lintra::NewStringUTF8(" rpm {0:F1}"),
                                                      lintra::BoxValue(wheels->Elements()[0]->get_rpm())));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleDriver()
{
}
} // namespace Sample
