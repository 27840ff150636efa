#include "game/core/PlayTimeRecorder.h"

#include <charconv>
#include <string_view>

#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/PackedDate.h"

namespace game {

void PlayTimeRecorder::Frame(engine::App& app) {
  app_ = &app;
  RunAtFrameEnd(app.frameEnd());
}

void PlayTimeRecorder::WriteNow(engine::App& app) {
  app_ = &app;
  Write();
}

void PlayTimeRecorder::Stop() {
  app_ = nullptr;
}

void PlayTimeRecorder::OnFrameEnd() {
  if (app_ == nullptr) {
    return;
  }
  const bool due = app_->time().unscaledTime - lastWrite_ >= kMaxAgeSeconds;
  if (app_->store().IsDirty() || due) {
    Write();
  }
}

void PlayTimeRecorder::Write() {
  lastWrite_ = app_->time().unscaledTime;
  if (!app_->clock().InRange()) {
    // A reading held at the end of the range is no moment: stored, it would pay centuries of
    // time away once the clock is right again. Without a stored time none is paid.
    app_->store().DeleteKey(kKey);
    return;
  }
  const int64_t packed = PackedDate::Pack(app_->clock().Now());
  const auto [end, ec] = std::to_chars(text_, text_ + sizeof text_, packed);
  if (ec != std::errc()) {
    return;  // a 64-bit number always fits; nothing half-written is ever stored
  }
  app_->store().AssignString(kKey, std::string_view(text_, static_cast<size_t>(end - text_)));
}

}  // namespace game
