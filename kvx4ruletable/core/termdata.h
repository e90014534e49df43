#pragma once
// TermData: one column of a rule table.
#include "kvx4ruletable_global.h"

#include <QList>
#include <QString>
#include <memory>

namespace KVX4RuleTable {

// One column definition of a rule table: the name of the term or rule behind its cells, its value
// type (a BrimelGenerics::TermType number) and its kind. Held by std::shared_ptr.
struct KVX4RULETABLE_EXPORT TermData
{
    enum Kind : qint32 {
        RuleColumn = 0, // the cell value is a LeadRule of a rule table
        TermColumn = 1  // the cell value is a Term of the row's condition
    };

    TermData() = default;
    TermData(const QString& columnName, qint32 columnTermType, qint32 columnKind)
        : name(columnName), termType(columnTermType), kind(columnKind)
    {
    }

    QString name;
    qint32 termType = 0;
    qint32 kind = TermColumn;
};

// One column of a manager's column table, as static data (RuleTableManager::setColumns).
struct ColumnDefinition
{
    const char* name;
    qint32 termType;
    qint32 kind;
};

using TermDataPtr = std::shared_ptr<TermData>;
using TermDataList = QList<TermDataPtr>;

} // namespace KVX4RuleTable
