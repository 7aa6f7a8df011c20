// How much memory a large download and its extraction take beyond what the program already holds: the body must
// stream to disk, and so must the package's entries. A sparse file stands in for a chapter package and is fetched
// through file://, so no server is needed. The whole road of a chapter start (the bundle manager's download,
// extraction and keeping of the package) is measured against a loopback server that streams the package from disk.

#include "engine/core/Scheduler.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/io/Zip.h"
#include "engine/scene/FrameLoop.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr int64_t PACKAGE_BYTES = 200LL * 1024 * 1024;
constexpr float FRAME_SECONDS = 1.f / 60.f;
constexpr double KILOBYTES_PER_MEGABYTE = 1024;
constexpr size_t SERVED_CHUNK_BYTES = 64 * 1024;

// A field of /proc/self/status, in kilobytes.
int64_t StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::atoll(line.c_str() + field.size() + 1);
  }
  return 0;
}

// Lets the next reading of the peak start from what is resident now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_DownloadStreamsToDisk(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / ("lorimend-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path package = folder / "package.zip";
  {
    std::ofstream(package, std::ios::binary);
  }
  fs::resize_file(package, PACKAGE_BYTES);
  double extraMegabytes = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    int64_t before = StatusKilobytes("VmRSS");
    HttpCall download =
        Http::Download(HttpRequest("file://" + package.string()).AllowFileUrl().Timeout(0), folder / "copy.zip");
    while (!download.IsDone()) {
      Scheduler::Get().WaitForBackground(FRAME_SECONDS);
      FrameLoop::Get().RunFrame(FRAME_SECONDS);
    }
    const HttpResponse& response = download.GetTask().Result();
    if (!response.Ok()) return state.SkipWithError(response.message.c_str());
    extraMegabytes = static_cast<double>(StatusKilobytes("VmHWM") - before) / KILOBYTES_PER_MEGABYTE;
  }
  state.counters["extra_MB"] = extraMegabytes;
  state.SetBytesProcessed(state.iterations() * PACKAGE_BYTES);
  fs::remove_all(folder);
}
BENCHMARK(BM_DownloadStreamsToDisk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A chapter package of one large stored video, as the packaging tool writes it.
bool WritePackage(const fs::path& archivePath, const fs::path& video) {
  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  zip_source_t* source = zip_source_file(archive, video.c_str(), 0, 0);
  zip_int64_t index = source ? zip_file_add(archive, "Videos/big.mp4", source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    zip_discard(archive);
    return false;
  }
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  return zip_close(archive) == 0;
}

void BM_ExtractStreamsToDisk(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / ("lorimend-bench-zip-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path video = folder / "big.mp4";
  {
    std::ofstream(video, std::ios::binary);
  }
  fs::resize_file(video, PACKAGE_BYTES);
  fs::path package = folder / "package.zip";
  if (!WritePackage(package, video)) return state.SkipWithError("cannot write the package");
  fs::remove(video);
  double extraMegabytes = 0;
  for (auto _ : state) {
    fs::remove_all(folder / "chapter");
    ResetPeakMemory();
    int64_t before = StatusKilobytes("VmRSS");
    ZipResult result;
    // The extractor refuses the main thread; any other will do.
    std::thread worker([&] { result = Zip::ExtractNow(package, folder / "chapter", {}, CancelToken()); });
    worker.join();
    if (!result.Ok()) return state.SkipWithError(result.message.c_str());
    extraMegabytes = static_cast<double>(StatusKilobytes("VmHWM") - before) / KILOBYTES_PER_MEGABYTE;
  }
  state.counters["extra_MB"] = extraMegabytes;
  state.SetBytesProcessed(state.iterations() * PACKAGE_BYTES);
  fs::remove_all(folder);
}
BENCHMARK(BM_ExtractStreamsToDisk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Serves one file from disk in small chunks, so that the server's side adds nothing to the process's memory.
class PackageServer {
 public:
  PackageServer(const fs::path& file, const std::string& path) {
    int64_t size = static_cast<int64_t>(fs::file_size(file));
    _server.Get(path, [file, size](const httplib::Request&, httplib::Response& res) {
      auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
      res.set_content_provider(static_cast<size_t>(size), "application/zip",
                               [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                                 std::vector<char> chunk(std::min(length, SERVED_CHUNK_BYTES));
                                 stream->seekg(static_cast<std::streamoff>(offset));
                                 stream->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                                 return stream->gcount() > 0 &&
                                        sink.write(chunk.data(), static_cast<size_t>(stream->gcount()));
                               });
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (_port > 0 && !_server.is_running()) std::this_thread::yield();
  }
  PackageServer(const PackageServer&) = delete;
  PackageServer& operator=(const PackageServer&) = delete;
  ~PackageServer() {
    _server.stop();
    _thread.join();
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

void BM_ChapterPackageThroughBundleManager(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / ("lorimend-bench-chapter-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  Folders::Install(Folders::Resolve(FolderOptions{folder, std::nullopt}));
  fs::path video = folder / "big.mp4";
  {
    std::ofstream(video, std::ios::binary);
  }
  fs::resize_file(video, PACKAGE_BYTES);
  fs::path package = folder / "package.zip";
  if (!WritePackage(package, video)) return state.SkipWithError("cannot write the package");
  fs::remove(video);
  PackageServer server(package, "/chapter1.zip");
  R2CloudConfig config;
  config.devBaseUrl = server.BaseUrl();
  config.OnEnable();
  ChapterManifestEntry chapter;
  chapter.chapterId = 1;
  chapter.bundle.url = server.BaseUrl() + "/chapter1.zip";
  chapter.publishedAtUtc = "bench";
  double extraMegabytes = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    int64_t before = StatusKilobytes("VmRSS");
    // Each request deletes the folder the one before it built, and fetches the chapter anew.
    Task<bool> ensure = ChapterBundleManager::EnsureBundleAsync("bench", chapter);
    while (!ensure.IsDone()) {
      Scheduler::Get().WaitForBackground(FRAME_SECONDS);
      FrameLoop::Get().RunFrame(FRAME_SECONDS);
    }
    if (!ensure.Succeeded() || !ensure.Result()) return state.SkipWithError("the chapter package did not become ready");
    extraMegabytes = static_cast<double>(StatusKilobytes("VmHWM") - before) / KILOBYTES_PER_MEGABYTE;
  }
  state.counters["extra_MB"] = extraMegabytes;
  state.SetBytesProcessed(state.iterations() * PACKAGE_BYTES);
  fs::remove_all(folder);
}
BENCHMARK(BM_ChapterPackageThroughBundleManager)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace lorimend
