#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens store pages and web links. Only URLs with an allowed scheme are opened; anything else
// (a file path, a script URL, text with control characters) is refused.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens the URL when it is valid; returns whether it was handed on.
  bool Open(std::string_view url);
  static bool IsValid(std::string_view url);

 protected:
  virtual bool OpenValidated(const std::string& url) = 0;
};

// Remembers what it was asked to open; the headless front end and tests use it.
class RecordingUrlOpener final : public UrlOpener {
 public:
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  bool OpenValidated(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
