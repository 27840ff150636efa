#include "platform/web/browser/LocalStorage.h"

#include <emscripten.h>

#include <vector>

// The page's side keeps the last text read or the last error in Module.mergegameStorageText; the
// C++ side copies it from there, so no memory is handed between the two.

// The page code below is JavaScript, which the C++ formatter would break (=== into == =).
// clang-format off
// 1 found, 0 missing, -1 refused (the reason is the text).
EM_JS(int, mergegame_storage_get, (const char* key), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    Module.mergegameStorageText = value == null ? "" : value;
    return value == null ? 0 : 1;
  } catch (e) {
    Module.mergegameStorageText = e && e.name ? e.name + ": " + e.message : String(e);
    return -1;
  }
});

// 1 written, 0 refused (the reason is the text).
EM_JS(int, mergegame_storage_set, (const char* key, const char* text, int length), {
  try {
    // Decoded by length, not up to a NUL: a damaged value copied aside keeps all of its text.
    var value = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
    window.localStorage.setItem(UTF8ToString(key), value);
    return 1;
  } catch (e) {
    Module.mergegameStorageText = e && e.name ? e.name + ": " + e.message : String(e);
    return 0;
  }
});

EM_JS(int, mergegame_storage_text_length, (),
      { return lengthBytesUTF8(Module.mergegameStorageText || ""); });

EM_JS(void, mergegame_storage_text_copy, (char* out, int size), {
  stringToUTF8(Module.mergegameStorageText || "", out, size);
  Module.mergegameStorageText = "";
});

EM_JS(void, mergegame_storage_warning, (const char* line), {
  var text = UTF8ToString(line);
  console.warn("mergegame: " + text);
  var show = function() {
    if (document.getElementById("mergegame-storage-warning")) {
      return;
    }
    var banner = document.createElement("div");
    banner.id = "mergegame-storage-warning";
    banner.setAttribute("role", "alert");
    banner.textContent = text.charAt(0).toUpperCase() + text.slice(1) + ".";
    banner.style.cssText =
        "position:fixed;left:0;right:0;top:0;z-index:1000;box-sizing:border-box;" +
        "padding:calc(env(safe-area-inset-top) + 8px) calc(env(safe-area-inset-right) + 12px) " +
        "8px calc(env(safe-area-inset-left) + 12px);font:14px/1.35 sans-serif;color:#20160a;" +
        "background:#ffd27a;box-shadow:0 2px 6px rgba(0,0,0,.35);text-align:center;" +
        "cursor:pointer;touch-action:manipulation;";
    banner.title = "Tap to close";
    banner.addEventListener(
        "click", function() { banner.remove(); });
    document.body.appendChild(banner);
  };
  if (document.body) {
    show();
  } else {
    document.addEventListener("DOMContentLoaded", show);
  }
});
// clang-format on

namespace {

std::string TakeText() {
  const int length = mergegame_storage_text_length();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  mergegame_storage_text_copy(buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

namespace platform {

WebStorage::Read LocalStorage::Get(std::string_view key, std::string& text, std::string& error) {
  const std::string name(key);
  const int found = mergegame_storage_get(name.c_str());
  if (found < 0) {
    error = TakeText();
    return Read::kRefused;
  }
  text = TakeText();
  return found == 0 ? Read::kMissing : Read::kFound;
}

bool LocalStorage::Set(std::string_view key, std::string_view text, std::string& error) {
  const std::string name(key);
  if (mergegame_storage_set(name.c_str(), text.data(), static_cast<int>(text.size())) == 0) {
    error = TakeText();
    return false;
  }
  return true;
}

void ShowStorageWarningOnPage(const std::string& line) {
  mergegame_storage_warning(line.c_str());
}

}  // namespace platform
