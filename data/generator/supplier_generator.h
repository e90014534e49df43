#ifndef KVX4_SUPPLIER_GENERATOR_H
#define KVX4_SUPPLIER_GENERATOR_H

#include "random_source.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace KVX4Gen {

// Builds the rule sets of one generated supplier in the "kvx4-ruleset" file format:
// classification rows over all package families, soldering rows over the twelve
// lead types with LevelA/B/C fillet values, and rows for the seven DPRS tables.
// Lengths are inches. The result depends only on the seed and the row counts.
class SupplierGenerator
{
public:
    explicit SupplierGenerator(quint64 seed);

    QJsonObject classification(int rows);
    QJsonObject soldering(int rows);
    // type is one of dprsTypeNames(); aliases are the package types the rows may name
    QJsonObject dprs(const QString& type, int rows, const QStringList& aliases);

    // Package types ("Alias" values) of the last generated classification, sorted.
    QStringList aliases() const { return mAliases; }

    static QStringList dprsTypeNames();

private:
    Random mRandom;
    QStringList mAliases;
};

} // namespace KVX4Gen

#endif
