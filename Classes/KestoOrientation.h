#pragma once

// The engine's screen orientations and the system's interface orientations they travel as:
// the numbers 1 to 4 are the same on both sides (the engine's LandscapeLeft is the system's
// "landscape right"); anything else is portrait.
enum ScreenOrientationValue : int
{
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// The engine orientation of a system orientation; its engine autorotation bit (1, 2, 4, 8)
// goes to outAutorotationBit when given.
int KestoOrientationFromInterface(int interfaceOrientation, int* outAutorotationBit = nullptr);
int InterfaceOrientationFromKesto(int orientation);
// The bit the system's orientation masks use for the engine orientation's system orientation.
int InterfaceOrientationMaskBit(int orientation);

// A 2D affine transform (a, b, c, d, tx, ty as the platform lays them out).
struct KestoAffineTransform
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
};
KestoAffineTransform RotationForOrientation(int orientation);
// The inverse of the rotation for from, followed by the rotation for to.
KestoAffineTransform RotationBetweenOrientations(int from, int to);

class HostView;
class HostViewController;
// Turns a view to the target engine orientation from the controller's: its transform (kept by
// the caller, as views here have none) becomes the rotation between them and its bounds the
// size that rotation gives. A null view takes only the transform.
void FitViewToOrientation(const HostViewController& controller, HostView* view, KestoAffineTransform& viewTransform,
                          int target);
// Asks the system to turn to the device's orientation where the allowed orientations changed.
void KestoRefreshAutorotation();
// Called once at program entry: the shell's motion code never starts the gyroscope.
void ConfigureShellFeatures();
bool KestoShellUsesGyroscope();
