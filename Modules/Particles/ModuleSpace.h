#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"

// The matrices between a module's own space (world or the emitter's) and the simulation space.
// When the two agree they are identities and the answer is false, so the modules skip the turn.
bool GetModuleToSimulationMatrix(bool simulateInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                 Matrix4x4f& moduleToSimulation);
bool GetModuleSimulationMatrices(bool simulateInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                 Matrix4x4f& moduleToSimulation, Matrix4x4f& simulationToModule);
