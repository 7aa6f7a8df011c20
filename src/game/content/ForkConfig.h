#pragma once
// A fork of the story: the chapter where it begins, the chapter where its paths join again, and the chapters of each
// path. Analytics events are tagged with the fork and path a chapter belongs to.

#include <string>
#include <vector>

namespace lorimend {

struct ForkPath {
  std::string path;
  std::vector<int> chapters;

  ForkPath Clone() const { return *this; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("path", path);
    v("chapters", chapters);
  }
  friend bool operator==(const ForkPath&, const ForkPath&) = default;
};

struct ForkConfig {
  std::string id;
  int entry = 0;
  int converge = 0;
  std::vector<ForkPath> paths;

  ForkConfig Clone() const { return *this; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("entry", entry);
    v("converge", converge);
    v("paths", paths);
  }
  friend bool operator==(const ForkConfig&, const ForkConfig&) = default;
};

}  // namespace lorimend
