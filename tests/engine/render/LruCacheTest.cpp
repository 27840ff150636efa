#include "engine/render/LruCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/TextPictureKey.h"

namespace engine {
namespace {

// Keys are strings probed by views; a value is its key, so what is made and released reads as the
// keys it was made for.
struct ByText {
  uint64_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Every key of the same first letter shares a hash.
struct ByFirstLetter {
  uint64_t operator()(std::string_view s) const { return s.empty() ? 0 : s[0]; }
};
struct Record {
  std::string* released = nullptr;
  void operator()(std::string& value) const { *released += value; }
};

template <typename Hash>
class Recorded {
 public:
  explicit Recorded(size_t capacity) : cache_(capacity, Record{&released}) {}
  // Asks for each one-letter key in turn.
  void Ask(std::string_view keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      Get(keys.substr(i, 1));
    }
  }
  const std::string& Get(std::string_view key) {
    return cache_.Get(key, [this](const std::string& k) {
      made += k;
      return k;
    });
  }
  std::string made;
  std::string released;
  LruCache<std::string, std::string, Hash, Record> cache_;
};

TEST(LruCache, TheLeastRecentlyUsedGivesWayWhenFull) {
  struct Case {
    size_t capacity;
    const char* asked;
    const char* made;      // misses, in order
    const char* released;  // evictions, in order
    const char* kept;
  };
  const Case cases[] = {
      {3, "abc", "abc", "", "abc"},
      {3, "abcd", "abcd", "a", "bcd"},
      // A hit makes its key the most recent: b, not a, gives way.
      {3, "abcad", "abcd", "b", "acd"},
      {3, "abcabd", "abcd", "c", "abd"},
      {2, "abcabc", "abcabc", "abca", "bc"},
      {1, "aab", "ab", "a", "b"},
      {0, "ab", "ab", "a", "b"},  // a cache holds at least one
  };
  for (const Case& c : cases) {
    Recorded<ByText> r(c.capacity);
    r.Ask(c.asked);
    EXPECT_EQ(r.made, c.made) << c.asked << " in " << c.capacity;
    EXPECT_EQ(r.released, c.released) << c.asked << " in " << c.capacity;
    const std::string kept = c.kept;
    EXPECT_EQ(r.cache_.size(), kept.size()) << c.asked << " in " << c.capacity;
    for (char k : kept) {
      EXPECT_TRUE(r.cache_.Contains(std::string_view(&k, 1))) << k << " after " << c.asked;
    }
  }
}

TEST(LruCache, LookingDoesNotCountAsAUse) {
  Recorded<ByText> r(2);
  r.Ask("ab");
  EXPECT_TRUE(r.cache_.Contains(std::string_view("a")));
  r.Ask("c");
  EXPECT_EQ(r.released, "a");
}

TEST(LruCache, AKeyOfTheSameHashDisplacesTheOlderOne) {
  Recorded<ByFirstLetter> r(4);
  r.Get("ax");
  r.Get("ay");
  EXPECT_EQ(r.released, "ax");
  EXPECT_EQ(r.cache_.size(), 1u);
  EXPECT_FALSE(r.cache_.Contains(std::string_view("ax")));
  EXPECT_EQ(r.Get("ax"), "ax");  // made again, not taken for "ay"
  EXPECT_EQ(r.made, "axayax");
}

TEST(LruCache, EveryValueIsReleasedOnceWhenClearedOrDestroyed) {
  std::string released;
  {
    LruCache<std::string, std::string, ByText, Record> cache(4, Record{&released});
    for (std::string_view k : {"a", "b", "c"}) {
      cache.Get(k, [](const std::string& key) { return key; });
    }
    cache.Clear();
    EXPECT_EQ(released.size(), 3u);
    EXPECT_EQ(cache.size(), 0u);
    cache.Get(std::string_view("d"), [](const std::string& key) { return key; });
  }
  EXPECT_EQ(released.size(), 4u);
  EXPECT_EQ(released.back(), 'd');
}

TEST(LruCache, AValueThatCouldNotBeMadeIsNotTriedAgain) {
  int tries = 0;
  LruCache<std::string, std::string, ByText> cache(4);
  for (int frame = 0; frame < 3; ++frame) {
    const std::string& v = cache.Get(std::string_view("broken"), [&](const std::string&) {
      ++tries;
      return std::string();
    });
    EXPECT_TRUE(v.empty());
  }
  EXPECT_EQ(tries, 1);
}

TEST(TextPictureKey, EveryPartMakesAnotherPicture) {
  const TextPictureView base{"12.5k", 20, 200, TextHAlign::Center};
  const TextPictureView others[] = {
      {"12.6k", 20, 200, TextHAlign::Center},
      {"12.5k", 21, 200, TextHAlign::Center},
      {"12.5k", 20, 199, TextHAlign::Center},
      {"12.5k", 20, 200, TextHAlign::Left},
  };
  int made = 0;
  LruCache<TextPictureKey, int, TextPictureHash> cache(16);
  auto get = [&](const TextPictureView& v) {
    return cache.Get(v, [&](const TextPictureKey& key) {
      EXPECT_TRUE(key == v);
      return ++made;
    });
  };
  const int first = get(base);
  for (const TextPictureView& v : others) {
    EXPECT_NE(get(v), first) << v.text << " " << v.rasterSize << " " << v.wrapWidth;
    // Keys of the same hash are told apart by equality alone.
    EXPECT_FALSE(TextPictureKey(base) == v) << v.text << " " << v.rasterSize << " " << v.wrapWidth;
  }
  EXPECT_EQ(get(base), first);
  EXPECT_EQ(made, 5);
  // The key kept and the view it was made from hash alike, or no lookup would find it.
  EXPECT_EQ(TextPictureHash{}(TextPictureKey(base)), TextPictureHash{}(base));
}

}  // namespace
}  // namespace engine
