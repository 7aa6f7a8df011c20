// How fast a video decoder opens a file and turns it into pictures, on the file named by LORIMEND_BENCH_VIDEO
// (scripts/make-test-media makes small ones; a 1080x1920 file from the sample story tells more).

#include "engine/media/VideoDecoder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <thread>

namespace lorimend {
namespace {

const char* BenchVideo() { return std::getenv("LORIMEND_BENCH_VIDEO"); }

bool WaitUntilOpen(VideoDecoder& decoder) {
  while (decoder.GetState() == VideoDecoder::State::Opening) std::this_thread::yield();
  return decoder.GetState() == VideoDecoder::State::Ready;
}

void BM_VideoFirstPicture(benchmark::State& state) {
  const char* path = BenchVideo();
  if (!path) return state.SkipWithError("set LORIMEND_BENCH_VIDEO to a video file");
  for (auto _ : state) {
    VideoDecoder decoder(path, 0, 0, false, false);
    if (!WaitUntilOpen(decoder)) return state.SkipWithError(decoder.Error().c_str());
  }
}
BENCHMARK(BM_VideoFirstPicture)->Unit(benchmark::kMillisecond);

void BM_VideoDecodeAll(benchmark::State& state) {
  const char* path = BenchVideo();
  if (!path) return state.SkipWithError("set LORIMEND_BENCH_VIDEO to a video file");
  VideoDecoder decoder(path, 0, 0, false, false);
  if (!WaitUntilOpen(decoder)) return state.SkipWithError(decoder.Error().c_str());
  for (auto _ : state) {
    decoder.Seek(0);
    while (!decoder.Drained()) {
      if (!decoder.TakeDue(std::numeric_limits<double>::max())) std::this_thread::yield();
    }
  }
  state.SetItemsProcessed(state.iterations() * decoder.Facts().frameCount);
}
BENCHMARK(BM_VideoDecodeAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorimend
