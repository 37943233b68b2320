#include "Game/Shell/KISSmetricsClient.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(KISSmetricsClient, "Assembly-CSharp.dll", "", "KISSmetricsClient", KestoEngine::MonoBehaviour, lintra::kClassPublic)

LINTRA_END()
// clang-format on

void KISSmetricsClient::setandSaveTempID()
{
}

void KISSmetricsClient::SetIdentity(lintra::String*)
{
}

void KISSmetricsClient::sendFirstPlay()
{
}

void KISSmetricsClient::sendOnStartOfGameinNewDay()
{
}

void KISSmetricsClient::sendOnStartOfGame()
{
}

void KISSmetricsClient::sendOnEndofGame()
{
}
} // namespace Game
