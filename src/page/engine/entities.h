#pragma once
// Character entities of page text: decoding to Windows-1252 codes, the names
// used when text enters a page, and the one converter from user text (UTF-8)
// to page text.

#include <string>
#include <string_view>

struct PageRecord;

// Decodes the entity whose '&' is at `pos` of `text` (length `length`).
// Returns the character code: the Windows-1252 code, or for a numeric
// reference above 255 (a code point) its Windows-1252 code, else the code
// point itself (256 or more); 0 for an unknown entity, for numeric codes
// below 32 and for surrogates, which measure and draw as nothing. Sets
// `covered` to the bytes the entity spans (name + '&' + the stopping byte).
int DecodeEntityAt(const char* text, int length, int pos, int& covered);

// The layout's form: decodes in the page's text and zeroes the width and
// height entries of the entity's name bytes (its width goes to the '&').
int DecodeEntity(PageRecord& page, int pos, int& covered);

// The entity name the page uses for a Windows-1252 code of 128..255, or an
// empty view when the code has none.
std::string_view EntityNameForCode(int code);

// The entity written for bytes 192..255 of an imported file: the named
// entity, except 215 (x) and 247 (-), which become plain letters.
std::string_view ImportEntityForByte(unsigned char c);

// Where user text goes in a page. Running text keeps its markup characters
// (typing writes its own references for them; a paste of markup keeps its
// tags). A value a dialog writes into an attribute, and text that is to be
// shown as it stands (a text area's or an option's contents, a title, a
// replacement or the text sought in the page view, a paste of plain text),
// hold no markup: '<', '>' and '&' there are written as references, and in
// an attribute '"' too.
enum class PageTextPlace { kText, kAttributeValue, kFieldText };

// User text (typing, paste, dialog fields) to page text: ASCII as is, NUL
// dropped, characters above 127 as named entities (numeric where there is no
// name), and the markup characters as `place` says.
std::string UserTextToPageText(std::string_view utf8, PageTextPlace place = PageTextPlace::kText);

// The character the reference whose '&' is at `pos` of `pageText` names, as
// the reverse converter below reads it: a code point (a no-break space for
// nbsp). `length` is set to the reference's bytes up to and including its
// ';'. 0 where the '&' begins no known reference ended by ';': it then
// stands for itself.
char32_t ReferenceAt(std::string_view pageText, size_t pos, size_t& length);

// The reverse, for a dialog that shows again what was written: page text
// (an attribute value, a field's contents) as UTF-8 user text, every
// reference ended by ';' as its character; any other '&' stands for itself.
std::string PageTextToUserText(std::string_view pageText);

// The address an attribute value (page text) names, as the program follows
// it (a link, a picture, a frame, a style sheet) and as a browser reads it:
// its references as their characters; its other bytes as they stand, since
// they are a file name's or a URL's, not Windows-1252 text.
std::string PageTextToAddress(std::string_view value);

// Appends one character of 128 or more as page text: its named entity, else
// &#N; with N its code point. The converter above and typing write every
// such character through here.
void AppendCharacterEntity(std::string& out, char32_t codePoint);

// One character of 128 or more read from an imported file (text or RTF),
// as page text: control characters (below the no-break space) give nothing,
// the multiplication and division signs the letters x and -, and every
// other character its reference through AppendCharacterEntity.
void AppendImportedCharacter(std::string& out, char32_t codePoint);

// Reads one UTF-8 sequence at `i` and moves past it. A malformed byte stands
// for itself as a Windows-1252 code: `legacyByte` is then set.
char32_t NextUserCodePoint(std::string_view s, size_t& i, bool& legacyByte);

// The characters of a file's bytes, as UTF-8: the bytes themselves (less a
// byte-order mark) when the whole file is valid UTF-8, else the bytes read
// as Windows-1252, the code page pages were written in before UTF-8.
std::string FileBytesToUtf8(std::string_view bytes);
