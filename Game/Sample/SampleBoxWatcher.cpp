#include "Game/Sample/SampleBoxWatcher.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(BoxWatcher, "Assembly-CSharp.dll", "Sample", "BoxWatcher", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kLogEvery, int32_t, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

namespace
{
lintra::String* PositionText(KestoEngine::Component* component)
{
    return component->get_transform()->get_position().ToString(lintra::NewStringUTF8("F6"));
}

// "<message> with <other> normal (x, y, z) this <own collider's object>".
lintra::String* CollisionText(const char* message, KestoEngine::Collision* collision)
{
    using System::StringMembers::Concat;
    KestoEngine::GameObject* other = collision->get_gameObject();
    lintra::String* text = Concat(lintra::NewStringUTF8(message), lintra::NewStringUTF8(" with "));
    text = Concat(text, other != nullptr ? other->get_name() : lintra::NewStringUTF8("nothing"));
    lintra::ArrayOf<KestoEngine::ContactPoint>* contacts = collision->get_contacts();
    if (contacts != nullptr && contacts->Length() > 0)
    {
        const KestoEngine::ContactPoint& first = contacts->At(0);
        text = Concat(text, lintra::NewStringUTF8(" normal "));
        text = Concat(text, first.get_normal().ToString(lintra::NewStringUTF8("F2")));
        KestoEngine::Collider* own = first.get_thisCollider();
        text = Concat(text, lintra::NewStringUTF8(" this "));
        text = Concat(text, own != nullptr ? own->get_gameObject()->get_name() : lintra::NewStringUTF8("nothing"));
    }
    return text;
}
} // namespace

void BoxWatcher::FixedUpdate()
{
    LINTRA_FRAME_AT(&BoxWatcher::FixedUpdate, "BoxWatcher.cs", 12);
    // The physics step runs after FixedUpdate: this is the pose after `steps` steps.
    if (steps > 0 && steps % kLogEvery == 0)
    {
        lintra::String* text =
            System::StringMembers::Format(lintra::NewStringUTF8("step {0} position "), lintra::BoxValue(steps));
        KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Concat(text, PositionText(this))));
    }
    ++steps;
}

void BoxWatcher::OnCollisionEnter(KestoEngine::Collision* collision)
{
    LINTRA_FRAME_AT(&BoxWatcher::OnCollisionEnter, "BoxWatcher.cs", 24);
    KestoEngine::Debug::Log(SampleLine(this, CollisionText("OnCollisionEnter", collision)));
}

void BoxWatcher::OnCollisionExit(KestoEngine::Collision* collision)
{
    LINTRA_FRAME_AT(&BoxWatcher::OnCollisionExit, "BoxWatcher.cs", 29);
    KestoEngine::Debug::Log(SampleLine(this, CollisionText("OnCollisionExit", collision)));
}

void BoxWatcher::OnApplicationQuit()
{
    LINTRA_FRAME_AT(&BoxWatcher::OnApplicationQuit, "BoxWatcher.cs", 34);
    lintra::String* text = System::StringMembers::Format(lintra::NewStringUTF8("quit after {0} steps at "),
                                                         lintra::BoxValue(steps - 1));
    KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Concat(text, PositionText(this))));
}

void LinkSampleBoxWatcher()
{
}
} // namespace Sample
