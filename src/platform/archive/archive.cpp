/*
 * Turns values and object graphs into a little-endian byte stream and back, in memory, with
 * wrappers at the end that load or save a whole file. The constructor used fixes the direction,
 * and reads and writes check it. Classes and objects share one run of numbers, given out at first
 * appearance: storing maps names and pointers to numbers, loading keeps a table indexed by number,
 * so both sides must register in the same order. Plain values carry no type marks, so a loading
 * body must read exactly what the storing body wrote, in the same order. Bad data throws
 * ArchiveError, which the entry points turn into false and a message.
 */
#include "platform/archive/archive.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/files/whole_file.h"
#include "platform/os/utf8.h"

namespace plat {

namespace {

// Object and class tags of the stream.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Numbers below this fit in a 16-bit tag. This value itself announces a 32-bit tag, and as a class
// number it would also turn into 0xFFFF, the new-class tag, once the class bit is set.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Keeps every number clear of bit 31, which marks a class in the 32-bit tag.
constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;
// Objects read inside objects recurse; hostile input must not exhaust the stack.
constexpr int kMaxObjectDepth = 512;

// String length markers.
constexpr uint8_t kLongLength = 0xFF;
constexpr uint16_t kUnicodeMarker = 0xFFFE;
constexpr uint16_t kDwordLength = 0xFFFF;

std::string Utf16ToUtf8(const std::vector<uint16_t>& units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      // A pair carries ten bits in each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      // The extra step of i then skips the low half.
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      u = 0xFFFD;  // unpaired surrogate
    }
    AppendUtf8(out, u);
  }
  return out;
}

// The result points into the caller's list, so it is valid only while that list lives unchanged.
// Null means the name is not listed.
const ArchiveClass* FindClass(const ArchiveClassList& classes, std::string_view name) {
  for (const ArchiveClass& c : classes)
    if (c.name == name) return &c;
  return nullptr;
}

bool AcceptsSchema(const ArchiveClass& c, uint16_t schema) {
  for (uint16_t s : c.schemas)
    if (s == schema) return true;
  return false;
}

}  // namespace

// What a map number stands for while loading.
struct Archive::LoadEntry {
  bool isClass = false;
  std::string className;  // of the class, or of the object's class
  uint16_t schema = 0;
  std::shared_ptr<Serializable> shared;  // set only for objects read as shared
};

Archive::Archive() : loading_(false) {}

Archive::Archive(std::vector<uint8_t> bytes) : loading_(true), bytes_(std::move(bytes)) {
  loaded_.emplace_back();  // number 0 is null
}

// Defined here because LoadEntry is complete only in this source file, and destroying the table of
// entries needs the full type.
Archive::~Archive() = default;

void Archive::Fail(const std::string& why) { throw ArchiveError(why); }

void Archive::RequireLoading() const {
  if (!loading_) throw std::logic_error("read from a storing archive");
}

void Archive::RequireStoring() const {
  if (loading_) throw std::logic_error("write to a loading archive");
}

// Relies on pos_ never passing the end. Subtracting on the right keeps a huge n from wrapping, as
// pos_ + n could. Callers run it before they touch bytes_ directly.
void Archive::Need(size_t n) const {
  RequireLoading();
  if (n > bytes_.size() - pos_) Fail("unexpected end of file");
}

std::vector<uint8_t> Archive::TakeBytes() {
  std::vector<uint8_t> out = std::move(bytes_);
  // A moved-from vector has an unspecified content, so it is cleared to leave the archive empty
  // for certain.
  bytes_.clear();
  pos_ = 0;
  return out;
}

// --- storing ---

void Archive::WriteU8(uint8_t v) {
  RequireStoring();
  bytes_.push_back(v);
}

