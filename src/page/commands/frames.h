#pragma once
// Frame pages edited as text: the property routines of frames and
// framesets, the frameset structure commands (delete a frameset, replace
// all frames by a wizard layout, split a frame), the editing that a click
// into an empty frame or cell starts, and the no-frames element that the
// Internet Explorer view needs. Each works on the page's text and record
// through a command context; the view passes its record of the frame at the
// caret.

#include <string>

#include "page/commands/command_context.h"
#include "platform/gdi/geometry.h"

// The frameset that directly encloses the frame or frameset tag at the
// caret, and that tag's index among the frameset's children (-1: none).
struct FrameCursor {
  int framesetPos = -1;
  int index = -1;
};

// Frameset Properties: the frameset start tag at the caret gets the
// direction and amounts of the dialog. Result in g_LastDialogResult.
void EditFramesetProperties(const CommandContext& ctx, const std::string& attrs);

// Frame Properties (the dialog variant of the context's browser mode): the
// frame tag at the caret and its entry in the enclosing frameset's sizes.
// The index may be settled to the list's last entry. Result in g_LastDialogResult.
void EditFrameProperties(const CommandContext& ctx, const std::string& attrs, FrameCursor& cursor);

// Delete Frameset: the frameset around the frame at the caret goes, with
// the entry for it in the sizes of its parents. False (no undo step) when
// there is nothing to delete.
bool DeleteFrameset(const CommandContext& ctx, FrameCursor& cursor);

// Delete All Frames: the outermost frameset is replaced by the layout the
// frames wizard gives. False (no undo step) when cancelled or when the page
// has no complete frameset.
bool DeleteAllFrames(const CommandContext& ctx);

// Split Vertically (columns) or Horizontally (rows) of the frame at the
// caret: `frame` is the frame's rectangle in the page, `lastHit` the last
// point clicked; a click inside the frame sets where it is divided, else it
// is halved. Beeps and changes nothing when the caret is on no frame of a
// frameset that has a size list with an entry for it.
bool SplitFrame(const CommandContext& ctx, bool vertical, const FrameCursor& cursor, plat::Point lastHit,
                const plat::Rect& frame);

// The release of a click on a frameset page in the edit view, with the
// caret on a frame without a source (`attrs` its attribute list) or on a
// frameset tag over a cell without a frame (`box` the frameset's rectangle
// and `click` the point in the page).
void EditEmptyFrame(const CommandContext& ctx, const std::string& attrs, const FrameCursor& cursor);
void EditEmptyCell(const CommandContext& ctx, const std::string& attrs, plat::Point click, const plat::Rect& box);

// Before the Internet Explorer view of a frameset page without a no-frames
// element: asks, and adds an empty one before the html end tag (or at the
// end). False when the user cancelled.
bool AddNoframesElement(const CommandContext& ctx);
