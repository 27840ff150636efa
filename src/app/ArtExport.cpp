/*
 * Writes the pictures of one edition's elements into a folder as an atlas. The edition's name
 * picks a skin, whose palette sets up the art library and whose families list the sprites; the
 * sprites are made first, then the list is packed and written. The first step that fails reports
 * its reason and ends the command with 2, while a full run gives 0.
 */
#include "app/ArtExport.h"

#include <vector>

#include "engine/services/Resources.h"
#include "game/field/ElementData.h"
#include "game/ui/SKINS.h"
#include "game/ui/SkinContainer.h"
#include "game/ui/SkinController.h"
#include "platform/art/ArtAtlas.h"
#include "platform/art/ArtLibrary.h"
#include "platform/text/FontLibrary.h"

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
  const std::optional<SKINS> skin = SkinFromFileName(edition);
  if (!skin) {
    return Fail("mergegame: unknown edition \"" + edition + "\"");
  }
  std::string reason;
  SkinController skins;
  if (!skins.LoadSkins(resources, reason)) {
    return Fail(reason);
  }
  skins.skin = *skin;
  // The palette and families below are read through currentSkin, so the skin is chosen and
  // updateVisible run before them.
  skins.updateVisible();

  platform::FontLibrary fonts;
  std::unique_ptr<platform::ArtLibrary> art =
      platform::ArtLibrary::Create(fonts, skins.currentSkin->palette, reason);
  if (!art) {
    return Fail(reason);
  }
  std::vector<platform::ArtAtlas::Element> elements;
  for (const ElementData& family : skins.currentSkin->data) {
    for (size_t i = 0; i < family.elements.size(); ++i) {
      const std::string& name = family.elements[i].sprite;
      if (!art->ElementSprite(name, static_cast<int>(family.type), static_cast<int>(i), reason)) {
        return Fail(reason);
      }
      elements.push_back({name, static_cast<int>(family.type), static_cast<int>(i)});
    }
  }
  platform::ArtAtlas atlas;
  // The || leaves Write out when Pack fails.
  if (!platform::ArtAtlas::Pack(*art, elements, atlas, reason) ||
      !atlas.Write(dir, skins.currentSkin->palette, reason)) {
    return Fail("mergegame: " + reason);
  }
  return kExported;
}
