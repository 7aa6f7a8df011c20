#pragma once
// A segment's video as the media layer opens it: the file, the name that diagnostics show, and the length that the
// segment's trims are measured against.

#include <string>

namespace lorimend {

struct VideoClipAsset {
  std::string path;
  std::string name;
  float length = 0;
};

}  // namespace lorimend
