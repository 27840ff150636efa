#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/web/WebStorage.h"

namespace web_test {

// A browser storage in a map that can be told to refuse: everything (storage disabled, a
// SecurityError), or only writes (a full quota). A refused write leaves the item as it was.
class FakeWebStorage final : public platform::WebStorage {
 public:
  Read Get(std::string_view key, std::string& text, std::string& error) override {
    ++reads;
    if (refuseAll) {
      error = "SecurityError: The operation is insecure.";
      return Read::kRefused;
    }
    const auto found = items.find(std::string(key));
    if (found == items.end()) {
      return Read::kMissing;
    }
    text = found->second;
    return Read::kFound;
  }
  bool Set(std::string_view key, std::string_view text, std::string& error) override {
    ++writes;
    if (refuseAll) {
      error = "SecurityError: The operation is insecure.";
      return false;
    }
    if (refuseWrites) {
      error = "QuotaExceededError: The quota has been exceeded.";
      return false;
    }
    items[std::string(key)] = std::string(text);
    return true;
  }

  std::map<std::string, std::string> items{};
  bool refuseAll = false;
  bool refuseWrites = false;
  int reads = 0;
  int writes = 0;
};

}  // namespace web_test
