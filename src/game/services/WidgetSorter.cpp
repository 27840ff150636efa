/*
 * Fetches a promotion configuration over HTTP and raises a flag when a level, an unlocked element
 * or elapsed days match it. Start arms a countdown, Update sends the request and polls it, and the
 * parsed answer then fills widgetSorterInfo, which the three triggers read. They all end in
 * ShowCrossPromo, which decides by stored state and a random draw whether needPromo goes up.
 * Inject must run before Start, since even the first check reads the settings.
 */
#include "game/services/WidgetSorter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/json/StrictJson.h"
#include "engine/services/Http.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/MyDebug.h"
#include "game/core/PackedDate.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/ElementDataManager.h"

namespace game {

namespace {

constexpr double kTicksPerSecond = 1e7;

// A configuration is text: control bytes other than tabs and line ends mean the server sent
// something else.
bool LooksLikeText(const std::string& body) {
  // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters, would
  // turn negative and be refused as control bytes.
  return std::none_of(body.begin(), body.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
  });
}

// The stored day marks; nothing when the value is not a JSON array of 32-bit integers.
std::optional<std::vector<int32_t>> ReadDayMarks(const std::string& text) {
  if (text.empty()) {
    return std::vector<int32_t>{};
  }
  nlohmann::json doc;
  std::string reason;
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Array, "not a JSON array", doc, reason)) {
    return std::nullopt;
  }
  std::vector<int32_t> marks;
  for (const auto& item : doc) {
    // The range is tested at 64 bits before narrowing, so 2147483648 is refused rather than
    // wrapped. A fraction such as 1.0 is no integer here and rejects the whole list.
    if (!item.is_number_integer() || item.get<int64_t>() < INT32_MIN ||
        item.get<int64_t>() > INT32_MAX) {
      return std::nullopt;
    }
    marks.push_back(static_cast<int32_t>(item.get<int64_t>()));
  }
  return marks;
}

}  // namespace

void WidgetSorter::Inject(engine::Container& c) {
  config = &c.Get<GameConfig>();
  eventManager = &c.Get<EventManager>();
  experienceManager = &c.Get<ExperienceManager>();
  elementDataManager = &c.Get<ElementDataManager>();
}

bool WidgetSorter::FeatureOn() const {
  // The optional is tested before it is read, because it stays absent when the settings' switch is
  // off at start.
  return config->crossPromoEnable && widgetSorterInfo && widgetSorterInfo->crossPromoEnable;
}

void WidgetSorter::Start() {
  needPromo = false;
  gameList.clear();
  if (!config->crossPromoEnable) {
    return;
  }
  // An empty configuration has its switch off, so no trigger can fire before an answer is parsed.
  widgetSorterInfo = WidgetSorterInfo{};
  downloadPending_ = true;
  downloadWait_ = 0.0f;
  levelUp_ = ScopedListener(*eventManager, GameEvent::LEVEL_UP, this, &WidgetSorter::LevelUp);
}

void WidgetSorter::OnDestroy() {
  levelUp_.Reset();
  request_.reset();
}

void WidgetSorter::Update() {
  if (downloadPending_) {
    // Unscaled time keeps this countdown independent of the game's time scale, unlike the day
    // check below, which counts scaled play time.
    downloadWait_ += app().time().unscaledDeltaTime;
    if (downloadWait_ >= kDownloadDelay) {
      downloadPending_ = false;
      StartDownload();
    }
  }
  if (request_ != nullptr && request_->done) {
    TakeAnswer();
  }
  timeOfPlay += app().time().deltaTime;
  if (timeOfPlay >= kCheckPeriod) {
    timeOfPlay = 0.0;
    CheckDays();
  }
}

void WidgetSorter::StartDownload() {
  request_ = app().http().Get(config->serverURL);
}

void WidgetSorter::TakeAnswer() {
  // Moving the pointer out empties request_, so the next Update doesn't take the same answer again
  // and NeedsAnswer turns false. The local pointer keeps the answer alive until the return.
  const std::shared_ptr<engine::HttpRequest> answer = std::move(request_);
  if (!answer->ok) {
    engine::Log::Error("crosspromo: no configuration (" + answer->error + "); off for this run");
    return;
  }
  if (!LooksLikeText(answer->body)) {
    engine::Log::Error("crosspromo: the configuration is not text; off for this run");
    return;
  }
  ParceCrossPromoConfig(answer->body);
}

