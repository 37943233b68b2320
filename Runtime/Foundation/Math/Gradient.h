#pragma once
// Colour gradient of up to eight colour keys and eight alpha keys over a normalised time
// (0 to 65535 standing for 0 to 1), and the packed fixed-point table through which
// particle colours are evaluated in integer arithmetic.

#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <cstdint>

inline constexpr int kGradientMaxKeys = 8;

// Packed keys: the union of the colour and alpha key times, each with its full colour.
struct PackedGradient
{
    int32_t color[16]; // r | g << 8 | b << 16 | a << 24
    int32_t time[16];  // 0 to 65535
    int32_t step[15];  // 0x1000000 / segment length + 1
    int32_t count;
};

class Gradient
{
public:
    // Two opaque white colour and alpha keys at times 0 and 1.
    Gradient();
    ~Gradient() = default;

    // Brings key counts read from a file into range: above 8 they become 8; below 2 they
    // become 2, key 1 taking key 0's colour (or alpha) at times 0 and 65535. True when
    // the counts were already valid.
    bool ValidateKeyCounts();

    void BuildPackedTable(PackedGradient& packed) const;

    // The serialized form: eight colours, eight colour times, eight alpha times and the two
    // counts, then an alignment (68 bytes). Counts read from a file are brought into range.
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The colour at a normalised time (clamped to 0..1), with the table's arithmetic.
    ColorRGBA Evaluate(float time) const;

    ColorRGBA m_Keys[kGradientMaxKeys];
    uint16_t m_ColorTimes[kGradientMaxKeys];
    uint16_t m_AlphaTimes[kGradientMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

private:
    uint32_t EvaluatePacked(int time) const;
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    // Every field is hidden from editing (meta flag 0x1).
    constexpr uint32_t kHidden = 0x1;
    static constexpr const char* kKeyNames[kGradientMaxKeys] = {"key0", "key1", "key2", "key3",
                                                                "key4", "key5", "key6", "key7"};
    static constexpr const char* kColorTimeNames[kGradientMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                                      "ctime4", "ctime5", "ctime6", "ctime7"};
    static constexpr const char* kAlphaTimeNames[kGradientMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                                      "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kGradientMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kHidden);
    for (int i = 0; i < kGradientMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kHidden);
    for (int i = 0; i < kGradientMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kHidden);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kHidden);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kHidden);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        ValidateKeyCounts();
}

// The colour of a packed gradient at a time of 0 to 65535.
uint32_t EvaluatePackedGradient(const PackedGradient& packed, int time);
