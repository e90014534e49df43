#pragma once
// The order in which the filter-table widgets sort cell values.
#include <QString>
#include <QVariant>
#include <QVector>

#include "filtertable_export.h"

namespace FilterValueOrder {

// Compares two cell texts: empty texts first, then texts that begin with a number, by that number
// (the rest compared like text), then all other texts in natural order ("R2" before "R10"), ignoring
// case. Texts equal by these rules are ordered case-sensitively, so the order is total.
// Returns <0, 0 or >0.
FILTERTABLE_EXPORT int compareTexts(const QString& left, const QString& right);

// The place of every text in the order of compareTexts: ranks[i] < ranks[j] exactly when texts[i] sorts
// before texts[j]; equal texts share a rank. Each text is prepared once, so sorting many texts is cheaper
// than comparing them pair by pair.
FILTERTABLE_EXPORT QVector<int> textRanks(const QVector<QString>& texts);

// Compares two cell values: numbers as numbers without going through text, everything else as
// compareTexts does. An invalid value counts as an empty text.
FILTERTABLE_EXPORT int compareValues(const QVariant& left, const QVariant& right);

} // namespace FilterValueOrder
