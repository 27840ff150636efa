#pragma once

#include <string>
#include <string_view>

namespace platform {

// The browser's storage of named text items (localStorage), or a stand-in for it in tests.
// Every call may be refused: storage disabled by the user, a private window, a sandboxed page
// (SecurityError), or a full quota.
class WebStorage {
 public:
  enum class Read { kFound, kMissing, kRefused };

  virtual ~WebStorage() = default;

  // Reads the item named key into text. kRefused, with one line in error, when the storage
  // cannot be used at all.
  virtual Read Get(std::string_view key, std::string& text, std::string& error) = 0;
  // Writes the item in one piece: afterwards it holds text, or, when this returns false (one
  // line in error), exactly what it held before.
  virtual bool Set(std::string_view key, std::string_view text, std::string& error) = 0;
};

}  // namespace platform
