#include "story/StoryIds.h"

#include <algorithm>
#include <random>

namespace lorimend {
namespace {

constexpr size_t GUID_DIGITS = 32;
constexpr char HEX_DIGITS[] = "0123456789abcdef";

std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

}  // namespace

std::string NewStoryId(size_t length) {
  // A GUID's version and variant digits sit past the twelfth, so its leading digits are uniformly random.
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(std::min(length, GUID_DIGITS), '0');
  for (char& c : id) c = HEX_DIGITS[digit(Generator())];
  return id;
}

}  // namespace lorimend
