// The journey's runs are child processes; the test process itself runs the class library and the
// Reversi classes only to work out the journey's moves with the game's own computer player, started
// as the player starts them.
#include "Game/Reversi/RegisterReversi.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/LoggingBindings.h"

#include <gtest/gtest.h>

namespace
{
class JourneyEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterReversi();
        RegisterLoggingBindings();
        System::RegisterClassLibrary();
        lintra::Initialize("Journey Test Domain");
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new JourneyEnvironment());
} // namespace
