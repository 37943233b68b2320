#pragma once

#include "Tools/ServiceStandIn/StandInDatasets.h"

#include <vector>

// The words of the stand-in's questions, written for this game in English and translated into
// Spanish, French, German and Italian (the configurations' five language keys).
namespace StandIn
{
struct TopicTexts
{
    LocalisedText question;
    LocalisedText help;
    std::vector<LocalisedText> answers;
    // The answer (from 0) that skips the rest of the slide; -1 for none.
    int skipAnswer = -1;
};

const TopicTexts& TopicWords(QuestionTopic topic);
} // namespace StandIn
