#include "Game/Sample/SampleContactReporter.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdio>

namespace Sample
{
// clang-format off
LINTRA_CLASS(ContactReporter, "Assembly-CSharp.dll", "Sample", "ContactReporter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ContactReporter::OnCollisionEnter2D(KestoEngine::Collision2D* collision)
{
    LINTRA_FRAME_AT(&ContactReporter::OnCollisionEnter2D, "ContactReporter.cs", 8);
    Report("OnCollisionEnter2D", collision);
}

void ContactReporter::OnCollisionStay2D(KestoEngine::Collision2D* collision)
{
    LINTRA_FRAME_AT(&ContactReporter::OnCollisionStay2D, "ContactReporter.cs", 13);
    Report("OnCollisionStay2D", collision);
}

void ContactReporter::OnCollisionExit2D(KestoEngine::Collision2D* collision)
{
    LINTRA_FRAME_AT(&ContactReporter::OnCollisionExit2D, "ContactReporter.cs", 18);
    Report("OnCollisionExit2D", collision);
}

void ContactReporter::Report(const char* message, KestoEngine::Collision2D* collision)
{
    if (collision == nullptr)
    {
        KestoEngine::Debug::Log(SampleLine(this, lintra::NewStringUTF8(message)));
        return;
    }
    lintra::ArrayOf<KestoEngine::ContactPoint2D>* contacts = collision->get_contacts();
    const int32_t count = contacts != nullptr ? static_cast<int32_t>(contacts->Length()) : 0;
    const KestoEngine::Vector2 normal = count > 0 ? contacts->Elements()[0].get_normal() : KestoEngine::Vector2(0.0f, 0.0f);
    const KestoEngine::Vector2 velocity = collision->get_relativeVelocity();
    char numbers[160];
    std::snprintf(numbers, sizeof(numbers), " normal %.2f %.2f relative velocity %.2f %.2f points %d", normal.x,
                  normal.y, velocity.x, velocity.y, count);
    KestoEngine::GameObject* other = collision->get_gameObject();
    lintra::String* otherName = other != nullptr ? other->get_name() : lintra::NewStringUTF8("none");
    KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Concat(lintra::NewStringUTF8(message),
                                                                          lintra::NewStringUTF8(" "), otherName,
                                                                          lintra::NewStringUTF8(numbers))));
}

void LinkSampleContactReporter()
{
}
} // namespace Sample
