#pragma once
// The bits of a tag's flag word: what laying out, editing and checking a
// page need to know of a tag or end tag besides its handler. The words
// themselves are rows of the tag tables; readers at every level test them
// by these names.

constexpr unsigned kTagStandalone = 0x001;     // hr, img, input; form boundaries
constexpr unsigned kTagLineBreak = 0x002;      // line-breaking tags and cell end tags
constexpr unsigned kTagStructure = 0x004;      // html, body and their ends, /noframes
constexpr unsigned kTagCounted = 0x008;        // the checker counts start and end tags
constexpr unsigned kTagHasEnd = 0x010;         // the element has an end tag
constexpr unsigned kTagTableGroup = 0x020;     // table, tr, td, th
constexpr unsigned kTagNotReopened = 0x040;    // may not be opened while open (body)
constexpr unsigned kTagLineBreakStart = 0x080; // line-breaking tags, cell start tags
constexpr unsigned kTagBlock = 0x100;          // block boundaries
constexpr unsigned kTagFramesetEnd = 0x200;    // /frameset
constexpr unsigned kTagNoframes = 0x400;       // noframes
