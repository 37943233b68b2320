#include "Game/Sample/SampleMover.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(Mover, "Assembly-CSharp.dll", "Sample", "Mover", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kSpeed, float, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void Mover::Awake()
{
    LINTRA_FRAME_AT(&Mover::Awake, "Mover.cs", 12);
    KestoEngine::Debug::Log(SampleLine(this, "Awake"));
}

void Mover::Start()
{
    LINTRA_FRAME_AT(&Mover::Start, "Mover.cs", 17);
    KestoEngine::Debug::Log(SampleLine(this, "Start"));
}

void Mover::Update()
{
    LINTRA_FRAME_AT(&Mover::Update, "Mover.cs", 22);
    ++updates;
    const float deltaTime = KestoEngine::Time::get_deltaTime();
    KestoEngine::Transform* transform = get_transform();
    KestoEngine::Vector3 position = transform->get_position();
    position.x += kSpeed * deltaTime;
    transform->set_position(position);

    using System::StringMembers::Concat;
    using System::StringMembers::Format;
    lintra::String* step = Format(lintra::NewStringUTF8("Update {0} deltaTime {1:F4} position "),
                                  lintra::BoxValue(updates), lintra::BoxValue(deltaTime));
    lintra::String* reached = transform->get_position().ToString(lintra::NewStringUTF8("F3"));
    KestoEngine::Debug::Log(SampleLine(this, Concat(step, reached)));
}

void Mover::OnApplicationQuit()
{
    LINTRA_FRAME_AT(&Mover::OnApplicationQuit, "Mover.cs", 36);
    lintra::String* text =
        System::StringMembers::Format(lintra::NewStringUTF8("OnApplicationQuit after {0} updates"), lintra::BoxValue(updates));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleMover()
{
}
} // namespace Sample
