#pragma once
// Chapter JSON as journeys edit it before a variant tree is published: find a scene by its id, an option by its
// label.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace lorimend::testing {

using Json = nlohmann::ordered_json;

inline Json& SceneOf(Json& chapter, const std::string& id) {
  for (auto& scene : chapter["scenes"])
    if (scene["id"] == id) return scene;
  throw std::out_of_range("no scene " + id);
}

inline Json& OptionOf(Json& chapter, const std::string& label) {
  for (auto& scene : chapter["scenes"])
    for (auto& segment : scene["segments"])
      for (auto& clip : segment["clips"])
        for (auto& option : clip["options"])
          if (option["label"] == label) return option;
  throw std::out_of_range("no option " + label);
}

}  // namespace lorimend::testing
