#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// What the simulated advert network does when the game asks it for an advert.
enum class AdFill {
  Ready,    // an advert is there and plays to its end
  None,     // no fill: nothing is ready
  Fail,     // an advert is there but fails to display
  Abandon,  // rewarded only: the player closes it before the reward
};

// The name a script uses for the behaviour ("ready", "none", "fail", "abandon").
std::string_view AdFillName(AdFill fill);

// One step of a driver script. Field positions are (column, row) of the field.
struct ScriptStep {
  struct Frames {
    int count = 0;
  };
  struct Wait {
    double seconds = 0.0;
  };
  struct Tap {
    std::string target{};  // a unique object name or a hierarchy path
  };
  struct TapCell {
    int x = 0;
    int y = 0;
  };
  struct Drag {
    int fromX = 0;
    int fromY = 0;
    bool outside = false;  // released beside the field instead of over a cell
    int toX = 0;
    int toY = 0;
  };
  struct Back {};
  // A key pressed and released, by its SDL name ("Left", "Return", "Tab"), with Shift held when
  // the step wrote it so ("Shift+Tab").
  struct Key {
    std::string name{};
    bool shift = false;
  };
  // A game-controller button pressed and released, by its SDL name ("a", "dpleft",
  // "rightshoulder"), or the left stick pushed to one side and let go ("leftstick-left").
  struct Pad {
    std::string name{};  // the button's name; the whole step's text for a stick push
    bool stick = false;
    int stickX = 0;  // with stick: -1 left, 1 right
    int stickY = 0;  // with stick: -1 up, 1 down (as the controller's y axis counts)
  };
  struct Focus {
    bool hasFocus = true;
  };
  struct Pause {
    bool paused = false;
  };
  struct AdvanceClock {
    double seconds = 0.0;
  };
  struct Ads {
    std::optional<AdFill> interstitial{};
    std::optional<AdFill> rewarded{};
  };
  struct Dump {
    std::string tag{};
  };
  struct Screenshot {
    std::string file{};
  };
  struct Quit {};

  using Action = std::variant<Frames, Wait, Tap, TapCell, Drag, Back, Key, Pad, Focus, Pause,
                              AdvanceClock, Ads, Dump, Screenshot, Quit>;
  Action action{Frames{}};
  int number = 0;  // 1-based place in the script, for messages
};

// The key names a "key" step takes (before an optional "Shift+"), and the button and stick names
// of a "pad" step, in the order an error message lists them.
const std::vector<std::string_view>& ScriptKeyNames();
const std::vector<std::string_view>& ScriptPadNames();

// Reads a script: a JSON array of steps, each an object with exactly one known member whose value
// has the documented form. Nothing may follow a quit step. False with one line in error naming
// the step and what is wrong with it ("step 3: \"tapCell\" needs [x, y] ...").
bool ParseScript(std::string_view text, std::vector<ScriptStep>& out, std::string& error);

}  // namespace app
