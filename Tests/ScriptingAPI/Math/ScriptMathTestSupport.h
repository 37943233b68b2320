#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriptmath
{
inline std::string Text(const lintra::String* text)
{
    return System::StringMembers::ToUTF8(text);
}

inline lintra::String* Managed(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

struct Raised
{
    std::string className;
    std::string message;
};

// The class and message of the managed exception `body` raises; an empty class name when
// nothing was raised.
template <class Body>
Raised RaisedBy(Body&& body)
{
    try
    {
        body();
    }
    catch (lintra::ManagedException& thrown)
    {
        auto* exception = static_cast<System::Exception*>(thrown.Get());
        return {lintra::ClassFullName(exception->klass),
                System::StringMembers::ToUTF8(System::ExceptionMembers::get_Message(exception))};
    }
    return {};
}

// Every log entry while it lives, with its type.
class LogRecorder
{
public:
    struct Entry
    {
        std::string message;
        LogType type;
    };

    LogRecorder()
    {
        s_Entries.clear();
        SetLogCallback(&Record, true);
    }
    ~LogRecorder() { SetLogCallback(nullptr, false); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Entry>& Entries() const { return s_Entries; }

private:
    static void Record(const std::string& message, const std::string&, LogType type)
    {
        s_Entries.push_back({message, type});
    }

    static inline std::vector<Entry> s_Entries;
};
} // namespace scriptmath
