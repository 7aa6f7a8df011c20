#pragma once
// What the bundle manager drives on the fetching panel. The panel lives in a screen folder above the content path,
// so the scene that places it fills this hook; the bundle manager asks the hook afresh before every call and goes
// without a panel while it answers none.

#include <functional>

namespace lorimend {

class FetchingPanelView {
 public:
  virtual ~FetchingPanelView() = default;
  virtual void Show() = 0;
  virtual void SetProgress(float progress) = 0;
  // Lets the bar creep on its own toward the download's share while the package is extracted.
  virtual void CreepToDownloadCap() = 0;
  virtual void Hide() = 0;
};

// Answers the panel that is placed now, or null.
using FetchingPanelResolver = std::function<FetchingPanelView*()>;

}  // namespace lorimend
