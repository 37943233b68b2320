#pragma once

// The engine side of KestoEngine.MonoBehaviour: invokes by name, coroutines and the GUI-layout
// flag of script components.
void RegisterMonoBehaviourBindings();
