#pragma once

#include "Runtime/Foundation/Math/Rect.h"

#include <cstdint>

// Four pixel distances from the edges of a rectangle (a style's border, margin, padding, overflow).
struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    int32_t GetHorizontal() const { return left + right; }
    int32_t GetVertical() const { return top + bottom; }
    // The rectangle grown by the offsets, and shrunk by them (y grows downwards).
    Rectf Add(const Rectf& rect) const
    {
        return Rectf(rect.x - static_cast<float>(left), rect.y - static_cast<float>(top),
                     rect.width + static_cast<float>(left + right), rect.height + static_cast<float>(top + bottom));
    }
    Rectf Remove(const Rectf& rect) const
    {
        return Rectf(rect.x + static_cast<float>(left), rect.y + static_cast<float>(top),
                     rect.width - static_cast<float>(left + right), rect.height - static_cast<float>(top + bottom));
    }

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};
static_assert(sizeof(RectOffset) == 16);
