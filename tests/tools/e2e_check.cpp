// Checks the dump lines of a driver run against the expectations of an end-to-end test.
//
//   e2e_check EXPECTED DUMPS
//
// EXPECTED holds one expectation a line: a dump tag, a JSON pointer into that dump and the JSON
// value found there, e.g.
//
//   merged /field/0/2/element/index 1
//   merged /field/0/0/element null
//   *      /scene 1                     (every dump)
//   count 3                             (the number of dump lines)
//
// Blank lines, lines starting with '#' and the run directives of run_script.sh (args:, import:,
// png:, serve:) are skipped. Prints one line per failed expectation and exits 1 when any failed, 2
// when a file cannot be read or an expectation is malformed.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

struct Dump {
  std::string tag;
  Json json;
};

bool ReadLines(const char* path, std::vector<std::string>& lines) {
  std::ifstream in(path);
  if (!in) {
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return true;
}

bool Skipped(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') {
    return true;
  }
  for (const char* directive : {"args:", "import:", "png:", "serve:"}) {
    if (line.compare(start, std::string(directive).size(), directive) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_check EXPECTED DUMPS\n");
    return 2;
  }
  std::vector<std::string> expected;
  std::vector<std::string> output;
  if (!ReadLines(argv[1], expected) || !ReadLines(argv[2], output)) {
    std::fprintf(stderr, "e2e_check: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  std::vector<Dump> dumps;
  for (const std::string& line : output) {
    Json json = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object() || !json.contains("tag") || !json["tag"].is_string()) {
      std::printf("e2e: not a dump line: %s\n", line.c_str());
      return 1;
    }
    dumps.push_back({json["tag"].get<std::string>(), std::move(json)});
  }

  int failed = 0;
  for (size_t n = 0; n < expected.size(); ++n) {
    const std::string& line = expected[n];
    if (Skipped(line)) {
      continue;
    }
    std::istringstream in(line);
    std::string tag;
    std::string pointer;
    in >> tag >> pointer;
    std::string valueText;
    std::getline(in, valueText);
    if (tag == "count") {
      const size_t want = static_cast<size_t>(std::stoul(pointer));
      if (dumps.size() != want) {
        std::printf("e2e: %zu dump lines, expected %zu\n", dumps.size(), want);
        ++failed;
      }
      continue;
    }
    const Json value = Json::parse(valueText, nullptr, /*allow_exceptions=*/false);
    if (pointer.empty() || pointer[0] != '/' || value.is_discarded()) {
      std::fprintf(stderr, "e2e_check: %s:%zu: expected TAG /pointer JSON-VALUE\n", argv[1], n + 1);
      return 2;
    }
    const Json::json_pointer at(pointer);
    bool seen = false;
    for (const Dump& dump : dumps) {
      if (tag != "*" && dump.tag != tag) {
        continue;
      }
      seen = true;
      if (!dump.json.contains(at)) {
        std::printf("e2e: %s %s: missing\n", dump.tag.c_str(), pointer.c_str());
        ++failed;
      } else if (dump.json.at(at) != value) {
        std::printf("e2e: %s %s: %s, expected %s\n", dump.tag.c_str(), pointer.c_str(),
                    dump.json.at(at).dump().c_str(), value.dump().c_str());
        ++failed;
      }
      if (tag != "*") {
        break;  // the first dump of that tag
      }
    }
    if (!seen) {
      std::printf("e2e: no dump tagged %s\n", tag.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
