#include "Modules/Particles/ModuleSpace.h"

bool GetModuleToSimulationMatrix(bool simulateInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                 Matrix4x4f& moduleToSimulation)
{
    Matrix4x4f simulationToModule;
    return GetModuleSimulationMatrices(simulateInWorld, moduleInWorld, localToWorld, moduleToSimulation,
                                       simulationToModule);
}

bool GetModuleSimulationMatrices(bool simulateInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                 Matrix4x4f& moduleToSimulation, Matrix4x4f& simulationToModule)
{
    if (simulateInWorld == moduleInWorld)
    {
        moduleToSimulation.SetIdentity();
        simulationToModule.SetIdentity();
        return false;
    }
    Matrix4x4f worldToLocal;
    Matrix4x4f::InvertAffine(localToWorld, worldToLocal);
    // A module in the emitter's space feeds a world simulation through localToWorld, and the
    // other way round through its inverse.
    moduleToSimulation = simulateInWorld ? localToWorld : worldToLocal;
    simulationToModule = simulateInWorld ? worldToLocal : localToWorld;
    return true;
}
