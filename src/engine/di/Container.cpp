/*
 * Turns bindings into instances on first request and keeps the made ones in made_. Found scene
 * components are only pointed to, not owned.
 */
#include "engine/di/Container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Container::~Container() {
  // Releases in reverse order of making. An instance enters made_ only after its make returns, so
  // if making A obtains B, B is stored first and outlives A.
  while (!made_.empty()) {
    made_.pop_back();
  }
}

void* Container::Obtain(Binding& b) {
  if (b.instance) {
    return b.instance;
  }
  if (b.make) {
    assert(!b.resolving && "a kind depends on itself");
    b.resolving = true;
    Owned made = b.make(*this);
    b.resolving = false;
    b.instance = made.get();
    made_.push_back(std::move(made));
    return b.instance;
  }
  if (b.find) {
    // A missing scene component is not remembered, so a later search can still find it.
    b.instance = b.find();
  }
  return b.instance;
}

void Container::ResolveEager() {
  for (const auto& kind : order_) {
    Binding& b = bindings_.at(kind);
    if (b.eager) {
      Obtain(b);
    }
  }
}

void Container::MissingKind(const std::type_info& kind) const {
  int status = 0;
  char* readable = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
  const std::string name = status == 0 && readable != nullptr ? readable : kind.name();
  // __cxa_demangle allocates its result with malloc, so it is freed here, after the copy into
  // name; free accepts null.
  std::free(readable);
  const std::string where =
      scene_ != nullptr ? "scene \"" + scene_->name() + "\"" : "the container";
  Log::Error("di: " + name + " is required but " + where + " does not bind it");
  std::abort();
}

}  // namespace engine
