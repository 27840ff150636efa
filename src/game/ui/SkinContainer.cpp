/*
 * Turns the JSON text of a skin into a SkinContainer or a one-line error. LoadSkinContainer checks
 * the edition name, reads the text and passes it to ParseSkinContainer, which parses it while
 * DuplicateKeyFinder watches the events and then reads the fields through a Reader. ReadLadder
 * handles the two element lists, sharing one map of keys between them. Checking stops at the first
 * failure, and the result is built in a local container that is moved out at the very end.
 */
#include "game/ui/SkinContainer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ControlBytes.h"
#include "engine/json/StrictJson.h"
#include "engine/services/Resources.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Finds the first key that appears twice in one JSON object, which the JSON reader would
// otherwise settle silently by keeping the last value. Tracks the path of the current value so
// that the report can name it.
class DuplicateKeyFinder {
 public:
  // The parser calls this for its events, and returning false drops the value concerned. A key
  // event comes before its value, so top.key is already set when an object or list under it opens
  // and asks PathHere for its path. After the first duplicate the tracking stops and the rest is
  // parsed as usual, so that first path is the one reported.
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    // Past the limit everything is dropped, so the value stays shallow and the events that
    // follow are not tracked.
    if (tooDeep_) {
      return false;
    }
    // The outermost value has depth 0: with a limit of 3, three nested levels would pass and the
    // fourth would set tooDeep_.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= engine::kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    if (!duplicate_.empty()) {
      return true;
    }
    switch (event) {
      case Json::parse_event_t::object_start:
        frames_.push_back(Frame{PathHere(), false, {}, {}, 0});
        break;
      case Json::parse_event_t::array_start:
        frames_.push_back(Frame{PathHere(), true, {}, {}, 0});
        break;
      case Json::parse_event_t::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) {
          duplicate_ = Join(top.path, top.key);
        }
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // The closed frame goes first, so that ElementDone advances the index of the list around
        // it and not of the list that just ended.
        frames_.pop_back();
        ElementDone();
        break;
      case Json::parse_event_t::value:
        ElementDone();
        break;
    }
    return true;
  }

  // The path of the first repeated key, empty when there is none.
  const std::string& duplicate() const { return duplicate_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  // One object or list still open. Its path is fixed when it opens, while key or index moves on
  // with the value being read.
  struct Frame {
    std::string path;
    bool array = false;
    std::set<std::string> keys;
    std::string key;  // of the value being read, in an object
    int index = 0;    // of the value being read, in an array
  };

  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }

  // In the second rank of Life the innermost open list has path "Life.elements" and index 1, which
  // gives "Life.elements[1]".
  std::string PathHere() const {
    if (frames_.empty()) {
      return {};
    }
    const Frame& top = frames_.back();
    return top.array ? top.path + "[" + std::to_string(top.index) + "]" : Join(top.path, top.key);
  }

  void ElementDone() {
    if (!frames_.empty() && frames_.back().array) {
      ++frames_.back().index;
    }
  }

  std::vector<Frame> frames_;
  std::string duplicate_;
  bool tooDeep_ = false;
};

// Reads and checks single fields of a parsed document. A failed check writes its message straight
// into the caller's error string and returns false, so calls can be chained with && and the chain
// ends at the first message.
struct Reader {
  std::string prefix;  // "skin: file: "
  std::string& error;

  bool Fail(const std::string& path, const std::string& what) {
    error = prefix + path + ": " + what;
    return false;
  }

  // Refuses any member of object not in known.
  bool OnlyKnown(const Json& object, const std::string& path,
                 std::initializer_list<const char*> known) {
    for (const auto& member : object.items()) {
      // A named copy: clang before 16 cannot capture a structured binding.
      const std::string& key = member.key();
      const bool listed =
          std::any_of(known.begin(), known.end(), [&key](const char* k) { return key == k; });
      if (!listed) {
        return Fail(Join(path, key), "unknown field");
      }
    }
    return true;
  }

  // Returns a pointer into object, valid only as long as the document lives, or null with the
  // error already set. A JSON null counts as present here and is refused later by the type checks.
  const Json* Member(const Json& object, const std::string& path, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) {
      Fail(Join(path, name), "is missing");
      return nullptr;
    }
    return &*it;
  }

  bool Object(const Json& object, const std::string& path, const char* name, const Json*& out) {
    out = Member(object, path, name);
    if (out == nullptr) {
      return false;
    }
    if (!out->is_object()) {
      return Fail(Join(path, name), "must be an object");
    }
    return true;
  }

  bool Float(const Json& object, const std::string& path, const char* name, float& out, float min,
             float max, const char* range) {
    const Json* v = Member(object, path, name);
    if (v == nullptr) {
      return false;
    }
    if (!v->is_number()) {
      return Fail(Join(path, name), "must be a number");
    }
    const double d = v->get<double>();
    // Both limits are inclusive and are tested on the double, before narrowing: 1e300 is refused
    // here and never reaches the cast, where it would not fit a float.
    if (!std::isfinite(d) || d < min || d > max) {
      return Fail(Join(path, name), range);
    }
    out = static_cast<float>(d);
    return true;
  }

  bool String(const Json& object, const std::string& path, const char* name, std::string& out,
              bool mayBeEmpty) {
    const Json* v = Member(object, path, name);
    if (v == nullptr) {
      return false;
    }
    if (!v->is_string()) {
      return Fail(Join(path, name), "must be a string");
    }
    std::string s = v->get<std::string>();
    if (s.empty() && !mayBeEmpty) {
      return Fail(Join(path, name), "must not be empty");
    }
    out = std::move(s);
    return true;
  }

  // Reads a member of the document's root, hence the empty path. x is stored before y is checked,
  // so a failure can leave out half written; the caller passes fields of a local container that is
  // then dropped.
  bool Pair(const Json& object, const char* name, engine::Vector2& out, float min, float max,
            const char* range) {
    const Json* v = nullptr;
    if (!Object(object, "", name, v) || !OnlyKnown(*v, name, {"x", "y"})) {
      return false;
    }
    return Float(*v, name, "x", out.x, min, max, range) &&
           Float(*v, name, "y", out.y, min, max, range);
  }

  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
};

