#pragma once

class b2Fixture;

// Which fixture pairs may touch at all: enabled colliders, at least one dynamic body or a sensor,
// layers the settings' matrix lets meet, pairs the manager does not ignore.
class ContactFilter2D
{
public:
    bool ShouldCollide(b2Fixture& fixtureA, b2Fixture& fixtureB) const;
};
