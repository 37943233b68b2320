#include "Game/World/TestForEndOfGame.h"

#include "Game/World/WorldManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(TestForEndOfGame, "Assembly-CSharp.dll", "", "TestForEndOfGame", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void TestForEndOfGame::Start()
{
    wm = GetComponent<WorldManager>();
}

void TestForEndOfGame::Update()
{
    testForendOfgame();
    KestoEngine::Object::Destroy(this);
}

void TestForEndOfGame::testForendOfgame()
{
    if (wm != nullptr)
        wm->testForendOfgame();
}
} // namespace Game