// Low byte first: 0x1234 is stored as 34 12.
void Archive::WriteU16(uint16_t v) {
  RequireStoring();
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void Archive::WriteU32(uint32_t v) {
  RequireStoring();
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Archive::WriteDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(static_cast<uint32_t>(bits));
  WriteU32(static_cast<uint32_t>(bits >> 32));
}

void Archive::WriteBytes(std::span<const uint8_t> bytes) {
  RequireStoring();
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// 0xFFFF in the word is the escape, so a count of exactly 65535 already takes the long form: FF
// FF, then FF FF 00 00.
void Archive::WriteCount(uint32_t count) {
  if (count < 0xFFFF) {
    WriteU16(static_cast<uint16_t>(count));
  } else {
    WriteU16(0xFFFF);
    WriteU32(count);
  }
}

// The length is in bytes and the text is stored as it is, always in the narrow form. A length of
// 300 is written as FF 2C 01.
void Archive::WriteString(std::string_view s) {
  if (s.size() > 0xFFFFFFFEu) Fail("string too long to store");
  const auto n = static_cast<uint32_t>(s.size());
  if (n < kLongLength) {
    WriteU8(static_cast<uint8_t>(n));
  } else if (n < kUnicodeMarker) {
    WriteU8(kLongLength);
    WriteU16(static_cast<uint16_t>(n));
  } else {
    // Lengths from 0xFFFE up come here. 0xFFFE cannot be stored as a word, because the reader
    // would take it for the UTF-16 marker.
    WriteU8(kLongLength);
    WriteU16(kDwordLength);
    WriteU32(n);
  }
  WriteBytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

void Archive::WriteStringArray(const std::vector<std::string>& items) {
  WriteCount(static_cast<uint32_t>(items.size()));
  for (const std::string& s : items) WriteString(s);
}

void Archive::WriteWordArray(const std::vector<uint16_t>& words) {
  WriteCount(static_cast<uint32_t>(words.size()));
  for (uint16_t w : words) WriteU16(w);
}

uint32_t Archive::NextMapIndex() {
  if (mapCount_ >= kMaxMapCount) Fail("too many objects");
  return mapCount_++;
}

void Archive::WriteClassTag(const Serializable& object) {
  const std::string_view name = object.ArchiveClassName();
  auto it = storedClasses_.find(name);
  if (it != storedClasses_.end()) {
    // A known class is written as its number with the class bit set, number 3 as 0x8003. Name and
    // schema are not repeated; the reader takes them from its table.
    if (it->second < kBigObjectTag) {
      WriteU16(static_cast<uint16_t>(kClassTag | it->second));
    } else {
      WriteU16(kBigObjectTag);
      WriteU32(kBigClassTag | it->second);
    }
    return;
  }
  if (name.size() > 0xFFFF) Fail("class name too long");
  WriteU16(kNewClassTag);
  WriteU16(object.ArchiveSchema());
  WriteU16(static_cast<uint16_t>(name.size()));
  WriteBytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
  // The class takes its number before the object that brought it in, the order in which
  // ReadAnyObject registers them.
  storedClasses_.emplace(std::string(name), NextMapIndex());
}

// Identity is the address, so every object written must stay alive until storing ends; another one
// reusing its address would be stored as a reference to the first.
void Archive::WriteObject(Serializable* object) {
  RequireStoring();
  if (!object) {
    WriteU16(kNullTag);
    return;
  }
  auto it = storedObjects_.find(object);
  if (it != storedObjects_.end()) {
    if (it->second < kBigObjectTag) {
      WriteU16(static_cast<uint16_t>(it->second));
    } else {
      WriteU16(kBigObjectTag);
      WriteU32(it->second);
    }
    return;
  }
  WriteClassTag(*object);
  // Registered before its data is written, so that a reference back to this object from inside
  // Serialize becomes a number instead of endless recursion.
  storedObjects_.emplace(object, NextMapIndex());
  object->Serialize(*this);
}

// --- loading ---

uint8_t Archive::ReadU8() {
  Need(1);
  return bytes_[pos_++];
}

uint16_t Archive::ReadU16() {
  Need(2);
  const uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t Archive::ReadU32() {
  Need(4);
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + i];
  pos_ += 4;
  return v;
}

double Archive::ReadDouble() {
  const uint64_t low = ReadU32();
  // The low half is read in a statement of its own, since the order of two reads within one
  // expression is not fixed.
  const uint64_t bits = low | (uint64_t{ReadU32()} << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void Archive::ReadBytes(std::span<uint8_t> destination) {
  Need(destination.size());
  std::memcpy(destination.data(), bytes_.data() + pos_, destination.size());
  pos_ += destination.size();
}

std::vector<uint8_t> Archive::ReadBytes(size_t n) {
  Need(n);
  std::vector<uint8_t> out(bytes_.begin() + pos_, bytes_.begin() + pos_ + n);
  pos_ += n;
  return out;
}

std::vector<uint8_t> Archive::ReadRest() { return ReadBytes(Remaining()); }

// Checks the count against the bytes left before callers allocate for it. With minItemBytes 2, a
// count of 1000 needs 2000 more bytes; 0 is treated as 1.
uint32_t Archive::ReadCount(size_t minItemBytes) {
  const uint16_t word = ReadU16();
  const uint32_t count = word != 0xFFFF ? word : ReadU32();
  const uint64_t needed = uint64_t{count} * (minItemBytes ? minItemBytes : 1);
  if (needed > Remaining()) Fail("count larger than the file");
  return count;
}

// The byte form, then the word form (whose 0xFFFE announces UTF-16 text and
// starts the length over), then the dword form.
uint32_t Archive::ReadStringLength(bool* wide) {
  *wide = false;
  uint32_t length = ReadU8();
  if (length < kLongLength) return length;
  length = ReadU16();
  if (length == kUnicodeMarker) {
    *wide = true;
    // The marker is followed by a fresh length, now in UTF-16 units: FF FE FF 03 means three
    // units, six bytes.
    length = ReadU8();
    if (length < kLongLength) return length;
    length = ReadU16();
  }
  if (length < kDwordLength) return length;
  return ReadU32();
}

std::string Archive::ReadString() {
  bool wide = false;
  const uint32_t length = ReadStringLength(&wide);
  if (!wide) {
    Need(length);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }
  // Computed in 64 bits, because a length of 0x80000000 doubled would wrap to 0 in 32, and checked
  // before the units are allocated.
  if (uint64_t{length} * 2 > Remaining()) Fail("unexpected end of file");
  std::vector<uint16_t> units(length);
  for (uint16_t& u : units) u = ReadU16();
  return Utf16ToUtf8(units);
}

std::vector<std::string> Archive::ReadStringArray() {
  // Even an empty string takes one length byte, hence the minimum of 1.
  const uint32_t count = ReadCount(1);
  std::vector<std::string> items;
  items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) items.push_back(ReadString());
  return items;
}

std::vector<uint16_t> Archive::ReadWordArray() {
  const uint32_t count = ReadCount(2);
  std::vector<uint16_t> words(count);
  for (uint16_t& w : words) w = ReadU16();
  return words;
}

// Reads a class or object tag. Returns the class of a new object, or null
// with *backReference set to the object number (0 for null).
const ArchiveClass* Archive::ReadClassTag(const ArchiveClassList& classes, uint32_t* backReference,
                                          uint16_t* schema) {
  const uint16_t tag = ReadU16();
  uint32_t objectTag;
  if (tag == kBigObjectTag) {
    objectTag = ReadU32();
  } else {
    // Widens a short tag to the 32-bit layout by moving the class bit from 15 to 31: 0x8003
    // becomes 0x80000003, while 0x0005 stays object number 5. The new-class tag gets the bit too,
    // so it passes the test below.
    objectTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | static_cast<uint32_t>(tag & 0x7FFF);
  }
  if (!(objectTag & kBigClassTag)) {
    *backReference = objectTag;
    return nullptr;
  }
  std::string name;
  if (tag == kNewClassTag) {
    *schema = ReadU16();
    const uint16_t length = ReadU16();
    Need(length);
    name.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!FindClass(classes, name)) Fail("class not allowed here: " + name);
    LoadEntry entry;
    entry.isClass = true;
    entry.className = name;
    entry.schema = *schema;
    NextMapIndex();
    loaded_.push_back(std::move(entry));
  } else {
    const uint32_t index = objectTag & ~kBigClassTag;
    // Number 0 is the null entry, and objects share the table with classes, so the entry must
    // really be a class.
    if (index == 0 || index >= loaded_.size() || !loaded_[index].isClass) Fail("bad class index");
    name = loaded_[index].className;
    *schema = loaded_[index].schema;
  }
  const ArchiveClass* c = FindClass(classes, name);
  // Repeated for classes met earlier: they may have been registered under another caller's list
  // and not be allowed in this one.
  if (!c) Fail("class not allowed here: " + name);
  if (!AcceptsSchema(*c, *schema)) Fail("unsupported schema of class " + name);
  return c;
}

// Reads null, a back-reference (only when `shared` is given) or a new
// object, which is registered before its own data is read so that the
// numbering matches the writer's.
void Archive::ReadAnyObject(const ArchiveClassList& classes, std::unique_ptr<Serializable>* owned,
                            std::shared_ptr<Serializable>* shared) {
  uint32_t backReference = 0;
  uint16_t schema = 0;
  const ArchiveClass* c = ReadClassTag(classes, &backReference, &schema);
  if (!c) {
    // Null leaves the caller's pointer untouched, which is empty in both ReadObject and
    // ReadSharedObject.
    if (backReference == 0) return;
    if (backReference >= loaded_.size()) Fail("bad object index");
    const LoadEntry& entry = loaded_[backReference];
    // An object first read as owned has no shared pointer in its entry, so it cannot be referred
    // to again.
    if (entry.isClass || !shared || !entry.shared) Fail("object reference not allowed here");
    if (!FindClass(classes, entry.className)) Fail("object of a class not allowed here");
    *shared = entry.shared;
    return;
  }
  std::unique_ptr<Serializable> object = c->create ? c->create() : nullptr;
  if (!object) Fail("cannot create " + c->name);
  // The owner moves into the caller's pointer below; the raw pointer stays valid for the Serialize
  // call.
  Serializable* raw = object.get();
  NextMapIndex();
  LoadEntry entry;
  entry.className = c->name;
  entry.schema = schema;
  if (shared) {
    *shared = std::move(object);
    entry.shared = *shared;
  } else {
    *owned = std::move(object);
  }
  loaded_.push_back(std::move(entry));
  if (depth_ >= kMaxObjectDepth) Fail("objects nested too deeply");
  // A nested object replaces the current schema while it reads. Putting the outer one back lets
  // the enclosing object go on with its own version.
  const uint16_t outerSchema = objectSchema_;
  objectSchema_ = schema;
  ++depth_;
  raw->Serialize(*this);
  --depth_;
  objectSchema_ = outerSchema;
}

std::unique_ptr<Serializable> Archive::ReadObject(const ArchiveClassList& classes) {
  std::unique_ptr<Serializable> object;
  ReadAnyObject(classes, &object, nullptr);
  return object;
}

std::shared_ptr<Serializable> Archive::ReadSharedObject(const ArchiveClassList& classes) {
  std::shared_ptr<Serializable> object;
  ReadAnyObject(classes, nullptr, &object);
  return object;
}

// --- entry points ---

namespace {

bool Report(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Runs `work`; a broken layout or a failed allocation becomes false with
// the reason in *error.
template <class Work>
bool Guarded(std::string* error, Work work) {
  // Other exceptions pass through, among them the std::logic_error thrown for using an archive in
  // the wrong direction.
  try {
    work();
    return true;
  } catch (const ArchiveError& e) {
    return Report(error, e.what());
  } catch (const std::bad_alloc&) {
    return Report(error, "out of memory");
  } catch (const std::length_error&) {
    // Standard containers throw this when asked for more than their maximum size.
    return Report(error, "out of memory");
  }
}

}  // namespace

// Bytes that the body leaves unread are not reported as an error.
bool LoadFromBytes(std::vector<uint8_t> bytes, const std::function<void(Archive&)>& body,
                   std::string* error) {
  return Guarded(error, [&] {
    Archive ar(std::move(bytes));
    body(ar);
  });
}

// *out is assigned only after the body has finished, so a body that throws leaves it as it was.
bool StoreToBytes(const std::function<void(Archive&)>& body, std::vector<uint8_t>* out,
                  std::string* error) {
  return Guarded(error, [&] {
    Archive ar;
    body(ar);
    *out = ar.TakeBytes();
  });
}

bool LoadArchiveFile(const std::string& path, const std::function<void(Archive&)>& body,
                     std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return Report(error, "cannot read " + path);
  return LoadFromBytes(std::move(bytes), body, error);
}

bool SaveArchiveFile(const std::string& path, const std::function<void(Archive&)>& body,
                     std::string* error) {
  std::vector<uint8_t> bytes;
  // The whole stream is built in memory first, so a failing body never touches the file at path.
  if (!StoreToBytes(body, &bytes, error)) return false;
  // EIO stands in when errno is 0, whose text would describe success.
  if (!WriteFileAtomically(path, bytes)) return Report(error, std::strerror(errno ? errno : EIO));
  return true;
}

}  // namespace plat
