#include "Game/Sample/SampleBoneTurner.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(BoneTurner, "Assembly-CSharp.dll", "Sample", "BoneTurner", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kDegreesPerSecond, float, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void BoneTurner::Update()
{
    LINTRA_FRAME_AT(&BoneTurner::Update, "BoneTurner.cs", 10);
    ++updates;
    KestoEngine::Transform* transform = get_transform();
    transform->Rotate(0.0f, 0.0f, kDegreesPerSecond * KestoEngine::Time::get_deltaTime());
    if (updates <= 3)
    {
        lintra::String* text = System::StringMembers::Format(lintra::NewStringUTF8("Update {0} bone angle {1:F1}"),
                                                             lintra::BoxValue(updates),
                                                             lintra::BoxValue(transform->get_localEulerAngles().z));
        KestoEngine::Debug::Log(SampleLine(this, text));
    }
}

void LinkSampleBoneTurner()
{
}
} // namespace Sample
