#pragma once

// The kit's package: prototypes by name, each with its inputs and its generated outputs; and
// the linked binary the linker writes from pushed packages. Both are little-endian byte forms
// of our own; the readers check every count and index against the bytes they have.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proceduralkit
{
enum class Generator : uint8_t
{
    Constant = 0, // colour A
    Checker = 1,  // cells × cells squares of colours A and B
    Noise = 2,    // value noise between A and B over cells × cells lattice cells, seeded by "$randomseed"
    Gradient = 3, // A to B across the width, shifted by "$time"
    Image = 4,    // the image input named by imageInput, sampled to the output's size
};
constexpr uint8_t kGeneratorCount = 5;

struct PackageInput
{
    uint32_t uid = 0;
    int32_t type = 0;
    std::string identifier;
    float defaultValue[4] = {};
};

struct PackageOutput
{
    uint32_t uid = 0;
    Generator generator = Generator::Constant;
    uint8_t colorA[4] = {};
    uint8_t colorB[4] = {};
    uint32_t cells = 1;
    uint32_t imageInput = 0; // UID of an image input (Generator::Image)
};

struct PackagePrototype
{
    std::string name;
    std::vector<PackageInput> inputs;
    std::vector<PackageOutput> outputs;
};

struct Package
{
    std::vector<PackagePrototype> prototypes;
};

constexpr uint32_t kPackageMagic = 0x5054504Bu; // "KPTP"
constexpr uint32_t kLinkedMagic = 0x4C54504Bu;  // "KPTL"
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kNoInput = 0xFFFFFFFFu;

std::vector<uint8_t> WritePackage(const Package& package);
// False on any damage; the package is then left empty.
bool ReadPackage(const void* bytes, size_t size, Package& package);

// A linked binary: the inputs still settable (constants are folded into the sources), the
// generated sources the outputs read, and the shuffled outputs.
struct LinkedInput
{
    uint32_t uid = 0;
    int32_t type = 0;
    std::string identifier;
    float value[4] = {};
};

struct LinkedSource
{
    uint32_t uid = 0;
    Generator generator = Generator::Constant;
    uint8_t colorA[4] = {};
    uint8_t colorB[4] = {};
    uint32_t cells = 1;
    // Index into the linked inputs, or kNoInput; a constant's value sits in constant*.
    uint32_t sizeInput = kNoInput;
    uint32_t seedInput = kNoInput;
    uint32_t timeInput = kNoInput;
    uint32_t imageInput = kNoInput;
    int32_t constantSize[2] = {4, 4}; // log2 of width and height
    int32_t constantSeed = 0;
    float constantTime = 0.0f;
};

struct LinkedRoute
{
    uint32_t source = 0; // index into the sources
    uint32_t channel = 0;
    float low = 0.0f;
    float high = 1.0f;
};

struct LinkedOutput
{
    uint32_t uid = 0;
    int32_t format = 0;
    int32_t mipCount = 0;
    int32_t applyFloats = 0;
    LinkedRoute routes[4];
};

struct LinkedBinary
{
    std::vector<LinkedInput> inputs;
    std::vector<LinkedSource> sources;
    std::vector<LinkedOutput> outputs;
};

std::vector<uint8_t> WriteLinkedBinary(const LinkedBinary& binary);
bool ReadLinkedBinary(const void* bytes, size_t size, LinkedBinary& binary);

// A float truncated to int32, saturating at the type's ends; NaN gives 0.
int32_t TruncateToInt32(float value);

// Components of an input type (0 for images and the types nothing sets).
int InputComponentCount(int32_t type);
bool IsIntegerInputType(int32_t type);
} // namespace proceduralkit
