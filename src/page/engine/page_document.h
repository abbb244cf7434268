#pragma once
// What the page document holds and does apart from the framework: the page
// text buffer, the undo ring's storage, the image cache, the path
// translation list, the loader's one-shot flags, and the load, save and
// new-page steps. CQuorinDoc joins this to the framework's document.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/engine/text_journal.h"

class TemplatePrompter;
struct ImageCacheEntry;

// Which document template made the page document.
enum class PageDocKind { kPage, kText, kRtf, kTemplate, kFramePage, kTestPage, kSource };

// What the page document needs from the rest of the program; the application
// fills it at start-up (settings) and the dialogs plug their parts in.
struct PageDocServices {
  bool validateOnLoad = false;  // setting validate_on_load
  bool addMadeBy = true;        // setting add_made_by
  // Checks a loaded page; true when it found a problem.
  std::function<bool(const char* text, int length)> validate;
  // Answers the placeholders of page templates (none: every answer empty).
  TemplatePrompter* templatePrompter = nullptr;
  // Runs the "New Frame Page" sheet: false when cancelled, else the choices
  // of the two- and three-frame pages (-1 when none was clicked).
  std::function<bool(int& twoFrameChoice, int& threeFrameChoice)> chooseFrameDesign;
};
PageDocServices& GetPageDocServices();

class PageDocumentState {
 public:
  // Slots 0 .. kUndoSlots - 2 are the history, the newest last; the last
  // slot keeps the state the first Undo step left, for Redo.
  static constexpr int kUndoSlots = 11;
  static constexpr int kNewestUndoSlot = kUndoSlots - 2;
  static constexpr int kTextStep = 1024;

  PageDocumentState() = default;
  virtual ~PageDocumentState();
  PageDocumentState(const PageDocumentState&) = delete;
  PageDocumentState& operator=(const PageDocumentState&) = delete;

  // The page text: its first m_nLength bytes; owned; null for a source-view
  // document and for a test page whose view took the text over. Read only:
  // the text changes only through the functions below, each of which tells
  // the journal what it changed, so a view that asks the journal misses no
  // change.
  const char* m_pText = nullptr;
  const int& m_nLength = m_nTextLength;
  const int& m_nCapacity = m_nTextCapacity;  // a multiple of 1024, at least the length (0 while the text is null)
  std::map<std::string, std::shared_ptr<ImageCacheEntry>> DocImageCache;
  int m_nFieldNameCounter = -1;
  std::unique_ptr<char[]> m_UndoText[kUndoSlots];
  int m_UndoSize[kUndoSlots] = {};  // bytes each slot's block holds (a block is written over when the text fits)
  int m_UndoLength[kUndoSlots] = {};
  int m_UndoCaret[kUndoSlots] = {};
  int m_UndoSelEnd[kUndoSlots] = {};
  int m_UndoModified[kUndoSlots] = {};
  int m_nUndoTop = kNewestUndoSlot;
  // A block being made ready (off the UI thread) while the program was idle,
  // for the next copy that finds its slot without one big enough
  // (PrepareUndoRoom); the document waits for it when it goes.
  std::future<std::unique_ptr<char[]>> m_UndoSpare;
  int m_nUndoSpareSize = 0;
  // The newest snapshot's copy is made later than the snapshot (-1: none
  // waits): at idle, or before anything reads the ring or the text is
  // replaced whole. Until then its text is the current one with the bytes
  // from m_nUndoDiffStart to m_nUndoDiffEnd given back m_UndoDiffBytes, the
  // bytes the edits since took away (start -1: no edit yet). The key that
  // starts a run of typing on a page of megabytes then copies none of it.
  int m_nPendingUndoSlot = -1;
  int m_nUndoDiffStart = -1, m_nUndoDiffEnd = -1;
  std::string m_UndoDiffBytes;
  // Which text each state is: every edit gives the text a new generation, an
  // undo slot keeps the generation of its copy, and the document is modified
  // exactly while its generation differs from the one last saved or loaded.
  long long m_UndoGeneration[kUndoSlots] = {};
  long long m_nTextGeneration = 0, m_nSavedGeneration = 0, m_nLastGeneration = 0;
  // The run of keys the newest snapshot stands before (typing, Backspace or
  // Delete; 0: none open): one undo step for all of them while each goes on
  // where the last left the caret and the text.
  int m_nUndoRun = 0;
  int m_nUndoRunCaret = -1;
  long long m_nUndoRunGeneration = 0;
  long long m_nUndoRunTimeMs = 0;  // when its last key was taken
  int m_bValidationErrors = 0;
  int m_bConverted = 0;
  int m_bTestPage = 0;
  std::string m_strPtlPath;
  std::string m_strPtlFolder;  // the folder of the page the list was found in
  std::vector<std::string> m_PtlLocal, m_PtlServer;

