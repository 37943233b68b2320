#include "Game/Sample/SampleWalker.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(Walker, "Assembly-CSharp.dll", "Sample", "Walker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kLogEvery, int32_t, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void Walker::FixedUpdate()
{
    LINTRA_FRAME_AT(&Walker::FixedUpdate, "Walker.cs", 14);
    if (steps > 0 && steps % kLogEvery == 0)
    {
        using System::StringMembers::Concat;
        lintra::String* text =
            System::StringMembers::Format(lintra::NewStringUTF8("step {0} position "), lintra::BoxValue(steps));
        text = Concat(text, get_transform()->get_position().ToString(lintra::NewStringUTF8("F6")));
        text = Concat(text, System::StringMembers::Format(lintra::NewStringUTF8(" flags {0}"), lintra::BoxValue(flags)));
        KestoEngine::Debug::Log(SampleLine(this, text));
    }
    ++steps;
    auto* controller = get_gameObject()->GetComponent<KestoEngine::CharacterController>();
    if (controller != nullptr)
        flags = controller->Move(KestoEngine::Vector3{0.02f, -0.1f, 0.0f});
}

void Walker::OnControllerColliderHit(KestoEngine::ControllerColliderHit* hit)
{
    LINTRA_FRAME_AT(&Walker::OnControllerColliderHit, "Walker.cs", 27);
    KestoEngine::Collider* collider = hit->get_collider();
    if (collider == lastHit || !KestoEngine::Object::op_Implicit(collider))
        return;
    lastHit = collider;
    KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Concat(lintra::NewStringUTF8("hit "),
                                                                           collider->get_gameObject()->get_name())));
}

void LinkSampleWalker()
{
}
} // namespace Sample
