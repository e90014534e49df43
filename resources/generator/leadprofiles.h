#pragma once
// The lead-type pictures: each lead shape drawn in side view on a board with its land.

#include <QImage>
#include <QString>
#include <QStringList>

namespace picgen {

// The lead type letters that have a picture, in alphabetical order.
QStringList leadTypeLetters();
// The shape a letter stands for, as the README lists it.
QString leadTypeName(const QString& letter);
// A 60 x 60 picture of the lead type; a null image for an unknown letter.
QImage drawLeadType(const QString& letter);

} // namespace picgen
