#ifndef KVX4_GEN_PACKAGE_SHAPES_H
#define KVX4_GEN_PACKAGE_SHAPES_H

#include "random_source.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// The package catalogue behind generated classification rows: for every package family a
// maker of plausible packages (alias, body, leads, pitch) and the condition terms of a row.
namespace KVX4Gen {

// One package as a classification row describes it (nominal values, inches).
struct Shape
{
    QString family;
    QString alias;
    QString symmetrical = "Yes";
    double length = 0;
    double width = 0;
    double height = 0;
    double pitch = 0;
    int leads = 0;
    int sides = -1;
    QString leadForm;
    QString position;
    QString mount = "SMD";
    QString polarity;
    QStringList subTypes;
    QString eda;   // EDA name pattern, may be empty
    QString zvq;   // ZVQ name, may be empty
};

// The seventeen family codes, alphabetical.
const QStringList& families();
// Row order of a generated table (common families first) and the share of each.
const QStringList& familyOrder();
const QVector<int>& familyWeights();
const QStringList& mountTypes();

Shape makeShape(Random& rnd, const QString& family);
// BaseType term first, then the measured and listed properties of the shape.
QJsonArray shapeTerms(Random& rnd, const Shape& shape);
// "terms" section of a classification file.
QJsonObject classificationTermDefs();

} // namespace KVX4Gen

#endif
