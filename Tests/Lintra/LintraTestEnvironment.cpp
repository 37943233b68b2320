// The test process starts the runtime the way the player does before any managed allocation.
#include "Kits/Lintra/LintraRuntime.h"

#include <gtest/gtest.h>

namespace
{
class LintraEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { lintra::Initialize("Lintra Test Domain"); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new LintraEnvironment());
} // namespace
