#pragma once
// Solid models of one leaded and one non-leaded member of each package family, with the
// lands and holes a board needs for them and the envelope of the body.

#include "raster3d.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace picgen {

struct BoardHole
{
    QPointF at;
    double radius;
};

struct PackageModel
{
    Mesh mesh;
    std::vector<QRectF> lands;      // solder lands on the board (x, y)
    std::vector<BoardHole> holes;   // plated holes for through-hole terminals
    Vec3 bodyLo, bodyHi;            // envelope of the body without its terminals
    bool bottomView = false;        // grid arrays are shown from below
};

// The seventeen package family codes, in the order of the classification strip.
QStringList packageFamilyCodes();
// Whether the family has a member of that kind ("ga" has no leaded one, "cc" no non-leaded one).
bool familyHasMember(const QString& code, bool leaded);
// Model of the family's leaded or non-leaded member; the family must have it.
PackageModel buildPackage(const QString& code, bool leaded);

} // namespace picgen
