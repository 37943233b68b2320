// Web requests from scripts: a script posts a form and reads the reply, response headers and
// texts decoded by their charset, textures, and what reading too early or after disposal gives.
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"
#include "Tests/ScriptingAPI/Core/ScriptComponentFixture.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Posts its form when started and keeps the reply's text.
struct FormPoster : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FormPoster, KestoEngine::MonoBehaviour)
    lintra::String* url;
    KestoEngine::WWWForm* form;
    KestoEngine::WWW* request;
    lintra::String* reply;
    bool finished;

    System::Collections::IteratorBlock Post();
};

// clang-format off
LINTRA_CLASS(FormPoster, "Assembly-CSharp.dll", "", "FormPoster", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(url, lintra::kFieldPublic)
    LINTRA_FIELD(form, lintra::kFieldPublic)
    LINTRA_FIELD(request, lintra::kFieldPrivate)
    LINTRA_FIELD(reply, lintra::kFieldPublic)
    LINTRA_FIELD(finished, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

System::Collections::IteratorBlock FormPoster::Post()
{
    request = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
    request->ctor(url, form);
    co_yield request;
    reply = request->get_text();
    finished = true;
    request->Dispose();
}

namespace WWWTests
{
using KestoEngine::WWW;
using KestoEngine::WWWForm;

namespace
{
using Headers = std::vector<std::pair<std::string, std::string>>;

lintra::ArrayOf<uint8_t>* Bytes(const std::string& bytes)
{
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        array->Elements()[i] = static_cast<uint8_t>(bytes[i]);
    return array;
}

WWW* Get(const std::string& url)
{
    auto* request = lintra::New<WWW>(&lintra::ClassStorage<WWW>());
    request->ctor(Text(url.c_str()));
    return request;
}

bool PumpUntilDone(WWW* request)
{
    for (int round = 0; round < 1000 && !request->get_isDone(); ++round)
        HostMainURLLoader().Pump(10);
    return request->get_isDone();
}

class WWWTest : public ScriptComponentApiTest
{
protected:
    void TearDown() override
    {
        ScriptComponentApiTest::TearDown();
        if (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<FormPoster>()))
            DeleteObject(script);
    }

    // Frames with the URL loader pumped between them until the poster has its reply.
    bool FramesUntilFinished(FormPoster* poster)
    {
        for (int frame = 0; frame < 500 && !poster->finished; ++frame)
        {
            HostMainURLLoader().Pump(10);
            RunFrame();
        }
        return poster->finished;
    }
};

TEST_F(WWWTest, AScriptPostsAFormAndReadsTheReply)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.Respond(200, "OK", {{"Content-Type", "text/plain; charset=utf-8"}}, "thanks \xC3\xBC");
    });
    ASSERT_TRUE(server.IsListening());

    FormPoster* poster = AddScript<FormPoster>("Poster");
    poster->url = Text(server.URL("/text").c_str());
    poster->form = lintra::New<WWWForm>(&lintra::ClassStorage<WWWForm>());
    poster->form->ctor();
    poster->form->AddField(Text("user id"), Text("a&b=c"));
    poster->form->AddField(Text("v"), Text("x-y.z_~"));
    KestoEngine::Coroutine* posting = poster->StartCoroutine(poster->Post());
    ASSERT_TRUE(FramesUntilFinished(poster));
    ReleaseCoroutineOfHandle(posting);
    EXPECT_EQ(Utf8(poster->reply), "thanks \xC3\xBC");

    // A form with a binary part goes out as the multipart body its headers announce.
    FormPoster* uploader = AddScript<FormPoster>("Uploader");
    uploader->url = Text(server.URL("/upload").c_str());
    uploader->form = lintra::New<WWWForm>(&lintra::ClassStorage<WWWForm>());
    uploader->form->ctor();
    uploader->form->AddBinaryData(Text("scan"), Bytes(std::string("\x00\xFFscan", 6)));
    uploader->form->AddField(Text("gr\xC3\xB6\xC3\x9F" "e"), Text("12"));
    const std::string boundary = Utf8(System::Text::Encoding::get_UTF8()->GetString(uploader->form->boundary));
    lintra::ArrayOf<uint8_t>* data = uploader->form->get_data();
    const std::string expectedBody(reinterpret_cast<const char*>(data->Elements()), static_cast<size_t>(data->Length()));
    KestoEngine::Coroutine* uploading = uploader->StartCoroutine(uploader->Post());
    ASSERT_TRUE(FramesUntilFinished(uploader));
    ReleaseCoroutineOfHandle(uploading);

    const std::vector<LocalHTTPRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "user+id=a%26b%3dc&v=x-y.z_~");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].Header("Content-Type"), "multipart/form-data; boundary=\"" + boundary + "\"");
    const std::string& body = requests[1].body;
    EXPECT_NE(body.find("Content-disposition: form-data; name=\"scan\"; filename=\"scan.dat\"\r\n\r\n" + std::string("\x00\xFFscan", 6)),
              std::string::npos);
    EXPECT_NE(body.find("Content-Type: application/octet-stream\r\n"), std::string::npos);
    EXPECT_NE(body.find("Content-Type: text/plain; charset=\"utf-8\"\r\n"
                        "Content-disposition: form-data; name=\"=?utf-8?Q?gr=C3=B6=C3=9Fe?=\"\r\n\r\n12\r\n--" +
                        boundary + "--\r\n"),
              std::string::npos);
    EXPECT_EQ(body, expectedBody);
}
TEST_F(WWWTest, TextIsDecodedByTheCharsetTheResponseNames)
{
    struct Case
    {
        const char* path;
        const char* contentType; // null: no Content-Type header
        std::string body;
        const char* text;
        const char* logged; // the informational line, or null for none
    };
    const Case cases[] = {
        {"/latin", "text/html; charset=ISO-8859-1", "caf\xE9", "caf\xC3\xA9", nullptr},
        {"/quoted", "text/plain; charset=\"windows-1252\"; format=flowed", "\x80", "\xE2\x82\xAC", nullptr},
        {"/capitals", "text/plain; CHARSET = ' us-ascii '", "a\xE9", "a?", nullptr},
        {"/unknown", "text/plain; charset=x-kesto", "\xC3\xA9", "\xC3\xA9", "Unsupported encoding: 'x-kesto'"},
        {"/no-equals", "text/plain; charset", "\xC3\xA9", "\xC3\xA9", nullptr},
        {"/none", nullptr, "\xC3\xA9", "\xC3\xA9", nullptr},
        {"/utf16", "text/plain;charset=utf-16", std::string("h\0i\0", 4), "hi", nullptr},
    };
    LocalHTTPServer server([&cases](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
        for (const Case& c : cases)
            if (request.target == c.path)
                reply.Respond(200, "OK", c.contentType != nullptr ? Headers{{"Content-Type", c.contentType}} : Headers{}, c.body);
    });
    ASSERT_TRUE(server.IsListening());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        WWW* request = Get(server.URL(c.path));
        ASSERT_TRUE(PumpUntilDone(request));
        LoggedMessages logged;
        EXPECT_EQ(Utf8(request->get_text()), c.text);
        std::vector<std::string> lines;
        for (const LoggedMessage& message : logged.All())
            lines.push_back(message.message);
        EXPECT_EQ(lines, c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{});

        WWW::HeaderDictionary* first = request->get_responseHeaders();
        WWW::HeaderDictionary* second = request->get_responseHeaders();
        EXPECT_NE(first, second);
        if (c.contentType != nullptr)
        {
            EXPECT_EQ(Utf8(first->get_Item(Text("CONTENT-TYPE"))), c.contentType);
            EXPECT_EQ(Utf8(second->get_Item(Text("CONTENT-TYPE"))), c.contentType);
        }
        request->Dispose();
    }
}

