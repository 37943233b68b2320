#include "Game/Analysis/CelExchange.h"

#include "Game/Analysis/CelRequest.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/ClassLibrary/System/IO/File.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Graphics/TextureFormat.h"
#include "ScriptingAPI/Web/WWWForm.h"

namespace Game
{
KestoEngine::WWWForm* NewForm()
{
    auto* form = lintra::New<KestoEngine::WWWForm>(&lintra::ClassStorage<KestoEngine::WWWForm>());
    form->ctor();
    return form;
}

std::string EscapeURLComponent(lintra::String* text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char c : GameUtf8(text))
    {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved)
            escaped.push_back(static_cast<char>(c));
        else
        {
            escaped.push_back('%');
            escaped.push_back(kHex[c >> 4]);
            escaped.push_back(kHex[c & 15]);
        }
    }
    return escaped;
}

Json::JsonNode* JsonAnswer(CelRequest* request, std::string& failure)
{
    if (request->Failed())
    {
        failure = GameUtf8(request->get_error());
        return nullptr;
    }
    Json::JsonNode* root = Json::JsonNode::Parse(request->get_text());
    if (root->get_Error() != nullptr)
    {
        failure = "the answer is not JSON (" + GameUtf8(root->get_Error()) + ")";
        return nullptr;
    }
    if (root->get_IsNull())
    {
        failure = "the answer is empty";
        return nullptr;
    }
    return root;
}

std::string StorePicture(lintra::ArrayOf<uint8_t>* bytes, lintra::String* path, bool asJpeg)
{
    // A picture that is only passed on needs no mipmaps: building them would cost more than the
    // decoding and encoding together.
    auto* picture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    picture->ctor(2, 2, KestoEngine::TextureFormat::RGB24, false);
    std::string failure;
    if (bytes == nullptr || !picture->LoadImage(bytes))
        failure = "the answer is not a picture";
    else
    {
        lintra::ArrayOf<uint8_t>* encoded = asJpeg ? picture->EncodeToJPG(75) : picture->EncodeToPNG();
        if (encoded == nullptr)
            failure = "the picture could not be encoded";
        else
        {
            try
            {
                System::IO::File::WriteAllBytes(path, encoded);
            }
            catch (lintra::ManagedException& thrown)
            {
                if (!lintra::ExceptionIsInstance(thrown, &lintra::ClassStorage<System::IO::IOException>()))
                    throw;
                failure = GameUtf8(const_cast<lintra::String*>(lintra::ExceptionMessage(thrown.Get())));
            }
        }
    }
    KestoEngine::Object::DestroyImmediate(picture);
    return failure;
}

Json::JsonNode* Child(Json::JsonNode* node, const char* key)
{
    return node->get_Item(GameText(key));
}

std::string TextOf(Json::JsonNode* node, const char* key)
{
    return GameUtf8(Child(node, key)->get_Value());
}

bool WholeNumber(Json::JsonNode* node, const char* key, int32_t& value)
{
    return System::Int32Members::TryParse(Child(node, key)->get_Value(), value);
}

std::string TrimmedText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}
} // namespace Game
