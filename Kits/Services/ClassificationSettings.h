#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The settings of the game's classification client, read from the "classification" section of
// the services settings: the service's live and development bases, the game host's data folder
// (each ending in "/"), an address where nothing answers, the e-mail domain and the password of
// the accounts it signs up, and how long a request may go unanswered. Every text is empty when
// the section is missing, so that every request fails at once. The password must never be
// logged; MaskSecrets takes it, and every other secret of the settings, out of a text.
namespace Kits
{
struct ClassificationSettings : lintra::Object
{
    LINTRA_OBJECT(ClassificationSettings, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_liveBaseURL)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_devBaseURL)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_hostDataURL)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_testURL)
    // The page the world map's connectivity probe asks for.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_probeURL)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_emailDomain)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_password)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, get_requestTimeoutSeconds)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, MaskSecrets, lintra::String* text)
};

void LinkClassificationSettings();
} // namespace Kits