  // Frees the text: null, length and capacity 0.
  void FreeText();
  // Replaces the text with a buffer of `capacity` bytes (at least the text
  // and its NUL) holding `text` and a NUL behind it: a new text, whose
  // change from the old one the journal does not know.
  void SetText(std::string_view text, int capacity);
  // The text becomes `text`, compared with what it was to journal the one
  // range they differ in: for the rare writers of a whole text (an undo, a
  // change from outside, a command taken back). A new text without one.
  void ReplaceText(std::string_view text);
  // Grows the buffer, in 1024-byte steps and by half at least, to hold at
  // least `needed` bytes; keeps the text and its NUL.
  void ReserveText(int needed);
  // Hands the text buffer over (the test page's view keeps its own copy).
  std::unique_ptr<char[]> TakeText();
  // The edits of a text there is (each keeps a NUL behind it). `count`
  // bytes at `pos` become `s`; RemoveBytes clips to the text and returns
  // the count removed.
  void InsertBytes(int pos, std::string_view s) { ReplaceBytes(pos, 0, s); }
  int RemoveBytes(int pos, int count);
  void ReplaceBytes(int pos, int count, std::string_view s);
  // Every change of the text since a version a reader holds.
  const TextJournal& Journal() const { return m_Journal; }
  // Makes the copy the pending snapshot waits for (none: nothing to do).
  void CopyPendingUndo();
  // The length of the pending snapshot's text.
  int PendingUndoLength() const;
  // The block of undo slot `k`, with room for `length` bytes: its own when
  // that fits, else the one made ready at idle, else a new one.
  char* UndoBlock(int k, int length);

  void ClearImageCache();
  // Sets m_strPtlPath from the page's "PTLfile" meta element.
  void FindPathTranslationFile(const char* text, int length);

  // Loading: the raw bytes of the file at `filePath` become the page text
  // (converted by `kind`), under the byte rule, with its path translation
  // list read and, when the setting asks, the page checked. Returns true
  // when the file was converted (the page is then untitled).
  bool LoadPage(const std::string& raw, const std::string& filePath, PageDocKind kind);

  // Saving: writes the path translation list, cleans the text in place and
  // returns the bytes of the file (with the credit paragraph when it is
  // due); nothing when the text is null.
  std::optional<std::string> PrepareSave();

  // New page: the text a new document of `kind` starts with. False when the
  // frame design sheet is cancelled; `modified` tells whether the new page
  // starts modified.
  bool NewPage(PageDocKind kind, bool& modified);

 private:
  char* m_pBuffer = nullptr;  // what m_pText shows
  int m_nTextLength = 0;
  int m_nTextCapacity = 0;
  TextJournal m_Journal;
  void TakeBuffer(char* buffer, int length, int capacity);
  // Before `count` bytes at `pos` become `inserted` ones: the pending
  // snapshot keeps what they take away.
  void KeepBytesForPendingUndo(int pos, int count, int inserted);
};
