#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"

namespace engine {
class Container;
class GameObject;
}  // namespace engine

namespace game {

class AdProvider;
class MessageBox;
class TutorialManager;

// The consent dialog the player accepts once before any advert loads. Opened by
// GDRP_DLG_NEED_SHOW, which the ad provider raises on a launch without stored consent once its
// network is up. Its text holds two links, objects named "TermsOfService" and "PrivacyPolicy",
// that open the addresses in term_url and pp_url (settings of the edition). Its only button,
// Close, accepts: the provider stores the consent and starts every advert. Nothing declines; a
// player who never closes it sees no advert this run and is asked again at the next launch.
class MessageBoxGDRP : public engine::Component {
 public:
  static constexpr const char* kTermsOfService = "TermsOfService";
  static constexpr const char* kPrivacyPolicy = "PrivacyPolicy";

  // Injected; optional: a build without adverts binds none (the consent then gates nothing).
  AdProvider* adProvider = nullptr;
  EventManager* eventManager = nullptr;  // injected, required
  TutorialManager* tutorialManager =
      nullptr;                       // injected, required: its hand hides while this is open
  MessageBox* messageBox = nullptr;  // taken from this object when created
  std::string pp_url{};              // the privacy-policy page, set in the scene
  std::string term_url{};            // the terms-of-use page, set in the scene

  void Inject(engine::Container& c) override;
  // Takes the MessageBox and listens for GDRP_DLG_NEED_SHOW for as long as it exists.
  void Awake() override;

  void Show();
  // Accepts: AcceptGDRP, then the dialog closes.
  void Close();
  // A click on the dialog's text, with the object under the pointer (null: none): a link opens
  // its page; anywhere else opens nothing.
  void OnTextClick(const engine::GameObject* under);

 private:
  ScopedListener needShow_{};
};

// Sits on the consent text and hands every click on it, with the object under the pointer, to
// the dialog.
class ConsentTextClick : public engine::Component {
 public:
  MessageBoxGDRP* dialog = nullptr;  // set in the scene

  bool WantsPointer() const override { return true; }
  void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace game
