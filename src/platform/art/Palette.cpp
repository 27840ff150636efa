/*
 * Builds one of two fixed colour sets on request. ByName compares the requested name with the two
 * it knows, calls the matching builder and assigns the finished palette to the caller's object.
 * The builders return by value and keep no state between calls, so a caller may alter its copy
 * without affecting later lookups.
 */
#include "platform/art/Palette.h"

namespace platform {
namespace {

using engine::Color;

// Assigns each field of the struct. A field added to Palette has to be set here and in Brimvale
// too, otherwise it keeps its value-initialised default in one edition and nothing reports it.
Palette Lumenta() {
  Palette p;
  p.name = "lumenta";
  p.familyHues[0] = 205.0f;
  p.familyHues[1] = 285.0f;
  p.ground = Color::Hex(0x2E4A66);
  p.groundSpeck = Color::Hex(0x4F7595);
  p.groundDark = Color::Hex(0x1F3550);
  p.grass = Color::Hex(0x1D6E72);
  p.grassBlade = Color::Hex(0x4CC2B0);
  p.grassDark = Color::Hex(0x14525A);
  p.gold = Color::Hex(0xC9973A);
  p.goldLight = Color::Hex(0xF5D67A);
  p.shallow = Color::Hex(0x3C8DAE);
  p.shallowFoam = Color::Hex(0xB4ECF4);
  p.waterDeep = Color::Hex(0x12335A);
  p.waterLight = Color::Hex(0x2A72A2);
  p.waterGlint = Color::Hex(0x9FDCF5);
  p.selection = Color::Hex(0x7FF3FF);
  p.highlight = Color::Hex(0x9BE7FF);
  p.addCell = Color::Hex(0xCDEBFF);
  p.invisible = Color::Hex(0x0E1A2A);
  p.wood = Color::Hex(0x7E5C45);
  p.woodDark = Color::Hex(0x4A3426);
  p.metal = Color::Hex(0x8FA3B8);
  p.panelTop = Color::Hex(0x2C476C);
  p.panelBottom = Color::Hex(0x18284A);
  p.panelRim = Color::Hex(0x86CDEB);
  p.buttonTop = Color::Hex(0x45BFCF);
  p.buttonBottom = Color::Hex(0x1D7895);
  p.buttonRim = Color::Hex(0xCFF6FF);
  p.backgroundTop = Color::Hex(0x08122A);
  p.backgroundBottom = Color::Hex(0x1F4E72);
  p.backgroundAccent = Color::Hex(0xE8F6FF);
  return p;
}

Palette Brimvale() {
  Palette p;
  p.name = "brimvale";
  p.familyHues[0] = 30.0f;
  p.familyHues[1] = 100.0f;
  p.ground = Color::Hex(0x6B4A2E);
  p.groundSpeck = Color::Hex(0x93704B);
  p.groundDark = Color::Hex(0x4C321E);
  p.grass = Color::Hex(0x4C7A2A);
  p.grassBlade = Color::Hex(0x8DBE45);
  p.grassDark = Color::Hex(0x35591C);
  p.gold = Color::Hex(0xCF962C);
  p.goldLight = Color::Hex(0xF8D870);
  p.shallow = Color::Hex(0xB4955C);
  p.shallowFoam = Color::Hex(0xEBD9A4);
  p.waterDeep = Color::Hex(0x234F45);
  p.waterLight = Color::Hex(0x4A876A);
  p.waterGlint = Color::Hex(0xC9E6B4);
  p.selection = Color::Hex(0xFFD15C);
  p.highlight = Color::Hex(0xFFB36B);
  p.addCell = Color::Hex(0xFFE7B0);
  p.invisible = Color::Hex(0x2A1E14);
  p.wood = Color::Hex(0x8A5A34);
  p.woodDark = Color::Hex(0x54351D);
  p.metal = Color::Hex(0x8C8478);
  p.panelTop = Color::Hex(0x5E4128);
  p.panelBottom = Color::Hex(0x3B2818);
  p.panelRim = Color::Hex(0xE3B76C);
  p.buttonTop = Color::Hex(0x94C443);
  p.buttonBottom = Color::Hex(0x568624);
  p.buttonRim = Color::Hex(0xF4E8AA);
  p.backgroundTop = Color::Hex(0x34220F);
  p.backgroundBottom = Color::Hex(0x6A8536);
  p.backgroundAccent = Color::Hex(0xFFD88A);
  return p;
}

}  // namespace

// The match is exact and case-sensitive, so "Lumenta" is unknown while "lumenta" is found. A match
// overwrites the whole of out, including fields the caller had changed.
bool Palette::ByName(std::string_view name, Palette& out) {
  if (name == "lumenta") {
    out = Lumenta();
    return true;
  }
  if (name == "brimvale") {
    out = Brimvale();
    return true;
  }
  // No default palette stands in for an unknown or empty name; the caller has to check the result.
  return false;
}

}  // namespace platform
