// File types, their names and the toolkit's format codes.
#include "imagefiles/toolkit_image.h"

namespace {

// Every slot starts at -1 because 0 already means a code without a file type; the known codes then
// overwrite it. Codes may share a type: 3, 11 and 17 all give kFileTypeTiff.
constexpr FormatCodeTable MakeTable() {
  FormatCodeTable table{};
  int* t = table.fileTypes;
  for (int i = 0; i < 64; ++i) t[i] = -1;
  t[0] = 0; t[1] = 0;
  t[2] = kFileTypeGif; t[62] = kFileTypeGif;
  t[3] = kFileTypeTiff; t[11] = kFileTypeTiff; t[17] = kFileTypeTiff;
  t[4] = kFileTypeTga; t[61] = kFileTypeTga;
  t[5] = kFileTypeCmp; t[20] = kFileTypeCmp;
  t[6] = kFileTypeBmp;
  t[10] = kFileTypeJpeg;
  t[16] = kFileTypeWmf;
  t[52] = kFileTypeWiz;
  t[53] = kFileTypeImg;
  t[57] = kFileTypePct;
  t[58] = kFileTypePhotoCd;
  t[60] = kFileTypeRle;
  // Formats this toolkit reads that have a file type of their own, so a
  // picture opened from them can be saved again in its format.
  t[9] = kFileTypePcx; t[12] = kFileTypeIcon; t[13] = kFileTypeEps;
  return table;
}

// Indexed directly by ImageFileType, so the order must follow that enum; entry 0 just fills the
// place below type 1.
constexpr const char* kTypeNames[23] = {
    "",          "tga file",  "pcx file",      "bmp file",  "rle file", "img file",  "gif file", "tiff file",
    "icon file", "iwl file",  "eps file",      "jpeg file", "cmp file", "imi file",  "photo cd file",
    "wip file",  "wmf file",  "avi file",      "flic file", "flc file", "quicktime file", "wiz file", "pct file"};

struct CoderCode {
  std::string_view coder;
  int code;
};
// A code listed here also needs its slot in MakeTable, or its file type comes out as -1.
constexpr CoderCode kCoderCodes[] = {
    {"GIF", 2}, {"TIFF", 3}, {"TGA", 4}, {"BMP", 6}, {"PCX", 9}, {"JPEG", 10}, {"ICO", 12},
    {"EPS", 13}, {"EPT", 13}, {"WMF", 16}, {"PICT", 57}, {"PCD", 58}, {"RLE", 60},
};

}  // namespace

constinit const FormatCodeTable g_FormatCodeTable = MakeTable();

// The range check also turns the -1 of ToolkitFormatCode into -1 instead of an index. "JPEG" gives
// code 10, and slot 10 holds type 11.
int FileTypeOfFormatCode(int formatCode) {
  return formatCode >= 0 && formatCode < 64 ? g_FormatCodeToFileType[formatCode] : -1;
}

const char* FileTypeName(int fileType) { return fileType >= 1 && fileType <= 22 ? kTypeNames[fileType] : ""; }

int ToolkitFormatCode(std::string_view coderName) {
  for (const CoderCode& c : kCoderCodes)
    if (c.coder == coderName) return c.code;
  return -1;
}