// A key is one CamelCase word: it doubles as the localisation term.
bool IsCamelCaseWord(const std::string& s) {
  // Letters are compared as ASCII, whatever the locale: "Stone2" passes, while "stone", "2Stone"
  // and "Big Stone" do not. The test for empty comes first because s[0] is read next.
  if (s.empty() || s[0] < 'A' || s[0] > 'Z') {
    return false;
  }
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// Comparing single bytes is enough for UTF-8 glyphs, since the bytes of a multi-byte character
// never equal one of these four.
bool HasWhitespace(const std::string& s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Reads one family's ranks in file order, so an element's index in the list is its rank. On
// failure out may hold the ranks read so far.
bool ReadLadder(Reader& r, const Json& doc, ElementType type, const char* family,
                std::map<std::string, std::string>& seenKeys, ElementData& out) {
  const Json* f = nullptr;
  if (!r.Object(doc, "", family, f) || !r.OnlyKnown(*f, family, {"elements"})) {
    return false;
  }
  const std::string listPath = std::string(family) + ".elements";
  const Json* list = r.Member(*f, family, "elements");
  if (list == nullptr) {
    return false;
  }
  if (!list->is_array()) {
    return r.Fail(listPath, "must be a list of ranks");
  }
  if (list->empty()) {
    return r.Fail(listPath, "must hold at least one rank");
  }
  out.type = type;
  out.maxUnlocked = -1;
  out.elements.clear();
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = listPath + "[" + std::to_string(i) + "]";
    const Json& rank = (*list)[i];
    if (!rank.is_object()) {
      return r.Fail(path, "must be an object");
    }
    ElementDataItem item;
    if (!r.OnlyKnown(rank, path, {"key", "sprite"}) ||
        !r.String(rank, path, "key", item.key, false) ||
        !r.String(rank, path, "sprite", item.sprite, false)) {
      return false;
    }
    if (!IsCamelCaseWord(item.key)) {
      return r.Fail(path + ".key", "\"" + item.key + "\" is not one CamelCase word");
    }
    if (HasWhitespace(item.sprite)) {
      return r.Fail(path + ".sprite", "must be one glyph without spaces");
    }
    // seenKeys spans both families and remembers where each key first stood. If Life.elements[3]
    // repeats the key of Inanimate.elements[1], the error names the former and adds "first at
    // Inanimate.elements[1]".
    const auto [it, fresh] = seenKeys.emplace(item.key, path);
    if (!fresh) {
      return r.Fail(path + ".key",
                    "duplicate key \"" + item.key + "\" (first at " + it->second + ")");
    }
    out.elements.push_back(std::move(item));
  }
  return true;
}

}  // namespace

