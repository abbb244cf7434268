#pragma once
// A list of one entry per byte of a page's text that an edit of the text
// moves at the cost of what lies between it and the previous edit, not of
// everything behind it: the list's spare room is a gap kept at the place of
// the last edit. An edit moves the gap to itself (the entries between the
// two places cross it), then the gap shrinks for the entries inserted or
// grows by those dropped; typing at one place moves nothing. Reads and
// writes index through the gap.
//
// Its memory comes zeroed from the system (calloc), as plat::ZeroedList's
// does, and growing it writes nothing: a long page is touched only where a
// walk writes it. An entry the list held and dropped is not zeroed again
// (but by ClearToZeros).

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/os/memory_advice.h"

template <class T>
class GapList {
  static_assert(std::is_trivially_copyable_v<T>, "entries move as bytes");

 public:
  using value_type = T;

  // Reads the entries in order, across the gap.
  class ConstIterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    ConstIterator() = default;
    ConstIterator(const GapList* list, size_t at) : list_(list), at_(at) {}
    reference operator*() const { return (*list_)[at_]; }
    reference operator[](difference_type n) const { return (*list_)[at_ + static_cast<size_t>(n)]; }
    ConstIterator& operator++() { return ++at_, *this; }
    ConstIterator operator++(int) { return {list_, at_++}; }
    ConstIterator& operator--() { return --at_, *this; }
    ConstIterator operator--(int) { return {list_, at_--}; }
    ConstIterator& operator+=(difference_type n) { return at_ += static_cast<size_t>(n), *this; }
    ConstIterator& operator-=(difference_type n) { return at_ -= static_cast<size_t>(n), *this; }
    friend ConstIterator operator+(ConstIterator it, difference_type n) { return it += n; }
    friend ConstIterator operator+(difference_type n, ConstIterator it) { return it += n; }
    friend ConstIterator operator-(ConstIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const ConstIterator& a, const ConstIterator& b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const ConstIterator& a, const ConstIterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const ConstIterator& a, const ConstIterator& b) { return a.at_ <=> b.at_; }

