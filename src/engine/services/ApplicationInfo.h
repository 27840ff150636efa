#pragma once

#include <string>

namespace engine {

class Resources;

// What the application knows about itself.
struct ApplicationInfo {
  std::string version = MERGEGAME_VERSION;  // from the build
  bool isDevelopmentBuild = MERGEGAME_DEVELOPMENT_BUILD != 0;
  std::string identifier = "com.mergegame";  // package identifier of the running edition
  std::string productName = "mergegame";
  std::string dataPath;  // folder of the progress store and the logs

  // The build number: the whole text of the resource "teamcitybuildnumber", empty when missing.
  static std::string BuildNumber(const Resources& resources);
};

}  // namespace engine
