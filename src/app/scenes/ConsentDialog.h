#pragma once

namespace engine {
class Scene;
}

namespace game {
struct GameConfig;
class MessageBoxGDRP;
}  // namespace game

namespace app {

// Adds the consent dialog (MessageBoxGDRP) to the game scene being built: the title, the text
// with its two links (MessageBoxGDRP/TermsOfService, MessageBoxGDRP/PrivacyPolicy, opening the
// edition's terms-of-service and privacy-policy addresses) and the accepting button
// (MessageBoxGDRP/Close). config may be null: the links then open nothing.
game::MessageBoxGDRP& BuildConsentDialog(engine::Scene& scene, const game::GameConfig* config);

}  // namespace app
