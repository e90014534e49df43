#include "leadruleconditionindex.h"

#include <algorithm>
#include <limits>

namespace KVX4RuleTable {

namespace {
constexpr int kLastPosition = std::numeric_limits<int>::max();
}

void LeadRuleConditionIndex::invalidate(const QString& table)
{
    auto it = mTables.find(table);
    if (it != mTables.end())
        it->valid = false;
}

void LeadRuleConditionIndex::invalidateAll()
{
    for (auto it = mTables.begin(); it != mTables.end(); ++it)
        it->valid = false;
}

QString LeadRuleConditionIndex::foldKey(const QString& name)
{
    const QVector<uint> codePoints = name.toUcs4();
    QVector<uint> folded;
    folded.reserve(codePoints.size());
    for (uint codePoint : codePoints)
        folded.append(QChar::toCaseFolded(codePoint));
    return QString::fromUcs4(folded.constData(), folded.size());
}

bool LeadRuleConditionIndex::Slot::holds(const std::shared_ptr<BrimelGenerics::LeadRuleCondition>& lrc) const
{
    // Same owner: the very object seen, even when the list has since dropped it and memory was reused.
    return !object.owner_before(lrc) && !lrc.owner_before(object);
}

LeadRuleConditionIndex::Slot
LeadRuleConditionIndex::slotFor(const std::shared_ptr<BrimelGenerics::LeadRuleCondition>& lrc)
{
    Slot slot;
    if (lrc) {
        slot.object = lrc;
        slot.name = lrc->getName();
        slot.present = true;
    }
    return slot;
}

void LeadRuleConditionIndex::addPosition(TableEntry& entry, const Slot& slot, int position)
{
    if (!slot.present)
        return;
    entry.exact.insert(slot.name, position);
    entry.folded.insert(foldKey(slot.name), position);
}

void LeadRuleConditionIndex::removePosition(TableEntry& entry, int position)
{
    const Slot& slot = entry.entries.at(position);
    if (!slot.present)
        return;
    entry.exact.remove(slot.name, position);
    entry.folded.remove(foldKey(slot.name), position);
}

void LeadRuleConditionIndex::shiftPositions(TableEntry& entry, int from, int to, int by)
{
    for (QMultiHash<QString, int>* hash : {&entry.exact, &entry.folded}) {
        for (auto it = hash->begin(); it != hash->end(); ++it) {
            if (it.value() >= from && it.value() <= to)
                it.value() += by;
        }
    }
}

void LeadRuleConditionIndex::rebuild(TableEntry& entry, const List& list)
{
    entry.entries.clear();
    entry.exact.clear();
    entry.folded.clear();
    entry.entries.reserve(list.size());
    entry.exact.reserve(list.size());
    entry.folded.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        entry.entries.append(slotFor(list.at(i)));
        addPosition(entry, entry.entries.last(), i);
    }
    entry.valid = true;
}

LeadRuleConditionIndex::TableEntry& LeadRuleConditionIndex::entryFor(const QString& table, const List& list)
{
    TableEntry& entry = mTables[table];
    if (!entry.valid || entry.entries.size() != list.size())
        rebuild(entry, list);
    return entry;
}

LeadRuleConditionIndex::TableEntry* LeadRuleConditionIndex::validEntry(const QString& table)
{
    auto it = mTables.find(table);
    return it == mTables.end() || !it->valid ? nullptr : &*it;
}

void LeadRuleConditionIndex::inserted(const QString& table, const List& list, int position)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    if (position < 0 || position >= list.size() || entry->entries.size() + 1 != list.size()) {
        entry->valid = false;
        return;
    }
    shiftPositions(*entry, position, kLastPosition, 1);
    entry->entries.insert(position, slotFor(list.at(position)));
    addPosition(*entry, entry->entries.at(position), position);
}

void LeadRuleConditionIndex::removed(const QString& table, const List& list, int position)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    if (position < 0 || position >= entry->entries.size() || entry->entries.size() != list.size() + 1) {
        entry->valid = false;
        return;
    }
    removePosition(*entry, position);
    entry->entries.remove(position);
    shiftPositions(*entry, position + 1, kLastPosition, -1);
}

void LeadRuleConditionIndex::moved(const QString& table, const List& list, int from, int to)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    const int size = entry->entries.size();
    if (from < 0 || to < 0 || from >= size || to >= size || size != list.size()) {
        entry->valid = false;
        return;
    }
    if (from == to)
        return;
    const Slot slot = entry->entries.at(from);
    removePosition(*entry, from);
    if (from < to)
        shiftPositions(*entry, from + 1, to, -1);
    else
        shiftPositions(*entry, to, from - 1, 1);
    entry->entries.move(from, to);
    addPosition(*entry, slot, to);
    if (!slot.holds(list.at(to)))
        entry->valid = false;
}

void LeadRuleConditionIndex::replaced(const QString& table, const List& list, int position)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    if (position < 0 || position >= entry->entries.size() || entry->entries.size() != list.size()) {
        entry->valid = false;
        return;
    }
    removePosition(*entry, position);
    entry->entries[position] = slotFor(list.at(position));
    addPosition(*entry, entry->entries.at(position), position);
}

QVector<int> LeadRuleConditionIndex::matches(const QString& table, const List& list, const QString& name,
                                             Qt::CaseSensitivity cs)
{
    const QString key = cs == Qt::CaseSensitive ? name : foldKey(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        TableEntry& entry = entryFor(table, list);
        const QMultiHash<QString, int>& byName = cs == Qt::CaseSensitive ? entry.exact : entry.folded;
        QVector<int> positions;
        bool holds = true;
        for (auto it = byName.constFind(key); it != byName.constEnd() && it.key() == key; ++it) {
            const int position = it.value();
            if (position >= list.size() || !entry.entries.at(position).holds(list.at(position))) {
                holds = false;
                break;
            }
            // The folded key gathers candidates; the comparison decides.
            if (cs == Qt::CaseSensitive
                || QString::compare(list.at(position)->getName(), name, Qt::CaseInsensitive) == 0)
                positions.append(position);
        }
        if (!holds) {
            entry.valid = false;
            continue;
        }
        std::sort(positions.begin(), positions.end());
        return positions;
    }
    return {};
}

int LeadRuleConditionIndex::first(const QString& table, const List& list, const QString& name,
                                  Qt::CaseSensitivity cs)
{
    const QVector<int> positions = matches(table, list, name, cs);
    return positions.isEmpty() ? -1 : positions.first();
}

int LeadRuleConditionIndex::last(const QString& table, const List& list, const QString& name,
                                 Qt::CaseSensitivity cs)
{
    const QVector<int> positions = matches(table, list, name, cs);
    return positions.isEmpty() ? -1 : positions.last();
}

QVector<int> LeadRuleConditionIndex::all(const QString& table, const List& list, const QString& name,
                                         Qt::CaseSensitivity cs)
{
    return matches(table, list, name, cs);
}

} // namespace KVX4RuleTable
