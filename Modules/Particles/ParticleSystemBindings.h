#pragma once

// The native side of KestoEngine.ParticleSystem: settings the scripts change and playing and
// the alive test. Each call waits for the frame's particle jobs before it touches a system.
void RegisterParticleSystemBindings();
