#pragma once
// One decoded picture of a video, as YUV 4:2:0 planes (Y at full size, U and V at half width and height), with its
// frame index and media time. Shared between the decoding thread that makes it and the player that shows it.

#include <cstdint>

struct AVFrame;

namespace lorimend {

class VideoFrame {
 public:
  // Takes ownership of a picture in YUV 4:2:0.
  VideoFrame(AVFrame* frame, int64_t index, double time);
  ~VideoFrame();
  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;

  int64_t Index() const { return _index; }
  double Time() const { return _time; }
  int Width() const;
  int Height() const;
  // 0 is Y, 1 is U, 2 is V; rows run from the top.
  const uint8_t* Plane(int plane) const;
  int Pitch(int plane) const;

 private:
  AVFrame* _frame;
  int64_t _index;
  double _time;
};

}  // namespace lorimend
