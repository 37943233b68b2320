#pragma once

#include "Kits/Lintra/LintraCorlib.h"

#include <string>
#include <vector>

namespace Json
{
struct JsonNode;
}
namespace KestoEngine
{
struct WWWForm;
}

// What the classification client's exchanges share when they build addresses and read
// answers.
namespace Game
{
struct CelRequest;

// An empty form to post.
KestoEngine::WWWForm* NewForm();
// The text percent-encoded as one URL component (path segment or query value): letters,
// digits and "-._~" stay, every other byte of its UTF-8 is %XX.
std::string EscapeURLComponent(lintra::String* text);
// The answer's JSON tree once the request is done; null with why there is none in `failure`:
// the request's error, or why its text is no JSON.
Json::JsonNode* JsonAnswer(CelRequest* request, std::string& failure);
// Decodes the bytes as a picture (PNG or JPEG), encodes it as a JPEG at quality 75 or as a PNG
// and writes it to the path, replacing any earlier file only once the new one is whole. The
// reason it failed (not a picture, not written), or empty.
std::string StorePicture(lintra::ArrayOf<uint8_t>* bytes, lintra::String* path, bool asJpeg);
// A member of a JSON node (an empty node when missing), and its text.
Json::JsonNode* Child(Json::JsonNode* node, const char* key);
std::string TextOf(Json::JsonNode* node, const char* key);
// A member's text read as a whole number; false (and `value` untouched) for anything else.
bool WholeNumber(Json::JsonNode* node, const char* key, int32_t& value);
// The text without the blanks (spaces, tabs, line ends) around it.
std::string TrimmedText(const std::string& text);
// The parts between the separators, empty ones included: n separators give n + 1 parts.
std::vector<std::string> SplitText(const std::string& text, char separator);
} // namespace Game
