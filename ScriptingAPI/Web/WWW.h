#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/ClassLibrary/System/Collections/Hashtable.h"
#include "Kits/ClassLibrary/System/Text/Encoding.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The scripts' handle on one web request: GET, or POST of a form or raw bytes with headers.
// Scripts yield on it or poll isDone, then read the status, the headers (keys upper-cased, the
// status line under "STATUS"), the body as bytes, as text decoded by the response's charset,
// or as a texture. A null m_Ptr means the request was disposed.
namespace KestoEngine
{
struct AssetBundle;
struct Texture2D;
struct WWWForm;

struct WWW : lintra::Object
{
    LINTRA_OBJECT(WWW, lintra::Object)
    using HeaderDictionary = System::Collections::Generic::Dictionary<lintra::String*, lintra::String*>;
    intptr_t m_Ptr;

    void ctor(lintra::String* url);
    void ctor(lintra::String* url, WWWForm* form);
    void ctor(lintra::String* url, lintra::ArrayOf<uint8_t>* postData);
    void ctor(lintra::String* url, lintra::ArrayOf<uint8_t>* postData, HeaderDictionary* headers);
    // Headers as alternating names and values.
    void ctor(lintra::String* url, lintra::ArrayOf<uint8_t>* postData, lintra::ArrayOf<lintra::String*>* headers);
    void Dispose();
    void Finalize() override;
    bool get_isDone();
    float get_progress();
    lintra::String* get_error();
    lintra::String* get_responseHeadersString();
    // Raises KestoEngine.KestoException before the request is done; a new dictionary each read.
    HeaderDictionary* get_responseHeaders();
    // Raises KestoEngine.KestoException before the request is done.
    lintra::String* get_text();
    lintra::ArrayOf<uint8_t>* get_bytes();
    // The encoding the Content-Type's charset names, UTF-8 when it names none or an unknown one.
    System::Text::Encoding* GetTextEncoder();
    // The same choice for parsed headers; an unknown name is logged.
    static System::Text::Encoding* TextEncoderFor(HeaderDictionary* headers);
    static System::Text::Encoding* get_DefaultEncoding();
    // The downloaded image as a new texture (the question-mark image until the download is done).
    Texture2D* get_texture();
    Texture2D* get_textureNonReadable();
    Texture2D* GetTexture(bool markNonReadable);
    // The downloaded asset bundle (the same one when asked again), or null.
    AssetBundle* get_assetBundle();

    // A download made for the download cache: a web-file container it brings is unpacked into
    // the cache's entry for its URL and version (checked against the CRC when not 0); its data is
    // then reached only as an asset bundle.
    static WWW* LoadFromCacheOrDownload(lintra::String* url, int32_t version);
    static WWW* LoadFromCacheOrDownload(lintra::String* url, int32_t version, uint32_t crc);

    static lintra::String* EscapeURL(lintra::String* s);
    static lintra::String* EscapeURL(lintra::String* s, System::Text::Encoding* e);
    // Null input raises System.ArgumentException. Lines end at LF, CR or CR LF; a first line
    // starting "HTTP" is the status; other lines need ": " and keep the last value of a name.
    static HeaderDictionary* ParseHTTPHeaderString(lintra::String* input);
    // Names and values alternating, in the collection's order; null for a null collection.
    static lintra::ArrayOf<lintra::String*>* FlattenedHeadersFrom(System::Collections::Hashtable* headers);
    static lintra::ArrayOf<lintra::String*>* FlattenedHeadersFrom(HeaderDictionary* headers);

    void InitWWW(lintra::String* url, lintra::ArrayOf<uint8_t>* postData, lintra::ArrayOf<lintra::String*>* headers);
    void InitCachedWWW(lintra::String* url, int32_t version, uint32_t crc);
    void DestroyWWW(bool cancel);
};

void LinkWWWClasses();
} // namespace KestoEngine