TEST_F(WWWTest, ReadingTooEarlyOrAfterDisposalRaises)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.WaitForGate();
        reply.Respond(200, "OK", {}, "late");
    });
    WWW* request = Get(server.URL("/slow"));
    EXPECT_FALSE(request->get_isDone());
    EXPECT_EQ(request->get_bytes()->Length(), 0);
    const RaisedException headers = CatchRaise([&] { request->get_responseHeaders(); });
    EXPECT_EQ(headers.className, "KestoEngine.KestoException");
    EXPECT_EQ(headers.message, "WWW is not finished downloading yet");
    const RaisedException text = CatchRaise([&] { request->get_text(); });
    EXPECT_EQ(text.className, "KestoEngine.KestoException");
    EXPECT_EQ(text.message, "WWW is not ready downloading yet");
    request->Dispose();
    server.OpenGate();
    for (const auto& read : {std::function<void()>([&] { request->get_text(); }), std::function<void()>([&] { request->get_responseHeaders(); }),
                             std::function<void()>([&] { request->GetTexture(false); })})
    {
        const RaisedException raised = CatchRaise(read);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "WWW class has already been disposed.");
    }
}

TEST_F(WWWTest, RawPostsSendTheirHeadersAndTheRequestLayerDropsUnsafeOnes)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, "ok"); });
    WWW::HeaderDictionary* headers = WWW::HeaderDictionary::New();
    headers->set_Item(Text("X-Kept"), Text("1"));
    headers->set_Item(Text("X-Split"), Text("a\r\nX-Injected: 1"));
    headers->set_Item(Text("X-Bad:Name"), Text("2"));
    headers->set_Item(Text("X-Line\nBreak"), Text("3"));
    auto* request = lintra::New<WWW>(&lintra::ClassStorage<WWW>());
    request->ctor(Text(server.URL("/raw").c_str()), Bytes("payload"), headers);
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(Utf8(request->get_text()), "ok");
    const std::vector<LocalHTTPRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "payload");
    EXPECT_EQ(requests[0].Header("X-Kept"), "1");
    for (const char* dropped : {"X-Split", "X-Injected", "X-Bad", "X-Line"})
        EXPECT_FALSE(requests[0].HasHeader(dropped)) << dropped;
    request->Dispose();
}

