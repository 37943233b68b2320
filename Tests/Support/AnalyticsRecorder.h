#pragma once

#include "Tests/Support/LocalHTTPServer.h"

#include <string>
#include <vector>

// Stands for the analytics tracking endpoint on the loopback: it answers every request 200 and
// keeps each event's path and query in order of arrival, with the "_k" value (the API key)
// masked, so that what a test compares or prints never holds the key.
class AnalyticsRecorder
{
public:
    AnalyticsRecorder();

    // The tracking base URL: "http://127.0.0.1:<port>/".
    std::string BaseURL() const { return m_Server.URL("/"); }
    // "path?query" of each request so far, "_k=***".
    std::vector<std::string> GetEvents() const;

    // The target with the value of every "_k" parameter replaced by "***".
    static std::string MaskKey(const std::string& target);

private:
    LocalHTTPServer m_Server;
};
