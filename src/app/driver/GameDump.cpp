#include "app/driver/GameDump.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/driver/AdsDump.h"
#include "app/driver/ShopDump.h"
#include "app/driver/SimulatedAds.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/services/Clock.h"
#include "engine/store/StoreJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BoostManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/economy/ResourceManager.h"
#include "game/field/Cell.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"
#include "game/field/FieldKeySelection.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStates.h"
#include "game/ui/DialogStack.h"
#include "game/ui/KeyLegend.h"
#include "game/ui/KeyNavigation.h"
#include "game/ui/MessageBox.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Whole amounts print as integers (0, not 0.0); others as the shortest text that reads back.
Json Number(double value) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < kExact) {
    return static_cast<int64_t>(value);
  }
  return value;
}

// A float by its own shortest text (0.1f is 0.1, not 0.100000001490116).
Json Number(float value) {
  const std::string text = engine::number_text::Shortest(value);
  double widened = value;
  engine::number_text::Parse(text.data(), text.data() + text.size(), widened);
  return Number(widened);
}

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

Json Field(game::FieldData* field) {
  Json rows = Json::array();
  if (field == nullptr) {
    return rows;
  }
  for (const game::FieldData::Row& row : field->rows) {
    Json cells = Json::array();
    for (const auto& cell : row) {
      Json c = Json::object();
      c["type"] = static_cast<int32_t>(cell->type);
      if (const game::Element* e = cell->element) {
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

// The dialog a label belongs to: the nearest object above it that carries a MessageBox.
const game::MessageBox* DialogOf(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (const auto* box = o->GetComponent<game::MessageBox>()) {
      return box;
    }
  }
  return nullptr;
}

bool UnderDisabledCanvas(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<engine::Canvas>(); canvas && !canvas->enabled()) {
      return true;
    }
  }
  return false;
}

std::string PathBelow(const engine::GameObject& object, const engine::GameObject& top) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p != nullptr && p != &top; p = p->parent()) {
    path = p->name() + "/" + path;
  }
  return path;
}

