/*
 * Stores short value lists in a union of inline slots and a heap pointer, where capacity_ alone
 * tells which one is live. Reads go through data(), which picks the live side, and growth goes
 * through Grow, which moves the values to a new block. Release and Steal handle ownership, so a
 * heap block has one owner at a time. Pointers and iterators end with growth, assignment or clear.
 */
#pragma once
// A dynamic array of plain values for the many short lists of a large
// collection: 16 bytes in place, the first 8 bytes of values kept inline and
// a heap block only beyond them. Its members are named as std::vector's, for
// the few operations it offers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <vector>

template <class T>
class TSmallArray {
  // Values are moved with memcpy, and at least one must fit in the space of a pointer.
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*));

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T*;
  using const_iterator = const T*;
  using reference = T&;
  using const_reference = const T&;

  // Values that fit without a heap block.
  static constexpr size_t kInline = sizeof(T*) / sizeof(T);

  TSmallArray() = default;
  TSmallArray(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  TSmallArray(const std::vector<T>& values) { assign(values.begin(), values.end()); }
  TSmallArray(const TSmallArray& other) { assign(other.begin(), other.end()); }
  TSmallArray(TSmallArray&& other) noexcept { Steal(other); }
  TSmallArray& operator=(const TSmallArray& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  // The old block must go before Steal overwrites the pointer to it.
  TSmallArray& operator=(TSmallArray&& other) noexcept {
    if (this != &other) {
      Release();
      Steal(other);
    }
    return *this;
  }
  ~TSmallArray() { Release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return OnHeap() ? heap_ : inline_; }
  const T* data() const { return OnHeap() ? heap_ : inline_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }

  // Empties the array and gives its heap block back.
  void clear() {
    Release();
    size_ = 0;
  }
  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  // Shrinking only lowers size_; the block and its capacity stay.
  void resize(size_t n, T value = T()) {
    reserve(n);
    for (size_t i = size_; i < n; ++i) data()[i] = value;
    size_ = static_cast<uint32_t>(n);
  }
  // Taking the value by copy keeps it valid when it comes from this array and Grow frees the old
  // block. With 2-byte values and 8-byte pointers, capacity runs 4, 8, 16.
  void push_back(T value) {
    if (size_ == capacity_) Grow(std::max<size_t>(2 * capacity_, kInline));
    data()[size_++] = value;
  }
  // The old contents go before the copy, so the range must not point into this array. It is also
  // walked twice, once to count and once to copy.
  template <class It>
  void assign(It first, It last) {
    const size_t n = static_cast<size_t>(std::distance(first, last));
    clear();
    reserve(n);
    std::copy(first, last, data());
    size_ = static_cast<uint32_t>(n);
  }

  friend bool operator==(const TSmallArray& a, const TSmallArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const TSmallArray& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool OnHeap() const { return capacity_ > kInline; }

  void Grow(size_t n) {
    if (n > UINT32_MAX) throw std::length_error("TSmallArray: too many values");
    T* block = new T[n];
    // Copy before heap_ is set: the pointer shares its bytes with the inline values and would
    // overwrite them.
    if (size_) std::memcpy(block, data(), size_ * sizeof(T));
    if (OnHeap()) delete[] heap_;
    heap_ = block;
    capacity_ = static_cast<uint32_t>(n);
  }

  // Leaves size_ as it was, so the caller must set it afterwards.
  void Release() {
    if (OnHeap()) delete[] heap_;
    capacity_ = kInline;
  }

  void Steal(TSmallArray& other) {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.OnHeap()) heap_ = other.heap_;
    else std::memcpy(inline_, other.inline_, sizeof inline_);
    // The source ends as a valid empty array that no longer refers to the block, so its destructor
    // frees nothing.
    other.size_ = 0;
    other.capacity_ = kInline;
  }

  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
  union {
    T inline_[kInline] = {};
    T* heap_;
  };
};
