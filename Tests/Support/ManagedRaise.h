#pragma once

// What a native call raised for its managed caller, caught the way a translated caller's frame
// would: the exception's full class name and message, both empty when nothing was raised.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraMetadata.h"

#include <functional>
#include <string>

struct RaisedException
{
    std::string className;
    std::string message;
};

inline RaisedException CatchRaise(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (lintra::ManagedException& thrown)
    {
        lintra::Object* exception = thrown.Get();
        return {lintra::ClassFullName(exception->klass), System::StringMembers::ToUTF8(lintra::ExceptionMessage(exception))};
    }
    return {};
}
