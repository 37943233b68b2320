// libFuzzer driver for the class library's number parsers (Int32/Int64/Single/Double.Parse read
// save files, level files and server answers): any text gives a value or a refusal without
// fault, a parsed integer stays in its type's range and reads back from its decimal text, and a
// parsed real is finite unless the text was one of the infinity symbols.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/ClassLibrary/System/Number.h"

#include <cmath>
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
    // The bytes as text twice over: one unit per byte (ASCII-like input reaches the grammar) and
    // pairs of bytes as UTF-16 units.
    std::u16string bytes(data, data + size);
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    for (const std::u16string& text : {bytes, units})
    {
        const int64_t ranges[][2] = {{INT32_MIN, INT32_MAX}, {INT64_MIN, INT64_MAX}, {0, UINT8_MAX}};
        for (const auto& range : ranges)
        {
            int64_t value = 0;
            if (System::ParseInt64Text(text, range[0], range[1], value) == System::NumberParse::Parsed)
            {
                if (value < range[0] || value > range[1])
                    __builtin_trap();
                const std::string decimal = std::to_string(value);
                int64_t again = 0;
                if (System::ParseInt64Text(std::u16string(decimal.begin(), decimal.end()), range[0], range[1], again) !=
                        System::NumberParse::Parsed ||
                    again != value)
                    __builtin_trap();
            }
        }
        for (bool single : {false, true})
        {
            double value = 0;
            if (System::ParseDoubleText(text, single, value) == System::NumberParse::Parsed && std::isinf(value) &&
                text.find(u"Infinity") == std::u16string::npos)
                __builtin_trap();
        }
    }
    return 0;
}