void WidgetSorter::ParceCrossPromoConfig(std::string_view text) {
  ParsedConfig parsed = Parse(text);
  widgetSorterInfo = std::move(parsed.info);
  // Games are added to the list while the other settings are replaced, so a second call keeps the
  // earlier games; Start is what clears them.
  for (GamePromo& game : parsed.games) {
    gameList.push_back(std::move(game));
  }
}

std::optional<int64_t> WidgetSorter::SecondsSinceFirstLaunch() {
  engine::KeyValueStore& store = app().store();
  const engine::Clock& clock = app().clock();
  const engine::Clock::TimePoint now = clock.Now();
  // Read in place: this runs every few seconds of play, and a copy of the text would allocate.
  const std::string* stored = store.FindString(kTimeOfPlayKey);
  // A stored "0" counts as not yet recorded, just like a missing key.
  if (stored == nullptr || *stored == "0") {
    store.SetString(kTimeOfPlayKey, PackedDate::ToText(PackedDate::Pack(now)));
    // The text is looked up again because the earlier pointer was null or referred to the value
    // just replaced.
    stored = store.FindString(kTimeOfPlayKey);
  }
  const std::optional<int64_t> packed =
      stored != nullptr ? PackedDate::Parse(*stored) : std::nullopt;
  if (!packed || *packed == 0) {
    return std::nullopt;
  }
  const engine::Clock::TimePoint then = PackedDate::Unpack(*packed, clock);
  // Both moments are converted to local ticks by the same clock before subtracting. With
  // 10,000,000 ticks to a second, a difference of 25,000,000 becomes 2 after the cast drops the
  // fraction.
  const int64_t ticks = PackedDate::LocalTicks(now, clock) - PackedDate::LocalTicks(then, clock);
  return static_cast<int64_t>(static_cast<double>(ticks) / kTicksPerSecond);
}

void WidgetSorter::CheckDays() {
  // This comes before the feature test because it also records the first moment; days are thus
  // counted even while the promotion is off.
  const std::optional<int64_t> seconds = SecondsSinceFirstLaunch();
  if (!seconds || !FeatureOn()) {
    return;
  }
  engine::KeyValueStore& store = app().store();
  for (const int32_t d : widgetSorterInfo->days) {
    // The comparison is strict: day mark 1 is still waiting at 86400 seconds and is due at 86401.
    // Several overdue marks are all handled in the same check.
    if (*seconds <= static_cast<int64_t>(d) * kSecondsPerDay) {
      continue;
    }
    // Read each time: a promotion stores the marks, and a broken value stops every check.
    std::optional<std::vector<int32_t>> marks = ReadDayMarks(store.GetString(kDayCheckKey, ""));
    if (!marks) {
      return;
    }
    if (std::find(marks->begin(), marks->end(), d) != marks->end()) {
      continue;
    }
    marks->push_back(d);
    // The mark is stored before the draw, so a mark whose draw fails is used up and isn't tried
    // again. A day listed twice is found here on its second turn.
    store.SetString(kDayCheckKey, nlohmann::json(*marks).dump());
    ShowCrossPromo();
  }
}

void WidgetSorter::LevelUp() {
  if (!FeatureOn()) {
    return;
  }
  const int32_t level = experienceManager->Level();
  // The loop doesn't stop at a match, so a level listed twice gives two calls and possibly two
  // draws.
  for (const int32_t l : widgetSorterInfo->levels) {
    if (l == level) {
      ShowCrossPromo();
    }
  }
}

void WidgetSorter::NewElementUnlocked(ElementId elementId) {
  if (!FeatureOn()) {
    return;
  }
  const ElementDataItem* item = elementDataManager->GetElementData(elementId);
  if (item == nullptr) {
    return;
  }
  // The configured names are lower-cased when read, while the catalogue's keys are written with
  // capitals ("Firewood"): an exact comparison could never match, so the key is lower-cased too.
  std::string key = item->key;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  for (const std::string& name : widgetSorterInfo->elements) {
    if (name == key) {
      ShowCrossPromo();
    }
  }
}

void WidgetSorter::ShowCrossPromo() {
  engine::KeyValueStore& store = app().store();
  // Until the stored flag is 1 the draw is skipped altogether. Afterwards draws 0 and 1 pass, and
  // 2 or more leaves needPromo as it was, even if already raised.
  if (store.GetInt(kDidShowKey, 0) == 1) {
    const int draw = app().random().Range(0, 100);
    if (draw >= kLaterPromoPercent) {
      return;
    }
  }
  store.SetInt(kDidShowKey, 1);
  MyDebug::Log("ShowCrossPromo");
  needPromo = true;
}

std::string WidgetSorter::GetGameId() const {
  return gameList.empty() ? std::string() : gameList.front().gameId;
}

}  // namespace game
