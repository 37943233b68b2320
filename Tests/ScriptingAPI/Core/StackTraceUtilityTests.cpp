// The engine's exception type and the texts of stack traces and exceptions as the log shows
// them.
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/KestoException.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace StackTraceUtilityTests
{
using KestoEngine::KestoException;
using KestoEngine::StackTraceUtility;
using scriptmath::Managed;
using scriptmath::RaisedBy;
using scriptmath::Text;

System::Exception* MakeException(lintra::ExceptionKind kind, const char* message, System::Exception* inner,
                                 const char* trace)
{
    auto* exception = static_cast<System::Exception*>(lintra::CreateException(kind, message));
    exception->_innerException = inner;
    exception->_stackTrace = Managed(trace);
    return exception;
}

class StackTraceText : public ::testing::Test
{
protected:
    void SetUp() override { StackTraceUtility::SetProjectFolder(Managed("/project/")); }
};

TEST(KestoExceptionTest, ConstructorsSetMessageAndResult)
{
    auto* plain = lintra::New<KestoException>(&lintra::ClassStorage<KestoException>());
    plain->ctor();
    EXPECT_EQ(Text(plain->_message), "A Kesto Runtime error occurred!");
    EXPECT_EQ(plain->_HResult, -2147467261);
    EXPECT_EQ(plain->_innerException, nullptr);

    auto* inner = MakeException(lintra::ExceptionKind::Argument, "inner", nullptr, "");
    auto* wrapped = lintra::New<KestoException>(&lintra::ClassStorage<KestoException>());
    wrapped->ctor(Managed("outer"), inner);
    EXPECT_EQ(Text(wrapped->_message), "outer");
    EXPECT_EQ(wrapped->_HResult, KestoException::Result);
    EXPECT_EQ(wrapped->_innerException, inner);
}

TEST_F(StackTraceText, PostprocessCleansRuntimeFrames)
{
    struct Case
    {
        const char* input;
        bool strip;
        const char* expected;
    };
    const Case cases[] = {
        {"  at Game.Player.Jump () [0x00012] in /project/Assets/Player.cs:12 ", false,
         "Game.Player.Jump () (at Assets/Player.cs:12)\n"},
        {"at Game.Player.Other (Int32 n)\n\nin (unmanaged) foo\n", false, "Game.Player.Other (Int32 n)\n"},
        {"at (wrapper managed-to-native) X.Y ()\nat Game.A.B () [0x00000] in <filename unknown>:0", false,
         "Game.A.B ()\n"},
        {"at Game.A.B () [0x0] in C:\\project\\x.cs:3", false, "Game.A.B () (at C:/project/x.cs:3)\n"},
        {"[Game]\nGame.A:B()", true, "Game.A:B()\n"},
        {"KestoEngine.Debug:Log(Object)\nKestoEngine.Debug:Internal_Log (at x:1)\nGame.A:B()", true,
         "KestoEngine.Debug:Internal_Log\nGame.A:B()\n"},
        {"KestoEditor.EditorGUIUtility:RenderGameViewCameras()\nGame.A:B()", true, ""},
        {"KestoEngineX.Thing:Do()\nGame.A:B()", true, "KestoEngineX.Thing:Do()\nGame.A:B()\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(Managed(c.input), c.strip)), c.expected);
    }
    EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(nullptr, true)), "");
}

TEST_F(StackTraceText, SystemFrameTypesAreTheEngineAndLibraryNamespaces)
{
    EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(Managed("System.String:Concat()")));
    EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(Managed("KestoEngine.Debug:Log()")));
    EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(Managed("KestoEngineX:Log()")));
    EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(Managed("Game.Player:Jump()")));
    EXPECT_EQ(RaisedBy([] { StackTraceUtility::IsSystemStacktraceType(lintra::BoxValue(int32_t{1})); }).className,
              "System.InvalidCastException");
    EXPECT_EQ(RaisedBy([] { StackTraceUtility::IsSystemStacktraceType(nullptr); }).className,
              "System.NullReferenceException");
}

TEST_F(StackTraceText, ExtractionNamesTheInnermostExceptionAndChainsTheTraces)
{
    auto* inner = MakeException(lintra::ExceptionKind::Argument, "bad value", nullptr, "inner frames");
    auto* outer = MakeException(lintra::ExceptionKind::InvalidCast, "  ", inner, "outer frames");
    lintra::String* message = nullptr;
    lintra::String* trace = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, message, trace);
    EXPECT_EQ(Text(message), "ArgumentException: bad value");
    EXPECT_EQ(Text(trace).rfind("inner frames\nRethrow as InvalidCastException\nouter frames\n", 0), 0u) << Text(trace);

    auto* blank = MakeException(lintra::ExceptionKind::Argument, " \t", nullptr, "frames");
    StackTraceUtility::ExtractStringFromExceptionInternal(blank, message, trace);
    EXPECT_EQ(Text(message), "ArgumentException");
    EXPECT_EQ(Text(StackTraceUtility::ExtractStringFromException(blank)).rfind("ArgumentException\nframes\n", 0), 0u);
}

TEST_F(StackTraceText, ExtractionRefusesWhatIsNoException)
{
    lintra::String* message = nullptr;
    lintra::String* trace = nullptr;
    struct Case
    {
        lintra::Object* argument;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "ExtractStringFromExceptionInternal called with null exception"},
        {Managed("text"),
         "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception"},
    };
    for (const Case& c : cases)
    {
        const scriptmath::Raised raised =
            RaisedBy([&] { StackTraceUtility::ExtractStringFromExceptionInternal(c.argument, message, trace); });
        EXPECT_EQ(raised.className, "System.ArgumentException");
        EXPECT_EQ(raised.message, c.message);
    }
}
} // namespace
} // namespace StackTraceUtilityTests
