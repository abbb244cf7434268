#pragma once
// The update handler shared by every style toggle (and Marquee, Preformatted,
// Address, Blockquote): disabled on a page of its own or a frameset page,
// otherwise checked when the style covers the caret or the whole selection.

class CQuorinView;
namespace plat {
class CmdUI;
}

void UpdateStyleCommand(CQuorinView& view, plat::CmdUI& ui, int bit);
