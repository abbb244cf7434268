#pragma once
// The objects start-up builds once and every subsystem shares until the
// program ends: scratch buffers, the blending table, the roman-numeral
// parts of ordered lists, shared bitmaps, menus and cursors, the system's
// version record and the name of the image-object clipboard format.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/menu.h"
#include "platform/gdi/dc.h"

// Two 32000-byte scratch buffers; g_WorkBuffer2 is the second half of
// g_WorkBuffer (16000 bytes from byte 16000), used for text objects. A row
// of more than 32000 bytes does not fit.
constexpr int kWorkBufferSize = 32000;
extern uint8_t* g_WorkBuffer;
extern uint8_t* g_WorkBuffer2;
extern uint8_t* g_DitherRow;

// 128 rows of 256 bytes: g_AlphaTable[k][v] = v * k / 127.
extern uint8_t** g_AlphaTable;

// Units "", "I" .. "IX" at 0..9, tens "X" .. "XC" at 10..18.
extern std::vector<std::string> g_RomanNumerals;

// Shared pictures: the form-field pieces and the frame wizard's layouts.
extern plat::Bitmap g_FormFieldBitmap;
extern plat::Bitmap g_TwoFramePictures[6];
extern plat::Bitmap g_ThreeFramePictures[6];

// Shared menus, given to child frames by the view they show.
extern std::unique_ptr<plat::Menu> g_NavigatorPreviewMenu;  // 152
extern std::unique_ptr<plat::Menu> g_ExplorerPreviewMenu;   // 151
extern std::unique_ptr<plat::Menu> g_FramesetMenu;          // 153
extern std::unique_ptr<plat::Menu> g_TestMenu;              // 155
extern std::unique_ptr<plat::Menu> g_ImageMenu;             // 139

// Cursors, as cursor resource ids for Window::SetCursor.
extern unsigned g_ImageViewCursor;
extern unsigned g_ToolCursorA;
extern unsigned g_ToolCursorB;
extern unsigned g_DragCursor;
extern unsigned g_LinkCursor;
extern unsigned g_CursorTable[24];

// The operating system's version record (from uname): the image editor's
// text rendering reads the platform id, the drag bars the major version.
struct OsVersionInfo {
  unsigned dwOSVersionInfoSize = 148;
  unsigned dwMajorVersion = 0;
  unsigned dwMinorVersion = 0;
  unsigned dwBuildNumber = 0;
  unsigned dwPlatformId = 0;
  std::string szCSDVersion;
};
constexpr unsigned VER_PLATFORM_WIN32_NT = 2;
extern OsVersionInfo g_OsVersionInfo;

// The private clipboard format of image objects, and its registered number.
inline constexpr std::string_view kLayerClipboardFormatName = "PV Image Layer";
uint16_t RegisterLayerClipboardFormat();

// The picture of bitmap resource `id` (empty when there is none).
plat::Bitmap LoadBitmapResource(unsigned id);

// Start-up and shut-down steps (each may run again after FreeSharedResources).
void AllocateSharedBuffers();
void FillRomanNumerals();
void BuildAlphaTable();
void LoadSharedBitmaps();
void LoadSharedMenus();
void LoadCursors();
void FillOsVersionInfo();
// Frees the buffers and the alpha table.
void FreeSharedBuffers();
void DestroySharedMenus();
