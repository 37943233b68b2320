#pragma once

// KestoEngine.Time: the time manager's clocks and the time scale. Times the manager keeps in
// double precision are handed out as floats.
void RegisterTimeBindings();
