#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

// Frees nothing: for values that hold no outside resource.
struct KeepValue {
  template <typename Value>
  void operator()(Value&) const {}
};

// A bounded store of values that cost much to make (the textures of rendered texts), kept while
// recently used: once it holds `capacity` values, the least recently used gives way to a new one.
// A lookup that finds its value allocates nothing, so a steady frame allocates nothing.
//
// Keys are indexed by a 64-bit hash. `Hash` gives the same number for a Key and for every probe
// that equals it (`key == probe`), so a lookup may probe with a view (a string_view) of a key kept
// as an owner (a string). Two keys of the same hash are not kept together: the newer displaces the
// older, which is made again if it is asked for again.
//
// `Release` is called once with each value that leaves the cache (evicted, displaced, cleared or
// destroyed with it), so the owner frees what the value holds.
template <typename Key, typename Value, typename Hash, typename Release = KeepValue>
class LruCache {
 public:
  explicit LruCache(size_t capacity, Release release = {})
      : capacity_(std::max<size_t>(1, capacity)), release_(std::move(release)) {
    index_.reserve(capacity_ * 2);
  }
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;
  ~LruCache() { Clear(); }

  // The value kept under the key equal to `probe`, which becomes the most recently used. When
  // there is none, the key is kept (as Key(probe)), the least recently used value gives way if the
  // cache is full, and the value is made by `make(key)`. A value that could not be made (an empty
  // texture) is kept all the same, so it is not tried again (and complained about) every frame.
  template <typename Probe, typename Make>
  Value& Get(const Probe& probe, Make&& make) {
    const uint64_t hash = hash_(probe);
    if (auto it = index_.find(hash); it != index_.end()) {
      if (it->second->key == probe) {
        nodes_.splice(nodes_.begin(), nodes_, it->second);
        return it->second->value;
      }
      Evict(it->second);
    }
    while (nodes_.size() >= capacity_) {
      Evict(std::prev(nodes_.end()));
    }
    nodes_.push_front(Node{hash, Key(probe), Value{}});
    index_.emplace(hash, nodes_.begin());
    Node& node = nodes_.front();
    node.value = make(std::as_const(node.key));
    return node.value;
  }

  // Whether a key equal to `probe` is kept; it does not count as a use.
  template <typename Probe>
  bool Contains(const Probe& probe) const {
    const auto it = index_.find(hash_(probe));
    return it != index_.end() && it->second->key == probe;
  }

  // Releases every value and forgets every key.
  void Clear() {
    for (Node& node : nodes_) {
      release_(node.value);
    }
    nodes_.clear();
    index_.clear();
  }

  size_t size() const { return nodes_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Node {
    uint64_t hash = 0;
    Key key{};
    Value value{};
  };
  using Position = typename std::list<Node>::iterator;

  void Evict(Position it) {
    release_(it->value);
    index_.erase(it->hash);
    nodes_.erase(it);
  }

  size_t capacity_ = 1;
  [[no_unique_address]] Hash hash_{};
  [[no_unique_address]] Release release_{};
  std::list<Node> nodes_{};  // most recently used first
  std::unordered_map<uint64_t, Position> index_{};
};

}  // namespace engine
