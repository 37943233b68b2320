// The test process starts the runtime the way the player does, with the class library linked in.
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraRuntime.h"

#include <gtest/gtest.h>

namespace
{
class ClassLibraryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        System::RegisterClassLibrary();
        lintra::Initialize("Lintra Test Domain");
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ClassLibraryEnvironment());
} // namespace