bool ParseSkinContainer(std::string_view text, std::string_view fileName, SkinContainer& out,
                        std::string& error) {
  // Bound to error before the first check, so it is in place on every return below, including
  // those whose message quotes keys or names from the file.
  const engine::EscapeOnExit oneLine(error);
  const std::string prefix = "skin: " + std::string(fileName) + ": ";
  DuplicateKeyFinder duplicates;
  // std::ref makes the parser work on this very object; a copy would keep the findings to itself.
  // The false turns parse exceptions off, so bad syntax gives a discarded value instead.
  const Json doc = Json::parse(text, std::ref(duplicates), false);
  // Asked first, because the values dropped past the limit would make a later check fail with a
  // message that says nothing of the depth.
  if (duplicates.tooDeep()) {
    error = prefix + "is not valid JSON: nested deeper than " +
            std::to_string(engine::kMaxJsonDepth) + " levels";
    return false;
  }
  if (doc.is_discarded()) {
    error = prefix + "is not valid JSON";
    return false;
  }
  if (!duplicates.duplicate().empty()) {
    error = prefix + duplicates.duplicate() + ": duplicate JSON key";
    return false;
  }
  if (!doc.is_object()) {
    error = prefix + "must hold one JSON object";
    return false;
  }
  Reader r{prefix, error};
  // Runs before the fields are read, so a misspelt name is reported as it stands in the file and
  // not as the correct name missing. A new field must be added here as well as read below.
  if (!r.OnlyKnown(doc, "",
                   {"edition",
                    "palette",
                    "cellSize",
                    "tileAnchor",
                    "chestSprite",
                    "bonusChestSprite",
                    "boxSprite",
                    "crossPromoChestSprite",
                    "shallowTile",
                    "groundTile",
                    "grassTile",
                    "goldTile",
                    "waterTile",
                    "selectionTile",
                    "similarHighlightTile",
                    "addCellTile",
                    "invisibleCellTile",
                    "emptySprite",
                    "Inanimate",
                    "Life",
                    "colliderSizeX",
                    "colliderSizeY",
                    "fieldsY"})) {
    return false;
  }
  // Filled step by step and moved to out only after the last check, which keeps out unchanged on
  // failure.
  SkinContainer c;
  std::string editionName;
  if (!r.String(doc, "", "edition", editionName, false)) {
    return false;
  }
  const std::optional<SKINS> edition = SkinFromFileName(editionName);
  if (!edition) {
    return r.Fail("edition", "unknown edition \"" + editionName + "\" (lumenta or brimvale)");
  }
  c.edition = *edition;
  constexpr float kHuge = 1.0e6f;
  bool ok = r.String(doc, "", "palette", c.palette, false) &&
            r.Pair(doc, "cellSize", c.cellSize, 1.0e-3f, kHuge, "must be greater than 0") &&
            r.Pair(doc, "tileAnchor", c.tileAnchor, 0.0f, 1.0f, "must be between 0 and 1");
  // Ties a JSON member to the string it fills in c. mayBeEmpty allows "" as the value, but the
  // member itself must still be present.
  struct Named {
    const char* name;
    std::string* field;
    bool mayBeEmpty;
  };
  const Named names[] = {
      {"chestSprite", &c.chestSprite, false},
      {"bonusChestSprite", &c.bonusChestSprite, false},
      {"boxSprite", &c.boxSprite, false},
      {"crossPromoChestSprite", &c.crossPromoChestSprite, false},
      {"shallowTile", &c.shallowTile, false},
      {"groundTile", &c.groundTile, false},
      {"grassTile", &c.grassTile, false},
      {"goldTile", &c.goldTile, false},
      {"waterTile", &c.waterTile, true},
      {"selectionTile", &c.selectionTile, false},
      {"similarHighlightTile", &c.similarHighlightTile, false},
      {"addCellTile", &c.addCellTile, false},
      {"invisibleCellTile", &c.invisibleCellTile, false},
      {"emptySprite", &c.emptySprite, true},
  };
  for (const Named& n : names) {
    // Once ok is false, String is not called again, so the message of the first bad field is not
    // overwritten.
    ok = ok && r.String(doc, "", n.name, *n.field, n.mayBeEmpty);
  }
  ok = ok &&
       r.Float(doc, "", "colliderSizeX", c.colliderSizeX, 0.0f, kHuge, "must not be negative") &&
       r.Float(doc, "", "colliderSizeY", c.colliderSizeY, 0.0f, kHuge, "must not be negative") &&
       r.Float(doc, "", "fieldsY", c.fieldsY, -kHuge, kHuge, "must be a finite number");
  if (!ok) {
    return false;
  }
  std::map<std::string, std::string> seenKeys;
  // The two calls below write data[0] and data[1] directly, so kElementTypeCount must be at least
  // 2. A further family would need its own call and its name in the list of known fields.
  c.data.resize(kElementTypeCount);
  if (!ReadLadder(r, doc, ElementType::Inanimate, "Inanimate", seenKeys, c.data[0]) ||
      !ReadLadder(r, doc, ElementType::Life, "Life", seenKeys, c.data[1])) {
    return false;
  }
  out = std::move(c);
  return true;
}

bool LoadSkinContainer(const engine::Resources& resources, std::string_view editionName,
                       SkinContainer& out, std::string& error) {
  // The name is matched against the known editions before it becomes part of a path, so other text
  // never reaches the resources.
  const std::optional<SKINS> edition = SkinFromFileName(editionName);
  if (!edition) {
    error = "skin: unknown edition \"" + std::string(editionName) + "\" (lumenta or brimvale)";
    return false;
  }
  const std::string name = "skins/" + std::string(editionName) + ".json";
  const std::optional<std::string> text = resources.LoadText(name);
  if (!text) {
    error = "skin: cannot read " + name;
    return false;
  }
  // Parsing can succeed and the edition check still fail, so the result waits here until both have
  // passed.
  SkinContainer c;
  if (!ParseSkinContainer(*text, name, c, error)) {
    return false;
  }
  // Catches a file stored under the wrong name: a skins/brimvale.json whose edition is "lumenta"
  // parses well but is refused.
  if (c.edition != *edition) {
    error = "skin: " + name + ": edition: \"" + std::string(SkinFileName(c.edition)) +
            "\" but the file is the skin of \"" + std::string(editionName) + "\"";
    return false;
  }
  out = std::move(c);
  return true;
}

}  // namespace game
