/*
 * Turns raw label text into plain text with styled byte ranges and inline sprites, in one pass
 * from left to right. ParseMarkup finds possible tags and ReadTag judges one tag's body on its
 * own; a refused tag is copied through as ordinary characters. Offsets come from the length of the
 * plain text built so far, so they count bytes with the markup already gone. The list of open
 * spans ties a closing tag to the span it ends.
 */
#include "engine/text/TextMarkup.h"

#include <glib.h>

#include <charconv>
#include <cmath>

namespace lorimend {
namespace {

// Longer than any tag we read; a '<' with no '>' this close is plain text.
constexpr size_t MAX_TAG_LENGTH = 128;
// Largest size or fixed advance a tag may ask for; a percentage may go up to 100 times this
// number.
constexpr float MAX_SIZE = 1000;

// A NUL byte inside the given length also fails validation and is replaced, so reading the
// repaired text back as a C string does not cut it short.
std::string MakeValid(std::string_view text, bool& hadInvalid) {
  hadInvalid = !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
  if (!hadInvalid) return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// The whole text must be a number: "12px" fails because reading stops before the end, and "inf"
// fails the finite test.
std::optional<float> ParseNumber(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A closing tag fills in kind alone and a sprite tag image; an opening tag fills in span, whose
// start and end ParseMarkup sets.
struct Tag {
  bool closing = false;
  SpanKind kind = SpanKind::Bold;
  bool sprite = false;
  TextSpan span{};
  InlineSprite image;
};

std::optional<Tag> ReadTag(std::string_view body) {
  Tag tag;
  if (body.starts_with('/')) {
    tag.closing = true;
    body.remove_prefix(1);
    static constexpr std::pair<std::string_view, SpanKind> CLOSERS[] = {{"b", SpanKind::Bold},
                                                                        {"i", SpanKind::Italic},
                                                                        {"color", SpanKind::Color},
                                                                        {"size", SpanKind::Size},
                                                                        {"mspace", SpanKind::Mspace}};
    for (auto [name, kind] : CLOSERS) {
      if (body == name) {
        tag.kind = kind;
        return tag;
      }
    }
    return std::nullopt;
  }
  if (body == "b" || body == "i") {
    tag.kind = tag.span.kind = body == "b" ? SpanKind::Bold : SpanKind::Italic;
    return tag;
  }
  if (body.starts_with("sprite name=")) {
    std::string_view name = Unquoted(body.substr(12));
    // A quote left inside means more followed the name: "a" size="2" unquotes to a" size="2 and is
    // refused.
    if (name.empty() || name.find('"') != std::string_view::npos) return std::nullopt;
    auto image = InlineSprites::Find(name);
    if (!image) return std::nullopt;
    tag.sprite = true;
    tag.image = std::move(*image);
    return tag;
  }
  size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = body.substr(0, equals);
  std::string_view value = Unquoted(body.substr(equals + 1));
  if (name == "color") {
    // The length is counted with the '#', so 7 is RRGGBB and 9 is RRGGBBAA.
    if (!value.starts_with('#') || (value.size() != 7 && value.size() != 9)) return std::nullopt;
    auto color = Color::Parse(value);
    if (!color) return std::nullopt;
    tag.kind = tag.span.kind = SpanKind::Color;
    tag.span.color = *color;
    return tag;
  }
  if (name == "size" || name == "mspace") {
    bool percent = name == "size" && value.ends_with('%');
    auto number = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
    if (!number || *number <= 0 || *number > (percent ? MAX_SIZE * 100 : MAX_SIZE)) return std::nullopt;
    tag.kind = tag.span.kind = name == "size" ? SpanKind::Size : SpanKind::Mspace;
    tag.span.value = *number;
    tag.span.percent = percent;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

ParsedText ParseMarkup(std::string_view raw) {
  ParsedText result;
  std::string text = MakeValid(raw, result.hadInvalidUtf8);
  std::vector<size_t> open;  // indices into result.spans whose end is not known yet
  auto here = [&] { return static_cast<int>(result.plain.size()); };

  for (size_t at = 0; at < text.size();) {
    if (text[at] == '<') {
      // Stopping at another '<' as well leaves a stray one as text: in "1 < 2 <b>x</b>" the first
      // is copied and <b> still opens.
      size_t close = text.find_first_of("<>", at + 1);
      if (close != std::string::npos && text[close] == '>' && close - at <= MAX_TAG_LENGTH) {
        if (auto tag = ReadTag(std::string_view(text).substr(at + 1, close - at - 1))) {
          if (tag->sprite) {
            result.sprites.push_back({here(), std::move(tag->image)});
            result.plain += OBJECT_REPLACEMENT;
            at = close + 1;
            continue;
          }
          if (!tag->closing) {
            tag->span.start = here();
            open.push_back(result.spans.size());
            result.spans.push_back(tag->span);
            at = close + 1;
            continue;
          }
          // A closing tag ends the innermost open span of its kind; one that closes nothing is text.
          auto match = std::find_if(open.rbegin(), open.rend(),
                                    [&](size_t index) { return result.spans[index].kind == tag->kind; });
          if (match != open.rend()) {
            result.spans[*match].end = here();
            // Spans may overlap without nesting, as the match can lie below the top of the list:
            // "<b>x<i>y</b>z</i>" gives bold [0, 2) and italic [1, 3).
            open.erase(std::next(match).base());
            at = close + 1;
            continue;
          }
        }
      }
    }
    result.plain += text[at++];
  }
  // A span left open runs to the end of the text. Empty spans are removed after this, since
  // removal shifts the indices held in open.
  for (size_t index : open) result.spans[index].end = here();
  std::erase_if(result.spans, [](const TextSpan& span) { return span.end <= span.start; });
  return result;
}

}  // namespace lorimend
