#pragma once
// The managed engine objects against their native side: the class registry, the engine's
// bindings, wrappers connected to native objects the fixture deletes, and a capture of log
// reports with their mode, file and instance ID.
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Tests/Bindings/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engineobjecttest
{
struct Report
{
    std::string message;
    std::string file;
    int line;
    int mode;
    int instanceID;
};

// Every report while it lives; the script manager's preprocessor comes back afterwards.
class ReportCapture
{
public:
    ReportCapture()
    {
        s_Reports.clear();
        SetLogPreprocessor(&Capture);
    }
    ~ReportCapture() { SetLogPreprocessor(&LogMessageStackTraceProvider); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<Report>& Reports() const { return s_Reports; }

private:
    static void Capture(std::string& message, std::string&, std::string&, int, std::string& file, int& line, int mode,
                        int instanceID)
    {
        s_Reports.push_back({message, file, line, mode, instanceID});
    }

    static inline std::vector<Report> s_Reports;
};

class EngineObjectTest : public wrappertest::WrapperTest
{
protected:
    void SetUp() override
    {
        wrappertest::WrapperTest::SetUp();
        RegisterAllInternalCalls();
    }

    // The object's wrapper, connected as the engine connects it.
    KestoEngine::Object* Connected(Object* object)
    {
        auto* wrapper = wrappertest::MakeWrapper(0, nullptr);
        return static_cast<KestoEngine::Object*>(ConnectScriptingWrapper(wrapper, object));
    }
};
} // namespace engineobjecttest
