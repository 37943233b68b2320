// The loopback servers' request reader: what a well-formed request becomes whatever pieces it
// arrives in, the status each malformed one is refused with, and URL-encoded texts decoded.
#include "Tools/ServiceStandIn/HttpRequest.h"

#include <gtest/gtest.h>

namespace
{
using StandIn::HttpRequestParser;

HttpRequestParser::State FeedInPieces(HttpRequestParser& parser, const std::string& bytes, size_t piece)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        parser.Feed(std::string_view(bytes).substr(at, piece));
    return parser.GetState();
}
} // namespace

TEST(StandInRequestParser, ARequestReadsTheSameInAnyPieces)
{
    const std::string request = "\r\nPOST /service/projects/sand_reef/signup?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "content-length: 11\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"
                                "username=abTRAILING";
    for (const size_t piece : {size_t(1), size_t(7), request.size()})
    {
        HttpRequestParser parser;
        ASSERT_EQ(FeedInPieces(parser, request, piece), HttpRequestParser::State::Complete) << piece;
        const StandIn::HttpRequest& read = parser.Request();
        EXPECT_EQ(read.method, "POST");
        EXPECT_EQ(read.path, "/service/projects/sand_reef/signup");
        EXPECT_EQ(read.query, "x=1");
        EXPECT_EQ(read.Header("CONTENT-TYPE"), "application/x-www-form-urlencoded");
        EXPECT_EQ(read.body, "username=ab") << "bytes after the body are not its own";
    }
}

TEST(StandInRequestParser, MalformedRequestsAreRefusedWithTheirStatus)
{
    struct Case
    {
        std::string bytes;
        int status;
    };
    StandIn::HttpLimits limits;
    limits.headBytes = 256;
    limits.bodyBytes = 16;
    const Case cases[] = {
        {"GET /\r\n\r\n", 400},
        {"GET / HTTP/2.0\r\n\r\n", 400},
        {"GET http://example.org/ HTTP/1.1\r\n\r\n", 400},
        {"G@T / HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\r\n folded\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nBad Name: b\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\x01\r\n\r\n", 400},
        {std::string("GET / HTTP/1.1\r\nA: b\0c\r\n\r\n", 26), 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: " + std::string(300, 'x') + "\r\n\r\n", 413},
        {"GET / HTTP/1.1\r\nX: " + std::string(300, 'x'), 413},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"POST / HTTP/1.1\r\nExpect: something\r\n\r\n", 417},
    };
    for (const Case& entry : cases)
    {
        HttpRequestParser parser(limits);
        EXPECT_EQ(parser.Feed(entry.bytes), HttpRequestParser::State::Refused) << entry.bytes.substr(0, 60);
        EXPECT_EQ(parser.RefusalStatus(), entry.status) << entry.bytes.substr(0, 60);
        EXPECT_FALSE(parser.RefusalReason().empty());
    }
    // A head still arriving, and a body announced and invited, wait for more.
    HttpRequestParser waiting(limits);
    EXPECT_EQ(waiting.Feed("GET / HTTP/1.1\r\nHost: a\r\n"), HttpRequestParser::State::Head);
    HttpRequestParser inviting(limits);
    EXPECT_EQ(inviting.Feed("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"),
              HttpRequestParser::State::Body);
    EXPECT_TRUE(inviting.WantsContinue());
    EXPECT_EQ(inviting.Feed("abcd"), HttpRequestParser::State::Complete);
}

TEST(StandInRequestParser, URLEncodedTextsDecodeInTheirOrderAndBadEscapesAreRefused)
{
    std::vector<StandIn::FormField> fields;
    ASSERT_TRUE(StandIn::ParseURLEncoded("b=2&a=Kelmo+App%20User&&flag&c%5B%5D=%C3%A9=", fields));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].name, "b");
    EXPECT_EQ(fields[1].value, "Kelmo App User");
    EXPECT_EQ(fields[1].raw, "a=Kelmo+App%20User");
    EXPECT_EQ(fields[2].name, "flag");
    EXPECT_EQ(fields[2].value, "");
    EXPECT_EQ(fields[3].name, "c[]");
    EXPECT_EQ(fields[3].value, "\xC3\xA9=");
    for (const char* bad : {"a=%", "a=%4", "a=%G1", "%zz=1"})
    {
        std::vector<StandIn::FormField> refused;
        EXPECT_FALSE(StandIn::ParseURLEncoded(bad, refused)) << bad;
    }
    EXPECT_EQ(StandIn::PercentEncode("a b/[]é"), "a%20b%2F%5B%5D%C3%A9");
}
