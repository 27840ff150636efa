/*
 * Reads the build number from the resources on each call, passing the text on untrimmed.
 */
#include "engine/services/ApplicationInfo.h"

#include "engine/services/Resources.h"

namespace engine {

std::string ApplicationInfo::BuildNumber(const Resources& resources) {
  return resources.LoadText("teamcitybuildnumber").value_or("");
}

}  // namespace engine
