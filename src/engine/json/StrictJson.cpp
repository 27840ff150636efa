#include "engine/json/StrictJson.h"

#include <vector>

#include "engine/core/ControlBytes.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string WithoutLibraryId(std::string what) {
  // The library's message starts with its own exception id, which means nothing to a reader.
  if (const auto end = what.find("] ");
      what.starts_with("[json.exception") && end != std::string::npos) {
    what.erase(0, end + 2);
  }
  return what;
}

// Builds the value while the reader walks the text. The library's own callback reader rescans
// the enclosing container after every closed object, which makes a script of a million steps
// take minutes; this one does constant work per event and stops at the depth limit.
class Builder {
 public:
  Builder(Json& root, bool refuseRepeatedKeys) : root_(root), refuse_(refuseRepeatedKeys) {}

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Put(Json(value)) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
    return Put(Json(value)) != nullptr;
  }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))) != nullptr; }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t /*size*/) { return Open(Json::object()); }
  bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Json::string_t& name) {
    Json& object = *open_.back();
    if (refuse_ && repeated_.empty() && object.contains(name)) {
      repeated_ = name;
    }
    // A repeated key keeps its last value, as the library's reader does.
    pendingMember_ = &object[name];
    return true;
  }

  template <typename Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const Exception& failure) {
    error_ = WithoutLibraryId(failure.what());
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& error() const { return error_; }
  const std::string& repeated() const { return repeated_; }

 private:
  Json* Put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    *pendingMember_ = std::move(value);
    return pendingMember_;
  }

  bool Open(Json&& empty) {
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      tooDeep_ = true;
      return false;
    }
    // Open containers are always the last entry of their parent, which only grows after they
    // close, so these pointers stay valid.
    open_.push_back(Put(std::move(empty)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  const bool refuse_;
  std::vector<Json*> open_{};
  Json* pendingMember_ = nullptr;
  bool tooDeep_ = false;
  std::string error_{};
  std::string repeated_{};
};

bool Parse(std::string_view text, Json& out, std::string& error, bool refuseRepeatedKeys) {
  Json parsed;
  Builder builder(parsed, refuseRepeatedKeys);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
  if (builder.tooDeep()) {
    error = "not valid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  if (!ok) {
    error = "not valid JSON: " + builder.error();
    return false;
  }
  if (!builder.repeated().empty()) {
    // The key holds whatever its escapes said, a line break too: the reason stays one line.
    error = "key \"" + EscapeControlBytes(builder.repeated()) + "\" appears twice in one object";
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace

bool ParseStrictJson(std::string_view text, Json& out, std::string& error) {
  return Parse(text, out, error, true);
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  return Parse(text, out, error, false);
}

bool ParseStrictJsonOf(std::string_view text, JsonKind kind, std::string_view wrongKind, Json& out,
                       std::string& error) {
  if (!ParseStrictJson(text, out, error)) {
    return false;
  }
  if (kind == JsonKind::Object ? !out.is_object() : !out.is_array()) {
    error = wrongKind;
    return false;
  }
  return true;
}

}  // namespace engine
