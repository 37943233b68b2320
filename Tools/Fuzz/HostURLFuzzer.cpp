// libFuzzer driver for what web requests parse of outside text: URLs given by scripts and
// data (credentials taken out, the form for logs) and the header lines a server sends.
// Nothing may fault; a URL for logs never keeps a query, a parsed header never spans lines.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostURLLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string stripped, user, password;
    if (HostURLExtractCredentials(text, stripped, user, password))
    {
        std::string again, againUser, againPassword;
        // Taking the credentials out leaves none behind.
        if (!user.empty() && HostURLExtractCredentials(stripped, again, againUser, againPassword) &&
            (!againUser.empty() || !againPassword.empty()))
            __builtin_trap();
    }
    if (HostURLForLog(text).find_first_of("?#") != std::string::npos)
        __builtin_trap();

    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string name, value;
        if (HostURLParseHeaderLine(text.data() + start, end - start, name, value))
        {
            if (name.empty() || name.find_first_of("\r\n") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos || name.find(':') != std::string::npos)
                __builtin_trap();
        }
        start = end + 1;
    }
    HostHTTPStatusReason(static_cast<int>(size) - 100);
    return 0;
}