   private:
    const GapList* list_ = nullptr;
    size_t at_ = 0;
  };

  GapList() = default;
  GapList(const GapList& other) { *this = other; }
  GapList(GapList&& other) noexcept { swap(other); }
  GapList& operator=(const GapList& other) {
    if (this == &other) return *this;
    GapList copy;
    if (other.size_) copy.resize(other.size_);
    T* to = copy.PointerFor(0, other.size_);
    for (size_t i = 0; i < other.size_; ++i) to[i] = other[i];
    swap(copy);
    return *this;
  }
  GapList& operator=(GapList&& other) noexcept {
    GapList gone(std::move(other));
    swap(gone);
    return *this;
  }
  ~GapList() { std::free(data_); }
  void swap(GapList& other) noexcept {
    std::swap(data_, other.data_), std::swap(room_, other.room_), std::swap(size_, other.size_);
    std::swap(gapAt_, other.gapAt_), std::swap(frontUsed_, other.frontUsed_), std::swap(backUsed_, other.backUsed_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return room_; }
  T& operator[](size_t i) { return data_[i < gapAt_ ? i : i + GapLength()]; }
  const T& operator[](size_t i) const { return data_[i < gapAt_ ? i : i + GapLength()]; }
  ConstIterator begin() const { return {this, 0}; }
  ConstIterator end() const { return {this, size_}; }

  // A pointer `p` through which entries `first` to `end` (not included) are
  // read and written at their own indices (p[i] is entry i), for a loop
  // over them without a test per entry. A gap inside that stretch moves
  // out of it first (the shorter way).
  T* PointerFor(size_t first, size_t end) {
    if (end <= gapAt_) return data_;
    if (first < gapAt_) MoveGapTo(gapAt_ - first <= end - gapAt_ ? first : end);
    return first >= gapAt_ ? data_ + GapLength() : data_;
  }

  // Entries added at the end (of the value that room held: zero unless it
  // held an entry before) or dropped there. An empty list grows with its
  // gap at its start, where a page just opened is first edited: the first
  // edit near its top moves nothing, where a gap at the end would move the
  // whole list (a long page's first key waited for that).
  void resize(size_t n) {
    if (n > size_) {
      if (n > room_) Reallocate(n);
      if (size_ == 0) {
        gapAt_ = 0, size_ = n;
        backUsed_ = std::min(backUsed_, room_ - n);
        return;
      }
      MoveGapTo(size_);
      gapAt_ = n;
    } else {
      MoveGapTo(n);
    }
    size_ = n;
    frontUsed_ = std::max(frontUsed_, gapAt_);
  }
  void clear() { size_ = gapAt_ = 0; }
  void assign(size_t n, const T& value) {
    clear();
    resize(n);
    T* to = PointerFor(0, n);
    std::fill(to, to + n, value);
  }
  // Empty, keeping its room, every entry it ever held zero again: it grows
  // back as a new list does.
  void ClearToZeros() {
    if (!data_) return clear();  // no room yet (memset takes no null, even for nothing)
    std::memset(static_cast<void*>(data_), 0, frontUsed_ * sizeof(T));
    if (backUsed_ < room_) std::memset(static_cast<void*>(data_ + backUsed_), 0, (room_ - backUsed_) * sizeof(T));
    clear();
    frontUsed_ = 0, backUsed_ = room_;
  }

  // The entries from `from` to the end move `by` places, as the bytes
  // behind an edit do: towards the end over `by` new entries (of the value
  // that room held), or towards the start over the -`by` entries before
  // `from`, which are dropped. `from` + `by` is not below 0.
  void MoveTailBy(size_t from, std::ptrdiff_t by) {
    if (by > 0 && static_cast<size_t>(by) > GapLength()) Reallocate(size_ + static_cast<size_t>(by));
    MoveGapTo(from);
    gapAt_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(gapAt_) + by);
    size_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(size_) + by);
    frontUsed_ = std::max(frontUsed_, gapAt_);
  }

  // The gap moves to `at` (at most the end), where the next edit is
  // expected: that edit then moves nothing but what it changes.
  void PlaceGapAt(size_t at) { MoveGapTo(std::min(at, size_)); }
  // Where the gap stands (the place of the last edit or move), for tests.
  size_t GapAt() const { return gapAt_; }

 private:
  size_t GapLength() const { return room_ - size_; }

  void MoveGapTo(size_t at) {
    const size_t gap = GapLength();
    if (at < gapAt_)
      std::memmove(static_cast<void*>(data_ + at + gap), data_ + at, (gapAt_ - at) * sizeof(T));
    else if (at > gapAt_)
      std::memmove(static_cast<void*>(data_ + gapAt_), data_ + gapAt_ + gap, (at - gapAt_) * sizeof(T));
    gapAt_ = at;
    frontUsed_ = std::max(frontUsed_, gapAt_);
    backUsed_ = std::min(backUsed_, gapAt_ + gap);
  }

  // Room for `needed` entries at least, a quarter more (or half the room
  // it had more): a list that grows by a little again and again is copied
  // once in a while. The gap stays where it was, all of the new room in it.
  void Reallocate(size_t needed) {
    const size_t room = std::max(needed + needed / 4, room_ + room_ / 2);
    void* block = std::calloc(room, sizeof(T));
    if (!block) throw std::bad_alloc();
    plat::AdviseLargePages(block, room * sizeof(T));
    T* data = static_cast<T*>(block);
    const size_t after = size_ - gapAt_;
    if (gapAt_) std::memcpy(static_cast<void*>(data), data_, gapAt_ * sizeof(T));
    if (after) std::memcpy(static_cast<void*>(data + room - after), data_ + gapAt_ + GapLength(), after * sizeof(T));
    std::free(data_);
    data_ = data, room_ = room;
    frontUsed_ = gapAt_, backUsed_ = room - after;
  }

  T* data_ = nullptr;
  size_t room_ = 0, size_ = 0;
  // The entries before the gap are data_[0, gapAt_), those behind it the
  // last size_ - gapAt_ of the room.
  size_t gapAt_ = 0;
  // Only data_[0, frontUsed_) and data_[backUsed_, room_) ever held entries.
  size_t frontUsed_ = 0, backUsed_ = 0;
};
