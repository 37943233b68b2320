// The classification client's costs: one slide through DownloadSlide (a 1024 x 768 JPEG drawn by
// the stand-in's slide generator and served on 127.0.0.1, fetched, decoded, encoded as a JPEG at
// quality 75 and written to its slot's file) against libjpeg decoding and encoding the same
// bytes alone in the same run; and a scheduler frame with no tick due, with the managed bytes it
// allocates. The downloads run without a game state, so the save after each slide (the game
// state's own cost) is left out; the decoded picture is uploaded to an OpenGL ES 3.0 device on
// Mesa, as in the player.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Services/ServiceHub.h"
#include "Kits/Services/Services.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ServiceStandIn/LoopbackServer.h"
#include "Tools/ServiceStandIn/StandInSlides.h"

#include <benchmark/benchmark.h>
#include <gc.h>
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kSlideWidth = 1024;
constexpr int kSlideHeight = 768;
constexpr int kSlot = 7;

struct ClientBench
{
    std::vector<uint8_t> slide;
    std::unique_ptr<StandIn::LoopbackServer> server;
    std::string url;
    uint32_t client = 0;
    bool hasDevice = false;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
};

ClientBench& Bench()
{
    // Never destroyed: its server serves until the program ends.
    static ClientBench& bench = *new ClientBench([] {
        Game::LinkGameShellClasses();
        Kits::LinkPrefsClasses();
        RegisterGuiKit();
        Kits::RegisterServices();
        StartBenchScriptEngine();
        if (!BehaviourManagersExist())
            CreateBehaviourManagers();

        ClientBench made;
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(64, 64);
        SetSelectedRenderingAPI(3);
        if (GfxDevice* device = CreateGfxDeviceGLES30())
        {
            SetCurrentGfxDevice(device);
            made.hasDevice = true;
        }
        StandIn::SlideLook look;
        look.seed = 164;
        look.strength = 2;
        look.cellCount = 160;
        made.slide = StandIn::EncodeSlideJPEG(StandIn::RenderSlide(look, kSlideWidth, kSlideHeight), 88);
        const std::vector<uint8_t>* bytes = &made.slide;
        made.server = std::make_unique<StandIn::LoopbackServer>([bytes](StandIn::HttpExchange& exchange) {
            StandIn::HttpAnswer answer;
            answer.response.headers.emplace_back("Content-Type", "image/jpeg");
            answer.response.body.assign(bytes->begin(), bytes->end());
            exchange.Answer(std::move(answer));
        });
        made.url = "http://127.0.0.1:" + std::to_string(made.server->Port()) + "/slides/bench/slide.jpg";
        // Serves for the rest of the program.
        std::thread([server = made.server.get()] { server->Run(); }).detach();

        std::string pattern = (std::filesystem::temp_directory_path() / "kesto-cel-bench-XXXXXX").string();
        SetHostUserDataFolder(mkdtemp(pattern.data()));
        std::filesystem::create_directories(HostDocumentsFolder());
        Kits::ReopenSharedPrefsStore(HostDocumentsFolder());
        made.time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        made.time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, made.time);
        made.calls = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, made.calls);
        SetGlobalManager(kInputManagerSlot,
                         ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));

        // The client without its start: no start-up requests, no settings, only what is measured.
        auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        object->ctor(lintra::NewStringUTF8("CelManager"));
        Game::CelManager* client = object->AddComponent<Game::CelManager>();
        client->requestTimeoutSeconds = 30;
        made.client = lintra::GCHandleNew(client);
        return made;
    }());
    return bench;
}

Game::CelManager* BenchClient()
{
    return static_cast<Game::CelManager*>(lintra::GCHandleGetTarget(Bench().client));
}

void BM_DownloadSlide(benchmark::State& state)
{
    ClientBench& bench = Bench();
    if (!bench.hasDevice)
    {
        state.SkipWithError("no OpenGL ES 3.0 context");
        return;
    }
    Game::CelManager* client = BenchClient();
    lintra::String* url = lintra::NewStringUTF8(bench.url.c_str());
    lintra::String* id = lintra::NewStringUTF8("4100012");
    for (auto _ : state)
    {
        client->slideStatus->At(kSlot) = lintra::NewStringUTF8("0");
        client->StartCoroutine(client->DownloadSlide(id, id, id, url, kSlot));
        while (System::StringMembers::ToUTF8(client->slideStatus->At(kSlot)) != "1")
        {
            HostMainURLLoader().Pump(1);
            bench.time->Update();
            bench.calls->Update(kRunDynamicFrameRate);
            if (client->GetSlideRetrievalStatus() == Game::SlideRetrievalStatus::Failure)
            {
                state.SkipWithError("the slide's download failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSlideWidth * kSlideHeight);
}
BENCHMARK(BM_DownloadSlide)->Unit(benchmark::kMillisecond);

// The same bytes decoded into RGB rows and encoded again at quality 75 into memory.
void BM_LibjpegDecodeAndEncodeAlone(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Bench().slide;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSlideWidth) * kSlideHeight * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct input{};
        jpeg_error_mgr inputErrors{};
        input.err = jpeg_std_error(&inputErrors);
        jpeg_create_decompress(&input);
        jpeg_mem_src(&input, bytes.data(), bytes.size());
        jpeg_read_header(&input, TRUE);
        jpeg_start_decompress(&input);
        while (input.output_scanline < input.output_height)
        {
            JSAMPROW row = pixels.data() + static_cast<size_t>(input.output_scanline) * kSlideWidth * 3;
            jpeg_read_scanlines(&input, &row, 1);
        }
        jpeg_finish_decompress(&input);
        jpeg_destroy_decompress(&input);

        jpeg_compress_struct output{};
        jpeg_error_mgr outputErrors{};
        output.err = jpeg_std_error(&outputErrors);
        jpeg_create_compress(&output);
        unsigned char* encoded = nullptr;
        unsigned long encodedSize = 0;
        jpeg_mem_dest(&output, &encoded, &encodedSize);
        output.image_width = kSlideWidth;
        output.image_height = kSlideHeight;
        output.input_components = 3;
        output.in_color_space = JCS_RGB;
        jpeg_set_defaults(&output);
        jpeg_set_quality(&output, 75, TRUE);
        jpeg_start_compress(&output, TRUE);
        while (output.next_scanline < output.image_height)
        {
            JSAMPROW row = pixels.data() + static_cast<size_t>(output.next_scanline) * kSlideWidth * 3;
            jpeg_write_scanlines(&output, &row, 1);
        }
        jpeg_finish_compress(&output);
        jpeg_destroy_compress(&output);
        benchmark::DoNotOptimize(encoded);
        std::free(encoded);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSlideWidth * kSlideHeight);
}
BENCHMARK(BM_LibjpegDecodeAndEncodeAlone)->Unit(benchmark::kMillisecond);

// A frame in which no timer of the scheduler is due: the client is logged in and its ticks are
// far off.
void BM_SchedulerFrameWithNoTickDue(benchmark::State& state)
{
    ClientBench& bench = Bench();
    Game::CelManager* client = BenchClient();
    client->logged_in = true;
    client->connectivity_check_interval = 1e9f;
    client->reward_main_interval = 1e9f;
    client->buffer_main_interval = 1e9f;
    size_t managedBytes = 0;
    for (auto _ : state)
    {
        bench.time->Update();
        const size_t before = GC_get_total_bytes();
        client->Update();
        managedBytes += GC_get_total_bytes() - before;
    }
    state.counters["managed_bytes_per_frame"] =
        static_cast<double>(managedBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SchedulerFrameWithNoTickDue);
} // namespace
