// kesto-service: the classification service and the game's web host on 127.0.0.1, for the game's
// runs and tests. See README.md beside this file.
#include "Kits/Services/ServiceSettings.h"
#include "Tools/ServiceStandIn/ServiceStandIn.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage: kesto-service [--port N] [--port-file FILE] [--seed N] [--state FOLDER] [--settings FILE]\n"
    "                     [--request-timeout S] [--fault SPEC]... [--end-with-stdin]\n"
    "                     | --write-data FOLDER [--seed N] [--port N]\n"
    "  --port N             listen on 127.0.0.1:N; 0 (the default) lets the system choose\n"
    "  --port-file FILE     write the port there once listening\n"
    "  --seed N             the generated data (the same bytes for one seed); 1 by default\n"
    "  --state FOLDER       keep accounts and classifications there across runs\n"
    "  --settings FILE      write the \"classification\" section of that Services.json\n"
    "  --request-timeout S  the game's request time-out written there, 1 to 3600 seconds (30 by\n"
    "                       default; a run on a pinned clock, whose frames outrun real time, wants more)\n"
    "  --fault SPEC         play a fault from the start, e.g. \"prefix=/host/&kind=offline&count=2\"\n"
    "  --end-with-stdin     end when standard input reaches its end (the parent holding it has gone)\n"
    "  --write-data FOLDER  write the generated data as served on that port, and end\n";
constexpr const char* kEmailDomain = "@standin.kesto.test";

StandIn::LoopbackServer* g_Server = nullptr;

void StopOnSignal(int)
{
    if (g_Server != nullptr)
        g_Server->Stop();
}

struct Options
{
    uint16_t port = 0;
    uint64_t seed = 1;
    int requestTimeoutSeconds = Kits::ClassificationSection::kDefaultRequestTimeoutSeconds;
    std::string portFile;
    std::string stateFolder;
    std::string settingsFile;
    std::string writeData;
    std::vector<std::string> faults;
    bool endWithStdin = false;
};

template <class T>
bool ParseNumber(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, value);
    return *text != '\0' && parsed.ec == std::errc() && parsed.ptr == end;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h")
        {
            problem.clear();
            return false;
        }
        if (name == "--end-with-stdin")
        {
            options.endWithStdin = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            problem = name + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        if (name == "--port")
        {
            if (!ParseNumber(value, options.port))
            {
                problem = "--port needs a port number from 0 to 65535";
                return false;
            }
        }
        else if (name == "--seed")
        {
            if (!ParseNumber(value, options.seed))
            {
                problem = "--seed needs a whole number";
                return false;
            }
        }
        else if (name == "--request-timeout")
        {
            if (!ParseNumber(value, options.requestTimeoutSeconds) || options.requestTimeoutSeconds < 1 ||
                options.requestTimeoutSeconds > 3600)
            {
                problem = "--request-timeout needs a number of seconds from 1 to 3600";
                return false;
            }
        }
        else if (name == "--port-file")
            options.portFile = value;
        else if (name == "--state")
            options.stateFolder = value;
        else if (name == "--settings")
            options.settingsFile = value;
        else if (name == "--write-data")
            options.writeData = value;
        else if (name == "--fault")
            options.faults.push_back(value);
        else
        {
            problem = "unknown option " + name;
            return false;
        }
    }
    return true;
}

int WriteData(const Options& options)
{
    StandIn::StandInAddresses addresses;
    addresses.root = "http://127.0.0.1:" + std::to_string(options.port) + "/";
    const StandIn::StandInCatalogue catalogue = StandIn::GenerateStandInCatalogue(options.seed);
    for (const auto& [path, bytes] : StandIn::StandInDataFiles(catalogue, addresses))
    {
        const std::filesystem::path file = std::filesystem::path(options.writeData) / path;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            std::fprintf(stderr, "kesto-service: cannot write \"%s\"\n", file.c_str());
            return 1;
        }
    }
    return 0;
}

// Stops the server once standard input ends: a parent that holds the pipe's other end and dies
// in any way (a crash, SIGKILL) closes it, so the stand-in never outlives the test that started it.
class StdinEndWatch
{
public:
    explicit StdinEndWatch(StandIn::LoopbackServer& server)
        : m_Done(eventfd(0, EFD_CLOEXEC)), m_Thread([this, &server] { Watch(server); })
    {
    }
    ~StdinEndWatch()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_Done, &one, sizeof(one));
        m_Thread.join();
        close(m_Done);
    }
    StdinEndWatch(const StdinEndWatch&) = delete;
    StdinEndWatch& operator=(const StdinEndWatch&) = delete;

