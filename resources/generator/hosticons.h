#pragma once
// Icons of the demo host: the buttons, row menu and tab marker that the editors' forms name,
// and the application icon. Transparent PNG pictures drawn at their display size.

#include <QImage>
#include <QString>
#include <QStringList>

namespace picgen {

// File names of the icons, e.g. "Clear Filter.png".
QStringList hostIconNames();
// The icon a file name stands for; a null image for a name that is not in the list.
QImage drawHostIcon(const QString& fileName);

} // namespace picgen
