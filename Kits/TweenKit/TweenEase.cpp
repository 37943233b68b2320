#include "Kits/TweenKit/TweenEase.h"

namespace Kits
{
float Ease(EaseType type, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (type)
    {
    case EaseType::QuadIn:
        return t * t;
    case EaseType::QuadOut:
        return t * (2.0f - t);
    case EaseType::QuadInOut:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case EaseType::Linear:
        break;
    }
    return t;
}
} // namespace Kits
