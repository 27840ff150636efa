/*
 * Connects the progress transfer to the page: it offers text as a download, reads a file the
 * player picks, and answers the import hook. EM_JS functions do the browser work, and the two
 * exported C functions bring the page back into the BrowserTransferPage whose address it holds.
 * Text for C++ waits in one slot, which TakeText empties, so each status or failure is followed at
 * once by taking its text. The constructor attaches the object and the destructor detaches it,
 * after which late calls from the page find 0 and stop.
 */
#include "platform/web/browser/BrowserTransfer.h"

#include <emscripten.h>

#include <vector>

// Texts go from the page to C++ through Module.mergegameTransferText, which C++ copies; C++
// answers the hook through Module.mergegameTransferResult. The page knows the C++ object by
// Module.mergegameTransferPage (0 once it is gone).

// The page code below is JavaScript, which the C++ formatter would break (=== into == =).
// clang-format off
// The page's answer to navigator.storage.persist(): 1 kept, 0 not, -1 not known (yet).
EM_JS(int, mergegame_storage_persisted, (), {
  return Module.mergegameStoragePersisted ? Module.mergegameStoragePersisted() : -1;
});

EM_JS(void, mergegame_transfer_attach, (void* page), {
  Module.mergegameTransferPage = page;
  window.mergegame = window.mergegame || {};
  window.mergegame.importProgress = function(text) {
    if (!Module.mergegameTransferPage) {
      return "the game is not running";
    }
    // String() lets a caller pass something other than a string. The old answer is cleared next,
    // so it cannot be returned for this call.
    Module.mergegameTransferText = String(text);
    Module.mergegameTransferResult = "";
    // Runs to its end before returning, so ImportFromHook has already stored its answer when the
    // next line reads it.
    Module["_mergegame_transfer_hook"](Module.mergegameTransferPage);
    return Module.mergegameTransferResult;
  };
});

EM_JS(void, mergegame_transfer_detach, (), {
  Module.mergegameTransferPage = 0;
  if (window.mergegame) {
    delete window.mergegame.importProgress;
  }
});

EM_JS(int, mergegame_transfer_download, (const char* name, const char* text, int length), {
  try {
    // slice copies exactly length bytes out of the C++ heap, so the text needs no closing NUL and
    // the Blob does not depend on that memory afterwards.
    var blob = new Blob([HEAPU8.slice(text, text + length)], {type: "application/json"});
    var url = URL.createObjectURL(blob);
    var link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser may still be fetching the blob after click() returns, so its URL is kept for a
    // minute before being released.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return 1;
  } catch (e) {
    Module.mergegameTransferText = e && e.name ? e.name + ": " + e.message : String(e);
    return 0;
  }
});

// Status to C++: 1 read, 0 not readable (the reason is the text), 2 larger than maxBytes.
EM_JS(void, mergegame_transfer_choose, (double maxBytes), {
  var input = Module.mergegameFileInput;
  if (!input) {
    input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json,text/plain";
    input.style.display = "none";
    input.id = "mergegame-import-file";
    document.body.appendChild(input);
    Module.mergegameFileInput = input;
  }
  var deliver = function(status, text) {
    // Reading a file is asynchronous, so the C++ object may be gone by the time the text arrives;
    // the result is then dropped.
    if (!Module.mergegameTransferPage) {
      return;
    }
    Module.mergegameTransferText = text;
    Module["_mergegame_transfer_file"](Module.mergegameTransferPage, status);
  };
  input.onchange = function() {
    var file = input.files && input.files[0];
    // The same file chosen again must fire again.
    input.value = "";
    // Without a file nothing is delivered, and the callback given to ChooseFile is not called.
    if (!file) {
      return;
    }
    // Checked before reading, so a file over the limit is never loaded into memory.
    if (file.size > maxBytes) {
      deliver(2, "the file is " + file.size + " bytes");
      return;
    }
    // The failure handler is the second argument of then, not a later catch, so an exception
    // thrown while delivering the text does not cause a second delivery as a read error.
    file.text().then(function(text) { deliver(1, text); },
                     function(e) { deliver(0, e && e.name ? e.name + ": " + e.message : String(e)); });
  };
  input.click();
});

EM_JS(void, mergegame_transfer_reload, (), {
  setTimeout(function() { window.location.reload(); }, 0);
});

EM_JS(int, mergegame_transfer_text_length, (), {
  return lengthBytesUTF8(Module.mergegameTransferText || "");
});

EM_JS(void, mergegame_transfer_text_copy, (char* out, int size), {
  stringToUTF8(Module.mergegameTransferText || "", out, size);
  Module.mergegameTransferText = "";
});

EM_JS(void, mergegame_transfer_answer, (const char* line), {
  Module.mergegameTransferResult = UTF8ToString(line);
});
// clang-format on

namespace {

std::string TakeText() {
  const int length = mergegame_transfer_text_length();
  // One byte more than the text, because stringToUTF8 also writes a closing NUL within the given
  // size: "é" has length 2 and needs a buffer of 3.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  mergegame_transfer_text_copy(buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void mergegame_transfer_file(platform::BrowserTransferPage* page, int status) {
  page->FileArrived(status);
}

EMSCRIPTEN_KEEPALIVE void mergegame_transfer_hook(platform::BrowserTransferPage* page) {
  page->ImportFromHook();
}

}  // extern "C"

namespace platform {

BrowserTransferPage::BrowserTransferPage() {
  mergegame_transfer_attach(this);
}

BrowserTransferPage::~BrowserTransferPage() {
  mergegame_transfer_detach();
}

bool BrowserTransferPage::Download(std::string_view fileName, std::string_view text,
                                   std::string& error) {
  // The page reads the name up to a NUL, which a string_view need not have; the text goes with its
  // length instead.
  const std::string name(fileName);
  if (mergegame_transfer_download(name.c_str(), text.data(), static_cast<int>(text.size())) == 0) {
    error = "the browser refused the download (" + TakeText() + ")";
    return false;
  }
  return true;
}

void BrowserTransferPage::ChooseFile(size_t maxBytes,
                                     std::function<void(engine::ImportedProgress)> done) {
  chosen_ = std::move(done);
  mergegame_transfer_choose(static_cast<double>(maxBytes));
}

void BrowserTransferPage::FileArrived(int status) {
  engine::ImportedProgress file;
  if (status == 1) {
    file.read = true;
    file.text = TakeText();
  } else {
    file.error = TakeText();
    file.tooLarge = status == 2;
  }
  if (chosen_) {
    chosen_(std::move(file));
  }
}

void BrowserTransferPage::ImportFromHook() {
  const std::string text = TakeText();
  std::string error;
  if (!hook_) {
    error = "the game offers no import";
  } else if (hook_(text, error)) {
    error.clear();
  } else if (error.empty()) {
    // An empty answer means success to the page, so a refusal without a reason still needs some
    // text.
    error = "refused";
  }
  mergegame_transfer_answer(error.c_str());
}

void BrowserTransferPage::Reload() {
  mergegame_transfer_reload();
}

std::optional<bool> BrowserTransferPage::StoragePersisted() const {
  const int answer = mergegame_storage_persisted();
  if (answer < 0) {
    return std::nullopt;
  }
  return answer == 1;
}

}  // namespace platform
