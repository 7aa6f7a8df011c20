// How much memory a large download and its extraction take beyond what the program already holds: the body must
// stream to disk, and so must the package's entries. A sparse file stands in for a chapter package and is fetched
// through file://, so no server is needed.

#include "engine/core/Scheduler.h"
#include "engine/io/Http.h"
#include "engine/io/Zip.h"
#include "engine/scene/FrameLoop.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr int64_t PACKAGE_BYTES = 200LL * 1024 * 1024;
constexpr float FRAME_SECONDS = 1.f / 60.f;
constexpr double KILOBYTES_PER_MEGABYTE = 1024;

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

}  // namespace
}  // namespace lorimend
