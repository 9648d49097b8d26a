#pragma once
// Reads barcodes back from pictures for the tests, with zbar: a decoder of
// its own, independent of the code that draws the bars.

#include <QImage>
#include <QStringList>

namespace outputtest {

// The data of every Code 39 symbol found in the picture, ordered top to
// bottom, then left to right. The picture gets a white margin first, so a
// symbol at its edge still has a quiet zone. The decoder reports symbols of
// the same data once per picture: read repeated symbols one by one.
QStringList ReadCode39(const QImage& image);

}  // namespace outputtest
