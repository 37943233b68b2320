#pragma once

#include <cstdint>

// "-seed N": every generator the game would seed from the clock is seeded with N instead, so a
// run on the pinned clock (-frametime) makes the same choices each time it is played with the same
// input. The scripts' shared generator starts from N, and so does each new class-library generator
// (the game makes one per draw of its sounds, per move of the computer player): every one gets N,
// as every generator made within one millisecond gets the same clock reading. A generator's draws
// then follow from the seed and what it is asked, not from how many generators came before it,
// which waits on the network (left real) would change.
void SeedKestoRun(uint32_t seed);
