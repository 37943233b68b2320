#include "Game/Reversi/ReversiLight.h"

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"

// clang-format off
LINTRA_CLASS(ReversiLight, "Assembly-CSharp.dll", "", "ReversiLight", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
System::Collections::IteratorBlock Fade(ReversiLight* self)
{
    ++self->i_fadesStarted;
    co_return;
}
} // namespace

System::Collections::IEnumerator* ReversiLight::FadeLight()
{
    return Fade(this);
}

void ReversiLight::ResetLight()
{
}