// The text of every label on the screen, by object name; two labels of one name go by their
// paths. A label inside a dialog goes by the dialog's name and its own ("MessageBoxLevelUp/
// Title"), and only while the dialog shows.
Json Labels(const engine::Scene* scene) {
  Json labels = Json::object();
  if (scene == nullptr) {
    return labels;
  }
  struct Shown {
    const engine::Text* text = nullptr;
    const game::MessageBox* dialog = nullptr;
  };
  std::vector<Shown> shown;
  std::map<std::string, int> names;
  for (const engine::Text* t : scene->FindObjectsOfType<engine::Text>()) {
    if (t->role != engine::TextRole::Label || !t->isActiveAndEnabled() ||
        UnderDisabledCanvas(t->gameObject())) {
      continue;
    }
    const game::MessageBox* dialog = DialogOf(t->gameObject());
    shown.push_back({t, dialog});
    const std::string key = dialog != nullptr
                                ? dialog->gameObject().name() + "/" + t->gameObject().name()
                                : t->gameObject().name();
    ++names[key];
  }
  for (const Shown& s : shown) {
    const engine::GameObject& o = s.text->gameObject();
    std::string key;
    if (s.dialog != nullptr) {
      const engine::GameObject& top = s.dialog->gameObject();
      key = top.name() + "/" + o.name();
      if (names[key] > 1) {
        key = top.name() + "/" + PathBelow(o, top);
      }
    } else {
      key = names[o.name()] > 1 ? PathOf(o) : o.name();
    }
    labels[key] = s.text->text();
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

// The dialogs on the screen; with closing, only those already closed and still disappearing,
// whose controls no longer act (a reward dialog among them has settled its offer).
Json Dialogs(engine::Container* container, bool closing = false) {
  Json dialogs = Json::array();
  if (const game::DialogStack* stack = IfMade<game::DialogStack>(container)) {
    for (const game::MessageBox* box : stack->open()) {
      if (!closing || !box->isOpen()) {
        dialogs.push_back(box->gameObject().name());
      }
    }
  }
  return dialogs;
}

// Whether the player sees a button: its object is active under enabled canvases, and its own
// picture, when it has one, is drawn (enabled, not faded out). A button whose picture is switched
// off (the crystal shop's before it is unlocked) is not there for the player.
bool ButtonShown(const engine::Button& button) {
  const engine::GameObject& object = button.gameObject();
  if (!object.activeInHierarchy() || UnderDisabledCanvas(object)) {
    return false;
  }
  const auto* image = object.GetComponent<engine::Image>();
  return image == nullptr || (image->enabled() && image->color.a > 0.0f);
}

// Every button of the HUD by object name: whether the player sees it and whether a tap on it
// acts (the tutorial hides the others and drives the chest button's).
Json HudButtons(const engine::Scene* scene) {
  Json buttons = Json::object();
  const engine::GameObject* hud = scene != nullptr ? scene->Find("HudCanvas") : nullptr;
  if (hud == nullptr) {
    return buttons;
  }
  std::vector<engine::Button*> found;
  hud->GetComponentsInChildren(found, /*includeInactive=*/true);
  for (const engine::Button* b : found) {
    const bool shown = ButtonShown(*b);
    Json state = Json::object();
    state["shown"] = shown;
    state["interactable"] = shown && b->enabled() && b->interactable;
    buttons[b->gameObject().name()] = std::move(state);
  }
  return buttons;
}

Json CellJson(engine::Vector3Int p) {
  return Json::array({p.x, p.y});
}

// Where the keys and a controller act now: "field", or the button a confirm would press (a
// HUD stop by its name, a dialog's as "MessageBoxOptions/Close"); the cell the field's selection
// shows on and the start cell of the element carried (each null when there is none); whether the
// key legend shows. Null outside the game scene.
Json Keys(const engine::Scene* scene) {
  const auto* navigation =
      scene != nullptr ? scene->FindObjectOfType<game::KeyNavigation>() : nullptr;
  if (navigation == nullptr) {
    return nullptr;
  }
  Json keys = Json::object();
  const engine::Button* focus = navigation->Focus();
  if (focus == nullptr) {
    keys["focus"] = "field";
  } else if (const game::MessageBox* dialog = DialogOf(focus->gameObject())) {
    keys["focus"] = dialog->gameObject().name() + "/" + focus->gameObject().name();
  } else {
    keys["focus"] = focus->gameObject().name();
  }
  const game::FieldKeySelection* field = navigation->field;
  keys["cell"] = field != nullptr && field->shown() ? CellJson(field->cell()) : Json(nullptr);
  const game::Element* carried = field != nullptr ? field->carried() : nullptr;
  keys["carried"] = carried != nullptr && carried->startCell != nullptr
                        ? CellJson(carried->startCell->position)
                        : Json(nullptr);
  const auto* legend = scene->FindObjectOfType<game::KeyLegend>();
  keys["legend"] = legend != nullptr && legend->shown();
  return keys;
}

constexpr const char* kPointerTargetName = "TutorialPointerTarget";

// Where the hand points while a step runs: its screen position in pixels from the lower-left
// corner, and the UI object ("on") or the world point it points at. Null while no step shows it.
Json TutorialPointer(game::TutorialManager& tutorial) {
  if (tutorial.IsInState<game::TutorialIdleState>() || tutorial.pointer == nullptr ||
      !tutorial.pointer->gameObject().activeInHierarchy()) {
    return nullptr;
  }
  Json pointer = Json::object();
  const engine::Vector2 screen = tutorial.pointerScreen();
  pointer["screen"] = Json::array({Number(std::round(screen.x)), Number(std::round(screen.y))});
  if (const engine::Transform* target = tutorial.pointerTarget()) {
    // A button's pointer target stands for the button.
    const engine::GameObject* object = &target->gameObject();
    if (object->name() == kPointerTargetName && object->parent() != nullptr) {
      object = object->parent();
    }
    pointer["on"] = object->name();
  }
  if (const auto world = tutorial.pointerWorld()) {
    pointer["world"] = Json::array({Number(std::round(world->x * 100.0f) / 100.0),
                                    Number(std::round(world->y * 100.0f) / 100.0)});
  }
  return pointer;
}

// The local wall-clock reading with its offset from UTC, to the millisecond:
// "2027-01-03T12:00:01.250+00:00". A driver run's clock moves 1/60 s a frame, so a tool can set it
// beside the stored play times.
std::string ClockText(const engine::Clock& clock) {
  using namespace std::chrono;
  const engine::Clock::TimePoint now = clock.Now();
  const seconds offset = clock.UtcOffset(now);
  const auto local = floor<milliseconds>(now) + offset;
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{local - day};
  const int zone = static_cast<int>(offset.count() / 60);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                static_cast<int>(time.subseconds().count()), zone < 0 ? '-' : '+',
                std::abs(zone) / 60, std::abs(zone) % 60);
  return text;
}

}  // namespace

