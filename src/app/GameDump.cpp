/*
 * Renders the state of a running game as one line of JSON. DumpGame finds the active scene and its
 * container, then fills one object section by section, with helpers turning live objects into JSON
 * values. The JSON type keeps keys in insertion order, so the order of the assignments is the
 * order of the output. Without a scene the sections still appear, with fallback values, so a
 * reader finds the same top-level keys.
 */
#include "app/GameDump.h"

#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/SimulatedAds.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/store/StoreJson.h"
#include "engine/ui/Text.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"

namespace {

using Json = nlohmann::ordered_json;

// Whole amounts print as integers (0, not 0.0); others as the shortest text that reads back.
Json Number(double value) {
  // Below this size each whole double converts to int64_t exactly. 12.0 prints as 12 and 2.5 stays
  // 2.5; infinities and NaN fail the test, stay doubles and are dumped as null by the JSON
  // library.
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < kExact) {
    return static_cast<int64_t>(value);
  }
  return value;
}

// A float by its own shortest text (0.1f is 0.1, not 0.100000001490116).
Json Number(float value) {
  // to_chars writes the shortest digits that identify the float, and these are read again as a
  // double. Widening 0.1f directly would carry the float's rounding error into the dump.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  double widened = value;
  std::from_chars(text, result.ptr, widened);
  return Number(widened);
}

// Walks up to the root and puts each parent in front: Label under Panel under Canvas gives
// Canvas/Panel/Label.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p != nullptr; p = p->parent()) {
    path = p->name() + "/" + path;
  }
  return path;
}

// Kinds that are made on demand are read only when they exist: looking must not make one.
template <class T>
T* IfMade(engine::Container* container) {
  return container != nullptr && container->IsResolved<T>() ? container->Resolve<T>() : nullptr;
}

// A null field gives an empty array. Enums go out as their integer values, so renumbering one
// changes the dump.
Json Field(FieldData* field) {
  Json rows = Json::array();
  if (field == nullptr) {
    return rows;
  }
  for (const FieldData::Row& row : field->rows) {
    Json cells = Json::array();
    for (const auto& cell : row) {
      Json c = Json::object();
      c["type"] = static_cast<int32_t>(cell->type);
      if (const Element* e = cell->element) {
        Json element = Json::object();
        element["type"] = static_cast<int32_t>(e->id.type);
        element["index"] = e->id.index;
        element["box"] = static_cast<int32_t>(e->box);
        c["element"] = std::move(element);
      } else {
        c["element"] = nullptr;
      }
      cells.push_back(std::move(c));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The text of every active label, by object name; two labels of one name go by their paths.
Json Labels(const engine::Scene* scene) {
  Json labels = Json::object();
  if (scene == nullptr) {
    return labels;
  }
  std::vector<engine::Text*> texts = scene->FindObjectsOfType<engine::Text>();
  // The first pass counts names under the same test as the second, so an inactive label does not
  // force an active one onto its path. A name counted once is its own key; one counted twice gives
  // its labels paths such as Panel/Value.
  std::map<std::string, int> names;
  for (const engine::Text* t : texts) {
    if (t->role == engine::TextRole::Label && t->isActiveAndEnabled()) {
      ++names[t->gameObject().name()];
    }
  }
  for (const engine::Text* t : texts) {
    if (t->role != engine::TextRole::Label || !t->isActiveAndEnabled()) {
      continue;
    }
    const std::string& name = t->gameObject().name();
    labels[names[name] > 1 ? PathOf(t->gameObject()) : name] = t->text();
  }
  return labels;
}

// The last events the analytics providers sent, oldest first.
Json Analytics(const engine::AnalyticsSink& sink) {
  Json events = Json::array();
  for (const engine::AnalyticsEvent& e : sink.Recent()) {
    Json params = Json::object();
    for (const auto& [key, value] : e.params) {
      if (const auto* text = std::get_if<std::string>(&value)) {
        params[key] = *text;
      } else {
        // get throws for an alternative other than int64_t, so a new kind of parameter needs its
        // own branch here.
        params[key] = std::get<int64_t>(value);
      }
    }
    Json event = Json::object();
    event["provider"] = e.provider;
    event["name"] = e.name;
    event["params"] = std::move(params);
    events.push_back(std::move(event));
  }
  return events;
}

}  // namespace

std::string DumpGame(const std::string& tag, engine::App& app, const SimulatedAds& ads) {
  engine::Scene* scene = app.scenes().active();
  engine::Container* container = scene != nullptr ? &scene->container() : nullptr;

  Json dump = Json::object();
  dump["tag"] = tag;
  dump["frame"] = app.time().frameCount;
  // Parsing the store's text nests it as an object instead of an escaped string.
  dump["store"] = Json::parse(engine::DumpStoreJson(app.store()));
  dump["field"] = Field(IfMade<FieldData>(container));

  Json balances = Json::object();
  auto* resources = container != nullptr ? container->Resolve<ResourceManager>() : nullptr;
  balances["Inanimate"] =
      Number(resources ? resources->GetResourceValue(ElementType::Inanimate) : 0.0);
  balances["Life"] = Number(resources ? resources->GetResourceValue(ElementType::Life) : 0.0);
  const CoinsManager* coins = IfMade<CoinsManager>(container);
  balances["coins"] = Number(coins ? coins->Coins() : 0.0);
  dump["balances"] = std::move(balances);

  Json level = Json::object();
  const ExperienceManager* experience = IfMade<ExperienceManager>(container);
  level["level"] = experience ? experience->Level() : 1;
  level["experience"] = Number(experience ? experience->Experience() : 0.0f);
  dump["level"] = std::move(level);

  Json multiplier = Json::object();
  const BoostManager* boosts = IfMade<BoostManager>(container);
  // Without a BoostManager the dump shows no boost: a total of 1, with both parts and the timer at
  // 0.
  multiplier["total"] = boosts ? boosts->TotalMultiplier() : 1;
  multiplier["constant"] = boosts ? boosts->ConstantMultiplier() : 0;
  multiplier["temporary"] = boosts ? boosts->TemporaryMultiplier() : 0;
  multiplier["timer"] = Number(boosts ? boosts->MultiplierTimer() : 0.0f);
  dump["multiplier"] = std::move(multiplier);

  // No dialog and no tutorial exist in the game yet.
  dump["dialogs"] = Json::array();
  dump["labels"] = Labels(scene);
  dump["tutorial"] = nullptr;

  dump["scene"] = scene != nullptr ? scene->buildIndex() : -1;
  Json adsJson = Json::object();
  adsJson["interstitial"] = std::string(AdFillName(ads.interstitial));
  adsJson["rewarded"] = std::string(AdFillName(ads.rewarded));
  dump["ads"] = std::move(adsJson);
  dump["analytics"] = Analytics(app.analytics());
  // Bytes that are not valid UTF-8 become the replacement character, where the default handler
  // would throw. -1 keeps the output on one line.
  return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}
