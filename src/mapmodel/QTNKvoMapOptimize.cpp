// Sprite optimisation.
//
// The result is that of the pairwise merge (for each slot s, every later slot
// holding an equal sprite is deleted, top down, each hole refilled with the
// current last sprite; then every unused sprite is deleted, top down). That
// merge is replayed here on a table of slots instead of on the sprites and
// the cell grid:
// - equal sprites are found once, by hashing, and grouped into classes;
// - the first time a slot s holds a member of a class, every other member
//   sits at a later slot (had one been at an earlier slot, the class would
//   have been merged there), so all of them are the marked slots of pass s;
// - a record never changes identity when it moves, so cells follow records,
//   and the grid is renumbered once at the end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

#include "mapmodel/QTNKvoMap.h"

namespace {

inline uint64_t LoadWord(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint64_t MixWord(uint64_t h, uint64_t v) {
  h ^= v * 0x9E3779B97F4A7C15ull;
  h = (h << 29) | (h >> 35);
  return h * 0xBF58476D1CE4E5B9ull;
}

// A cheap key: the first 64 pixels, the last 8 and the pass type.
uint64_t SampleKey(const TSpriteTile& t) {
  const uint8_t* p = &t.Pixels[0][0];
  uint64_t h = MixWord(0x51ED270B27B4A1ull, t.Pass);
  for (size_t off = 0; off < 64; off += 8) h = MixWord(h, LoadWord(p + off));
  return MixWord(h, LoadWord(p + kTilePixels - 8));
}

// A hash of every pixel and the pass type.
uint64_t FullKey(const TSpriteTile& t) {
  const uint8_t* p = &t.Pixels[0][0];
  uint64_t a = 1, b = 2, c = 3, d = t.Pass + 4u;
  for (size_t off = 0; off < kTilePixels; off += 32) {
    a = MixWord(a, LoadWord(p + off));
    b = MixWord(b, LoadWord(p + off + 8));
    c = MixWord(c, LoadWord(p + off + 16));
    d = MixWord(d, LoadWord(p + off + 24));
  }
  return MixWord(MixWord(MixWord(a, b), c), d);
}

struct TKeyed {
  uint64_t Key;
  int32_t Index;
  bool operator<(const TKeyed& o) const { return Key != o.Key ? Key < o.Key : Index < o.Index; }
};

// Runs work(first, end) over [0, count) split among up to four threads
// (one when count is below minCount); a share whose thread cannot be started
// runs on the calling thread. The shares must touch disjoint data.
template <typename Work>
void ParallelRanges(size_t count, size_t minCount, const Work& work) {
  const size_t threads = count < minCount ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> workers;
  for (size_t t = 1; t < threads; ++t) {
    const size_t first = count * t / threads, end = count * (t + 1) / threads;
    try {
      workers.emplace_back(work, first, end);
    } catch (const std::system_error&) {
      work(first, end);
    }
  }
  work(size_t(0), count / threads);
  for (auto& w : workers) w.join();
}

void PrefetchTile(const TSpriteTile& t) {
  const char* p = reinterpret_cast<const char*>(&t);
  for (size_t off = 0; off < kTilePixels; off += 64) __builtin_prefetch(p + off);
}

// Members of run (ascending index) are told apart by SpritesEqual; each gets
// the lowest index of its class as representative. Gives up (false) once a
// run shows more than maxClasses classes.
bool ResolveRun(const std::vector<TSpriteTile>& sprites, const TKeyed* run, size_t size, size_t maxClasses,
                std::vector<int32_t>& rep) {
  int32_t reps[16];
  size_t classes = 0;
  std::vector<int32_t> more;  // classes past the first 16
  for (size_t i = 0; i < size; ++i) {
    if (i + 2 < size) PrefetchTile(sprites[run[i + 2].Index]);
    const int32_t m = run[i].Index;
    rep[m] = m;
    for (size_t c = 0; c < classes; ++c) {
      int32_t r = c < 16 ? reps[c] : more[c - 16];
      if (SpritesEqual(sprites[r], sprites[m])) { rep[m] = r; break; }
    }
    if (rep[m] != m) continue;
    if (++classes > maxClasses) return false;
    if (classes <= 16) reps[classes - 1] = m;
    else more.push_back(m);
  }
  return true;
}

// rep[i] := lowest index j with SpritesEqual(sprite j, sprite i). Sprites are
// grouped by a sample key; a group that holds more than a few classes is
// split further by a hash of every pixel before the byte-wise comparison.
std::vector<int32_t> EqualityClasses(const std::vector<TSpriteTile>& sprites, int32_t n) {
  constexpr size_t kDirectClasses = 4;
  std::vector<TKeyed> keyed(n);
  for (int32_t i = 0; i < n; ++i) {
    if (i + 8 < n) {
      __builtin_prefetch(&sprites[i + 8].Pixels[0][0]);
      __builtin_prefetch(&sprites[i + 8].Pixels[kTileSize - 1][0]);
    }
    keyed[i] = {SampleKey(sprites[i]), i};
  }
  // Group by key (open addressing), then lay the groups out one after the
  // other, members in ascending index.
  size_t tableSize = 16;
  while (tableSize < 2 * static_cast<size_t>(n)) tableSize *= 2;
  std::vector<int32_t> slotGroup(tableSize, -1), groupOf(n);
  std::vector<uint64_t> groupKey;
  std::vector<int32_t> groupSize;
  for (int32_t i = 0; i < n; ++i) {
    size_t h = static_cast<size_t>(keyed[i].Key >> 17) & (tableSize - 1);
    while (slotGroup[h] >= 0 && groupKey[slotGroup[h]] != keyed[i].Key) h = (h + 1) & (tableSize - 1);
    if (slotGroup[h] < 0) {
      slotGroup[h] = static_cast<int32_t>(groupKey.size());
      groupKey.push_back(keyed[i].Key);
      groupSize.push_back(0);
    }
    groupOf[i] = slotGroup[h];
    ++groupSize[groupOf[i]];
  }
  std::vector<int32_t> groupStart(groupSize.size() + 1, 0);
  for (size_t g = 0; g < groupSize.size(); ++g) groupStart[g + 1] = groupStart[g] + groupSize[g];
  {
    std::vector<TKeyed> grouped(n);
    std::vector<int32_t> fill(groupStart.begin(), groupStart.end() - 1);
    for (int32_t i = 0; i < n; ++i) grouped[fill[groupOf[i]]++] = keyed[i];
    keyed.swap(grouped);
  }
  std::vector<int32_t> rep(n);
  std::vector<std::pair<size_t, size_t>> runs;  // [first, end) of each group of two or more
  for (size_t g = 0; g < groupSize.size(); ++g) {
    if (groupSize[g] > 1) runs.emplace_back(groupStart[g], groupStart[g + 1]);
    else rep[keyed[groupStart[g]].Index] = keyed[groupStart[g]].Index;
  }
  // Groups are independent: each writes only the entries of its members.
  ParallelRanges(runs.size(), 512, [&](size_t first, size_t end) {
    std::vector<TKeyed> local;
    for (size_t k = first; k < end; ++k) {
      const auto [a, b] = runs[k];
      if (k + 1 < end)  // the first two members of the next group, while this one is compared
        for (size_t i = runs[k + 1].first; i < runs[k + 1].first + 2; ++i) PrefetchTile(sprites[keyed[i].Index]);
      if (ResolveRun(sprites, &keyed[a], b - a, kDirectClasses, rep)) continue;
      local.assign(keyed.begin() + a, keyed.begin() + b);
      for (size_t i = 0; i < local.size(); ++i) {
        if (i + 1 < local.size()) PrefetchTile(sprites[local[i + 1].Index]);
        local[i].Key = FullKey(sprites[local[i].Index]);
      }
      std::sort(local.begin(), local.end());
      for (size_t c = 0; c < local.size();) {
        size_t d = c + 1;
        while (d < local.size() && local[d].Key == local[c].Key) ++d;
        ResolveRun(sprites, &local[c], d - c, SIZE_MAX, rep);
        c = d;
      }
    }
  });
  return rep;
}

// The slot table being replayed: Slot[k] is the record in slot k, Pos its inverse.
struct TSlots {
  std::vector<int32_t> Slot, Pos;
  int32_t Count = 0;
  explicit TSlots(int32_t n) : Slot(n), Pos(n), Count(n) {
    for (int32_t i = 0; i < n; ++i) Slot[i] = Pos[i] = i;
  }
  // DeleteSprite: the last record moves into slot k.
  void Delete(int32_t k) {
    int32_t last = --Count;
    if (last != k) {
      Slot[k] = Slot[last];
      Pos[Slot[k]] = k;
    }
  }
};

class TProgressCaption {
 public:
  explicit TProgressCaption(IProgress* progress) : progress_(progress) {}
  void Show(int32_t step, int32_t count) {
    if (!progress_ || count <= 0) return;
    int p = static_cast<int>(int64_t(step) * 100 / count);
    if (p == last_) return;
    last_ = p;
    progress_->SetCaption("Optimize... " + std::to_string(p) + " %");
    progress_->ProcessMessages();
  }

 private:
  IProgress* progress_;
  int last_ = -1;
};

}  // namespace

bool OptimizeSprites(TKvoMap& gm, IProgress* progress, IMessageSink* messages,
                     const std::atomic<bool>* OptimizeAbort) {
  if (!gm.Loaded) {
    if (messages) messages->ShowMessage("Map not loaded");
    return false;
  }
  const int32_t n = static_cast<int32_t>(std::min<size_t>(gm.Sprites.size(), 0xFFFF));
  gm.SpriteCount = static_cast<uint16_t>(n);
  if (gm.PassTable.size() < static_cast<size_t>(n)) gm.PassTable.resize(n, 0);

  // Merging.
  const std::vector<int32_t> rep = EqualityClasses(gm.Sprites, n);
  std::vector<int32_t> classStart(n + 1, 0), members(n);
  for (int32_t i = 0; i < n; ++i) ++classStart[rep[i] + 1];
  for (int32_t i = 0; i < n; ++i) classStart[i + 1] += classStart[i];
  {
    std::vector<int32_t> fill(classStart.begin(), classStart.end() - 1);
    for (int32_t i = 0; i < n; ++i) members[fill[rep[i]]++] = i;
  }
  TSlots slots(n);
  std::vector<int32_t> target(n);  // the record whose cells a record's cells now follow
  for (int32_t i = 0; i < n; ++i) target[i] = i;
  std::vector<char> merged(n, 0);
  std::vector<int32_t> marked;
  TProgressCaption caption(progress);
  bool stopped = false;
  for (int32_t s = 0; s < n && s < slots.Count; ++s) {
    const int32_t r = slots.Slot[s];
    const int32_t c = rep[r];
    if (!merged[c]) {
      merged[c] = 1;
      marked.clear();
      for (int32_t k = classStart[c]; k < classStart[c + 1]; ++k)
        if (members[k] != r) marked.push_back(slots.Pos[members[k]]);
      std::sort(marked.begin(), marked.end(), std::greater<>());
      for (int32_t j : marked) {
        target[slots.Slot[j]] = r;
        slots.Delete(j);
      }
    }
    if (OptimizeAbort && OptimizeAbort->load()) { stopped = true; break; }
    caption.Show(s, slots.Count);
  }

  // Usage count, then dropping.
  const int vw = std::min<int>(gm.ViewWidth, kMapSize), vh = std::min<int>(gm.ViewHeight, kMapSize);
  std::vector<int32_t> uses(n, 0);
  size_t outOfRange = 0;
  for (int y = 0; y < vh; ++y)
    for (int x = 0; x < vw; ++x) {
      uint16_t v = gm.Cell(x, y);
      if (v < n) ++uses[target[v]];
      else ++outOfRange;
    }
  if (!stopped) {
    if (outOfRange && messages) messages->ShowMessage("Out of range. Something wrong in this map.");
    for (int32_t i = slots.Count - 1; i >= 0; --i)
      if (uses[slots.Slot[i]] == 0) slots.Delete(i);
  }

  // The records into their final slots: slot k receives record Slot[k]. A
  // record only moves down; the records that are both moved and overwritten
  // (inside the final table) are set aside first, so the copies can go in
  // any order.
  const int32_t count = slots.Count;
  std::vector<int32_t> displaced;  // records r < count with Slot[r] != r
  for (int32_t k = 0; k < count; ++k)
    if (slots.Slot[k] != k && slots.Slot[k] < count) displaced.push_back(slots.Slot[k]);
  std::vector<TSpriteTile> aside(displaced.size());
  for (size_t i = 0; i < displaced.size(); ++i) aside[i] = gm.Sprites[displaced[i]];
  std::vector<int32_t> asideIndex(displaced.empty() ? 0 : count, -1);
  for (size_t i = 0; i < displaced.size(); ++i) asideIndex[displaced[i]] = static_cast<int32_t>(i);
  const std::vector<uint8_t> passOf(gm.PassTable.begin(), gm.PassTable.begin() + n);
  ParallelRanges(static_cast<size_t>(count), 2048, [&](size_t first, size_t end) {
    for (size_t k = first; k < end; ++k) {
      const int32_t r = slots.Slot[k];
      if (k + 2 < end && slots.Slot[k + 2] != static_cast<int32_t>(k + 2)) PrefetchTile(gm.Sprites[slots.Slot[k + 2]]);
      if (r != static_cast<int32_t>(k)) {
        gm.Sprites[k] = r < count ? aside[asideIndex[r]] : gm.Sprites[r];
        gm.PassTable[k] = passOf[r];
      }
      TSpriteTile& t = gm.Sprites[k];
      if (r != 0) t.Content = 0;  // every record behind slot 0 was examined by the first pass
      t.Number = stopped ? SpriteByteSum(t) + t.Pass : uses[r];
    }
  });
  if (slots.Count < n) {
    gm.Sprites.resize(slots.Count);
    gm.PassTable.resize(slots.Count);
  }
  // The grid renumbered once.
  for (int y = 0; y < vh; ++y)
    for (int x = 0; x < vw; ++x) {
      uint16_t& v = gm.Cell(x, y);
      if (v < n) v = static_cast<uint16_t>(slots.Pos[target[v]]);
    }
  gm.SpriteCount = static_cast<uint16_t>(slots.Count);
  return !stopped;
}
