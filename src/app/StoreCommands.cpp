#include "app/StoreCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"

int DumpStoreCommand(const engine::KeyValueStore& store) {
  const std::string json = engine::DumpStoreJson(store);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int ImportStoreCommand(engine::KeyValueStore& store, const std::string& file) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, ec)) {
    in.open(file, std::ios::binary);
  }
  std::ostringstream text;
  if (in) {
    text << in.rdbuf();
  }
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "mergegame: cannot read %s\n", file.c_str());
    return 2;
  }
  std::string error;
  if (!engine::ImportStoreJson(store, text.str(), error)) {
    // ImportStoreJson logs the reason itself.
    return 2;
  }
  return 0;
}

void CopyStore(const engine::KeyValueStore& from, engine::KeyValueStore& to) {
  to.DeleteAll();
  for (const std::string& key : from.Keys()) {
    const std::optional<engine::StoreValue> value = from.Get(key);
    if (const auto* number = std::get_if<int32_t>(&*value)) {
      to.SetInt(key, *number);
    } else {
      to.SetString(key, std::get<std::string>(*value));
    }
  }
}
