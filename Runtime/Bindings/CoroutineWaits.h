#pragma once

// Links the script coroutines to what they may wait for beyond frames and other coroutines:
// asynchronous operations (level loads, unused-asset collections) resume a coroutine that
// yielded them when they complete, web requests (KestoEngine.WWW) when they are done. Also
// puts the release of finalized script handles into the player loop's end of frame. Run once
// at start-up, by the registration of the yield-instruction bindings.
void InstallCoroutineWaits();
