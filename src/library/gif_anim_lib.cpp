// The animation document: its file, its frame images and the animated GIF
// it writes.
#include "library/gif_anim_lib.h"

#include <algorithm>

#include "imagefiles/app_palette.h"
#include "imagefiles/gif_image.h"
#include "platform/framework/win_app.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

std::string AppTitle() { return plat::GetApp() ? plat::GetApp()->GetAppName() : plat::ApplicationTitle(); }

// The frame, read at 0, 0, put in its place inside the animation with its
// delay, user input and disposal; false when none of it lies inside. A
// frame file that grew since the animation was laid out is cut to the
// animation's rectangle.
bool PlaceGifFrame(const AnimFrame& f, int animWidth, int animHeight, GifFrame& g) {
  const int w = std::min(g.width, animWidth - f.left), h = std::min(g.height, animHeight - f.top);
  if (w <= 0 || h <= 0) return false;
  if (w != g.width || h != g.height) {
    const size_t stride = static_cast<size_t>(DibStride(g.width, 8)), cutStride = static_cast<size_t>(DibStride(w, 8));
    std::vector<uint8_t> cut(cutStride * h, 0);
    // Bottom-up both: the kept top rows are the source's last stored rows.
    for (int y = 0; y < h; ++y)
      std::copy_n(g.bits.data() + static_cast<size_t>(g.height - 1 - y) * stride, w,
                  cut.data() + static_cast<size_t>(h - 1 - y) * cutStride);
    g.bits = std::move(cut);
    g.width = w;
    g.height = h;
  }
  g.left = f.left;
  g.top = f.top;
  g.delay = f.delay;
  g.userInput = f.userInput;
  g.disposal = f.disposal;
  return true;
}

}  // namespace

CGifAnimLib::CGifAnimLib() = default;
CGifAnimLib::~CGifAnimLib() = default;

AnimFileData CGifAnimLib::FileData() const {
  AnimFileData d;
  d.animWidth = m_AnimWidth;
  d.animHeight = m_AnimHeight;
  d.reserved1 = m_Reserved1;
  d.reserved2 = m_Reserved2;
  d.reserved3 = m_Reserved3;
  d.backgroundIndex = m_BackgroundIndex;
  d.loopCount = m_LoopCount;
  d.frames = m_Frames;
  return d;
}

void CGifAnimLib::SetFileData(AnimFileData d) {
  m_AnimWidth = d.animWidth;
  m_AnimHeight = d.animHeight;
  m_Reserved1 = d.reserved1;
  m_Reserved2 = d.reserved2;
  m_Reserved3 = d.reserved3;
  m_BackgroundIndex = d.backgroundIndex;
  m_LoopCount = d.loopCount;
  m_Frames = std::move(d.frames);
  m_CurrentFrame = 0;
}

bool CGifAnimLib::OnOpenDocument(const std::string& path, plat::OpenedBy) {
  AnimFileData data;
  std::string error;
  if (!plat::LoadArchiveFile(path, [&](plat::Archive& ar) { LoadAnimFile(ar, data); }, &error)) {
    plat::MessageBox("The file " + path + " is not a GIF animation that can be opened.", "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  // Frame images come from the files as they are now, so a changed file
  // shows its new size; the animation grows to hold every frame.
  int64_t right = data.animWidth, bottom = data.animHeight;
  for (AnimFrame& f : data.frames) {
    LoadFrameImage(f.path, f.pixels, f.width, f.height);
    right = std::max<int64_t>(right, int64_t{f.left} + f.width);
    bottom = std::max<int64_t>(bottom, int64_t{f.top} + f.height);
  }
  if (right > kMaxAnimValue || bottom > kMaxAnimValue) {
    plat::MessageBox("The file " + path +
                         " has frames that do not fit in an animation of at most 65535 x 65535 pixels.",
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  data.animWidth = static_cast<int>(right);
  data.animHeight = static_cast<int>(bottom);
  SetFileData(std::move(data));
  m_Composite.clear();
  m_CompositeWidth = m_CompositeHeight = 0;
  SetModifiedFlag(false);
  return true;
}

bool CGifAnimLib::OnSaveDocument(const std::string& path) {
  std::string error;
  const AnimFileData data = FileData();
  if (!plat::SaveArchiveFile(path, [&](plat::Archive& ar) { StoreAnimFile(ar, data); }, &error)) {
    plat::MessageBox("Unable to save the file " + path + "." + (error.empty() ? "" : "\n" + error + "."), "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CGifAnimLib::DeleteFrame(int index) {
  if (index < 0 || index >= FrameCount()) return;
  m_Frames.erase(m_Frames.begin() + index);
}

bool CGifAnimLib::MakeComposite() {
  if (m_AnimWidth < 1 || m_AnimHeight < 1) return false;
  if (!m_Composite.empty() && m_CompositeWidth == m_AnimWidth && m_CompositeHeight == m_AnimHeight) return true;
  m_Composite.assign(static_cast<size_t>(DibStride(m_AnimWidth, 8)) * m_AnimHeight, 0);
  m_CompositeWidth = m_AnimWidth;
  m_CompositeHeight = m_AnimHeight;
  return true;
}

bool CGifAnimLib::WriteAnimatedGif(const std::string& path, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (m_AnimWidth < 1 || m_AnimHeight < 1 || m_AnimWidth > kMaxAnimValue || m_AnimHeight > kMaxAnimValue)
    return fail("the animation has no size");
  ZKTGif gif;
  if (!gif.Create(m_AnimWidth, m_AnimHeight, 8)) return fail("an image of the animation's size could not be made");
  gif.m_nLoopCount = m_LoopCount;
  gif.m_nLeft = gif.m_nTop = 0;
  gif.m_nDelay = kDefaultFrameDelay;
  gif.SetColorEntries(256);
  RgbQuad* table = gif.GetColorTable();
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[i];
    table[i] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
  }
  gif.m_nLogicalWidth = m_AnimWidth;
  gif.m_nLogicalHeight = m_AnimHeight;
  // Every file is read again, so edits made since the animation was opened
  // are written; frames whose file gives no pixels are left out. A frame
  // whose colours the application palette does not hold gets its own table.
  for (const AnimFrame& f : m_Frames) {
    GifFrame out;
    if (LoadGifFrame(f.path, out) && PlaceGifFrame(f, m_AnimWidth, m_AnimHeight, out))
      gif.m_Frames.push_back(std::move(out));
  }
  if (!gif.Save(path)) return fail("the file could not be written");
  return true;
}

void CGifAnimLib::SaveAnimatedGif() {
  plat::FileDialog dialog(false, "GIF", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                          "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||");
  if (dialog.DoModal() != plat::IDOK) return;
  const std::string path = dialog.GetPathName();
  std::string error;
  if (!WriteAnimatedGif(path, &error))
    plat::MessageBox("Could not save " + path + ":\n" + error + ".", AppTitle(), plat::MB_OK | plat::MB_ICONSTOP);
}
