#pragma once
// The GIF animation: its document, the frame list and animation views and
// the splitter frame that holds the animation view above the frame list.

#include <memory>
#include <string>
#include <vector>

#include "library/anim_file.h"
#include "platform/framework/control_views.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/ui/image_list.h"

// The document of an animation (.gal): its frames in playing order, each
// with its image file, offset, size, delay, disposal method and the frame
// image read from the file, plus the animation's size, background index and
// loop count, and the composite the animation view plays into. One record
// per frame keeps every frame value together, so the lists can never differ
// in length.
class CGifAnimLib : public plat::Document {
 public:
  CGifAnimLib();
  ~CGifAnimLib() override;

  // Reads the file, then every frame's image again; a frame whose file cannot
  // be read keeps its place and its recorded size with no image. A damaged
  // file is refused with a message.
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override;
  bool OnSaveDocument(const std::string& path) override;

  int FrameCount() const { return static_cast<int>(m_Frames.size()); }
  // Removes frame `index` with its image; neither marks the document
  // modified nor updates the views (the callers do).
  void DeleteFrame(int index);
  // Save Animated Gif: asks for a .gif file and writes the animation.
  void SaveAnimatedGif();
  // Writes the animation as an animated GIF, reading every frame's file
  // again; false with `error` set when the image cannot be made or written.
  bool WriteAnimatedGif(const std::string& path, std::string* error);

  // The file's contents and back (frame images are not part of the file).
  AnimFileData FileData() const;
  void SetFileData(AnimFileData data);

  // Makes the composite the size of the animation (zero-filled) unless it
  // already is; false when the animation has no size.
  bool MakeComposite();

  int m_AnimWidth = 0, m_AnimHeight = 0;
  int m_Reserved1 = 0, m_Reserved2 = 0, m_Reserved3 = 0;  // kept as read, used nowhere
  int m_BackgroundIndex = kDefaultBackgroundIndex;
  int m_LoopCount = 0;
  std::vector<AnimFrame> m_Frames;
  // The frame the animation view shows: the selected one while stopped, the
  // playing one while playing.
  int m_CurrentFrame = 0;
  // The preview composite: 8-bit bottom-up rows padded to 4 bytes of
  // m_CompositeWidth x m_CompositeHeight; empty until the first preview.
  std::vector<uint8_t> m_Composite;
  int m_CompositeWidth = 0, m_CompositeHeight = 0;
};

// The frame list: one report row per frame (file name, left, top, width,
// height, delay, disposal method) and the animation's editing commands.
class CGifListView : public plat::ListView {
 public:
  CGifListView();
  ~CGifListView() override;
  CGifAnimLib* Doc() const { return dynamic_cast<CGifAnimLib*>(GetDocument()); }
  void OnDraw(plat::Dc& dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnListNotify(plat::ListNotify& notify) override;
  void OnRButtonDown(unsigned flags, plat::Point point) override;

  void OnAddFrame();
  void OnNewImage();
  void OnAnimationProperties();
  void OnFrameProperties();
  void OnDelete();
  void OnCopy();
  void OnCut();
  void OnPaste();
  void OnEditImageFrame();
  void OnPreviewAnimation();
  void OnSaveAnimatedGif();

  // Selected rows in ascending order.
  std::vector<int> SelectedRows() const;
  // The rows' icons (image 0 of each list).
  std::unique_ptr<plat::ImageList> m_ImageListNormal, m_ImageListSmall;
  // The private clipboard of Copy, Cut and Paste: the frames' values
  // without their images (Paste reads each file again).
  std::vector<AnimFrame> m_Clipboard;

 private:
  void FillRows();
  // Makes the animation large enough for a frame of w x h at (left, top),
  // saying so first when it already has frames (or always, for
  // `alwaysSay`); false when no animation can hold it.
  bool FitFrame(int left, int top, int w, int h, bool alwaysSay);
  void InsertFrame(int& index, AnimFrame frame);
  void Changed();
};

// The animation view: the current frame while stopped, the composite of
// the frames while playing (a 100 ms timer steps it).
class CAnimView : public plat::ScrollView {
 public:
  static constexpr int kStopped = -999;
  CAnimView();
  ~CAnimView() override;
  CGifAnimLib* Doc() const { return dynamic_cast<CGifAnimLib*>(GetDocument()); }
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnDraw(plat::Dc& dc) override;
  bool OnEraseBkgnd(plat::Dc& dc) override;
  void OnTimer(unsigned id) override;
  void OnRButtonDown(unsigned flags, plat::Point point) override;

  void OnPreviewAnimation();
  bool IsPlaying() const { return m_Remaining > kStopped; }
  // The frame list of the same animation window, or null.
  CGifListView* FrameList() const;

  // Time left for the playing frame in 1/100 s; kStopped when stopped.
  int m_Remaining = kStopped;

 private:
  void CopyFrameToComposite(int index);
};

class CAnimSplitterFrame : public plat::ChildFrame {
 public:
  CAnimSplitterFrame();
  ~CAnimSplitterFrame() override;
  bool OnCreateClient(plat::CreateContext& context) override;
  plat::SplitterWnd m_wndSplitter;  // animation view above the frame list
};

// The animation window's right-button menu, its commands' state computed
// through the view's frame, at a point of the view's client area.
constexpr unsigned kAnimContextMenu = 272;
void ShowAnimContextMenu(plat::View& view, plat::Point point);
// The message shown when a frame makes the animation larger.
inline constexpr const char* kIncreaseSizeMessage = "Increasing animation size to fit image";
