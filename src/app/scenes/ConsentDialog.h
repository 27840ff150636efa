#pragma once

namespace engine {
class Scene;
}
struct GameConfig;
class MessageBoxGDRP;

// Adds the consent dialog (MessageBoxGDRP) to the game scene being built: the title, the text
// with its two links (MessageBoxGDRP/TermsOfService, MessageBoxGDRP/PrivacyPolicy, opening the
// edition's terms-of-service and privacy-policy addresses) and the accepting button
// (MessageBoxGDRP/Close). config may be null: the links then open nothing.
MessageBoxGDRP& BuildConsentDialog(engine::Scene& scene, const GameConfig* config);
