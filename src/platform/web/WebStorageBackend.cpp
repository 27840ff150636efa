/*
 * Keeps a full copy of the progress in values_ and writes it as one snapshot to a single storage
 * item. LoadAll must run first, since it picks the mode that decides whether later flushes are
 * written or dropped. WriteBatch merges changes into the copy and moves between kStored and
 * kRetrying as writes succeed or fail. ReplaceAndSeal ends this by writing a new whole and
 * dropping every later flush.
 */
#include "platform/web/WebStorageBackend.h"

#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr const char* kInMemory =
    "; you can play on, but this session is lost when the page closes";

// Changes apply in order, so the last one for a key wins. A null value removes the key, and
// removing an absent key does nothing: {a:1} with b=2 and then a=null becomes {b:2}.
void Apply(std::span<const engine::KeyValueChange> changes, StoredValues& values) {
  for (const engine::KeyValueChange& change : changes) {
    if (change.value != nullptr) {
      values.insert_or_assign(std::string(change.key), *change.value);
    } else if (auto found = values.find(change.key); found != values.end()) {
      values.erase(found);
    }
  }
}

}  // namespace

WebStorageBackend::WebStorageBackend(std::shared_ptr<WebStorage> storage, std::string key,
                                     Warning warn)
    : storage_(std::move(storage)), key_(std::move(key)), warn_(std::move(warn)) {}

// Every call is logged, but only the first reaches the player, even when a later one has a
// different cause.
void WebStorageBackend::WarnOnce(const std::string& line) {
  engine::Log::Error("store: " + line);
  if (warned_) {
    return;
  }
  warned_ = true;
  if (warn_) {
    warn_(line);
  }
}

bool WebStorageBackend::Write(const StoredValues& values, std::string& error) {
  return storage_->Set(key_, EncodeStorageSnapshot(values), error);
}

bool WebStorageBackend::LoadAll(std::vector<std::pair<std::string, engine::StoreValue>>& out,
                                std::string& /*error*/) {
  // Whatever the storage does, the game starts: a refusal leaves it on memory, never stopped.
  values_.clear();
  std::string text;
  std::string reason;
  switch (storage_->Get(key_, text, reason)) {
    case WebStorage::Read::kRefused:
      mode_ = Mode::kMemoryOnly;
      WarnOnce("this browser does not let the game save progress (" + reason + ")" + kInMemory);
      return true;
    case WebStorage::Read::kMissing:
      mode_ = Mode::kStored;
      return true;
    case WebStorage::Read::kFound:
      break;
  }
  if (DecodeStorageSnapshot(text, values_, reason)) {
    mode_ = Mode::kStored;
    out.insert(out.end(), values_.begin(), values_.end());
    return true;
  }
  std::string asideError;
  // The copy must succeed before kStored is set, because the next flush overwrites the original
  // item. An earlier copy under the same aside key is replaced.
  if (!storage_->Set(asideKey(), text, asideError)) {
    // Writing a new game over it would lose whatever it holds for good.
    mode_ = Mode::kMemoryOnly;
    WarnOnce("the progress kept in this browser cannot be read (" + reason +
             ") nor copied aside (" + asideError + "); it is left as it is" + kInMemory);
    return true;
  }
  mode_ = Mode::kStored;
  WarnOnce("the progress kept in this browser cannot be read (" + reason + "); it is kept as \"" +
           asideKey() + "\" and a new game starts");
  return true;
}

bool WebStorageBackend::WriteBatch(std::span<const engine::KeyValueChange> changes,
                                   std::string& /*error*/) {
  switch (mode_) {
    case Mode::kUnread:
    case Mode::kMemoryOnly:
    case Mode::kSealed:
      // Nothing reaches the storage; the store's memory is all there is.
      return true;
    case Mode::kStored:
    case Mode::kRetrying:
      break;
  }
  // The snapshot is rewritten whole, so the changes are merged into a copy of everything. With
  // {a:1} held, a refused flush of b=2 still leaves {a:1, b:2} here, and a later flush of c=3
  // writes all three.
  StoredValues next = values_;
  Apply(changes, next);
  std::string reason;
  const bool written = Write(next, reason);
  // The store keeps every key in memory anyway; here they are kept too, so that the next write
  // that goes through holds everything.
  values_ = std::move(next);
  if (written) {
    if (mode_ == Mode::kRetrying) {
      engine::Log::Info("store: progress is kept in the browser again");
    }
    mode_ = Mode::kStored;
    return true;
  }
  // Warns only on the step from kStored to kRetrying, so repeated refusals do not log a line at
  // each flush. The caller still gets true.
  if (mode_ == Mode::kStored) {
    mode_ = Mode::kRetrying;
    WarnOnce("this browser refused to save progress (" + reason + ")" + kInMemory +
             ", unless saving works again before");
  }
  return true;
}

bool WebStorageBackend::ReplaceAndSeal(const StoredValues& values, std::string& error) {
  // kRetrying is let through: the last flush was refused, but a smaller import may still fit.
  if (mode_ == Mode::kUnread || mode_ == Mode::kMemoryOnly) {
    error = "this browser does not let the game save progress";
    return false;
  }
  if (mode_ == Mode::kSealed) {
    error = "progress was already replaced; the game is restarting";
    return false;
  }
  std::string reason;
  // Mode and values_ change only after the write went through, so a refused import leaves the game
  // flushing its own progress as before.
  if (!Write(values, reason)) {
    error = "this browser refused to save the progress (" + reason + ")";
    return false;
  }
  values_ = values;
  mode_ = Mode::kSealed;
  return true;
}

}  // namespace platform