TEST_F(WWWTest, TexturesOfServedImagesAndOfCacheDownloads)
{
    auto* source = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    source->ctor(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source->SetPixel(x, y, KestoEngine::Color(x / 3.0f, static_cast<float>(y), 0.0f, 1.0f));
    source->Apply();
    lintra::ArrayOf<uint8_t>* png = source->EncodeToPNG();
    const std::string pngBytes(reinterpret_cast<const char*>(png->Elements()), static_cast<size_t>(png->Length()));
    LocalHTTPServer server([&pngBytes](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, pngBytes); });

    WWW* request = Get(server.URL("/image.png"));
    ASSERT_TRUE(PumpUntilDone(request));
    KestoEngine::Texture2D* texture = request->get_texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_width(), 4);
    EXPECT_EQ(texture->get_height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const KestoEngine::Color pixel = texture->GetPixelBilinear(x / 4.0f, y / 2.0f);
            EXPECT_NEAR(pixel.r, x / 3.0f, 1.0f / 255) << x << "," << y;
            EXPECT_NEAR(pixel.g, static_cast<float>(y), 1.0f / 255) << x << "," << y;
        }
    request->Dispose();
    KestoEngine::Object::DestroyImmediate(texture);
    KestoEngine::Object::DestroyImmediate(source);

    // A download made for the cache hands its data to asset bundles only.
    WWW* cached = WWW::LoadFromCacheOrDownload(Text(server.URL("/image.png").c_str()), 2);
    ASSERT_NE(cached->m_Ptr, 0);
    EXPECT_EQ(reinterpret_cast<::WWW*>(cached->m_Ptr)->GetType(), 2);
    EXPECT_TRUE(reinterpret_cast<::WWW*>(cached->m_Ptr)->IsCached());
    LoggedMessages logged;
    EXPECT_EQ(cached->GetTexture(false), nullptr);
    ASSERT_EQ(logged.All().size(), 1u);
    EXPECT_EQ(logged.All()[0].message, "WWWCached data can only be accessed using the assetBundle property!");
    cached->Dispose();
}
} // namespace
} // namespace WWWTests
