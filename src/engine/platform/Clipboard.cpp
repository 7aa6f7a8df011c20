/*
 * Passes plain text to and from SDL, checking on each call whether video is up and using a string
 * in the process when it is not.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace lorimend {
namespace {

std::string& InProcess() {
  static std::string text;
  return text;
}

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Clipboard::SetText(std::string_view text) {
  if (!SystemClipboard()) {
    InProcess() = std::string(text);
    return;
  }
  // SDL needs a terminating zero, which a string_view does not promise.
  std::string copy(text);
  if (SDL_SetClipboardText(copy.c_str()) != 0) {
    Log::Warning("[Clipboard] the system clipboard refused the text ({}); keeping it in the program", SDL_GetError());
    InProcess() = std::move(copy);
  }
}

std::string Clipboard::GetText() {
  if (!SystemClipboard()) return InProcess();
  char* text = SDL_GetClipboardText();
  // Copied before the buffer SDL allocated is freed; null reads as empty text.
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

}  // namespace lorimend
