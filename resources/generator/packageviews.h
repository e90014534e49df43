#pragma once
// The package-family pictures: for each family code the views named by the file suffixes
// (family picture, wide picture, mounted member, bare member, body envelope, thickness).

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace picgen {

// Every package-family picture file name, family by family.
QStringList packagePictureNames();
QSize packagePictureSize(const QString& fileName);
// Draws the picture a file name stands for; a null image for a name that is not in the list.
QImage drawPackagePicture(const QString& fileName);

} // namespace picgen
