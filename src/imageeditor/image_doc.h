#pragma once
// The image document: a 24-bit image as pixel rows, the file type and depth
// it was loaded with or will be saved as, and its objects (bottom first).

#include <cstdint>
#include <string>
#include <vector>

#include "imageeditor/layer.h"
#include "imagefiles/row_buffer.h"
#include "platform/framework/document.h"

class CImageDoc;

// What the document tells its views through UpdateAllViews (the hint's
// kind; the hint object as noted). The document knows no kind of view.
constexpr int kHintObjectChanged = 1;     // an object changed (the object, or null)
constexpr int kHintSelectionChanged = 2;  // a view's selection changed (its selection list)
constexpr int kHintObjectsDeleted = 3;    // objects were deleted (the deleting view's selection list)
constexpr int kHintObjectRemoved = 4;     // the object left the document: views forget it

// What a new image document is built from. Paste as New Image sets the
// paste flag of g_NewImageRequest; crop and resize hand their request to the
// new document itself (the image view's OpenNewImage), with the source image and
// what of the source view they need.
struct NewImageRequest {
  int m_bPaste = 0;                 // take the pixels from the clipboard's bitmap
  int m_bCrop = 0;                  // the crop rectangle of m_pSource
  int m_bResize = 0;                // a resized copy of m_pSource's image
  const CImageDoc* m_pSource = nullptr;
  // The crop rectangle (inclusive) and the source's selection-mask bytes
  // over it, row by row (empty when the source has no mask); the new view
  // takes the mask.
  int m_nCropLeft = 0, m_nCropTop = 0, m_nCropRight = -1, m_nCropBottom = -1;
  std::vector<uint8_t> m_cropMask;
  int m_nNewWidth = 0, m_nNewHeight = 0;
};
extern NewImageRequest g_NewImageRequest;

class CImageDoc : public plat::Document {
 public:
  CImageDoc();
  ~CImageDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override;
  // Writes the image (GIF in its own colours where they fit, else dithered
  // to the application palette; any other type through the image writer) to a temporary file renamed over `path`;
  // on failure shows the path and the reason and stays modified.
  bool OnSaveDocument(const std::string& path) override;
  bool DoSave(const std::string& path, bool replace = true) override;

  // Objects.
  void AddLayer(CLayer* object);
  CLayer* NewLayer(plat::Rect rect);
  // Takes the object out of the list and tells the views to forget it; does not delete it.
  void RemoveLayer(CLayer* object);
  void SetImageModified();

  // Takes rows of the given size as the image (the document frees them).
  void SetImage(RowBuffer rows, int width, int height);
  // Allocates an image of this size; false with a message when memory is short.
  bool AllocateImage(int width, int height);

  // Writes the image file as it would be saved now, with a copy of the
  // visible objects affixed when `withObjects` is set; false with `error`
  // set on failure.
  bool WriteImageTo(const std::string& path, std::string* error, bool withObjects = false);
  // Whether any object would show in the picture (image files hold none).
  bool HasVisibleObjects() const;

  RowBuffer m_image = nullptr;
  int m_fileType = 6;
  int m_bitsPerPixel = 24;
  CLayerList m_layers;
  int m_imageWidth = 0, m_imageHeight = 0;
  int m_lastId = 0;
  int m_interlaced = 0;
  // The request this document is being built from; the crop part stays for
  // its first view, which copies the source's area.
  NewImageRequest m_request;

 private:
  bool ServeNewImageRequest();
  // The image's rows with every visible object affixed, in drawing order;
  // null when memory is short. The caller frees them.
  RowBuffer CopyWithObjectsAffixed() const;
  // OnSaveDocument, with the objects affixed into the file when asked.
  bool SaveImageFile(const std::string& path, bool withObjects);
};


// Asked when saving while objects show on the image (Yes, No, Cancel).
inline constexpr const char* kUnaffixedObjectsQuestion =
    "This image has objects that are not affixed to it, and an image file cannot hold objects. "
    "Do you wish to save the image with a copy of all objects affixed?";

// New Image sizes: 1 to 9999 pixels a side.
constexpr int kMaxNewImageSide = 9999;
