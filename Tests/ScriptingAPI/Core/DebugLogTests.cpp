// Debug's members reach the log with the script modes, the translated file and line, and the
// context's instance ID; null messages follow each member's rule.
#include "Tests/ScriptingAPI/Core/EngineObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "ScriptingAPI/Core/Debug.h"

#include <functional>

namespace
{
namespace DebugLogTests
{
using engineobjecttest::EngineObjectTest;
using engineobjecttest::ReportCapture;
using KestoEngine::Debug;
using wrappertest::RaisedBy;

lintra::Object* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

class DebugLog : public EngineObjectTest
{
};

TEST_F(DebugLog, EachMemberLogsWithItsModeAndContext)
{
    ::Object* native = Make(Transform::kClassID);
    KestoEngine::Object* context = Connected(native);
    const int32_t id = native->GetInstanceID();
    struct Case
    {
        std::function<void()> call;
        const char* message;
        int mode;
        int instanceID;
    };
    const Case cases[] = {
        {[] { Debug::Log(Text("hello")); }, "hello", 0x4400, 0},
        {[] { Debug::Log(nullptr); }, "Null", 0x4400, 0},
        {[&] { Debug::Log(Text("with"), context); }, "with", 0x4400, id},
        {[] { Debug::LogWarning(Text("careful")); }, "careful", 0x4200, 0},
        {[&] { Debug::LogWarning(Text("careful"), context); }, "careful", 0x4200, id},
        {[] { Debug::LogError(Text("broken")); }, "broken", 0x4100, 0},
        {[] { Debug::LogError(nullptr); }, "Null", 0x4100, 0},
        {[&] { Debug::LogError(Text("broken"), context); }, "broken", 0x4100, id},
        {[] { Debug::Internal_Log(7, System::StringMembers::FromUTF8("seven"), nullptr); }, "seven", 0x4100, 0},
        {[] { Debug::Log(lintra::BoxValue(int32_t{42})); }, "42", 0x4400, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        ReportCapture capture;
        c.call();
        ASSERT_EQ(capture.Reports().size(), 1u);
        const engineobjecttest::Report& report = capture.Reports()[0];
        EXPECT_EQ(report.message, c.message);
        EXPECT_EQ(report.mode, c.mode);
        EXPECT_EQ(report.instanceID, c.instanceID);
        EXPECT_EQ(report.file, kScriptLogFile);
        EXPECT_EQ(report.line, kScriptLogLine);
    }
}

TEST_F(DebugLog, ADestroyedContextStillNamesItsInstanceID)
{
    ::Object* native = Make(Transform::kClassID);
    KestoEngine::Object* context = Connected(native);
    const int32_t id = native->GetInstanceID();
    Delete(native);
    ReportCapture capture;
    Debug::Log(Text("late"), context);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].instanceID, id);
}

TEST_F(DebugLog, NullMessagesRaiseWhereTheMemberNeedsTheirText)
{
    ::Object* native = Make(Transform::kClassID);
    KestoEngine::Object* context = Connected(native);
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [] { Debug::LogWarning(nullptr); }, [&] { Debug::LogWarning(nullptr, context); },
             [&] { Debug::LogError(nullptr, context); }})
    {
        ReportCapture capture;
        EXPECT_EQ(RaisedBy(call).className, "System.NullReferenceException");
        EXPECT_TRUE(capture.Reports().empty());
    }
}

TEST_F(DebugLog, LoggingANullExceptionRaisesInsteadOfCrashing)
{
    const scriptmath::Raised raised = RaisedBy([] { Debug::LogException(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "(null)");
}
} // namespace
} // namespace DebugLogTests
