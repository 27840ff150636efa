// The browser's stored progress: any text in the storage item is read whole or refused whole
// (with one line, the output untouched); what is read encodes to a snapshot that reads back the
// same, and a store opened over it holds exactly those keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/store/KeyValueStore.h"
#include "platform/web/StorageSnapshot.h"
#include "platform/web/WebStore.h"

namespace {

// The storage item holds the input; every write is kept.
class OneItemStorage final : public platform::WebStorage {
 public:
  explicit OneItemStorage(std::string text) : text_(std::move(text)) {}
  Read Get(std::string_view key, std::string& text, std::string& /*error*/) override {
    if (key != kKey) {
      return Read::kMissing;
    }
    text = text_;
    return Read::kFound;
  }
  bool Set(std::string_view key, std::string_view text, std::string& /*error*/) override {
    if (key == kKey) {
      text_ = std::string(text);
    }
    return true;
  }
  static constexpr std::string_view kKey = "mergegame.fuzz.progress";

 private:
  std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::StoredValues untouched{{"kept", int32_t{1}}};
  platform::StoredValues values = untouched;
  std::string error;
  if (!platform::DecodeStorageSnapshot(text, values, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    FUZZ_CHECK(values == untouched);
    return 0;
  }
  const std::string again = platform::EncodeStorageSnapshot(values);
  platform::StoredValues back;
  FUZZ_CHECK(platform::DecodeStorageSnapshot(again, back, error));
  FUZZ_CHECK(back == values);
  FUZZ_CHECK(platform::EncodeStorageSnapshot(back) == again);

  auto storage = std::make_shared<OneItemStorage>(text);
  int warnings = 0;
  auto parts = platform::OpenWebStoreOn(storage, std::string(OneItemStorage::kKey),
                                        [&warnings](const std::string&) { ++warnings; });
  FUZZ_CHECK(warnings == 0 && parts.store->IsPersistent());
  FUZZ_CHECK(parts.store->Keys().size() == values.size());
  for (const auto& [key, value] : values) {
    FUZZ_CHECK(parts.store->Get(key) == value);
  }
  return 0;
}
