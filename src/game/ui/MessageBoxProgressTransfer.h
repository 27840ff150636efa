#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Container;
class Input;
class Text;
}  // namespace engine

namespace game {

class DialogStack;
class MessageBox;

// What became of an export or an import of progress: a title, a line for the player and the
// technical detail (a path, a file name, why a file was refused). Opens above the options.
class MessageBoxProgressTransfer : public engine::Component {
 public:
  // Set in the scene.
  engine::Text* title = nullptr;
  engine::Text* message = nullptr;
  engine::Text* detail = nullptr;
  MessageBox* messageBox = nullptr;  // taken from this object when created

  // Injected, required (the game scene binds them all): never null once injected.
  DialogStack* dialogStack = nullptr;
  engine::Input* input = nullptr;

  void Inject(engine::Container& c) override;
  void Awake() override;
  // Back closes the dialog while it is the one on top.
  void Update() override;

  // Puts the current language's texts of both terms, and detail as it is, on the labels, then
  // opens the dialog.
  void Show(std::string_view titleTerm, std::string_view messageTerm,
            const std::string& detailText);
  void Close();

 private:
  bool open_ = false;
};

}  // namespace game
