#pragma once
// What a widget offers when it can play its value-change feedback for a change without touching any value: the
// widget registry's sweep and the developer previews play it on any component that has it.

namespace lorimend {

class FeedbackPreviewTarget {
 public:
  virtual ~FeedbackPreviewTarget() = default;
  virtual void PreviewFeedback(float signedDelta) = 0;
};

}  // namespace lorimend
