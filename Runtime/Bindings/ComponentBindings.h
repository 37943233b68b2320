#pragma once

// The engine side of KestoEngine.Component: its game object and transform, the component
// getters of its game object, the component queries and messages made from a component.
void RegisterComponentBindings();
