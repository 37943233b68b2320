#pragma once

// The native side of KestoEngine.Gradient (its engine gradient behind m_Ptr) and the transfer
// of script fields holding gradients.
void RegisterGradientBindings();