private:
    void Watch(StandIn::LoopbackServer& server) const
    {
        for (;;)
        {
            pollfd watches[2] = {{STDIN_FILENO, POLLIN, 0}, {m_Done, POLLIN, 0}};
            if (poll(watches, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watches[1].revents != 0)
                return;
            char drained[256];
            if (watches[0].revents != 0 && read(STDIN_FILENO, drained, sizeof(drained)) <= 0)
                break;
        }
        std::fprintf(stdout, "kesto-service: standard input ended; stopping\n");
        std::fflush(stdout);
        server.Stop();
    }

    int m_Done;
    std::thread m_Thread;
};

bool WriteSettings(const std::string& path, const Kits::ClassificationSection& section, std::string& error)
{
    std::string existing;
    if (std::filesystem::exists(path))
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        if (!file.good() && !file.eof())
        {
            error = "cannot read \"" + path + "\"";
            return false;
        }
        existing = text.str();
    }
    std::string text;
    if (!Kits::WriteClassificationSettings(existing, section, text, error))
    {
        error = "\"" + path + "\": " + error + "; it is left as it is";
        return false;
    }
    return StandIn::WritePrivateFile(path, text, error);
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string problem;
    if (!ParseOptions(argc, argv, options, problem))
    {
        if (problem.empty())
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "kesto-service: %s\n%s", problem.c_str(), kUsage);
        return 2;
    }
    if (!options.writeData.empty())
        return WriteData(options);

    StandIn::StandInFaults faults;
    for (const std::string& spec : options.faults)
    {
        std::vector<StandIn::FormField> fields;
        std::string error;
        if (!StandIn::ParseURLEncoded(spec, fields) || !faults.Add(fields, error))
        {
            std::fprintf(stderr, "kesto-service: --fault \"%s\": %s\n", spec.c_str(),
                         error.empty() ? "a bad escape" : error.c_str());
            return 2;
        }
    }
    StandIn::StandInState state;
    std::string error;
    if (!state.Open(options.stateFolder, options.seed, error))
    {
        std::fprintf(stderr, "kesto-service: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& warning : state.Warnings())
        std::fprintf(stderr, "kesto-service: %s\n", warning.c_str());

    StandIn::ServiceStandIn standIn(StandIn::GenerateStandInCatalogue(options.seed), state, faults);
    StandIn::LoopbackServer server([&standIn](StandIn::HttpExchange& exchange) { standIn.Handle(exchange); },
                                   options.port);
    if (!server.IsListening())
    {
        std::fprintf(stderr, "kesto-service: cannot listen on 127.0.0.1:%u: %s\n", options.port, std::strerror(errno));
        return 1;
    }
    server.SetRefusalObserver(
        [&standIn](int status, const std::string& reason) { standIn.NoteRefusal(status, reason); });
    standIn.Attach(server);
    standIn.SetLog([](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    });
    // Held open while serving: requests that must fail find nobody there.
    const StandIn::RefusingLoopbackPort nobody;

    if (!options.settingsFile.empty())
    {
        const std::string& root = standIn.Addresses().root;
        Kits::ClassificationSection section;
        section.liveBaseURL = root + "service/";
        section.devBaseURL = root + "service-dev/";
        section.hostDataURL = root + "host/";
        section.probeURL = root + "probe";
        section.testURL = "http://127.0.0.1:" + std::to_string(nobody.Port()) + "/";
        section.emailDomain = kEmailDomain;
        section.password = state.Password();
        section.requestTimeoutSeconds = options.requestTimeoutSeconds;
        if (!WriteSettings(options.settingsFile, section, error))
        {
            std::fprintf(stderr, "kesto-service: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.portFile.empty() && !StandIn::WritePrivateFile(options.portFile, std::to_string(server.Port()) + "\n", error))
    {
        std::fprintf(stderr, "kesto-service: %s\n", error.c_str());
        return 1;
    }
    g_Server = &server;
    std::signal(SIGTERM, StopOnSignal);
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::fprintf(stdout, "kesto-service: serving %s (seed %llu)\n", standIn.Addresses().root.c_str(),
                 static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    std::optional<StdinEndWatch> parentWatch;
    if (options.endWithStdin)
        parentWatch.emplace(server);
    server.Run();
    parentWatch.reset();
    g_Server = nullptr;
    std::error_code ignored;
    if (!options.portFile.empty())
        std::filesystem::remove(options.portFile, ignored);
    return 0;
}
