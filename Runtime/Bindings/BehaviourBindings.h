#pragma once

// The engine side of KestoEngine.Behaviour: its enabled flag and whether it runs.
void RegisterBehaviourBindings();
