/*
 * Selects the edition's skin, paints its element sprites, then the shop glyphs not among them, and
 * packs and writes the result. The elements list grows with the painting and names the sprites the
 * atlas takes, so an entry is added only after its sprite was painted. The first failure logs its
 * reason and returns 2; writing comes last, so a failed painting writes no atlas.
 */
#include "app/cli/ArtExport.h"

#include <algorithm>
#include <vector>

#include "app/scenes/ShopViews.h"
#include "engine/services/Resources.h"
#include "game/field/ElementData.h"
#include "game/ui/SKINS.h"
#include "game/ui/SkinContainer.h"
#include "game/ui/SkinController.h"
#include "platform/art/ArtAtlas.h"
#include "platform/art/ArtLibrary.h"
#include "platform/text/FontLibrary.h"

namespace app {

namespace {

constexpr int kExported = 0;
constexpr int kBadInput = 2;

int Fail(const std::string& line) {
  ReportError({line, false});
  return kBadInput;
}

}  // namespace

int ExportArtCommand(const engine::Resources& resources, const std::string& edition,
                     const std::string& dir) {
  const std::optional<game::SKINS> skin = game::SkinFromFileName(edition);
  if (!skin) {
    return Fail("mergegame: unknown edition \"" + edition + "\"");
  }
  std::string reason;
  game::SkinController skins;
  if (!skins.LoadSkins(resources, reason)) {
    return Fail(reason);
  }
  // The skin is chosen first and updateVisible called next, before currentSkin is read below.
  skins.skin = *skin;
  skins.updateVisible();

  platform::FontLibrary fonts;
  std::unique_ptr<platform::ArtLibrary> art =
      platform::ArtLibrary::Create(fonts, skins.currentSkin->palette, reason);
  if (!art) {
    return Fail(reason);
  }
  std::vector<platform::ArtAtlas::Element> elements;
  for (const game::ElementData& family : skins.currentSkin->data) {
    for (size_t i = 0; i < family.elements.size(); ++i) {
      const std::string& name = family.elements[i].sprite;
      if (!art->ElementSprite(name, static_cast<int>(family.type), static_cast<int>(i), reason)) {
        return Fail(reason);
      }
      elements.push_back({name, static_cast<int>(family.type), static_cast<int>(i)});
    }
  }
  // The shops' emoji icons, painted as the game scene asks for them (first family, no badge).
  for (std::string_view glyph : ShopPictureGlyphs()) {
    // A glyph that a family already uses as a sprite name must not get a second entry under that
    // name. The list grows in this loop, so a glyph that comes twice is skipped too.
    const bool isElement = std::any_of(elements.begin(), elements.end(),
                                       [&](const auto& e) { return e.name == glyph; });
    if (!isElement) {
      if (!art->ElementSprite(glyph, 0, -1, reason)) {
        return Fail(reason);
      }
      elements.push_back({std::string(glyph), 0, -1});
    }
  }
  platform::ArtAtlas atlas;
  // Write runs only when Pack succeeded; either one leaves its reason for the message.
  if (!platform::ArtAtlas::Pack(*art, elements, atlas, reason) ||
      !atlas.Write(dir, skins.currentSkin->palette, reason)) {
    return Fail("mergegame: " + reason);
  }
  return kExported;
}

}  // namespace app
