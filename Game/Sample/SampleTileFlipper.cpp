#include "Game/Sample/SampleTileFlipper.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Core/Debug.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(TileFlipper, "Assembly-CSharp.dll", "Sample", "TileFlipper", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kFlipUpdate, int32_t, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void TileFlipper::Update()
{
    LINTRA_FRAME_AT(&TileFlipper::Update, "TileFlipper.cs", 9);
    ++updates;
    if (updates != 1 && updates != kFlipUpdate)
        return;
    KestoEngine::Animator* animator = GetComponent<KestoEngine::Animator>();
    if (updates == 1)
    {
        animator->SetBool(lintra::NewStringUTF8("Speed"), true);
        return;
    }
    animator->SetTrigger(lintra::NewStringUTF8("Flip"));
    lintra::String* text = System::StringMembers::Format(
        lintra::NewStringUTF8("Update {0} trigger Flip, hash {1}, moves {2}"), lintra::BoxValue(updates),
        lintra::BoxValue(KestoEngine::Animator::StringToHash(lintra::NewStringUTF8("Flip"))), lintra::BoxValue(moves));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void TileFlipper::OnAnimatorMove()
{
    LINTRA_FRAME_AT(&TileFlipper::OnAnimatorMove, "TileFlipper.cs", 30);
    ++moves;
}

void TileFlipper::Halfway()
{
    LINTRA_FRAME_AT(&TileFlipper::Halfway, "TileFlipper.cs", 35);
    KestoEngine::Debug::Log(
        SampleLine(this, System::StringMembers::Format(lintra::NewStringUTF8("Halfway in update {0}"), lintra::BoxValue(updates))));
}

void TileFlipper::Flipped()
{
    LINTRA_FRAME_AT(&TileFlipper::Flipped, "TileFlipper.cs", 40);
    KestoEngine::Debug::Log(
        SampleLine(this, System::StringMembers::Format(lintra::NewStringUTF8("Flipped in update {0}"), lintra::BoxValue(updates))));
}

void LinkSampleTileFlipper()
{
}
} // namespace Sample
