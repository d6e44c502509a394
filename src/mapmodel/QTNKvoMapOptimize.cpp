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
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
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

// Helper threads of an optimisation of at least kCrewSprites sprites.
constexpr size_t kHelpers = 3;
constexpr int32_t kCrewSprites = 2048;

// Up to kHelpers helper threads for one run, for the parts that read or copy
// whole sprites. A share never waits for a helper to get a core: the helpers
// that are running take chunks while it lasts, and once every chunk is taken
// the share waits only for the chunks in hand. On a machine whose cores are
// busy the run thus goes on alone; a helper that never got a core leaves
// when it first runs, after the run has ended (touching only the crew's own
// state).
class THelperCrew {
 public:
  // Starts the first helper; each helper starts the next before it serves,
  // so this thread pays for one start only.
  explicit THelperCrew(size_t helpers) : state_(std::make_shared<TState>()) { TState::Start(state_, helpers); }
  THelperCrew(const THelperCrew&) = delete;
  THelperCrew& operator=(const THelperCrew&) = delete;
  ~THelperCrew() {
    std::lock_guard<std::mutex> lock(state_->Mutex);
    state_->Quit = true;
    state_->Wake.notify_all();
  }

  // Runs work(first, end) over [0, count) in chunks of chunk items, on this
  // thread and on the helpers that come while chunks are left; returns when
  // every chunk is done. The chunks must touch disjoint data.
  template <typename Work>
  void Share(size_t count, size_t chunk, const Work& work) {
    TState& st = *state_;
    const std::function<void(size_t, size_t)> job = work;
    {
      std::lock_guard<std::mutex> lock(st.Mutex);
      st.Job = &job;
      st.Count = count;
      st.Chunk = chunk;
      st.Next = 0;
      ++st.Generation;
      st.Wake.notify_all();
    }
    st.Run(job, count, chunk);
    std::unique_lock<std::mutex> lock(st.Mutex);
    st.Job = nullptr;  // helpers that come later stay out
    st.Left.wait(lock, [&] { return st.Inside == 0; });
  }

 private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Wake, Left;
    const std::function<void(size_t, size_t)>* Job = nullptr;
    size_t Count = 0, Chunk = 1;
    std::atomic<size_t> Next{0};
    uint64_t Generation = 0;
    size_t Inside = 0;  // helpers running chunks of the current share
    bool Quit = false;

    void Run(const std::function<void(size_t, size_t)>& job, size_t count, size_t chunk) {
      for (size_t first; (first = Next.fetch_add(chunk, std::memory_order_relaxed)) < count;)
        job(first, std::min(count, first + chunk));
    }
    static void Start(const std::shared_ptr<TState>& self, size_t helpers) {
      if (helpers == 0) return;
      try {
        std::thread(&TState::Serve, self, helpers - 1).detach();
      } catch (const std::system_error&) {
      }
    }
    static void Serve(std::shared_ptr<TState> self, size_t more) {
      Start(self, more);
      TState& st = *self;
      std::unique_lock<std::mutex> lock(st.Mutex);
      uint64_t seen = st.Generation;
      for (;;) {
        st.Wake.wait(lock, [&] { return st.Quit || (st.Generation != seen && st.Job); });
        if (st.Quit) return;
        seen = st.Generation;
        ++st.Inside;
        const std::function<void(size_t, size_t)>& job = *st.Job;
        const size_t count = st.Count, chunk = st.Chunk;
        lock.unlock();
        st.Run(job, count, chunk);
        lock.lock();
        if (--st.Inside == 0) st.Left.notify_all();
      }
    }
  };
  std::shared_ptr<TState> state_;
};

void PrefetchTile(const TSpriteTile& t) {
  const char* p = reinterpret_cast<const char*>(&t);
  for (size_t off = 0; off < kTilePixels; off += 64) __builtin_prefetch(p + off);
}

// The lines SampleKey reads.
void PrefetchSample(const TSpriteTile& t) {
  __builtin_prefetch(&t.Pixels[0][0]);
  __builtin_prefetch(&t.Pixels[0][kTileSize - 1]);
  __builtin_prefetch(&t.Pixels[kTileSize - 1][kTileSize - 8]);
  __builtin_prefetch(&t.Pass);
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

// Splits a group of sprites with one sample key that are not all equal: a
// few classes directly, more by a hash of every pixel first.
void ResolveMixedGroup(const std::vector<TSpriteTile>& sprites, std::vector<TKeyed>& members,
                       std::vector<int32_t>& rep, THelperCrew& crew) {
  constexpr size_t kDirectClasses = 4;
  if (ResolveRun(sprites, members.data(), members.size(), kDirectClasses, rep)) return;
  crew.Share(members.size(), 16, [&](size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
      if (i + 1 < end) PrefetchTile(sprites[members[i + 1].Index]);
      members[i].Key = FullKey(sprites[members[i].Index]);
    }
  });
  std::sort(members.begin(), members.end());
  for (size_t c = 0; c < members.size();) {
    size_t d = c + 1;
    while (d < members.size() && members[d].Key == members[c].Key) ++d;
    ResolveRun(sprites, &members[c], d - c, SIZE_MAX, rep);
    c = d;
  }
}

