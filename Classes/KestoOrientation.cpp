#include "Classes/KestoOrientation.h"

#include "Classes/KestoShell.h"
#include "Kits/Host/HostView.h"
#include "Kits/Host/HostViewController.h"

#include <cmath>
#include <numbers>

namespace
{
bool g_UsesGyroscope = true;

KestoAffineTransform Rotation(double angle)
{
    KestoAffineTransform t;
    t.a = std::cos(angle);
    t.b = std::sin(angle);
    t.c = -std::sin(angle);
    t.d = std::cos(angle);
    return t;
}

KestoAffineTransform Concat(const KestoAffineTransform& first, const KestoAffineTransform& then)
{
    KestoAffineTransform r;
    r.a = first.a * then.a + first.b * then.c;
    r.b = first.a * then.b + first.b * then.d;
    r.c = first.c * then.a + first.d * then.c;
    r.d = first.c * then.b + first.d * then.d;
    r.tx = first.tx * then.a + first.ty * then.c + then.tx;
    r.ty = first.tx * then.b + first.ty * then.d + then.ty;
    return r;
}
} // namespace

int KestoOrientationFromInterface(int interfaceOrientation, int* outAutorotationBit)
{
    const int orientation = interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : kPortrait;
    if (outAutorotationBit != nullptr)
        *outAutorotationBit = 1 << (orientation - 1);
    return orientation;
}

int InterfaceOrientationFromKesto(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? orientation : kHostInterfaceOrientationPortrait;
}

int InterfaceOrientationMaskBit(int orientation)
{
    return 1 << InterfaceOrientationFromKesto(orientation);
}

KestoAffineTransform RotationForOrientation(int orientation)
{
    switch (orientation)
    {
    case kPortraitUpsideDown: return Rotation(std::numbers::pi);
    case kLandscapeLeft: return Rotation(std::numbers::pi / 2);
    case kLandscapeRight: return Rotation(-std::numbers::pi / 2);
    default: return KestoAffineTransform();
    }
}

KestoAffineTransform RotationBetweenOrientations(int from, int to)
{
    const KestoAffineTransform rotation = RotationForOrientation(from);
    // A rotation's inverse is its transpose.
    KestoAffineTransform inverse;
    inverse.a = rotation.a;
    inverse.b = rotation.c;
    inverse.c = rotation.b;
    inverse.d = rotation.d;
    return Concat(inverse, RotationForOrientation(to));
}

void KestoRefreshAutorotation()
{
    HostViewController::AttemptRotationToDeviceOrientation();
}

void ConfigureShellFeatures()
{
    g_UsesGyroscope = false;
}

bool KestoShellUsesGyroscope()
{
    return g_UsesGyroscope;
}

void FitViewToOrientation(const HostViewController& controller, HostView* view, KestoAffineTransform& viewTransform,
                          int target)
{
    const int current = KestoOrientationFromInterface(controller.GetInterfaceOrientation());
    const KestoAffineTransform t = GetKestoOSVersionFlags().iOS80 ? RotationBetweenOrientations(current, target)
                                                                   : RotationForOrientation(target);
    const double w = view != nullptr ? view->GetBoundsWidth() : 0.0;
    const double h = view != nullptr ? view->GetBoundsHeight() : 0.0;
    KestoAffineTransform inverse;
    inverse.a = viewTransform.a;
    inverse.b = viewTransform.c;
    inverse.c = viewTransform.b;
    inverse.d = viewTransform.d;
    const KestoAffineTransform m = Concat(inverse, t);
    viewTransform = t;
    if (view != nullptr)
        view->SetFrame(0.0, 0.0, std::fabs(w * m.a + h * m.c), std::fabs(w * m.b + h * m.d));
}
