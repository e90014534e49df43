#pragma once
// LeadRuleConditionIndex: name lookups into the LeadRuleCondition lists of a rule table manager.
#include "kvx4ruletable_global.h"

#include <brimel_generics.h>

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QString>
#include <QVector>
#include <memory>

namespace KVX4RuleTable {

// Finds LeadRuleCondition entries of a table's list by name without walking the list: per table, the
// positions of every name (exact and case-folded). A table's entry is built on first use; the owner
// either reports each change of a list (inserted, removed, moved, replaced), which the index applies in
// place, or invalidates the table, which has it rebuilt on the next lookup. A lookup that finds the list
// no longer matching what was indexed (another length, or a candidate position holding another object)
// rebuilds too, so a list changed behind the index's back is re-read rather than answered wrongly.
// The index keeps the name and a weak reference of every entry it saw, so it never touches an entry
// that the list has dropped, and a new entry never passes for a dropped one at the same address.
class KVX4RULETABLE_EXPORT LeadRuleConditionIndex
{
public:
    using List = QList<std::shared_ptr<BrimelGenerics::LeadRuleCondition>>;

    // First / last position whose name equals `name` (case-sensitive or ignoring case); -1 if none.
    int first(const QString& table, const List& list, const QString& name, Qt::CaseSensitivity cs);
    int last(const QString& table, const List& list, const QString& name, Qt::CaseSensitivity cs);
    // Every such position, ascending.
    QVector<int> all(const QString& table, const List& list, const QString& name, Qt::CaseSensitivity cs);

    // The list of `table` changed as named; `list` is the list after the change.
    void inserted(const QString& table, const List& list, int position);
    void removed(const QString& table, const List& list, int position);
    void moved(const QString& table, const List& list, int from, int to);
    void replaced(const QString& table, const List& list, int position);

    void invalidate(const QString& table);
    void invalidateAll();

    // The key under which names that are equal ignoring case meet: a hash of every code point case-folded,
    // as QString::compare(..., Qt::CaseInsensitive) folds them. Other names may share it; lookups compare.
    static uint foldKey(const QString& name);

private:
    struct Slot
    {
        std::weak_ptr<const BrimelGenerics::LeadRuleCondition> object;
        QString name;
        bool present = false; // false for a null entry
        bool holds(const std::shared_ptr<BrimelGenerics::LeadRuleCondition>& lrc) const;
    };
    struct TableEntry
    {
        bool valid = false;
        QVector<Slot> entries;
        // Each hash is filled on the first lookup that needs it, then kept up to date.
        QMultiHash<QString, int> exact;
        QMultiHash<uint, int> folded;
        bool hasExact = false;
        bool hasFolded = false;
    };

    TableEntry& entryFor(const QString& table, const List& list, Qt::CaseSensitivity cs);
    TableEntry* validEntry(const QString& table);
    static void rebuild(TableEntry& entry, const List& list);
    static void fillHash(TableEntry& entry, Qt::CaseSensitivity cs);
    static Slot slotFor(const std::shared_ptr<BrimelGenerics::LeadRuleCondition>& lrc);
    static void addPosition(TableEntry& entry, const Slot& slot, int position);
    static void removePosition(TableEntry& entry, int position);
    static void shiftPositions(TableEntry& entry, int from, int to, int by);
    QVector<int> matches(const QString& table, const List& list, const QString& name, Qt::CaseSensitivity cs);

    QHash<QString, TableEntry> mTables;
};

} // namespace KVX4RuleTable
