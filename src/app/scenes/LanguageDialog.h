#pragma once

namespace engine {
class Scene;
}

namespace game {
class MessageBoxLanguage;
class MessageBoxOptions;
}  // namespace game

namespace app {

class DialogView;

// Adds the language list ("MessageBoxLanguage"): its Title, a button a language named
// "Choose_<table>" ("Choose_German") with the language's own name, the one being played in the
// main colour and where the cursor starts, and Close, back to the options.
game::MessageBoxLanguage& BuildLanguageDialog(engine::Scene& scene);

// Adds the options' way to the list to the options dialog being built: the button
// "ShowLanguages", "<Language>: <its own name>".
void AddLanguageButton(DialogView& options, game::MessageBoxLanguage& languages);

}  // namespace app
