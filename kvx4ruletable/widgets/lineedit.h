#pragma once
#include "kvx4ruletable_global.h"

#include <QLineEdit>
#include <QMap>
#include <QRegExp>
#include <QString>

// Cell editor for numeric values: a line edit whose validator lets through only
// plain numbers, comparisons, intervals, "N/A" (or percentages in percentage cells),
// and which keeps the operator code of its current text for the delegate to store.
class KVX4RULETABLE_EXPORT LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    // Pattern text -> operator code; iterated (tried and joined) in ascending pattern order.
    using PatternTable = QMap<QString, int>;

    // Percentage cell: validator from the percentage table, no unit text.
    LineEdit(QWidget* parent, int opCode);
    // Number cell: validator from the general table.
    LineEdit(QWidget* parent, int opCode, const QString& unitText);

    // The general table (comparisons, intervals, "N/A", plain numbers).
    static const PatternTable& generalPatterns();
    // The percentage table (percentages, "=" percentage, "N/A", plain values).
    static const PatternTable& percentagePatterns();

    // All patterns of a table as one alternative, for the validator.
    static QRegExp buildValuePattern(const PatternTable& table);
    // Operator code of a text by the general table; 1 when nothing matches.
    static int classifyValueText(const QString& text);
    // One-line entry hint for an editor's information label; empty for unknown kinds.
    static QString buildHintText(int kind, double minimum, double maximum, const QString& text);

    int mOpCode;
    QString mUnitText;

public slots:
    void onTextChanged(const QString& text);

private:
    void installValidator(const PatternTable& table);
};
