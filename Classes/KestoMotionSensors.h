#pragma once

#include <cstdint>

class HostMotionManager;

// The shell's motion sensors: the accelerometer's samples arrive on the sensor thread and go
// to the engine turned to the game view's orientation; the gyroscope and device-motion values
// are read once per frame (zero, and the identity attitude, while they do not run).

// The graphics start of the engine: creates the sensors once and starts the accelerometer at
// the player's "accelerometerFrequency" (none below 1 Hz). A second start restarts nothing.
void KestoStartMotionSensors();
// Stops and releases the sensors.
void KestoStopMotionSensors();
// Before each frame: the per-frame readings to the engine.
void KestoUpdateMotionSensors();
// Null until the first start.
HostMotionManager* KestoGetMotionManager();

// A vector's x and y turned from the device's axes to those of the engine orientation (1 to 4);
// z never changes.
void KestoRemapToOrientation(int orientation, float& x, float& y);
// The attitude (x, y, z, w) corrected for the engine orientation.
void KestoCorrectAttitude(int orientation, float (&quaternion)[4]);
// The orientation the readings are turned to (the game view's content orientation, taken on
// the main thread at each start and update); a test may set it.
void KestoSetSensorOrientation(int orientation);
