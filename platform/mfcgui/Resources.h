#pragma once
// Numbered resources of the system (bitmaps, icons, images of other types)
// are Qt resources named by type and id:
//
//   :/zv/<TYPE>/<id>      e.g. :/zv/BITMAP/311, :/zv/ICON/10, :/zv/GIF/7
//
// A target adds its own with zv_numbered_resources() (cmake/ZvTargets.cmake);
// the files are artwork of this project, kept as small hand-made images
// (XPM text, PNG). Every module's resources share one name space, so ids
// must be unique across a program.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <optional>

#include "mfc/MfcTypes.h"

inline constexpr const char* RT_BITMAP = "BITMAP";
inline constexpr const char* RT_ICON = "ICON";

// Image types of LoadImage.
inline constexpr unsigned IMAGE_BITMAP = 0;
inline constexpr unsigned IMAGE_ICON = 1;
inline constexpr unsigned IMAGE_CURSOR = 2;

// The resource path of a numbered or named resource of a type.
QString ResourcePath(const char* type, unsigned id);
QString ResourcePath(const char* type, const CString& name);

// The bytes of a resource; nullopt when there is none.
std::optional<QByteArray> LoadResourceBytes(const char* type, unsigned id);
std::optional<QByteArray> LoadResourceBytes(const char* type, const CString& name);

// A bitmap resource as a device image (32 bits, no alpha); null when missing.
QImage LoadBitmapResource(unsigned id);
// An image resource of a type (IMAGE_BITMAP or IMAGE_ICON) at the size asked
// (0 x 0 = its own size); null when missing or unreadable.
QPixmap LoadImageResource(unsigned id, unsigned type, int width, int height);
