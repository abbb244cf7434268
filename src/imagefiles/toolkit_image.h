// Image files of every format other than GIF, through the imaging toolkit
// (GraphicsMagick here): the file-type numbers, the file-information call,
// the general image file object, the image writer and LoadImageRows, the
// one way pictures of any kind become 24-bit rows.
#pragma once

#include <string>
#include <string_view>

#include "imagefiles/dib_image.h"
#include "imagefiles/row_buffer.h"
#include "platform/imaging/imaging.h"

// The program's image file types; the number is also the writer's type code.
enum ImageFileType {
  kFileTypeTga = 1, kFileTypePcx = 2, kFileTypeBmp = 3, kFileTypeRle = 4, kFileTypeImg = 5,
  kFileTypeGif = 6, kFileTypeTiff = 7, kFileTypeIcon = 8, kFileTypeIwl = 9, kFileTypeEps = 10,
  kFileTypeJpeg = 11, kFileTypeCmp = 12, kFileTypeImi = 13, kFileTypePhotoCd = 14, kFileTypeWip = 15,
  kFileTypeWmf = 16, kFileTypeAvi = 17, kFileTypeFlic = 18, kFileTypeFlc = 19, kFileTypeQuickTime = 20,
  kFileTypeWiz = 21, kFileTypePct = 22,
};

// Toolkit format code (0 to 63) to file type: 0 no type, -1 not supported.
struct FormatCodeTable {
  int fileTypes[64];
};
extern const FormatCodeTable g_FormatCodeTable;
inline constexpr const int (&g_FormatCodeToFileType)[64] = g_FormatCodeTable.fileTypes;
// As the table, with -1 for codes outside it.
int FileTypeOfFormatCode(int formatCode);
// "tga file" ... "pct file" for types 1 to 22, else "".
const char* FileTypeName(int fileType);

// The file-information record the toolkit fills.
struct ToolkitFileInformation {
  int formatCode = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int fileSize = 0;
};
// The toolkit's format code of a coder name ("GIF", "JPEG", ...); -1 for none.
int ToolkitFormatCode(std::string_view coderName);
// 1 when the toolkit knows the file and filled `info`; 0 otherwise. A
// PostScript file is read only with `postScript` Run (the user asked for
// this very file as a picture: see plat::PostScriptRead).
int ToolkitFileInfo(const std::string& path, ToolkitFileInformation& info,
                    plat::PostScriptRead postScript = plat::PostScriptRead::Refuse);

// The image writer library: writes 24-bit rows (blue, green, red, top row
// first) as a file of type 1, 2, 3, 6, 7, 10 or 11 at 8 or 24 bits per
// pixel. Nonzero only when the file was written; a failed write leaves any
// old file as it was, with errno the system's reason, or 0 when the picture
// could not be made in that format.
int WriteImageFile(const std::string& path, const unsigned char* const* rows, int width, int height, int fileType,
                   int bitsPerPixel);
// Why an image file was not written, for a message (no full stop): the
// system's reason from the errno a writer left ("No space left on device"),
// else that the picture could not be written in its format.
std::string ImageWriteProblem(int error);

// Loads any supported image file into a new contiguous 3-byte RowBuffer of
// the file's size, filled white first (a file the toolkit knows but cannot
// decode stays white). -1 (results untouched) when the file is not an image
// file, else 0; the caller frees the rows with FreeRowBuffer.
int LoadImageRows(const std::string& path, RowBuffer* rows, int* width, int* height, int* fileType,
                  int* bitsPerPixel, plat::PostScriptRead postScript = plat::PostScriptRead::Refuse);

// Why a file LoadImageRows refuses cannot be opened, in words for the user
// ("the file is empty", "its header gives a picture of 65535 x 65535
// pixels, larger than the program can open", ...), without a full stop.
// Empty when its reading was stopped (Escape, or the program ending): there
// is nothing to tell the user. `postScript` as the read was given it.
std::string ImageFileProblem(const std::string& path, plat::PostScriptRead postScript = plat::PostScriptRead::Refuse);
// How the last read of `path` ended when it is a PostScript file (None for
// any other file): stopped for a reason other than its bytes, or not.
plat::PostScriptStop PostScriptStopOf(const std::string& path);
// The reason for the user when it was stopped ("its PostScript program ran
// longer than 20 seconds and was stopped", ...; "its reading was stopped"
// after Escape); else empty.
std::string PostScriptStopReason(const std::string& path);

// The image file object of every format the toolkit reads: files of 8 bits
// or fewer are held as one palette index per pixel with a 256-entry colour
// table, deeper files as 24-bit rows; rows DWORD-aligned, bottom row first.
class ZKTGeneric : public CDibImage {
 public:
  // `postScript`: whether its loads may run a PostScript file.
  explicit ZKTGeneric(plat::PostScriptRead postScript = plat::PostScriptRead::Refuse);
  ~ZKTGeneric() override;
  std::string_view ArchiveClassName() const override { return "ZKTGeneric"; }
  uint16_t ArchiveSchema() const override { return 1; }

  // -1 without a file name, 0 on failure, 1 on success.
  int LoadFromFile(const std::string& path) override;
  // Writes the picture (24 bits) in the format it was read from; 0 without
  // a file name or pixels, or when that format cannot be written.
  int SaveToFile(const std::string& path) override;

  int GetFormatCode() const { return m_nFormatCode; }
  int GetRowBytes() const { return m_nRowBytes; }

 private:
  int LoadThroughToolkit(const std::string& path);
  int LoadBmp(const std::string& path);
  int m_nRowBytes = 0;
  int m_nFormatCode = 0;
  plat::PostScriptRead m_postScript;
};

plat::ArchiveClass ZKTGenericArchiveClass();
