#pragma once

// The internal calls of KestoEngine.AudioSource, entered by the audio module's internal-call
// registration.
void RegisterAudioSourceBindings();
