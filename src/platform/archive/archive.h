#pragma once
// Binary archives in the classic document-serialization layout: little-endian
// integers, counts, length-prefixed strings, word arrays, raw bytes and
// polymorphic objects with one numbering shared by classes and objects.
//
// Loading treats the bytes as untrusted: every read is bounded by the bytes
// left, counts are checked against them before anything is allocated, classes
// are created only from the allow-list the caller passes, and back-references
// are followed only where the caller asks for shared objects. Any violation
// throws ArchiveError; the entry points (LoadFromBytes, LoadArchiveFile, ...)
// catch it and return false, so callers always see a clean failure.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

class Document;  // the framework's document; objects that need their owner read it from the archive
class Archive;

// The bytes do not follow the layout ("not a valid file"), or a store failed.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object that can be written and read polymorphically.
class Serializable {
 public:
  virtual ~Serializable() = default;
  virtual std::string_view ArchiveClassName() const = 0;  // e.g. "CLayer"
  virtual uint16_t ArchiveSchema() const { return 0; }    // written with the class
  virtual void Serialize(Archive& ar) = 0;                // stores or loads by ar.IsStoring()
};

// One class a load may create: its name, the schemas accepted and its factory.
struct ArchiveClass {
  std::string name;
  std::vector<uint16_t> schemas;
  std::function<std::unique_ptr<Serializable>()> create;
};
using ArchiveClassList = std::vector<ArchiveClass>;

class Archive {
 public:
  Archive();                                    // storing into a growing buffer
  explicit Archive(std::vector<uint8_t> bytes);  // loading these bytes
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive();

  bool IsLoading() const { return loading_; }
  bool IsStoring() const { return !loading_; }

  Document* GetDocument() const { return document_; }
  void SetDocument(Document* document) { document_ = document; }

  // --- storing ---
  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteDouble(double v);  // 8-byte IEEE, little-endian
  void WriteBytes(std::span<const uint8_t> bytes);
  void WriteCount(uint32_t count);  // u16, or FFFF + u32 from 0xFFFF on
  void WriteString(std::string_view s);
  void WriteStringArray(const std::vector<std::string>& items);  // count + strings
  void WriteWordArray(const std::vector<uint16_t>& words);       // count + u16 words
  // Null, a new class + object, a known class + object, or a back-reference
  // to an object already written through this archive.
  void WriteObject(Serializable* object);

  // --- loading (each throws ArchiveError when the bytes run short or break the layout) ---
  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  double ReadDouble();
  std::vector<uint8_t> ReadBytes(size_t n);
  void ReadBytes(std::span<uint8_t> destination);
  std::vector<uint8_t> ReadRest();  // every byte left
  // A count of items each taking at least `minItemBytes` bytes (1 for
  // strings, 2 for words and objects); a count the bytes left cannot hold
  // fails before the caller allocates anything.
  uint32_t ReadCount(size_t minItemBytes = 1);
  // Accepts every length form (also the long forms for short strings and the
  // UTF-16 form, which is converted to UTF-8).
  std::string ReadString();
  std::vector<std::string> ReadStringArray();
  std::vector<uint16_t> ReadWordArray();
  // A null or new object of a listed class; a back-reference fails.
  std::unique_ptr<Serializable> ReadObject(const ArchiveClassList& classes);
  // As ReadObject, and a back-reference to an object read before by
  // ReadSharedObject gives that same object.
  std::shared_ptr<Serializable> ReadSharedObject(const ArchiveClassList& classes);
  // ReadObject narrowed to T; an object of another type fails.
  template <class T>
  std::unique_ptr<T> ReadObjectAs(const ArchiveClassList& classes) {
    std::unique_ptr<Serializable> object = ReadObject(classes);
    if (!object) return nullptr;
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed) Fail("object of an unexpected class");
    object.release();
    return std::unique_ptr<T>(typed);
  }
  // Schema of the class of the object now being loaded (for its Serialize).
  uint16_t GetObjectSchema() const { return objectSchema_; }

  size_t Position() const { return pos_; }
  size_t Remaining() const { return loading_ ? bytes_.size() - pos_ : 0; }
  bool AtEnd() const { return Remaining() == 0; }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }  // what was stored (or the input)
  std::vector<uint8_t> TakeBytes();

  [[noreturn]] static void Fail(const std::string& why);

  // Streaming operators for the fixed-width types.
  Archive& operator<<(uint8_t v) { WriteU8(v); return *this; }
  Archive& operator<<(uint16_t v) { WriteU16(v); return *this; }
  Archive& operator<<(int16_t v) { WriteI16(v); return *this; }
  Archive& operator<<(uint32_t v) { WriteU32(v); return *this; }
  Archive& operator<<(int32_t v) { WriteI32(v); return *this; }
  Archive& operator<<(double v) { WriteDouble(v); return *this; }
  Archive& operator<<(std::string_view s) { WriteString(s); return *this; }
  Archive& operator>>(uint8_t& v) { v = ReadU8(); return *this; }
  Archive& operator>>(uint16_t& v) { v = ReadU16(); return *this; }
  Archive& operator>>(int16_t& v) { v = ReadI16(); return *this; }
  Archive& operator>>(uint32_t& v) { v = ReadU32(); return *this; }
  Archive& operator>>(int32_t& v) { v = ReadI32(); return *this; }
  Archive& operator>>(double& v) { v = ReadDouble(); return *this; }
  Archive& operator>>(std::string& s) { s = ReadString(); return *this; }

 private:
  struct LoadEntry;
  void Need(size_t n) const;
  void RequireLoading() const;
  void RequireStoring() const;
  uint32_t NextMapIndex();
  void WriteClassTag(const Serializable& object);
  const ArchiveClass* ReadClassTag(const ArchiveClassList& classes, uint32_t* backReference, uint16_t* schema);
  void ReadAnyObject(const ArchiveClassList& classes, std::unique_ptr<Serializable>* owned,
                     std::shared_ptr<Serializable>* shared);
  uint32_t ReadStringLength(bool* wide);

  bool loading_;
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  Document* document_ = nullptr;
  uint16_t objectSchema_ = 0;
  int depth_ = 0;  // objects being loaded inside one another
  uint32_t mapCount_ = 1;  // 0 stands for null; classes and objects share the numbers from 1
  std::map<std::string, uint32_t, std::less<>> storedClasses_;
  std::map<const Serializable*, uint32_t> storedObjects_;
  std::vector<LoadEntry> loaded_;  // index = map number
};

// --- entry points: every archive error becomes a false result ---

// Runs `body` over an archive loading `bytes`. False, with `error` set, when
// the bytes break the layout or run short.
bool LoadFromBytes(std::vector<uint8_t> bytes, const std::function<void(Archive&)>& body,
                   std::string* error = nullptr);
// Runs `body` over a storing archive and hands over what it wrote.
bool StoreToBytes(const std::function<void(Archive&)>& body, std::vector<uint8_t>* out,
                  std::string* error = nullptr);
// Reads the whole file, then loads it as above.
bool LoadArchiveFile(const std::string& path, const std::function<void(Archive&)>& body,
                     std::string* error = nullptr);
// Stores, then writes the bytes through a temporary file renamed over `path`;
// on any failure the old file stays as it was.
bool SaveArchiveFile(const std::string& path, const std::function<void(Archive&)>& body,
                     std::string* error = nullptr);

}  // namespace plat
