#pragma once

#include "Kits/Lintra/LintraInvoker.h"
#include "Kits/Lintra/LintraUnhandledException.h"

#include <utility>

// The body of every callback a C library makes into code that may reach managed code (the
// collector's finalizers, sorting comparators, decoder and audio callbacks). Nothing may unwind
// through the C library's frames, so what the body raises stops here and goes to the
// unhandled-exception reporter, which the script bridge points at the script-exception log.
namespace lintra
{
template <class Body>
void GuardCallback(Body&& body) noexcept
{
    Object* exception = nullptr;
    InvokeGuarded(&exception, [&]() -> Object* {
        std::forward<Body>(body)();
        return nullptr;
    });
    if (exception != nullptr)
        ReportUnhandledException(exception);
}

// The same for a callback that answers a value: `failed` when the body raised.
template <class R, class Body>
R GuardCallback(R failed, Body&& body) noexcept
{
    R result = failed;
    GuardCallback([&] { result = std::forward<Body>(body)(); });
    return result;
}
} // namespace lintra
