// The kit's reports in the engine's log: its debug warnings dropped, other errors with the kit's
// file and line, assertions answered with "continue".
#include "Modules/Physics/ErrorStream.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

TEST(PhysicsErrorStream, DebugWarningsAreDroppedAndOtherReportsCarryTheKitsFileAndLine)
{
    ErrorStream stream;
    ConsoleCapture capture;
    stream.reportError(NXE_DB_WARNING, "a debug warning", "NxScene.cpp", 7);
    EXPECT_EQ(capture.Text(), "");
    stream.reportError(NXE_INVALID_PARAMETER, "createActor: invalid actor description", "NxScene.cpp", 12);
    EXPECT_TRUE(capture.Contains("createActor: invalid actor description")) << capture.Text();
    EXPECT_TRUE(capture.Contains("(Filename: NxScene.cpp Line: 12)")) << capture.Text();
    ASSERT_FALSE(capture.Prints().empty());
    EXPECT_EQ(capture.Prints().front().level, ConsoleLevel::Error);
    EXPECT_EQ(stream.reportAssertViolation("a broken promise", "NxActor.cpp", 3), NxAssertResponse::Continue);
    EXPECT_TRUE(capture.Contains("a broken promise"));
}
