#pragma once
// Colours shared by every picture, so that package, lead and icon pictures look alike.

#include <QColor>

namespace picgen {

inline QColor backgroundColour() { return QColor(244, 245, 247); }
inline QColor bodyColour() { return QColor(62, 65, 71); }
inline QColor bodyEdgeColour() { return QColor(34, 36, 40); }
inline QColor metalColour() { return QColor(200, 205, 212); }
inline QColor metalEdgeColour() { return QColor(104, 109, 117); }
inline QColor metalShineColour() { return QColor(240, 242, 245); }
inline QColor landColour() { return QColor(214, 172, 104); }
inline QColor boardColour() { return QColor(138, 176, 146); }
inline QColor boardEdgeColour() { return QColor(96, 132, 104); }
inline QColor substrateColour() { return QColor(74, 104, 80); }
inline QColor dimensionColour() { return QColor(31, 99, 198); }

} // namespace picgen