std::string DumpGame(const std::string& tag, engine::App& app, const SimulatedAds& ads) {
  engine::Scene* scene = app.scenes().active();
  engine::Container* container = scene != nullptr ? &scene->container() : nullptr;

  Json dump = Json::object();
  dump["tag"] = tag;
  dump["frame"] = app.time().frameCount;
  dump["store"] = engine::StoreAsJson(app.store());
  dump["field"] = Field(IfMade<game::FieldData>(container));

  Json balances = Json::object();
  auto* resources = container != nullptr ? container->Resolve<game::ResourceManager>() : nullptr;
  balances["Inanimate"] =
      Number(resources ? resources->GetResourceValue(game::ElementType::Inanimate) : 0.0);
  balances["Life"] = Number(resources ? resources->GetResourceValue(game::ElementType::Life) : 0.0);
  const game::CoinsManager* coins = IfMade<game::CoinsManager>(container);
  balances["coins"] = Number(coins ? coins->Coins() : 0.0);
  dump["balances"] = std::move(balances);

  Json level = Json::object();
  const game::ExperienceManager* experience = IfMade<game::ExperienceManager>(container);
  level["level"] = experience ? experience->Level() : 1;
  level["experience"] = Number(experience ? experience->Experience() : 0.0f);
  dump["level"] = std::move(level);

  Json multiplier = Json::object();
  const game::BoostManager* boosts = IfMade<game::BoostManager>(container);
  multiplier["total"] = boosts ? boosts->TotalMultiplier() : 1;
  multiplier["constant"] = boosts ? boosts->ConstantMultiplier() : 0;
  multiplier["temporary"] = boosts ? boosts->TemporaryMultiplier() : 0;
  multiplier["timer"] = Number(boosts ? boosts->MultiplierTimer() : 0.0f);
  dump["multiplier"] = std::move(multiplier);

  dump["dialogs"] = Dialogs(container);
  dump["labels"] = Labels(scene);
  auto* tutorial = container != nullptr ? container->Resolve<game::TutorialManager>() : nullptr;
  const std::string state = tutorial != nullptr ? tutorial->CurrentStateName() : std::string();
  dump["tutorial"] = state.empty() ? Json(nullptr) : Json(state);

  dump["scene"] = scene != nullptr ? scene->buildIndex() : -1;
  dump["ads"] = AdsDump(container, ads, app.adNetwork());
  dump["hudButtons"] = HudButtons(scene);
  dump["analytics"] = Analytics(app.analytics());
  if (tutorial != nullptr && !state.empty()) {
    dump["tutorialPointer"] = TutorialPointer(*tutorial);
  }
  dump["shop"] = DumpShop(scene);
  dump["clock"] = ClockText(app.clock());
  dump["dialogsClosing"] = Dialogs(container, true);
  dump["keys"] = Keys(scene);
  return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
