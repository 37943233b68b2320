// The test process starts the runtime as the player does, with the class library and the game linked in.
#include "Game/Reversi/RegisterReversi.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/LoggingBindings.h"

#include <gtest/gtest.h>

namespace
{
class ReversiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterReversi();
        // The game logs through the managed Debug calls.
        RegisterLoggingBindings();
        System::RegisterClassLibrary();
        lintra::Initialize("Lintra Test Domain");
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReversiEnvironment());
} // namespace
