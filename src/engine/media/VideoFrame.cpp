/*
 * Wraps one libav picture that the constructor takes over, the getters read in place and the
 * destructor frees.
 */
#include "engine/media/VideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace lorimend {

VideoFrame::VideoFrame(AVFrame* frame, int64_t index, double time) : _frame(frame), _index(index), _time(time) {}

VideoFrame::~VideoFrame() { av_frame_free(&_frame); }

int VideoFrame::Width() const { return _frame->width; }

int VideoFrame::Height() const { return _frame->height; }

const uint8_t* VideoFrame::Plane(int plane) const { return _frame->data[plane]; }

// Bytes between row starts; padding can make it exceed the width.
int VideoFrame::Pitch(int plane) const { return _frame->linesize[plane]; }

}  // namespace lorimend
