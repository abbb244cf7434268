/*
 * Builds, fills and releases the global buffers, tables, pictures, menus and cursor ids that other
 * code reads directly. Order matters: AllocateSharedBuffers starts by freeing everything
 * FreeSharedBuffers covers, the alpha table included, so BuildAlphaTable has to come after it.
 * FillRomanNumerals also has to follow it, because it derives g_WorkBuffer2 from g_WorkBuffer.
 */
#include "app/shared_resources.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>

uint8_t* g_WorkBuffer = nullptr;
uint8_t* g_WorkBuffer2 = nullptr;
uint8_t* g_DitherRow = nullptr;
uint8_t** g_AlphaTable = nullptr;
std::vector<std::string> g_RomanNumerals;

plat::Bitmap g_FormFieldBitmap;
plat::Bitmap g_TwoFramePictures[6];
plat::Bitmap g_ThreeFramePictures[6];

std::unique_ptr<plat::Menu> g_NavigatorPreviewMenu;
std::unique_ptr<plat::Menu> g_ExplorerPreviewMenu;
std::unique_ptr<plat::Menu> g_FramesetMenu;
std::unique_ptr<plat::Menu> g_TestMenu;
std::unique_ptr<plat::Menu> g_ImageMenu;

unsigned g_ImageViewCursor = 0;
unsigned g_ToolCursorA = 0;
unsigned g_ToolCursorB = 0;
unsigned g_DragCursor = 0;
unsigned g_LinkCursor = 0;
unsigned g_CursorTable[24] = {};

OsVersionInfo g_OsVersionInfo;

namespace {

// The alpha table's rows live in one block.
uint8_t* g_AlphaBlock = nullptr;

std::unique_ptr<plat::Menu> LoadMenuResource(unsigned id) {
  auto menu = std::make_unique<plat::Menu>();
  menu->LoadMenu(id);
  return menu;
}

}  // namespace

plat::Bitmap LoadBitmapResource(unsigned id) {
  plat::Bitmap bitmap;
  bitmap.Load(":/res/bitmaps/" + std::to_string(id) + ".png");
  return bitmap;
}

void AllocateSharedBuffers() {
  FreeSharedBuffers();
  g_WorkBuffer = new uint8_t[kWorkBufferSize]();
  g_DitherRow = new uint8_t[kWorkBufferSize]();
}

void FillRomanNumerals() {
  // Tens digit t sits at index 9 + t, so 47 is entry 13 followed by entry 7: XL and VII.
  g_RomanNumerals = {"",  "I",  "II",  "III",  "IV", "V",  "VI",  "VII",  "VIII", "IX",
                     "X", "XX", "XXX", "XL",   "L",  "LX", "LXX", "LXXX", "XC"};
  // This is a view of the first buffer's upper half, not an allocation, so writing past byte 15999
  // of the lower half overwrites it.
  g_WorkBuffer2 = g_WorkBuffer ? g_WorkBuffer + kWorkBufferSize / 2 : nullptr;
}

void BuildAlphaTable() {
  delete[] g_AlphaTable;
  delete[] g_AlphaBlock;
  g_AlphaBlock = new uint8_t[128 * 256];
  g_AlphaTable = new uint8_t*[128];
  for (int k = 0; k < 128; ++k) {
    g_AlphaTable[k] = g_AlphaBlock + 256 * k;
    // Row 0 is all zero and row 127 returns v unchanged; between them the division truncates, so v
    // = 200 in row 64 gives 12800 / 127 = 100.
    for (int v = 0; v < 256; ++v) g_AlphaTable[k][v] = static_cast<uint8_t>(v * k / 127);
  }
}

void LoadSharedBitmaps() {
  g_FormFieldBitmap = LoadBitmapResource(174);
  for (int i = 0; i < 6; ++i) {
    g_TwoFramePictures[i] = LoadBitmapResource(215 + i);
    g_ThreeFramePictures[i] = LoadBitmapResource(221 + i);
  }
}

void LoadSharedMenus() {
  g_NavigatorPreviewMenu = LoadMenuResource(152);
  g_ExplorerPreviewMenu = LoadMenuResource(151);
  g_FramesetMenu = LoadMenuResource(153);
  g_TestMenu = LoadMenuResource(155);
  g_ImageMenu = LoadMenuResource(139);
}

void LoadCursors() {
  g_ImageViewCursor = 127;
  g_ToolCursorA = 164;
  g_ToolCursorB = 165;
  g_DragCursor = 166;
  g_LinkCursor = 247;
  g_CursorTable[0] = 130;
  g_CursorTable[1] = 121;
  // Entries 2 to 18 take ids 104 to 120 and entries 19 to 23 take 122 to 126; id 121 is already at
  // entry 1.
  for (int i = 2; i <= 18; ++i) g_CursorTable[i] = 104 + (i - 2);
  for (int i = 19; i <= 23; ++i) g_CursorTable[i] = 122 + (i - 19);
}

void FillOsVersionInfo() {
  g_OsVersionInfo = OsVersionInfo{};
  // Set before uname is called, so the platform id is valid even when uname fails and the version
  // numbers stay 0.
  g_OsVersionInfo.dwPlatformId = VER_PLATFORM_WIN32_NT;
  utsname name{};
  if (uname(&name) != 0) return;
  unsigned major = 0, minor = 0, build = 0;
  // Parsing stops at the first part that does not fit, leaving the rest 0: a release of "5.15"
  // gives build 0.
  std::sscanf(name.release, "%u.%u.%u", &major, &minor, &build);
  g_OsVersionInfo.dwMajorVersion = major;
  g_OsVersionInfo.dwMinorVersion = minor;
  g_OsVersionInfo.dwBuildNumber = build;
  g_OsVersionInfo.szCSDVersion = name.version;
}

uint16_t RegisterLayerClipboardFormat() {
  // Private formats travel by name; the number only tells users that the
  // format was registered (registered formats number from 0xC000).
  return 0xC000;
}

void FreeSharedBuffers() {
  delete[] g_WorkBuffer;
  delete[] g_DitherRow;
  delete[] g_AlphaTable;
  delete[] g_AlphaBlock;
  // g_WorkBuffer2 is only cleared, since its memory went with g_WorkBuffer. Nulling the pointers
  // lets this run again without a double delete.
  g_WorkBuffer = g_WorkBuffer2 = g_DitherRow = nullptr;
  g_AlphaTable = nullptr;
  g_AlphaBlock = nullptr;
}

void DestroySharedMenus() {
  g_NavigatorPreviewMenu.reset();
  g_ExplorerPreviewMenu.reset();
  g_FramesetMenu.reset();
  g_TestMenu.reset();
  g_ImageMenu.reset();
}
