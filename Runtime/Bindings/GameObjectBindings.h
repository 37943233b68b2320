#pragma once

// The engine side of KestoEngine.GameObject: creation, activity, layer, component getters,
// queries and additions, messages, and the searches by path and by tag.
void RegisterGameObjectBindings();