// rep[i] := lowest index j with SpritesEqual(sprite j, sprite i).
//
// Sprites are grouped by a sample key (a few cache lines of each), each
// group taking its lowest member as representative; every other member is
// then compared with it byte by byte. The comparisons run in ascending
// member order, so the pixels that must be read whole stream through memory
// in one direction, and a representative is mostly still cached when its
// next member comes. A group that turns out to hold unequal sprites is split
// afterwards (ResolveMixedGroup).
std::vector<int32_t> EqualityClasses(const std::vector<TSpriteTile>& sprites, int32_t n, THelperCrew& crew) {
  std::vector<uint64_t> keys(n);
  crew.Share(static_cast<size_t>(n), 256, [&](size_t first, size_t end) {
    constexpr size_t kAhead = 16;
    for (size_t i = first; i < std::min(end, first + kAhead); ++i) PrefetchSample(sprites[i]);
    for (size_t i = first; i < end; ++i) {
      if (i + kAhead < end) PrefetchSample(sprites[i + kAhead]);
      keys[i] = SampleKey(sprites[i]);
    }
  });
  // Groups by key (open addressing); the first member met is the lowest.
  std::vector<int32_t> rep(n), groupOf(n);
  {
    size_t tableSize = 16;
    while (tableSize < 2 * static_cast<size_t>(n)) tableSize *= 2;
    std::vector<int32_t> slotGroup(tableSize, -1);
    std::vector<int32_t> groupFirst;
    for (int32_t i = 0; i < n; ++i) {
      size_t h = static_cast<size_t>(keys[i] >> 17) & (tableSize - 1);
      while (slotGroup[h] >= 0 && keys[groupFirst[slotGroup[h]]] != keys[i]) h = (h + 1) & (tableSize - 1);
      if (slotGroup[h] < 0) {
        slotGroup[h] = static_cast<int32_t>(groupFirst.size());
        groupFirst.push_back(i);
      }
      groupOf[i] = slotGroup[h];
      rep[i] = groupFirst[groupOf[i]];
    }
  }
  // mixed[g]: group g holds unequal sprites. Set by whichever thread finds
  // it out; later members of the group are not compared any more.
  std::vector<std::atomic<uint8_t>> mixed(static_cast<size_t>(n));
  std::vector<int32_t> pairs;  // the members that are not first in their group, ascending
  for (int32_t i = 0; i < n; ++i)
    if (rep[i] != i) pairs.push_back(i);
  crew.Share(pairs.size(), 16, [&](size_t first, size_t end) {
    PrefetchTile(sprites[pairs[first]]);
    PrefetchTile(sprites[rep[pairs[first]]]);
    for (size_t k = first; k < end; ++k) {
      if (k + 1 < end) {
        PrefetchTile(sprites[pairs[k + 1]]);
        PrefetchTile(sprites[rep[pairs[k + 1]]]);
      }
      const int32_t m = pairs[k];
      std::atomic<uint8_t>& groupMixed = mixed[groupOf[m]];
      if (!groupMixed.load(std::memory_order_relaxed) && !SpritesEqual(sprites[rep[m]], sprites[m]))
        groupMixed.store(1, std::memory_order_relaxed);
    }
  });
  // The mixed groups with their members in ascending order, split one by one.
  std::vector<int32_t> slotOf(n, -1);
  std::vector<std::vector<TKeyed>> mixedMembers;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t g = groupOf[i];
    if (!mixed[g].load(std::memory_order_relaxed)) continue;
    if (slotOf[g] < 0) {
      slotOf[g] = static_cast<int32_t>(mixedMembers.size());
      mixedMembers.emplace_back();
    }
    mixedMembers[slotOf[g]].push_back({0, i});
  }
  for (auto& members : mixedMembers) ResolveMixedGroup(sprites, members, rep, crew);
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

TOptimizeResult OptimizeSprites(TKvoMap& gm, IProgress* progress, IMessageSink* messages,
                                const std::atomic<bool>* OptimizeAbort) {
  if (!gm.Loaded) {
    if (messages) messages->ShowMessage("Map not loaded");
    return TOptimizeResult::NotLoaded;
  }
  const int32_t n = static_cast<int32_t>(std::min<size_t>(gm.Sprites.size(), 0xFFFF));
  gm.SpriteCount = static_cast<uint16_t>(n);
  if (gm.PassTable.size() < static_cast<size_t>(n)) gm.PassTable.resize(n, 0);

  // Merging. Helpers are started first, so that they are ready by the time
  // the whole sprites are read.
  THelperCrew crew(n >= kCrewSprites ? kHelpers : 0);
  const std::vector<int32_t> rep = EqualityClasses(gm.Sprites, n, crew);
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
  auto source = [&](int32_t r) -> const TSpriteTile& { return r < count ? aside[asideIndex[r]] : gm.Sprites[r]; };
  crew.Share(static_cast<size_t>(count), 64, [&](size_t first, size_t end) {
    constexpr size_t kAhead = 4;
    for (size_t k = first; k < end; ++k) {
      if (k + kAhead < end) {
        const int32_t ahead = slots.Slot[k + kAhead];
        if (ahead != static_cast<int32_t>(k + kAhead)) PrefetchTile(source(ahead));
        __builtin_prefetch(&gm.Sprites[k + kAhead].Content, 1);
      }
      const int32_t r = slots.Slot[k];
      if (r != static_cast<int32_t>(k)) {
        gm.Sprites[k] = source(r);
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
  return stopped ? TOptimizeResult::Stopped : TOptimizeResult::Completed;
}
