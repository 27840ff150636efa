// --import-store: any text is taken or refused with one line; what is taken dumps, and the dump
// imports to the same store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto store = engine::KeyValueStore::InMemory();
  std::string error;
  if (!engine::ImportStoreJson(*store, text, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    FUZZ_CHECK(store->Keys().empty());
    return 0;
  }
  const std::string dump = engine::DumpStoreJson(*store);
  auto again = engine::KeyValueStore::InMemory();
  FUZZ_CHECK(engine::ImportStoreJson(*again, dump, error));
  FUZZ_CHECK(engine::DumpStoreJson(*again) == dump);
  return 0;
}
