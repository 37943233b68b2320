#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One fuzz driver of kesto-fuzz: its libFuzzer entry points under names of its own.
struct FuzzDriver
{
    const char* name;
    // Null when the driver needs no set-up.
    int (*initialize)(int* argc, char*** argv);
    int (*testOneInput)(const uint8_t* data, size_t size);
};

// Every driver of Tools/Fuzz, in the table the build writes.
std::span<const FuzzDriver> FuzzDrivers();
