/*
 * Answers from the stored picture when there is one, and otherwise downloads it and stores it on
 * success only, so a later call after a failure tries again.
 */
#include "game/content/covers/ThumbnailHandle.h"

#include "game/content/covers/ImageDownloader.h"

#include <utility>

namespace lorimend {

ThumbnailHandle::ThumbnailHandle(std::string url, std::shared_ptr<const ImageDownloader> downloader)
    : _state(std::make_shared<State>(State{std::move(url), std::move(downloader), nullptr})) {}

Task<Result<std::shared_ptr<Bitmap>>> ThumbnailHandle::LoadAsync(CancelToken ct) const {
  return Load(_state, std::move(ct));
}

// Static, with the state passed by value: the running coroutine keeps the state alive even when
// the handle it was called on is gone.
Task<Result<std::shared_ptr<Bitmap>>> ThumbnailHandle::Load(std::shared_ptr<State> state, CancelToken ct) {
  if (state->cached) co_return Result<std::shared_ptr<Bitmap>>::Success(state->cached);
  if (state->url.empty()) co_return Result<std::shared_ptr<Bitmap>>::Failure(SdkErrorKind::NotFound, NO_URL_MESSAGE);
  Result<std::shared_ptr<Bitmap>> result = co_await state->downloader->DownloadAsync(state->url, std::move(ct));
  if (result.Ok()) state->cached = result.Value();
  co_return result;
}

// Other holders of the picture keep it; the next load downloads again.
void ThumbnailHandle::Release() const { _state->cached.reset(); }

}  // namespace lorimend
