/*
 * Turns browser key names and polled controller states into calls on engine::Input, and a script's
 * key and pad steps into those same names and states. Keys come as events that carry their own
 * repeat flag. Controllers are polled instead, so WebPads keeps the last buttons and stick of each
 * pad to tell a new press from a held one.
 */
#include "app/web/WebKeys.h"

#include "engine/input/Input.h"

namespace app {

bool HandleWebKey(std::string_view key, bool shift, bool repeat, engine::Input& input) {
  if (key == "Escape" || key == "Backspace" || key == "GoBack") {
    // A repeat does nothing here but still returns true below, so the browser does not get the
    // held key either.
    if (!repeat) {
      input.PressBack();
    }
  } else if (key == "ArrowUp") {
    input.Navigate(engine::MoveDirection::Up);
  } else if (key == "ArrowDown") {
    input.Navigate(engine::MoveDirection::Down);
  } else if (key == "ArrowLeft") {
    input.Navigate(engine::MoveDirection::Left);
  } else if (key == "ArrowRight") {
    input.Navigate(engine::MoveDirection::Right);
  } else if (key == "Enter" || key == " ") {
    if (!repeat) {
      input.Submit();
    }
  } else if (key == "Delete") {
    if (!repeat) {
      input.Delete();
    }
  } else if (key == "Tab") {
    if (!repeat) {
      input.Tab(shift);
    }
  } else {
    // Anything else is the browser's (reload, developer tools, ...).
    return false;
  }
  return true;
}

std::string_view WebKeyOf(const ScriptStep::Key& key) {
  struct Named {
    std::string_view sdl;
    std::string_view web;
  };
  static constexpr Named kKeys[] = {
      {"Left", "ArrowLeft"}, {"Right", "ArrowRight"}, {"Up", "ArrowUp"},
      {"Down", "ArrowDown"}, {"Return", "Enter"},     {"Space", " "},
      {"Escape", "Escape"},  {"Delete", "Delete"},    {"Tab", "Tab"},
  };
  for (const Named& k : kKeys) {
    if (k.sdl == key.name) {
      return k.web;
    }
  }
  // A name outside the table gives an empty view, which HandleWebKey answers with false.
  return {};
}

WebPadState WebPadStateOf(const ScriptStep::Pad& pad, bool down) {
  WebPadState state;
  if (!down) {
    return state;
  }
  // A stick step returns here, so the pad's name is not looked up. stickY counts downwards like
  // leftY: -1 is turned into 1, up, by WebPads::Update.
  if (pad.stick) {
    state.leftX = static_cast<float>(pad.stickX);
    state.leftY = static_cast<float>(pad.stickY);
    return state;
  }
  struct Named {
    std::string_view name;
    int button;
  };
  static constexpr Named kButtons[] = {
      {"a", WebPadState::kA},
      {"b", WebPadState::kB},
      {"x", WebPadState::kX},
      {"leftshoulder", WebPadState::kLeftShoulder},
      {"rightshoulder", WebPadState::kRightShoulder},
      {"dpup", WebPadState::kUp},
      {"dpdown", WebPadState::kDown},
      {"dpleft", WebPadState::kLeft},
      {"dpright", WebPadState::kRight},
  };
  for (const Named& b : kButtons) {
    if (b.name == pad.name) {
      state.pressed[static_cast<size_t>(b.button)] = true;
    }
  }
  return state;
}

bool WebPads::Update(int index, const WebPadState& state, engine::Input& input) {
  // An index seen for the first time gets a pad with nothing pressed, so a button already down in
  // that poll counts as a press.
  Pad& pad = pads_[index];
  bool sent = false;
  // Compares with the previous poll: a button that is down, down, up, down over four polls is
  // pressed in the first and the last.
  auto pressed = [&](int button) {
    const auto b = static_cast<size_t>(button);
    return state.pressed[b] && !pad.pressed[b];
  };
  if (pressed(WebPadState::kUp)) {
    input.Navigate(engine::MoveDirection::Up);
    sent = true;
  }
  if (pressed(WebPadState::kDown)) {
    input.Navigate(engine::MoveDirection::Down);
    sent = true;
  }
  if (pressed(WebPadState::kLeft)) {
    input.Navigate(engine::MoveDirection::Left);
    sent = true;
  }
  if (pressed(WebPadState::kRight)) {
    input.Navigate(engine::MoveDirection::Right);
    sent = true;
  }
  if (pressed(WebPadState::kA)) {
    input.Submit();
    sent = true;
  }
  if (pressed(WebPadState::kB)) {
    input.PressBack();
    sent = true;
  }
  if (pressed(WebPadState::kX)) {
    input.Delete();
    sent = true;
  }
  if (pressed(WebPadState::kLeftShoulder)) {
    input.Tab(/*backwards=*/true);
    sent = true;
  }
  if (pressed(WebPadState::kRightShoulder)) {
    input.Tab(/*backwards=*/false);
    sent = true;
  }
  // Stored only after the checks above, which would otherwise see each button as already held and
  // lose its press.
  pad.pressed = state.pressed;
  // The Gamepad API's y grows downwards; the stick reads upwards.
  if (const auto direction = pad.stick.Update(state.leftX, -state.leftY)) {
    input.Navigate(*direction);
    sent = true;
  }
  return sent;
}

}  // namespace app
