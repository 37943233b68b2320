#include "Kits/ProceduralTextures/KitPackage.h"

#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <cstdint>
#include <cstring>

namespace proceduralkit
{
namespace
{
// Identifiers and names longer than this are taken for damage, not data.
constexpr uint32_t kMaxStringLength = 1024;
// Smallest stream form of each record, so a count is checked against the bytes left before
// anything is allocated for it.
constexpr size_t kMinPrototypeBytes = 4 + 4 + 4;
constexpr size_t kMinPackageInputBytes = 4 + 4 + 4 + 16;
constexpr size_t kPackageOutputBytes = 4 + 4 + 4 + 4 + 4 + 4;
constexpr size_t kMinLinkedInputBytes = 4 + 4 + 4 + 16;
constexpr size_t kLinkedSourceBytes = 4 + 4 + 4 + 4 + 4 + 16 + 8 + 4 + 4;
constexpr size_t kLinkedOutputBytes = 16 + 4 * 16;

class ByteWriter
{
public:
    void U8(uint8_t value) { m_Bytes.push_back(value); }
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Bytes(const uint8_t* bytes, size_t count) { m_Bytes.insert(m_Bytes.end(), bytes, bytes + count); }
    void String(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

class ByteReader
{
public:
    ByteReader(const void* bytes, size_t size) : m_At(static_cast<const uint8_t*>(bytes)), m_Left(bytes ? size : 0) {}

    bool Failed() const { return m_Failed; }
    size_t Left() const { return m_Left; }
    bool Take(void* destination, size_t count)
    {
        if (m_Failed || count > m_Left)
        {
            m_Failed = true;
            return false;
        }
        if (count != 0)
            std::memcpy(destination, m_At, count);
        m_At += count;
        m_Left -= count;
        return true;
    }
    uint8_t U8()
    {
        uint8_t value = 0;
        Take(&value, 1);
        return value;
    }
    uint32_t U32()
    {
        uint8_t bytes[4] = {};
        Take(bytes, 4);
        return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    std::string String()
    {
        const uint32_t length = U32();
        if (length > kMaxStringLength || length > m_Left)
        {
            m_Failed = true;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(m_At), length);
        m_At += length;
        m_Left -= length;
        return text;
    }
    // A count of records of at least minimumBytes each that the bytes left can hold.
    uint32_t Count(size_t minimumBytes)
    {
        const uint32_t count = U32();
        if (!m_Failed && static_cast<uint64_t>(count) * minimumBytes > m_Left)
            m_Failed = true;
        return m_Failed ? 0 : count;
    }

private:
    const uint8_t* m_At;
    size_t m_Left;
    bool m_Failed = false;
};

bool ValidGenerator(uint8_t value)
{
    return value < kGeneratorCount;
}

constexpr uint32_t kMaxCells = 1024;
} // namespace

bool IsKnownInputType(int32_t type)
{
    return (type >= kInputFloat && type <= kInputFont) || (type >= kInputInteger2 && type <= kInputInteger4);
}

bool IsSupportedOutputFormat(int32_t code)
{
    return code == kOutputRGBA8 || code == kOutputDXT1 || code == kOutputPVRTC4 || code == kOutputDXT5;
}

int32_t TruncateToInt32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int InputComponentCount(int32_t type)
{
    switch (type)
    {
        case kInputFloat: case kInputInteger: return 1;
        case kInputFloat2: case kInputInteger2: return 2;
        case kInputFloat3: case kInputInteger3: return 3;
        case kInputFloat4: case kInputInteger4: return 4;
        default: return 0;
    }
}

bool IsIntegerInputType(int32_t type)
{
    return type == kInputInteger || type == kInputInteger2 || type == kInputInteger3 || type == kInputInteger4;
}

std::vector<uint8_t> WritePackage(const Package& package)
{
    ByteWriter out;
    out.U32(kPackageMagic);
    out.U32(kFormatVersion);
    out.U32(static_cast<uint32_t>(package.prototypes.size()));
    for (const PackagePrototype& prototype : package.prototypes)
    {
        out.String(prototype.name);
        out.U32(static_cast<uint32_t>(prototype.inputs.size()));
        for (const PackageInput& input : prototype.inputs)
        {
            out.U32(input.uid);
            out.I32(input.type);
            out.String(input.identifier);
            for (float value : input.defaultValue)
                out.F32(value);
        }
        out.U32(static_cast<uint32_t>(prototype.outputs.size()));
        for (const PackageOutput& output : prototype.outputs)
        {
            out.U32(output.uid);
            out.U8(static_cast<uint8_t>(output.generator));
            out.U8(0);
            out.U8(0);
            out.U8(0);
            out.Bytes(output.colorA, 4);
            out.Bytes(output.colorB, 4);
            out.U32(output.cells);
            out.U32(output.imageInput);
        }
    }
    return out.Take();
}

bool ReadPackage(const void* bytes, size_t size, Package& package)
{
    package = Package();
    ByteReader in(bytes, size);
    if (in.U32() != kPackageMagic || in.U32() != kFormatVersion)
        return false;
    Package read;
    read.prototypes.resize(in.Count(kMinPrototypeBytes));
    for (PackagePrototype& prototype : read.prototypes)
    {
        prototype.name = in.String();
        prototype.inputs.resize(in.Count(kMinPackageInputBytes));
        for (PackageInput& input : prototype.inputs)
        {
            input.uid = in.U32();
            input.type = in.I32();
            input.identifier = in.String();
            for (float& value : input.defaultValue)
                value = in.F32();
            if (!IsKnownInputType(input.type))
                return false;
        }
        prototype.outputs.resize(in.Count(kPackageOutputBytes));
        for (PackageOutput& output : prototype.outputs)
        {
            output.uid = in.U32();
            const uint8_t generator = in.U8();
            const bool padded = in.U8() == 0 && in.U8() == 0 && in.U8() == 0;
            in.Take(output.colorA, 4);
            in.Take(output.colorB, 4);
            output.cells = in.U32();
            output.imageInput = in.U32();
            // Padding is zero: a package has one form, so it writes back to its own bytes.
            if (!padded || !ValidGenerator(generator) || output.cells == 0 || output.cells > kMaxCells)
                return false;
            output.generator = static_cast<Generator>(generator);
        }
        if (in.Failed())
            return false;
    }
    if (in.Failed() || in.Left() != 0)
        return false;
    package = std::move(read);
    return true;
}

std::vector<uint8_t> WriteLinkedBinary(const LinkedBinary& binary)
{
    ByteWriter out;
    out.U32(kLinkedMagic);
    out.U32(kFormatVersion);
    out.U32(static_cast<uint32_t>(binary.inputs.size()));
    for (const LinkedInput& input : binary.inputs)
    {
        out.U32(input.uid);
        out.I32(input.type);
        out.String(input.identifier);
        for (float value : input.value)
            out.F32(value);
    }
    out.U32(static_cast<uint32_t>(binary.sources.size()));
    for (const LinkedSource& source : binary.sources)
    {
        out.U32(source.uid);
        out.U8(static_cast<uint8_t>(source.generator));
        out.U8(0);
        out.U8(0);
        out.U8(0);
        out.Bytes(source.colorA, 4);
        out.Bytes(source.colorB, 4);
        out.U32(source.cells);
        out.U32(source.sizeInput);
        out.U32(source.seedInput);
        out.U32(source.timeInput);
        out.U32(source.imageInput);
        out.I32(source.constantSize[0]);
        out.I32(source.constantSize[1]);
        out.I32(source.constantSeed);
        out.F32(source.constantTime);
    }
    out.U32(static_cast<uint32_t>(binary.outputs.size()));
    for (const LinkedOutput& output : binary.outputs)
    {
        out.U32(output.uid);
        out.I32(output.format);
        out.I32(output.mipCount);
        out.I32(output.applyFloats);
        for (const LinkedRoute& route : output.routes)
        {
            out.U32(route.source);
            out.U32(route.channel);
            out.F32(route.low);
            out.F32(route.high);
        }
    }
    return out.Take();
}

bool ReadLinkedBinary(const void* bytes, size_t size, LinkedBinary& binary)
{
    binary = LinkedBinary();
    ByteReader in(bytes, size);
    if (in.U32() != kLinkedMagic || in.U32() != kFormatVersion)
        return false;
    LinkedBinary read;
    read.inputs.resize(in.Count(kMinLinkedInputBytes));
    for (LinkedInput& input : read.inputs)
    {
        input.uid = in.U32();
        input.type = in.I32();
        input.identifier = in.String();
        for (float& value : input.value)
            value = in.F32();
        if (!IsKnownInputType(input.type))
            return false;
    }
    const auto validInput = [&](uint32_t index) { return index == kNoInput || index < read.inputs.size(); };
    read.sources.resize(in.Count(kLinkedSourceBytes));
    for (LinkedSource& source : read.sources)
    {
        source.uid = in.U32();
        const uint8_t generator = in.U8();
        const bool padded = in.U8() == 0 && in.U8() == 0 && in.U8() == 0;
        in.Take(source.colorA, 4);
        in.Take(source.colorB, 4);
        source.cells = in.U32();
        source.sizeInput = in.U32();
        source.seedInput = in.U32();
        source.timeInput = in.U32();
        source.imageInput = in.U32();
        source.constantSize[0] = in.I32();
        source.constantSize[1] = in.I32();
        source.constantSeed = in.I32();
        source.constantTime = in.F32();
        if (!padded || !ValidGenerator(generator) || source.cells == 0 || source.cells > kMaxCells ||
            !validInput(source.sizeInput) || !validInput(source.seedInput) || !validInput(source.timeInput) ||
            !validInput(source.imageInput))
            return false;
        if (source.imageInput != kNoInput && read.inputs[source.imageInput].type != kInputImage)
            return false;
        source.generator = static_cast<Generator>(generator);
    }
    read.outputs.resize(in.Count(kLinkedOutputBytes));
    for (LinkedOutput& output : read.outputs)
    {
        output.uid = in.U32();
        output.format = in.I32();
        output.mipCount = in.I32();
        output.applyFloats = in.I32();
        for (LinkedRoute& route : output.routes)
        {
            route.source = in.U32();
            route.channel = in.U32();
            route.low = in.F32();
            route.high = in.F32();
            if (route.source >= read.sources.size() || route.channel > 3)
                return false;
        }
        if (!IsSupportedOutputFormat(output.format) || output.mipCount < 0 || output.mipCount > 16)
            return false;
    }
    if (in.Failed() || in.Left() != 0)
        return false;
    binary = std::move(read);
    return true;
}
} // namespace proceduralkit
