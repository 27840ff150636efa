#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
struct ApplicationInfo;
class Resources;
}  // namespace engine

namespace game {

// The version label: placed on a text label, it shows version.build ("1.4.312"), with a "d"
// after it in development builds ("1.4.312d").
class Version : public engine::Component {
 public:
  // Sets the label of its object, when the object has one.
  void Start() override;

  // The application's version, ".", the whole text of the build-number resource (empty when
  // missing), then "d" in a development build.
  static std::string Label(const engine::ApplicationInfo& info, const engine::Resources& resources);
};

}  // namespace game
